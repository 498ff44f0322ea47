// Building the chapter list from the plan of ChapterListPlan.

#include "scenes/ChapterScene.h"

#include "engine/text/Translation.h"
#include "engine/action/ActionEase.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "foundation/AppDelegate.h"
#include "foundation/GameManager.h"
#include "persistence/SaveManager.h"
#include "scenes/ChapterListPlan.h"

#include <cstdio>

namespace {

using ChapterListPlan::PartButton;
using ChapterListPlan::Pointer;

constexpr const char* kPictureFolder = "images/parts/chapter/";
constexpr const char* kSecondDisabled = "images/parts/chapter/chapter_image_disabled.png";
constexpr const char* kClearStamp = "images/parts/chapter/chapter_image_clear.png";
constexpr const char* kPointerHorizontal = "images/parts/chapter/chapter_item_next.png";
constexpr const char* kPointerVertical = "images/parts/chapter/chapter_item_next2.png";
constexpr const char* kEndEnabled = "images/parts/chapter/chapter_end_enabled.png";
constexpr const char* kEndDisabled = "images/parts/chapter/chapter_end_disabled.png";

const vq::Vec2 kPointerHorizontalAt(475, 80);
const vq::Vec2 kPointerVerticalAt(505, 135);
// Added to the pointer's x for second halves: a horizontal one stands at 475 + 120 = 595 before
// the 4:3 shift.
constexpr float kPointerSecondShift = 120.0f;
constexpr float kPointerSwing = 10.0f;
// The time of one direction; there and back takes a full second.
constexpr float kPointerSwingTime = 0.5f;
constexpr float kPointerEaseRate = 2.0f;
constexpr float kEndingX = 140.0f;
// Markers stand side by side from kEndingX: the first three at x 140, 300 and 460.
constexpr float kEndingStep = 160.0f;
constexpr float kEndingY = 15.0f;
constexpr float kEndingFontSize = 24.0f;
// Where the focus row's bottom sits in the view, by the band of the row the
// pointer is in (first halves, development parts, second halves).
constexpr float kFocusHeights[] = {0.0f, 0.1f, 0.2f};

// What a plain button stands in for when its picture is missing.
const char* partLabel(PartButton button) {
    // Indexed by the PartButton value, so the order here must follow that enum.
    static const char* const labels[ChapterListPlan::PART_BUTTON_COUNT] = {"前編",   "Bルート 前編", "開発パート",
                                                                        "Bルート 開発パート", "後編", "Bルート 後編"};
    return labels[button];
}

std::string partImage(const ChapterData& chapter, PartButton button) {
    switch (button) {
    case ChapterListPlan::FIRST:
        return chapter.firstImage;
    case ChapterListPlan::FIRST2:
        return chapter.first2Image;
    case ChapterListPlan::GAME:
        return chapter.gameImage;
    case ChapterListPlan::GAME2:
        return chapter.game2Image;
    case ChapterListPlan::SECOND:
        return chapter.secondImage;
    default:
        return chapter.second2Image;
    }
}

// A picture may be a frame in the cache or a file of its own; either will do. Callers pass the
// full path, folder included, so a frame has to be registered under that same path.
bool pictureExists(const std::string& name) {
    return vq::SpriteFrameCache::getInstance()->findSpriteFrame(name) != nullptr ||
           vq::FileUtils::getInstance()->isFileExist(name);
}

// The pointer swings toward its button and back, for ever.
vq::Sprite* createPointer(bool vertical, float shift) {
    vq::Sprite* pointer = vq::Sprite::createWithSpriteFrameName(vertical ? kPointerVertical : kPointerHorizontal);
    pointer->setAnchorPoint(vq::Vec2(0, 0.5f));
    const vq::Vec2 at = vertical ? kPointerVerticalAt : kPointerHorizontalAt;
    pointer->setPosition(at.x + shift, at.y);
    const vq::Vec2 swing = vertical ? vq::Vec2(0, kPointerSwing) : vq::Vec2(kPointerSwing, 0);
    // The second move is the exact opposite of the first, so the pointer does not drift however
    // often it repeats. A horizontal one goes from x 475 to 485 and back.
    pointer->runAction(vq::RepeatForever::create(vq::Sequence::create(
        vq::EaseOut::create(vq::MoveBy::create(kPointerSwingTime, swing), kPointerEaseRate),
        vq::EaseIn::create(vq::MoveBy::create(kPointerSwingTime, vq::Vec2(-swing.x, -swing.y)), kPointerEaseRate))));
    return pointer;
}

// Sets the stamp near the button's lower right corner, in the button's parent, reckoning from a
// button position at its centre. A 200 x 80 button at (300, 100) gets its stamp at (390, 74). The
// position is read once, so the button must already be in its final place.
void addClearStamp(vq::ui::Button* button) {
    vq::Node* panel = button->getParent();
    if (!panel) {
        return;
    }
    vq::Sprite* stamp = vq::Sprite::createWithSpriteFrameName(kClearStamp);
    stamp->setName("SpriteClear");
    stamp->setAnchorPoint(vq::Vec2(0.5f, 0.5f));
    const vq::Size size = button->getContentSize();
    stamp->setPosition(button->getPositionX() + size.width / 2 - 10, button->getPositionY() - size.height / 2 + 14);
    panel->addChild(stamp);
}

// j is the ending's place in the row and sets the x position. The label is a child of the marker,
// placed by the marker's own size; if the text cannot be created the marker still appears without
// it.
void addEndingMarker(vq::Node* panel, const ChapterListPlan::EndingPlan& ending, size_t j, float shift,
                     const std::string& font) {
    vq::Sprite* marker = vq::Sprite::createWithSpriteFrameName(ending.opened ? kEndEnabled : kEndDisabled);
    marker->setName(ending.opened ? "SpriteEndEnabled" : "SpriteEndDisabled");
    marker->setAnchorPoint(vq::Vec2::ZERO);
    marker->setPosition(shift + kEndingX + kEndingStep * static_cast<float>(j), kEndingY);
    if (vq::ui::Text* label = vq::ui::Text::create(ending.label, font, kEndingFontSize)) {
        label->setName("TextEnd");
        label->setAnchorPoint(vq::Vec2(0.5f, 0.5f));
        label->setTextHorizontalAlignment(vq::TextHAlignment::CENTER);
        const vq::Size size = marker->getContentSize();
        label->setPosition(size.width / 2 - 3, size.height / 2);
        marker->addChild(label);
    }
    panel->addChild(marker);
}

} // namespace

// Opens held back second halves, asks ChapterListPlan for the plan, then turns each planned row
// into one list item. What is shown, stamped or pointed at is decided by the plan; this method
// only places it. Without the list it leaves early, and no second halves are opened either.
void ChapterScene::createChapterList() {
    vq::Node* root = getMainNode();
    auto* list = root ? vq::ui::seekByName<vq::ui::ListView>(root, "ListViewChapter") : nullptr;
    if (!list) {
        vq::logWarning("%s: ListViewChapter is not found.", LAYOUT_FILE);
        return;
    }
    // Old rows go first, so a rebuild does not add the chapters a second time.
    list->removeAllItems();
    GameManager* gm = GameManager::getInstance();

    // Second halves the story held back open now, in the registry and in the
    // common record; one write for all of them.
    const std::map<int, int> before = gm->_chapterUnlockedList;
    if (ChapterListPlan::openHeldBackSecondHalves(gm->_chapterList, gm->_chapterUnlockedList)) {
        SaveManager* saves = SaveManager::getInstance();
        if (SaveCommonData* common = saves->getSaveCommonData()) {
            // Only entries that are new or differ from the copy taken before are stored: one going
            // from 0 to 1 is written, one that stayed at 1 is not.
            for (const auto& [key, state] : gm->_chapterUnlockedList) {
                const auto old = before.find(key);
                if (old == before.end() || old->second != state) {
                    common->ChapterUnlockedList[key] = state;
                }
            }
        }
        saves->writeCommonData();
    }

    // Planned after the opening above, so newly opened second halves already count in this list.
    const ChapterListPlan::Plan plan = ChapterListPlan::planChapterList(gm->_chapterList, gm->_chapterUnlockedList);
    // 70 on the 4:3 design, otherwise 0. Header, buttons, pointers and ending markers each add it
    // themselves, so anything new in a row must do the same to stay in line.
    const float x0 = AppDelegate::_is43 ? _shift43 : 0.0f;

    for (const ChapterListPlan::RowPlan& row : plan.rows) {
        vq::Node* item = vq::ui::LayoutLoader::createNode(row.layoutFile);
        if (!item) {
            // Logged by the loader; the chapter keeps its place with an empty row.
            item = vq::Node::create();
        }
        // Each planned row must carry a chapter; the pointer is followed here without a test.
        const ChapterData& chapter = *row.chapter;
        if (vq::Node* header = vq::ui::seekNodeByName(item, "PanelHeader")) {
            // The band moves with the row's buttons, so the row stays one block.
            header->setPositionX(header->getPositionX() + x0);
            char name[64];
            // Two digits with a leading zero: index 3 gives chapter_item_head03.png. The whole
            // path takes 44 characters, well within the buffer.
            std::snprintf(name, sizeof name, "images/parts/chapter/chapter_item_head%02d.png", row.chapterIndex);
            vq::Sprite* picture = vq::Sprite::createWithSpriteFrameName(name);
            picture->setName("SpriteHeader");
            picture->setAnchorPoint(vq::Vec2::ZERO);
            picture->setPosition(0, 0);
            header->addChild(picture);
        }
        for (int b = 0; b < ChapterListPlan::PART_BUTTON_COUNT; ++b) {
            const auto button = static_cast<PartButton>(b);
            const ChapterListPlan::ButtonPlan& part = row.buttons[button];
            auto* widget = vq::ui::seekByName<vq::ui::Button>(item, ChapterListPlan::buttonName(button));
            if (!widget) {
                // A layout may lack buttons its chapter does not use, so only a missing button
                // that the plan wants shown is worth a warning.
                if (part.shown) {
                    vq::logWarning("%s: %s is not found.", row.layoutFile.c_str(), ChapterListPlan::buttonName(button));
                }
                continue;
            }
            widget->setVisible(part.shown);
            if (!part.shown) {
                continue;
            }
            const std::string picture = kPictureFolder + partImage(chapter, button);
            if (pictureExists(picture)) {
                const bool secondHalf = button == ChapterListPlan::SECOND || button == ChapterListPlan::SECOND2;
                // Normal and pressed share one picture. Second halves have a common disabled
                // picture, while the other parts look the same when disabled.
                widget->loadTextures(picture, picture, secondHalf ? kSecondDisabled : picture);
            } else {
                // The layout's own plain picture stays; the part's name says what it is.
                vq::logWarning("ChapterScene: picture %s of chapter %d is missing; a plain button stands in",
                               picture.c_str(), chapter.chapterNo);
                widget->setTitleText(vq::tr(chapter.name) + " " + vq::tr(partLabel(button)));
            }
            // Shifts from the layout's own position, which works because every build creates the
            // row anew; on a reused row the shift would add up.
            widget->setPositionX(widget->getPositionX() + x0);
            // The user object is how onTouchButtonMove learns the chapter. The cast only drops
            // const for the setter; the touch handler just reads from it.
            widget->setUserObject(row.chapter ? const_cast<ChapterData*>(row.chapter) : nullptr);
            widget->addTouchEventListener(
                [this](vq::Ref* sender, vq::ui::TouchEventType type) { onTouchButtonMove(sender, type); });
            // Comes after the shift above, since the stamp takes its place from the button's
            // position.
            if (part.stamp) {
                addClearStamp(widget);
            }
            if (part.pointer != Pointer::NONE) {
                vq::Node* panel = vq::ui::seekNodeByName(item, ChapterListPlan::panelName(button));
                const bool secondHalf = button == ChapterListPlan::SECOND || button == ChapterListPlan::SECOND2;
                if (panel) {
                    // On the 4:3 design a horizontal pointer for a second half stands at 475 + 70
                    // + 120 = 665.
                    vq::Sprite* pointer =
                        createPointer(part.pointer == Pointer::VERTICAL, x0 + (secondHalf ? kPointerSecondShift : 0));
                    pointer->setName("SpriteNext");
                    panel->addChild(pointer);
                }
            }
        }
        if (vq::Node* second = vq::ui::seekNodeByName(item, "PanelSecond")) {
            for (size_t j = 0; j < row.endings.size(); ++j) {
                addEndingMarker(second, row.endings[j], j, x0, _fontName);
            }
        }
        // The list takes widgets while the layout gives a plain node, hence the wrapper. It needs
        // the node's size copied, because the list arranges its items by their size.
        vq::ui::Widget* wrap = vq::ui::Widget::create();
        wrap->setContentSize(item->getContentSize());
        wrap->setName("Chapter" + std::to_string(chapter.chapterNo));
        wrap->addChild(item);
        list->pushBackCustomItem(wrap);
    }

    list->setScrollBarEnabled(true);
    list->setScrollBarAutoHideEnabled(false);
    list->setScrollBarWidth(8);
    list->setScrollBarPositionFromCornerForVertical(vq::Vec2(10, 10));
    // The rows need their positions before the jump below can aim at one of them.
    list->doLayout();
    if (!plan.rows.empty()) {
        // focusRow counts plan rows but is used as a list index. The two agree because each row
        // adds exactly one item, even when its layout is missing. focusHeight must be 0 to 2; a
        // value of 2 puts the row's bottom at 0.2 of the view.
        list->jumpToItem(static_cast<size_t>(plan.focusRow), vq::Vec2(0, kFocusHeights[plan.focusHeight]),
                         vq::Vec2(0.5f, 0));
    }
}
