// The extras' frame: a dark cover that takes every touch, the dialog panel
// of the first theme with the title, the three page tabs and the close
// button; the pages themselves are built by ExtrasGallery.cpp,
// ExtrasMusicRoom.cpp and ExtrasEndings.cpp.

#include "scenes/ExtrasLayer.h"

#include "engine/base/Ref.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "scenes/ExtrasPages.h"
#include "services/AudioManager.h"
#include "ui/DialogManager.h"
#include "ui/DialogParts.h"

#include <array>
#include <memory>

namespace {

using namespace extraspages;

const vq::Size kPanelSize(600, 1000);
const vq::Size kTabSize(180, 64);
constexpr float kContentTop = 800; // the pages' area, from the panel's bottom edge
// The pages get 800 - 30 = 770 of height; the tabs, centred at 1000 - 146 = 854 and 64 tall, end
// at 822, just above it.
constexpr float kContentBottom = 30;
constexpr uint8_t kTabDimmed = 120;
// Above the screen's own nodes and the dialogs it opens, which take the default order.
constexpr int kLayerOrder = 100;

// One page: the tab button's node name, its caption and the function that fills the content node.
// The place in kTabs is the page number that show takes.
struct Tab {
    const char* name;
    const char* caption;
    void (*build)(vq::Node*, const ExtrasCatalog&);
};
// Gives buildEndings the signature of Tab::build; the endings come from GameManager, so the
// catalog is not used.
void buildEndingsPage(vq::Node* content, const ExtrasCatalog&) { buildEndings(content); }
const std::array<Tab, 3> kTabs = {{{"ButtonTabGallery", "ギャラリー", buildGallery},
                                   {"ButtonTabMusic", "音楽室", buildMusicRoom},
                                   {"ButtonTabEndings", "エンディング", buildEndingsPage}}};

// The cover over the screen, which keeps the music it gives back.
class Cover : public vq::ui::Layout {
public:
    static Cover* create(const std::string& screenMusic) {
        Cover* cover = vq::initAutoreleased(new Cover());
        if (cover) {
            cover->_screenMusic = screenMusic;
        }
        return cover;
    }
    // Leaves the extras: the screen's own music again, whatever the music room played.
    void leave() {
        // An empty key leaves whatever is playing as it is.
        if (!_screenMusic.empty()) {
            AudioManager::getInstance()->playBgm(_screenMusic, 0, true);
        }
        // Comes last: the cover is closing itself, and nothing of it is used afterwards.
        dialogparts::closeLayer(this);
    }

private:
    Cover() = default;
    std::string _screenMusic;
};

} // namespace

// Builds the whole tree first and attaches it to the parent at the end, so each early return
// leaves the parent untouched. Null means no parent, extras already open there, or a cover that
// could not be made.
vq::Node* ExtrasLayer::open(vq::Node* parent, const std::string& screenMusic) {
    if (!parent || parent->getChildByName(LAYER_NAME)) {
        return nullptr;
    }
    const vq::Size screen = dialogparts::designSize();
    Cover* layer = Cover::create(screenMusic);
    if (!layer) {
        return nullptr;
    }
    layer->setName(LAYER_NAME);
    layer->setContentSize(screen);
    layer->setBackGroundColor(vq::Color3B::BLACK);
    layer->setBackGroundColorOpacity(170);
    // The cover takes every touch the panel does not, so the screen below
    // gets none while the extras are open.
    layer->setTouchEnabled(true);

    vq::ui::Layout* panel = vq::ui::Layout::create();
    panel->setName("PanelExtras");
    panel->setContentSize(kPanelSize);
    panel->setAnchorPoint(vq::Vec2(0.5f, 0.5f));
    panel->setPosition(vq::Vec2(screen.width / 2, screen.height / 2));
    panel->setBackGroundImage(DialogManager::getInstance()->getDialogThemePath(DialogManager::DIALOG_THEME_1));
    panel->setBackGroundImageCapInsets(vq::Rect(32, 32, 32, 32));
    panel->setTouchEnabled(true);
    layer->addChild(panel);

    addText(panel, "TextTitle", "おまけ", 34, kGold, vq::Vec2(kPanelSize.width / 2, kPanelSize.height - 56));
    if (vq::Sprite* line = vq::Sprite::create("images/parts/common/common_dialog_line.png")) {
        line->setPosition(kPanelSize.width / 2, kPanelSize.height - 96);
        panel->addChild(line);
    }
    vq::ui::Button* close = vq::ui::Button::create("images/parts/common/common_btn_close.png");
    close->setName("ButtonClose");
    close->setPosition(vq::Vec2(kPanelSize.width - 54, kPanelSize.height - 54));
    close->addTouchEventListener([layer](vq::Ref*, vq::ui::TouchEventType type) {
        if (type == vq::ui::TouchEventType::ENDED) {
            layer->leave();
        }
    });
    panel->addChild(close);

    // A node of its own, so that changing the page can remove every child without touching the
    // title, the tabs or the close button.
    vq::Node* content = vq::Node::create();
    content->setName("PanelContent");
    content->setContentSize(vq::Size(kPanelSize.width, kContentTop - kContentBottom));
    content->setPosition(vq::Vec2(0, kContentBottom));
    panel->addChild(content);

    // Read once per opening and shared by the three tab listeners, which outlive this call.
    auto catalog = std::make_shared<ExtrasCatalog>(ExtrasCatalog::load());
    // Shared rather than copied because show is made before the buttons are: its copies in the
    // listeners see the array as the loop below fills it.
    auto tabs = std::make_shared<std::array<vq::ui::Button*, 3>>();
    auto show = [content, catalog, tabs](size_t page) {
        // Each change builds the page anew, so it shows the records as they stand at that moment.
        content->removeAllChildren();
        for (size_t i = 0; i < tabs->size(); ++i) {
            (*tabs)[i]->setOpacity(i == page ? 255 : kTabDimmed);
        }
        kTabs[page].build(content, *catalog);
    };
    for (size_t i = 0; i < kTabs.size(); ++i) {
        // The centres are 300 - 190 = 110, 300 and 490: tabs 180 wide with gaps of 10.
        const float x = kPanelSize.width / 2 + (static_cast<float>(i) - 1.0f) * (kTabSize.width + 10);
        vq::ui::Button* tab = addButton(panel, kTabs[i].name, kTabs[i].caption, kTabSize,
                                        vq::Vec2(x, kPanelSize.height - 146));
        (*tabs)[i] = tab;
        tab->addTouchEventListener([show, i](vq::Ref*, vq::ui::TouchEventType type) {
            if (type == vq::ui::TouchEventType::ENDED) {
                dialogparts::playSe("ui_ok");
                show(i);
            }
        });
    }
    // Only after the loop: show sets the opacity of all three tabs, and a slot not yet filled
    // would be a null pointer.
    show(0);
    parent->addChild(layer, kLayerOrder);
    return layer;
}

// One step per call: with a picture open the first call closes it and the next one leaves the
// extras. True says that something was closed.
bool ExtrasLayer::closeFrom(vq::Node* parent) {
    vq::Node* layer = parent ? parent->getChildByName(LAYER_NAME) : nullptr;
    if (!layer) {
        return false;
    }
    if (vq::Node* view = layer->getChildByName(PICTURE_VIEW)) {
        dialogparts::closeLayer(view);
        return true;
    }
    // The lookup is by name and gives a plain node; only a Cover knows the music to give back.
    if (auto* cover = dynamic_cast<Cover*>(layer)) {
        cover->leave();
    } else {
        dialogparts::closeLayer(layer);
    }
    return true;
}

// --- shared by the pages ---

vq::ui::Text* extraspages::addText(vq::Node* parent, const char* name, const std::string& text, float size,
                                   const vq::Color3B& color, const vq::Vec2& at, const vq::Vec2& anchor) {
    vq::ui::Text* label = vq::ui::Text::create("", kFont, size);
    label->setSourceString(text);
    label->setName(name);
    label->setTextColor(vq::Color4B(color.r, color.g, color.b, 255));
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    parent->addChild(label);
    return label;
}

vq::ui::Button* extraspages::addButton(vq::Node* parent, const char* name, const std::string& caption,
                                       const vq::Size& size, const vq::Vec2& at) {
    vq::ui::Button* button =
        vq::ui::Button::create(DialogManager::getInstance()->getDialogThemeBtnPath(DialogManager::DIALOG_THEME_1));
    button->setName(name);
    button->setScale9Enabled(true);
    // The insets mark the middle that stretches, from 30 in and 36 across; the edges outside it
    // keep their thickness, so one picture serves buttons of different sizes.
    button->setCapInsets(vq::Rect(30, 30, 36, 36));
    button->setContentSize(size);
    button->setAnchorPoint(vq::Vec2(0.5f, 0.5f));
    button->setPosition(at);
    button->setTitleFontName(kFont);
    button->setTitleFontSize(24);
    button->setTitleColor(kInk);
    button->setTitleSource(caption);
    parent->addChild(button);
    return button;
}
