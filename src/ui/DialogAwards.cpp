// The award list and the banner that announces a newly reached award.

#include "ui/DialogManager.h"

#include "engine/text/Translation.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "foundation/GameManager.h"
#include "services/AnalyticsHelper.h"
#include "ui/DialogParts.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

using dialogparts::need;

// Turns the award table of the game state into two views: a scrolling list dialog with counts and
// a share button, and a banner that drops in from the top of the screen. Both depend on the order
// of the award states, which the code compares as numbers. The list only reads the table. The
// banner also writes to it, moving an award from unlocked to obtained, and that change is what
// stops the next call from picking it again. When a banner has left, its last action asks for
// another, so several awards are announced one after the other.
const vq::Color3B kGrey(128, 128, 128);
const vq::Color4B kGreyText(128, 128, 128, 255);
const vq::Color3B kTrophyGold(255, 214, 74);
constexpr const char* kSecretName = "？？？？？";

constexpr const char* kTopHeading = "PanelHeading";
constexpr float kBannerInTime = 0.2f;
constexpr float kBannerStayTime = 5.5f;
constexpr float kBannerOutTime = 0.1f;
constexpr float kBannerGapTime = 0.2f;

// Pads with a space to a width of two: 7 becomes " 7", 12 stays "12", and 123 is printed in full.
// The buffer has room for the longest 32-bit int with its sign.
std::string format2d(int value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%2d", value);
    return buffer;
}

// One list row for an award at state 2 or more.
vq::ui::Widget* buildAwardItem(const AwardData& award) {
    const char* file = DialogManager::AWARD_LIST_ITEM_LAYOUT;
    vq::Node* item = dialogparts::loadLayout(file);
    if (!item) {
        return nullptr;
    }
    const AwardData::AwardStateType state = award.getState();
    // Both flags compare by order, so a state added to the enum has to be placed with these two
    // thresholds in mind.
    const bool got = state >= AwardData::AWARD_STATE_OBTAINED;
    const bool secret = state <= AwardData::AWARD_STATE_SECRET;
    if (auto* name = need<vq::ui::Text>(item, "TextAward", file)) {
        name->setString(secret ? vq::tr(kSecretName) : GameManager::getInstance()->replaceCharacterNames(award.getName()));
        if (!got) {
            name->setTextColor(kGreyText);
        }
    }
    if (auto* description = need<vq::ui::Text>(item, "TextDescription", file)) {
        // A secret award gives nothing away, not even to a hidden text.
        description->setString(secret ? std::string() : GameManager::getInstance()->replaceCharacterNames(award.getDescription()));
        description->setVisible(!secret);
        if (!got) {
            description->setTextColor(kGreyText);
        }
    }
    if (auto* trophy = need<vq::Node>(item, "SpriteTrophy", file)) {
        trophy->setColor(got ? kTrophyGold : kGrey);
    }
    need<vq::Node>(item, "PanelAward", file);
    // The list lays out widgets; the item's tree goes into a plain one of its size.
    vq::ui::Widget* wrapper = vq::ui::Widget::create();
    // Switched off before the size is set, so that the wrapper keeps the row's size although it
    // has no content of its own to measure.
    wrapper->ignoreContentAdaptWithSize(false);
    wrapper->setContentSize(item->getContentSize());
    wrapper->addChild(item);
    return wrapper;
}

} // namespace

std::string DialogManager::getAwardShareText(int got, int total) {
    // An empty table gives 0 instead of a division by zero. The fraction is cut off, not rounded:
    // 2 of 3 gives 66, and 199 of 200 gives 99, so 100 is not shown before the last award is in.
    const int rate = total > 0 ? static_cast<int>(std::trunc(static_cast<double>(got) / total * 100.0)) : 0;
    std::string text = vq::trWith("アワード収集率 %d%%", std::to_string(rate));
    // The pattern carries a doubled percent sign. If it is still doubled after the number went in,
    // one is dropped, so "66%%" becomes "66%"; a translation with a single sign is left as it is.
    if (const size_t percent = text.find("%%"); percent != std::string::npos) {
        text.erase(percent, 1);
    }
    return text;
}

vq::Node* DialogManager::createAwardDialog(vq::Node* parent, DialogTheme theme) {
    if (!parent) {
        return nullptr;
    }
    const char* file = AWARD_LAYOUT;
    vq::Node* root = dialogparts::loadThemedDialog(file, AWARD_LAYER, theme);
    if (!root) {
        return nullptr;
    }
    dialogparts::wire(root, "ButtonClose", file, dialogparts::closeOnEnded(root));

    const GameManager* gm = GameManager::getInstance();
    // Counts every entry of the table, including the ones the loop below leaves out, so the
    // maximum can be higher than the number of rows.
    const int total = static_cast<int>(gm->_awardList.size());
    if (auto* max = need<vq::ui::Text>(root, "TextMaxCnt", file)) {
        max->setString(format2d(total));
    }
    // The table is keyed by number, so walking it is the ascending order.
    int got = 0;
    auto* list = need<vq::ui::ListView>(root, "ListViewAward", file);
    // Runs even when the layout has no list, because the count label and the share text still need
    // the number of obtained awards.
    for (const auto& [no, award] : gm->_awardList) {
        if (!award || award->getState() < AwardData::AWARD_STATE_SECRET) {
            continue;
        }
        if (award->getState() >= AwardData::AWARD_STATE_OBTAINED) {
            ++got;
        }
        if (list) {
            if (vq::ui::Widget* item = buildAwardItem(*award)) {
                list->pushBackCustomItem(item);
            }
        }
    }
    // The rows are arranged before the jump, so that the top is worked out from their final
    // places.
    if (list) {
        list->setScrollBarEnabled(true);
        list->setScrollBarAutoHideEnabled(false);
        list->setScrollBarWidth(7);
        list->setScrollBarPositionFromCornerForVertical(vq::Vec2(8, 10));
        list->doLayout();
        list->jumpToTop();
    }
    if (auto* count = need<vq::ui::Text>(root, "TextGetCnt", file)) {
        count->setString(format2d(got));
    }
    // The two counts are copied when the dialog is built, so the shared text agrees with the
    // numbers on screen. No manager is captured, which works only while getAwardShareText is
    // static.
    dialogparts::wire(root, "ButtonShare", file, [parent, got, total](vq::Ref*, vq::ui::TouchEventType type) {
        if (type != vq::ui::TouchEventType::ENDED) {
            return;
        }
        AnalyticsHelper::sendAnalyticsEvent(parent->getName(), "アワード", "シェア", "", 0);
        GameManager::getInstance()->openShareDialog(getAwardShareText(got, total));
    });
    dialogparts::centreAndAdd(parent, root);
    return root;
}

// Announces one award per call, the lowest number first: with 3 and 8 unlocked, this call takes 3
// and the banner's own closing call takes 8. Returns nullptr when there is nothing to announce or
// no banner could be made.
vq::Node* DialogManager::createAwardNotify(vq::Node* parent) {
    // The game asks every frame; while a banner shows, the next award waits
    // for it to leave (the banner then calls again).
    if (!parent || parent->getChildByName(AWARD_GET_LAYER)) {
        return nullptr;
    }
    GameManager* gm = GameManager::getInstance();
    AwardData* pending = nullptr;
    for (const auto& [no, award] : gm->_awardList) {
        if (award && award->getState() == AwardData::AWARD_STATE_UNLOCKED) {
            pending = award.get();
            break;
        }
    }
    if (!pending) {
        return nullptr;
    }
    // Raised before the banner shows, so an award is never announced twice.
    const vq::RefPtr<AwardData> award(pending);
    // The reference taken above keeps the award alive through this call, since its name is still
    // read further down.
    gm->setAwardState(award->getNo(), true, AwardData::AWARD_STATE_OBTAINED);

    const char* file = AWARD_GET_LAYOUT;
    vq::Node* banner = dialogparts::loadLayout(file);
    if (!banner) {
        return nullptr;
    }
    // The check at the top looks for this name; without it the call in the next frame would put a
    // second banner over this one.
    banner->setName(AWARD_GET_LAYER);
    if (auto* panel = need<vq::Node>(banner, "PanelAward", file)) {
        if (auto* name = need<vq::ui::Text>(panel, "TextAward", file)) {
            name->setString(GameManager::getInstance()->replaceCharacterNames(award->getName()));
        }
    }
    // Anchored at the middle of its lower edge and placed at the design height, the banner starts
    // just above the visible area. Moving down by its own height then brings its top edge level
    // with the top of the screen.
    banner->setAnchorPoint(vq::Vec2(0.5f, 0));
    const vq::Size design = dialogparts::designSize();
    banner->setPosition(design.width / 2, design.height);
    parent->addChild(banner);
    dialogparts::playSe("award");

    // A screen with a title strip at the top (the chapter select's
    // PanelHeading) keeps it readable: the banner comes to rest below it.
    float drop = banner->getContentSize().height;
    if (vq::Node* heading = parent->getChildByName(kTopHeading)) {
        // The strip's lower edge is taken through world space into the parent's space, where the
        // banner moves. With a design height of 960, an edge at 900 and a banner 80 high, the drop
        // is 80 + 60 = 140: the banner rests at 820 and its top touches the strip.
        const float bottom = parent->convertToNodeSpace(heading->convertToWorldSpace(vq::Vec2::ZERO)).y;
        // An edge at or beyond the screen's limits says nothing useful about the strip, so the
        // plain drop is kept.
        if (bottom > 0 && bottom < design.height) {
            drop += design.height - bottom;
        }
    }
    // The second move takes back exactly the first. The closing delay runs while the banner is
    // still a child, which holds back the next one for that time too; the whole run lasts 6
    // seconds.
    banner->runAction(vq::Sequence::create(
        vq::MoveBy::create(kBannerInTime, vq::Vec2(0, -drop)), vq::DelayTime::create(kBannerStayTime),
        vq::MoveBy::create(kBannerOutTime, vq::Vec2(0, drop)), vq::DelayTime::create(kBannerGapTime),
        vq::CallFunc::create([banner, parent] {
            // Removing the banner ends this very action: work on copies held here.
            const vq::RefPtr<vq::Node> self(banner);
            const vq::RefPtr<vq::Node> holder(parent);
            // Has to come before the next call, which would otherwise find this banner by its name
            // and return at once.
            self->removeFromParentAndCleanup(true);
            DialogManager::getInstance()->createAwardNotify(holder.get());
        })));
    return banner;
}
