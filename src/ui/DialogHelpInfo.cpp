// The help pages and the information dialog with the licence texts.

#include "ui/DialogManager.h"

#include "engine/platform/FileUtils.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "foundation/GameSettings.h"
#include "services/NativeBridge.h"
#include "ui/DialogParts.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using dialogparts::need;

// The licence text has some 30,000 letters, each a sprite; only the lines in
// sight are drawn, or every frame would draw them all to clip them away.
// Letters run top to bottom, so the lines in sight are one range of them.
class LetterWindow {
public:
    // The text must have its final string by now, since the letters are collected only once. All
    // of them are hidden here, which matches the empty range the window starts with; nothing is
    // seen until follow() runs. Positions without a sprite are left out, so an index into _letters
    // is not an index into the string. Without a label the list stays empty and follow() does
    // nothing.
    explicit LetterWindow(vq::ui::Text* text) : _text(text) {
        vq::Label* label = text->getVirtualRenderer();
        for (int i = 0; label && i < label->getStringLength(); ++i) {
            if (vq::Sprite* letter = label->getLetter(i)) {
                letter->setVisible(false);
                _letters.emplace_back(letter);
            }
        }
    }

    void follow(const vq::ui::ScrollView* view) {
        const vq::Label* label = _text->getVirtualRenderer();
        if (_letters.empty() || !label) {
            return;
        }
        // The view's band in world space, a line more at each edge. The text
        // draws its label itself (it is not the label's parent), so a letter's
        // place goes through the label's own transform first.
        const float bottom = view->convertToWorldSpace(vq::Vec2(0, 0)).y - kMargin;
        const float top = view->convertToWorldSpace(vq::Vec2(0, view->getContentSize().height)).y + kMargin;
        // The right-hand transform applies first: from the label to the text, then from the text
        // to the world. It is computed once per call and used for each letter the searches look
        // at.
        const vq::AffineTransform toWorld = _text->getNodeToWorldTransform() * label->getNodeToParentTransform();
        const auto below = [&](const vq::RefPtr<vq::Sprite>& letter, float y) {
            return toWorld.apply(letter->getPosition()).y < y;
        };
        // A binary search for the first letter under the upper edge, which relies on the order
        // from top to bottom. Take a view from 300 to 400, widened to 252 and 448, and letters at
        // 500, 400, 300 and 200: the first one below 448 has index 1, the first one below 252 has
        // index 3, so letters 1 and 2 are shown.
        const auto first = std::partition_point(_letters.begin(), _letters.end(),
                                                [&](const vq::RefPtr<vq::Sprite>& l) { return !below(l, top); });
        // Starting at first keeps the end from falling before it; with no letter in the band both
        // are equal and the range is empty.
        const auto end = std::partition_point(first, _letters.end(),
                                              [&](const vq::RefPtr<vq::Sprite>& l) { return !below(l, bottom); });
        show(static_cast<size_t>(first - _letters.begin()), static_cast<size_t>(end - _letters.begin()));
    }

private:
    // A letter is judged by a single point, so one that is partly in view can have its point
    // outside. The margin keeps such letters from vanishing at the edges.
    static constexpr float kMargin = 48;

    // Touches only the letters that change. Going from the range 10 to 50 to the range 12 to 52
    // hides 10 and 11 and shows 50 and 51; the end itself is not part of a range.
    void show(size_t first, size_t end) {
        for (size_t i = _first; i < _end; ++i) {
            if (i < first || i >= end) {
                _letters[i]->setVisible(false);
            }
        }
        for (size_t i = first; i < end; ++i) {
            if (i < _first || i >= _end) {
                _letters[i]->setVisible(true);
            }
        }
        _first = first;
        _end = end;
    }

    vq::RefPtr<vq::ui::Text> _text;
    // Held, so that a text set again later leaves no dangling letter here.
    std::vector<vq::RefPtr<vq::Sprite>> _letters;
    // The range now visible. It must agree with the sprites' real state, since show() skips every
    // letter that is in both the old and the new range.
    size_t _first = 0, _end = 0;
};

} // namespace

vq::Node* DialogManager::createHelpDialog(vq::Node* parent, DialogTheme theme) {
    if (!parent) {
        return nullptr;
    }
    const char* file = HELP_LAYOUT;
    vq::Node* root = dialogparts::loadThemedDialog(file, HELP_LAYER, theme);
    if (!root) {
        return nullptr;
    }
    auto* pageView = need<vq::ui::Layout>(root, "PanelPageView", file);
    if (pageView) {
        pageView->setBackGroundImage(getDialogThemeBtnPath(theme));
    }
    dialogparts::wire(root, "ButtonClose", file, dialogparts::closeOnEnded(root));
    // The options open on the same parent while the help stays behind them. The back key looks for
    // the options layer first, so it closes them before the help.
    dialogparts::wire(root, "ButtonConfig", file, [parent, theme](vq::Ref*, vq::ui::TouchEventType type) {
        if (type == vq::ui::TouchEventType::ENDED) {
            dialogparts::playSe("ui_ok");
            DialogManager::getInstance()->createConfigDialog(parent, theme);
        }
    });

    // Only this one scene name selects the chapter pages; a parent with any other name gets the
    // game's pages.
    const char* pagesFile = parent->getName() == "ChapterScene" ? CHAPTER_HELP_LAYOUT : GAME_HELP_LAYOUT;
    // The pages are loaded only if there is a panel to hold them, so no tree is built without an
    // owner.
    if (vq::Node* pages = pageView ? dialogparts::loadLayout(pagesFile) : nullptr) {
        pageView->addChild(pages);
        if (auto* scroll = need<vq::ui::ScrollView>(pages, "ScrollView", pagesFile)) {
            scroll->setScrollBarEnabled(true);
            scroll->setScrollBarAutoHideEnabled(false);
            scroll->setScrollBarWidth(7);
            scroll->setScrollBarPositionFromCornerForVertical(vq::Vec2(8, 10));
            scroll->setScrollBarColor(vq::Color3B::WHITE);
            scroll->setScrollBarOpacity(64);
            scroll->jumpToTop();
        }
    }
    dialogparts::centreAndAdd(parent, root);
    return root;
}

vq::Node* DialogManager::createInfoDialog(vq::Node* parent, DialogTheme theme) {
    if (!parent) {
        return nullptr;
    }
    const char* file = GAME_INFO_LAYOUT;
    vq::Node* root = dialogparts::loadThemedDialog(file, GAME_INFO_LAYER, theme);
    if (!root) {
        return nullptr;
    }
    auto* scroll = need<vq::ui::ScrollView>(root, "ScrollViewCopyright", file);
    if (scroll) {
        scroll->setBackGroundImage(getDialogThemeBtnPath(theme));
    }

    std::string license;
    // A missing file is logged and the dialog still opens, so its Close button remains usable.
    if (!vq::FileUtils::getInstance()->getContents(LICENSE_FILE, license)) {
        vq::logWarning("file not found %s.", LICENSE_FILE);
    }
    // Loaded only when there is a scroll view, which is why the block below uses scroll without
    // testing it again.
    vq::Node* copyright = scroll ? dialogparts::loadLayout(GAME_INFO_COPYRIGHT_LAYOUT) : nullptr;
    if (copyright) {
        if (auto* text = need<vq::ui::Text>(copyright, "TextCopyright", GAME_INFO_COPYRIGHT_LAYOUT)) {
            text->setString(license);
            // The text plus the same margin on every side as its offset in the layer.
            const vq::Size area = text->getContentSize();
            const vq::Size lines = text->getAutoRenderSize();
            // The larger of the laid-out box and the drawn lines, in each direction, so that a
            // text longer than its box can still be scrolled to the end.
            const vq::Size textSize(std::max(area.width, lines.width), std::max(area.height, lines.height));
            const vq::Vec2 margin = text->getPosition();
            // For an offset of 20 by 20, a box of 500 by 300 and lines of 480 by 9000, the text
            // counts as 500 by 9000 and the layer becomes 540 by 9040.
            copyright->setContentSize(
                vq::Size(textSize.width + 2 * margin.x, textSize.height + 2 * margin.y));
        }
        // The scroll range has to be known before the jump to the top below, which depends on the
        // height of the content.
        scroll->setInnerContainerSize(copyright->getContentSize());
        scroll->addChild(copyright);
        scroll->setSwallowTouches(false);
        scroll->setScrollBarWidth(8);
        scroll->setScrollBarPositionFromCorner(vq::Vec2(12, 12));
        scroll->jumpToTop();
        if (auto* text = vq::ui::seekByName<vq::ui::Text>(copyright, "TextCopyright")) {
            // Shared, because the window must live on in the listener after this function returns;
            // it goes when the listener does.
            auto window = std::make_shared<LetterWindow>(text);
            // Run once by hand after the jump, or the text would stay blank until the player first
            // scrolls.
            window->follow(scroll);
            scroll->addEventListener([window](vq::Ref* sender, vq::ui::ScrollView::EventType type) {
                if (type == vq::ui::ScrollView::EventType::SCROLLING) {
                    window->follow(static_cast<vq::ui::ScrollView*>(sender));
                }
            });
        }
    }
    dialogparts::wire(root, "ButtonClose", file, dialogparts::closeOnEnded(root));
    dialogparts::wire(root, "ButtonDuskwren", file, [](vq::Ref*, vq::ui::TouchEventType type) {
        if (type == vq::ui::TouchEventType::ENDED) {
            // Kept in a named string so that the pointer handed over stays valid during the call.
            const std::string link = GameSettings::getOtherAppStoreURL(GameSettings::GAMEAPP_SIBLING);
            PlatformEx::NativeBridge::openStorePage(link.c_str());
        }
    });
    dialogparts::centreAndAdd(parent, root);
    return root;
}
