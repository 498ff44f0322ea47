// The choices: up to four options over a dimmed stage, options already taken
// in a muted colour, options locked behind a script variable, and the replay
// of remembered choices.

#include "story/NovelScene.h"

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Translation.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/Text.h"
#include "foundation/GameManager.h"
#include "persistence/PlayOptions.h"
#include "services/AudioManager.h"
#include "services/Converter.h"
#include "story/script/ScriptManager.h"

#include <cstdlib>

namespace {
// Options are read from arguments 1 up to (not including) this bound.
constexpr int kSelectOptionBound = 5;
constexpr float kRowHeight = 110;
// At the medium text size; the captions follow the player's text size.
constexpr float kCaptionFontSize = 28;
// What a caption leaves of its plate at both ends together.
constexpr float kCaptionMargin = 16;
constexpr uint8_t kPlateOpacity = 204;
constexpr const char* kPlateFrame = "images/parts/novel/msg_select.png";
constexpr const char* kLockedFrame = "images/parts/novel/msg_select_locked.png";
constexpr const char* kPlateColor = "0xfff39800";
// The muted colours serve two cases alike, an option already taken and a locked one; the lock
// picture tells them apart.
constexpr const char* kPlateMutedColor = "0xffa56100";
constexpr const char* kPlatePressedColor = "0xfff15A24";
constexpr const char* kCaptionMutedColor = "0xffc6c6c6";

vq::Color3B rgb(const char* text) {
    const vq::Color4B c = Converter::fromARGB(text);
    return vq::Color3B(c.r, c.g, c.b);
}
} // namespace

// Maps an option's number to the script variable that unlocks it. Option 50320 stays locked while
// novel001 is missing or zero; numbers not listed here have no lock.
std::map<int, std::string> NovelScene::getCondSelectList() const { return {{50320, "novel001"}}; }

namespace {
bool isOption(const std::string& arg) { return Converter::split(arg, ':').size() == 3; }
} // namespace

void NovelScene::execSelect(EventData* event) {
    bool anyOption = false;
    for (int i = 1; i < kSelectOptionBound; ++i) {
        anyOption = anyOption || isOption(event->getArgs(i));
    }
    if (!anyOption) {
        // Nothing to pick from would hold the story for good. Not counted, so
        // that the choices a saved game remembers stay matched with theirs.
        vq::log("select: scene %d event %d has no option of the form TEXT:LABEL:NUMBER; the story goes on",
                getSceneNo(), getEventNum());
        stepNextEvent();
        return;
    }
    setSceneSelectCnt(getSceneSelectCnt() + 1);
    const size_t n = static_cast<size_t>(getSceneSelectCnt());
    if (getIsLoadSkip() && n <= _sceneSelectedList.size()) {
        const std::string& label = _sceneSelectedList[n - 1];
        const auto it = _labelMap.find(label);
        if (it != _labelMap.end()) {
            setMessageWindowVisible(false);
            stepNextEvent(it->second);
            return;
        }
        // A remembered choice the script no longer has: ask the player again.
        logLabelNotFound(label);
        _sceneSelectedList.resize(n - 1);
    }
    if (getIsLoadSkip()) {
        // The replay cannot answer this choice, so it ends here: the player sees
        // the choice, picks, and plays on from it.
        abandonReplay("it meets a choice it has no answer for", false);
    }
    viewSelectMode(event);
}

void NovelScene::viewSelectMode(EventData* event) {
    setIsSkip(false);
    setEnableMenu(true);
    setEnableSkipButton(false);
    setIsSelectView(true);
    recordRollbackPoint();

    vq::Node* panel = _nodes.panelCenter;
    if (!panel) {
        vq::logWarning("select: %s has no PanelCenter; the choice cannot be shown", LAYOUT_FILE);
        return;
    }
    const float lastRow = layChoices(event);
    const float messageHeight = _nodes.panelMessage ? _nodes.panelMessage->getContentSize().height : 0;
    panel->setPositionY(panel->getPositionY() - (lastRow - messageHeight) * 0.5f + 55);
    panel->setVisible(false);

    vq::Sprite* fade = getFadeSprite();
    if (!fade) {
        panel->setVisible(true);
        return;
    }
    fade->setColor(vq::Color3B::BLACK);
    fade->runAction(vq::Sequence::create(setActionTouchEnable(false), vq::FadeTo::create(0.3f, 64),
                                         vq::CallFunc::create([panel] { panel->setVisible(true); })));
}

float NovelScene::layChoices(EventData* event) {
    // The captions in the player's language and at the player's text size;
    // the rows, plates and touch areas depend on neither.
    vq::Node* panel = _nodes.panelCenter;
    panel->removeAllChildren();
    _laidTextSize = playerTextSize();
    GameManager* game = GameManager::getInstance();
    ScriptManager* script = ScriptManager::getInstance();
    const float panelHeight = panel->getContentSize().height;
    const float centerX = panel->getContentSize().width / 2;
    float lastRow = 0;
    for (int i = 1; i < kSelectOptionBound; ++i) {
        const std::vector<std::string> fields = Converter::split(event->getArgs(i), ':');
        if (fields.size() != 3) {
            if (!event->getArgs(i).empty()) {
                vq::log("select: scene %d event %d option %d is not TEXT:LABEL:NUMBER; it is not shown", getSceneNo(),
                        getEventNum(), i);
            }
            continue;
        }
        const std::string caption = script->parseText(vq::Translation::sceneText(getSceneNo(), fields[0])).text;
        const std::string label = fields[1];
        const int number = std::atoi(fields[2].c_str());
        const bool taken = game->isExistSelectedNum(number);
        bool locked = false;
        if (!taken) {
            const auto cond = _condSelectList.find(number);
            if (cond != _condSelectList.end()) {
                const auto var = game->_vertsList.find(cond->second);
                locked = var == game->_vertsList.end() || var->second == 0;
            }
        }
        vq::Sprite* normal = vq::Sprite::createWithSpriteFrameName(kPlateFrame);
        vq::Sprite* pressed = vq::Sprite::createWithSpriteFrameName(kPlateFrame);
        normal->setOpacity(kPlateOpacity);
        pressed->setOpacity(kPlateOpacity);
        normal->setColor(rgb(taken || locked ? kPlateMutedColor : kPlateColor));
        pressed->setColor(rgb(kPlatePressedColor));

        const float row = panelHeight - static_cast<float>(i) * kRowHeight;
        auto* item = vq::ui::MenuItemSprite::create(normal, pressed, [this, label, caption](vq::Ref*) {
            // A choice a replay ends at waits for its cover to be gone.
            if (getIsLoadSkip()) {
                return;
            }
            AudioManager::getInstance()->playSe("ui_ok", false);
            _sceneSelectedList.push_back(label);
            addBacklog(": ＞ " + caption);
            endSelectMode(label);
        });
        item->setAnchorPoint(vq::Vec2::ANCHOR_MIDDLE);
        vq::ui::Menu* menu = vq::ui::Menu::createWithItem(item);
        menu->setPosition(centerX, row);
        panel->addChild(menu);

        vq::ui::Text* text = vq::ui::Text::create(caption, MESSAGE_FONT, kCaptionFontSize * PlayOptions::textScale(_laidTextSize));
        text->setAnchorPoint(vq::Vec2::ANCHOR_MIDDLE);
        text->setPosition(vq::Vec2(centerX, row));
        // At a large text size a long caption is drawn narrower to stay on its plate.
        const float room = normal->getContentSize().width - kCaptionMargin;
        if (text->getContentSize().width > room && room > 0) {
            text->setScaleX(room / text->getContentSize().width);
        }
        text->setTextColor(taken || locked ? vq::Color4B(rgb(kCaptionMutedColor), 255) : vq::Color4B::WHITE);
        panel->addChild(text);

        if (locked) {
            item->setEnabled(false);
            vq::Sprite* lock = vq::Sprite::createWithSpriteFrameName(kLockedFrame);
            lock->setPosition(centerX, row);
            panel->addChild(lock);
        }
        lastRow = row;
    }
    return lastRow;
}

void NovelScene::relayChoices() {
    vq::Node* panel = _nodes.panelCenter;
    const int num = getEventNum();
    // An empty panel while the view is on: a choice was picked and its fade runs.
    if (!getIsSelectView() || getIsLoadSkip() || !panel || panel->getChildrenCount() == 0 || num < 0 ||
        num >= static_cast<int>(_eventList.size())) {
        return;
    }
    EventData* event = _eventList[static_cast<size_t>(num)];
    if (event && event->getCommand() == "select") {
        layChoices(event); // in the same rows: the panel keeps its place and its visibility
    }
}

void NovelScene::endSelectMode(const std::string& label) {
    auto finish = [this, label] {
        setIsTouchEnable(true);
        setIsSkip(false);
        setEnableSkipButton(true);
        setIsSelectView(false);
        setEnableMenu(true);
        const auto it = _labelMap.find(label);
        if (it != _labelMap.end()) {
            stepNextEvent(it->second);
        } else {
            logLabelNotFound(label);
        }
    };
    auto clear = [this] {
        setIsTouchEnable(false);
        if (_nodes.panelCenter) {
            _nodes.panelCenter->removeAllChildren();
            _nodes.panelCenter->setPositionY(0);
        }
        setMessageWindowVisible(false);
    };
    vq::Sprite* fade = getFadeSprite();
    if (!fade) {
        clear();
        finish();
        return;
    }
    // The picked button is removed by this sequence's first step, so the
    // sequence runs on the fade sprite rather than on the button.
    fade->runAction(
        vq::Sequence::create(vq::CallFunc::create(clear), vq::FadeTo::create(0.2f, 0), vq::CallFunc::create(finish)));
}
