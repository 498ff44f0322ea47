// The help pages and the information dialog with the licence texts.

#include "ui/DialogManager.h"

#include "engine/platform/FileUtils.h"
#include "engine/scene/Node.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "foundation/GameSettings.h"
#include "ui/DialogParts.h"

#include <algorithm>

namespace {

using dialogparts::need;

// Stand-in for the host bridge's store call, which is not on this branch
// yet: it only logs the link the sibling game's button would open.
void openStorePage(const std::string& url) { vq::log("store page (not opened, no host bridge yet): %s", url.c_str()); }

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
    dialogparts::wire(root, "ButtonConfig", file, [parent, theme](vq::Ref*, vq::ui::TouchEventType type) {
        if (type == vq::ui::TouchEventType::ENDED) {
            dialogparts::playSe("ui_ok");
            DialogManager::getInstance()->createConfigDialog(parent, theme);
        }
    });

    const char* pagesFile = parent->getName() == "ChapterScene" ? CHAPTER_HELP_LAYOUT : GAME_HELP_LAYOUT;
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
    if (!vq::FileUtils::getInstance()->getContents(LICENSE_FILE, license)) {
        vq::log("file not found %s.", LICENSE_FILE);
    }
    vq::Node* copyright = scroll ? dialogparts::loadLayout(GAME_INFO_COPYRIGHT_LAYOUT) : nullptr;
    if (copyright) {
        if (auto* text = need<vq::ui::Text>(copyright, "TextCopyright", GAME_INFO_COPYRIGHT_LAYOUT)) {
            text->setString(license);
            // The text plus the same margin on every side as its offset in the layer.
            const vq::Size area = text->getContentSize();
            const vq::Size lines = text->getAutoRenderSize();
            const vq::Size textSize(std::max(area.width, lines.width), std::max(area.height, lines.height));
            const vq::Vec2 margin = text->getPosition();
            copyright->setContentSize(
                vq::Size(textSize.width + 2 * margin.x, textSize.height + 2 * margin.y));
        }
        scroll->setInnerContainerSize(copyright->getContentSize());
        scroll->addChild(copyright);
        scroll->setSwallowTouches(false);
        scroll->setScrollBarWidth(8);
        scroll->setScrollBarPositionFromCorner(vq::Vec2(12, 12));
        scroll->jumpToTop();
    }
    dialogparts::wire(root, "ButtonClose", file, dialogparts::closeOnEnded(root));
    dialogparts::wire(root, "ButtonDuskwren", file, [](vq::Ref*, vq::ui::TouchEventType type) {
        if (type == vq::ui::TouchEventType::ENDED) {
            openStorePage(GameSettings::getOtherAppStoreURL(GameSettings::GAMEAPP_SIBLING));
        }
    });
    dialogparts::centreAndAdd(parent, root);
    return root;
}
