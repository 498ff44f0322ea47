// The options dialog's second page (see DialogOptionsExtra.h). It is built
// on the first page's panel from the same pictures (the slider, check box and
// themed button of the dialog art), so both pages look as one dialog.

#include "ui/DialogOptionsExtra.h"

#include "engine/event/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/text/Translation.h"
#include "foundation/GameLanguage.h"
#include "persistence/SaveManager.h"
#include "ui/DialogManager.h"
#include "ui/DialogParts.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace {

constexpr const char* kFont = "fonts/GenJyuuGothic-Regular.ttf";
const vq::Color3B kInk(0xff, 0xf6, 0xe6);
const vq::Color3B kNote(0xb8, 0xb0, 0xd8);
// The foot the page button takes below the first page's controls.
constexpr float kFoot = 92;
constexpr float kPageButtonWidth = 320;
constexpr float kPageButtonHeight = 72;
constexpr float kPageButtonPadding = 36;
constexpr const char* kToSecond = "文字・オート・ウィンドウ ＞";
constexpr const char* kToFirst = "＜ 音と演出";

// Creates the common save data on first use, so the result can be written to at once. The handlers
// below call this again for each change instead of keeping the pointer, so they write to whatever
// data the manager holds at that moment.
PlayOptions* options() {
    SaveManager* saves = SaveManager::getInstance();
    if (!saves->getSaveCommonData()) {
        saves->setSaveCommonData(SaveCommonData::create());
    }
    return &saves->getSaveCommonData()->PlayOptionList;
}

// Call it after the new value is stored, so that a listener reading the options finds that value.
void announce() { vq::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(PlayOptions::EVENT_CHANGED); }

vq::ui::Text* addText(vq::Node* page, const char* name, const std::string& text, float size, const vq::Color3B& color,
                      float x, float y) {
    vq::ui::Text* label = vq::ui::Text::create("", kFont, size);
    label->setSourceString(text);
    label->setName(name);
    label->setTextColor(vq::Color4B(color.r, color.g, color.b, 255));
    label->setAnchorPoint(vq::Vec2(0, 0.5f));
    label->setPosition(vq::Vec2(x, y));
    page->addChild(label);
    return label;
}

// A slider as the first page's, for a 0..1 option.
void addSlider(vq::Node* page, const char* name, const char* caption, float y, float value,
               std::function<void(float)> onChange) {
    // Skips the six letters of "Slider", so "SliderTextSpeed" gets a caption named
    // "TextTextSpeed". A name passed here must therefore start with that word.
    addText(page, (std::string("Text") + (name + 6)).c_str(), caption, 24, kInk, 60, y + 40);
    vq::ui::Slider* slider = vq::ui::Slider::create();
    slider->setName(name);
    slider->loadBarTexture("images/parts/common/common_slider_bar.png");
    slider->loadProgressBarTexture("images/parts/common/common_slider_progress.png");
    slider->loadSlidBallTextures("images/parts/common/common_slider_ball.png",
                                 "images/parts/common/common_slider_ball_pressed.png");
    slider->setAnchorPoint(vq::Vec2(0.5f, 0.5f));
    slider->setPosition(vq::Vec2(280, y));
    // Adding 0.5 rounds to the nearest whole percent: 0.756 gives 76, where the bare cast would
    // give 75. The listener is attached only afterwards, so setting the stored value does not
    // reach onChange.
    slider->setPercent(static_cast<int>(value * 100.0f + 0.5f));
    slider->addEventListener([onChange = std::move(onChange)](vq::Ref* sender, vq::ui::Slider::EventType type) {
        if (type == vq::ui::Slider::EventType::ON_PERCENTAGE_CHANGED) {
            // The slider works in whole percents, so the option moves in steps of 0.01; 73 is
            // stored as 0.73.
            onChange(static_cast<float>(static_cast<vq::ui::Slider*>(sender)->getPercent()) / 100.0f);
            announce();
        }
    });
    page->addChild(slider);
}

// The text size as three buttons in a row, each label at its own size; the
// chosen one bright, the others dimmed.
void addTextSizeRow(vq::Node* page, int theme, float y) {
    addText(page, "TextTextSize", "文字の大きさ", 24, kInk, 60, y);
    struct Choice {
        const char* name;
        const char* label;
        float fontSize;
    };
    static const Choice kChoices[] = {{"ButtonTextSizeSmall", "小", 20},
                                      {"ButtonTextSizeMedium", "中", 24},
                                      {"ButtonTextSizeLarge", "大", 28}};
    const std::string picture = DialogManager::getInstance()->getDialogThemeBtnPath(
        static_cast<DialogManager::DialogTheme>(theme));
    std::vector<vq::ui::Button*> buttons;
    auto mark = [](const std::vector<vq::ui::Button*>& row, int chosen) {
        for (size_t i = 0; i < row.size(); ++i) {
            const bool on = static_cast<int>(i) == chosen;
            row[i]->setOpacity(on ? 255 : 110);
        }
    };
    for (int i = 0; i < 3; ++i) {
        vq::ui::Button* button = vq::ui::Button::create(picture);
        button->setName(kChoices[i].name);
        button->setScale9Enabled(true);
        button->setCapInsets(vq::Rect(30, 30, 36, 36));
        button->setContentSize(vq::Size(84, 52));
        button->setAnchorPoint(vq::Vec2(0.5f, 0.5f));
        button->setPosition(vq::Vec2(290 + 90 * static_cast<float>(i), y));
        button->setTitleFontName(kFont);
        button->setTitleFontSize(kChoices[i].fontSize);
        button->setTitleColor(kInk);
        button->setTitleSource(kChoices[i].label);
        page->addChild(button);
        buttons.push_back(button);
    }
    for (int i = 0; i < 3; ++i) {
        buttons[static_cast<size_t>(i)]->addTouchEventListener([buttons, mark, i](vq::Ref*, vq::ui::TouchEventType type) {
            if (type != vq::ui::TouchEventType::ENDED) {
                return;
            }
            dialogparts::playSe("ui_ok");
            options()->textSize = i;
            mark(buttons, i);
            announce();
        });
    }
    mark(buttons, PlayOptions::knownTextSize(options()->textSize));
}

// The language row: one button per language, the one in force in the ink
// colour. A tap switches at once (what is on screen follows) and is kept with
// the options when the dialog closes. Each language's name is written in
// itself, so a player lost in the other language still finds their own.
void addLanguageRow(vq::Node* page, float kRowY) {
    addText(page, "TextLanguage", "言語", 20, kInk, 60, kRowY);
    std::vector<std::pair<vq::ui::Button*, std::string>> buttons;
    static const auto captionOf = [](const std::string& code) { return std::string(code == "en" ? "English" : "日本語"); };
    float x = 330;
    for (const auto& [code, caption] : {std::pair<const char*, const char*>{"ja", "日本語"}, {"en", "English"}}) {
        vq::ui::Button* button = vq::ui::Button::create();
        button->setName(std::string("ButtonLanguage_") + code);
        button->setTitleFontName(kFont);
        button->setTitleFontSize(20);
        button->setTitleText(caption);
        // A title without a picture: the touch area is given, a word's width and a finger's height.
        button->ignoreContentAdaptWithSize(false);
        button->setContentSize(vq::Size(130, 44));
        button->setAnchorPoint(vq::Vec2(0.5f, 0.5f));
        button->setPosition(vq::Vec2(x, kRowY));
        x += 140;
        page->addChild(button);
        buttons.emplace_back(button, code);
    }
    auto paint = [buttons] {
        for (const auto& [button, code] : buttons) {
            // The language in force in the ink colour and underlined by brackets of its own.
            const bool current = code == vq::Translation::language();
            button->setTitleColor(current ? kInk : kNote);
            // The brackets of the player's language: full-width ones sit badly among Latin letters.
            button->setTitleText(current ? vq::trWith("［%s］", captionOf(code)) : captionOf(code));
        }
    };
    paint();
    for (const auto& [button, code] : buttons) {
        button->addTouchEventListener([code = code, paint](vq::Ref*, vq::ui::TouchEventType type) {
            if (type != vq::ui::TouchEventType::ENDED || code == vq::Translation::language()) {
                return;
            }
            dialogparts::playSe("ui_ok");
            options()->language = code;
            GameLanguage::apply(code);
            paint();
        });
    }
}

// A check box at the left of its caption, for an on/off option.
void addCheck(vq::Node* page, const char* name, float y, bool value, std::function<void(bool)> onChange) {
    vq::ui::CheckBox* check = vq::ui::CheckBox::create();
    check->setName(name);
    check->loadTextures("images/parts/common/common_check_box.png", "images/parts/common/common_check_box.png",
                        "images/parts/common/common_check_mark.png", "", "");
    check->setAnchorPoint(vq::Vec2(0.5f, 0.5f));
    check->setPosition(vq::Vec2(76, y));
    check->setSelected(value);
    check->addEventListener([onChange = std::move(onChange)](vq::Ref*, vq::ui::CheckBox::EventType type) {
        onChange(type == vq::ui::CheckBox::EventType::SELECTED);
        announce();
    });
    page->addChild(check);
}

} // namespace

void dialogparts::addPlayOptionsPage(vq::Node* configRoot, int theme) {
    auto* panel = vq::ui::seekByName<vq::ui::Layout>(configRoot, DialogManager::PANEL_DIALOG);
    if (!panel) {
        return; // the first page has logged what it lacks
    }
    // The panel grows downwards by a foot for the page button; its top and
    // everything on the first page stay where they were on screen.
    std::vector<vq::Node*> firstPage;
    for (vq::Node* child : panel->getChildren()) {
        child->setPositionY(child->getPositionY() + kFoot);
        const std::string& name = child->getName();
        if (name != "TextTitle" && name != "SpriteLine" && name != "ButtonClose") {
            firstPage.push_back(child);
        }
    }
    const vq::Size size = panel->getContentSize();
    panel->setContentSize(vq::Size(size.width, size.height + kFoot));
    panel->setPositionY(panel->getPositionY() - kFoot * (1.0f - panel->getAnchorPoint().y));

    vq::Node* page = vq::Node::create();
    page->setName("PanelPlayOptions");
    page->setPosition(vq::Vec2(0, kFoot));
    page->setVisible(false);
    panel->addChild(page);

    PlayOptions* o = options();
    addSlider(page, "SliderTextSpeed", "文字の速さ", 480, o->textSpeed, [](float v) { options()->textSpeed = v; });
    addSlider(page, "SliderAutoSpeed", "オートの速さ", 380, o->autoSpeed, [](float v) { options()->autoSpeed = v; });
    addSlider(page, "SliderWindowOpacity", "メッセージウィンドウの濃さ", 280, o->windowOpacity,
              [](float v) { options()->windowOpacity = v; });

    addCheck(page, "CheckSkipUnread", 226, o->skipUnread, [](bool on) { options()->skipUnread = on; });
    addText(page, "TextSkipUnread", "未読の文章もスキップする", 24, kInk, 116, 238);
    addText(page, "TextSkipUnreadNote", "オフにすると、読んだ文章だけを飛ばします", 18, kNote, 116, 206);
    addCheck(page, "CheckRollback", 164, o->rollback, [](bool on) { options()->rollback = on; });
    addText(page, "TextRollback", "ホイールで前の文に戻る", 24, kInk, 116, 164);
    addTextSizeRow(page, theme, 112);
    addLanguageRow(page, 66);
    addText(page, "TextKeysNote", "A: オート　Ctrl: 押す間スキップ　L: 履歴", 16, kNote, 60, 34);
    addText(page, "TextRollbackKeysNote", "PageUp/Down・ホイール: 前の文に戻る・進む", 16, kNote, 60, 12);

    vq::ui::Button* turn = vq::ui::Button::create(DialogManager::getInstance()->getDialogThemeBtnPath(
        static_cast<DialogManager::DialogTheme>(theme)));
    turn->setName("ButtonPage");
    turn->setScale9Enabled(true);
    turn->setCapInsets(vq::Rect(30, 30, 36, 36));
    turn->setContentSize(vq::Size(kPageButtonWidth, kPageButtonHeight));
    turn->setAnchorPoint(vq::Vec2(0.5f, 0.5f));
    turn->setPosition(vq::Vec2(size.width / 2, kFoot / 2 + 10));
    turn->setTitleFontName(kFont);
    turn->setTitleFontSize(24);
    turn->setTitleColor(kInk);
    // Wide enough for the longer of its two labels with room at both ends.
    float widest = 0;
    for (const char* label : {kToFirst, kToSecond}) {
        turn->setTitleText(vq::tr(label));
        if (vq::Label* title = turn->getTitleRenderer()) {
            widest = std::max(widest, title->getContentSize().width);
        }
    }
    turn->setContentSize(vq::Size(std::max(kPageButtonWidth, widest + 2 * kPageButtonPadding), kPageButtonHeight));
    turn->setTitleSource(kToSecond);
    turn->addTouchEventListener([turn, page, firstPage](vq::Ref*, vq::ui::TouchEventType type) {
        if (type != vq::ui::TouchEventType::ENDED) {
            return;
        }
        dialogparts::playSe("ui_ok");
        const bool second = !page->isVisible();
        page->setVisible(second);
        for (vq::Node* node : firstPage) {
            node->setVisible(!second);
        }
        turn->setTitleSource(second ? kToFirst : kToSecond);
    });
    panel->addChild(turn);
}
