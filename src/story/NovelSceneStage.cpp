// The stage commands: the message window and talk, waits, the background and
// its particles, the character, emotion marks, pictures, full-screen colours,
// inline effect scripts and sound.

#include "story/NovelScene.h"

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/base/StringUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Translation.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"
#include "foundation/GameManager.h"
#include "persistence/ExtrasRecord.h"
#include "services/AudioManager.h"
#include "services/Converter.h"
#include "story/MessageWindowMetrics.h"
#include "story/ScriptNumbers.h"
#include "story/script/ScriptManager.h"

#include <cstdio>
#include <cstdlib>

namespace {
// Letter time for a talk command whose argument 4 is empty. execTalk still puts it through
// scaledLetterTime, and skipping replaces the result with 0.
constexpr float kDefaultTalkSpeed = 0.05f;
// Added to the y offset of characters and emotions alike, so an offset of 0 puts their
// bottom-centre anchor at y -20 in the character panel and the two stay aligned.
constexpr float kCharacterBaseline = -20.0f;
// ARGB text. It colours the plate unless the speaker resolves to a character with a base colour of
// its own; rgbOf drops the leading alpha byte.
constexpr const char* kNamePlateColor = "0xff7f7f7f";

int toInt(const std::string& text) { return ScriptNumbers::readInt(text); }

// "picset argument 4": where a number stood, for the log line of one the game cannot use.
std::string argumentName(const EventData* event, int n) {
    return event->getCommand() + " argument " + std::to_string(n);
}

// Argument n as a real; nan, inf and numbers beyond a float read as 0 (logged).
float argReal(const EventData* event, int n) {
    return ScriptNumbers::readReal(event->getArgs(n), argumentName(event, n).c_str());
}

// Argument n as a comma list of numbers; missing or empty pieces keep their defaults.
std::vector<float> readNumbers(const EventData* event, int n, std::vector<float> defaults) {
    // The size of defaults fixes the size of the result, so callers may index it without a check;
    // surplus pieces are ignored. With defaults {0, 0, 1}, the argument "80, ,2" gives {80, 0, 2}
    // and "80" gives {80, 0, 1}.
    const std::vector<std::string> pieces = Converter::split(event->getArgs(n), ',');
    for (size_t i = 0; i < pieces.size() && i < defaults.size(); ++i) {
        if (!Converter::trim(pieces[i]).empty()) {
            defaults[i] = ScriptNumbers::readReal(pieces[i], argumentName(event, n).c_str());
        }
    }
    return defaults;
}

// The alpha is dropped here. Where it matters, the caller applies it separately as the sprite's
// opacity.
vq::Color3B rgbOf(const vq::Color4B& c) { return vq::Color3B(c.r, c.g, c.b); }

// The byte length of the longest start of text that holds at most maxUnits
// UTF-16 units (the typewriter's letters) and ends on a whole character.
size_t prefixOfUnits(const std::string& text, size_t maxUnits) {
    size_t units = 0;
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte alone gives the length in bytes. A stray continuation byte (0x80 to 0xbf)
        // counts as one byte, so the loop moves on even through malformed text.
        const size_t length = lead < 0x80 ? 1 : lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 1;
        // Characters of four bytes are a surrogate pair in UTF-16 and cost two units. With
        // maxUnits 3 and two such characters, the first uses 2, the second would reach 4, and the
        // result is 4 bytes.
        const size_t need = length == 4 ? 2 : 1;
        // The second test stops before a character whose bytes run past the end of the text, so
        // the returned length never exceeds text.size().
        if (units + need > maxUnits || i + length > text.size()) {
            break;
        }
        units += need;
        i += length;
    }
    return i;
}
} // namespace

ParsedText NovelScene::boundMessage(const std::string& text) const {
    // The raw text is cut first, so that the markup pass over it stays short too.
    std::string raw = text.substr(0, prefixOfUnits(text, MAX_MESSAGE_SOURCE));
    ParsedText parsed = ScriptManager::getInstance()->parseText(raw);
    std::string& message = parsed.text;
    // The letters are measured again after parsing, because markup counts towards the limit on the
    // source but not towards the letters on screen.
    const size_t keep = prefixOfUnits(message, MAX_MESSAGE_LETTERS);
    // Either cut is reported: the parsed text may fit while the raw text had already lost its end.
    if (keep < message.size() || raw.size() < text.size()) {
        vq::log("talk: scene %d event %d: the message is longer than %d letters; the rest is left out", getSceneNo(),
                getEventNum(), static_cast<int>(MAX_MESSAGE_LETTERS));
        // Cuts the visible text only; parsed.commands is returned as the parser left it.
        message.resize(keep);
    }
    return parsed;
}

// Builds the action without running it; execCharset and execCharend put it beside the script's
// markup. It works on opacity and tint together, so a character comes out of black and goes back
// into it.
vq::FiniteTimeAction* NovelScene::setActionCharacterFade(vq::Node* /*node*/, bool fadeIn, float duration) {
    vq::FiniteTimeAction* fade = nullptr;
    if (fadeIn) {
        fade = vq::Spawn::create(vq::FadeIn::create(duration), vq::TintTo::create(duration, vq::Color3B::WHITE));
    } else {
        // The tint outlasts the fade. For a duration of 2 the opacity is gone at 2 but the tint
        // ends at 3, and since a spawn lasts as long as its longest part, the removal in
        // execCharend comes no earlier than 3.
        fade = vq::Spawn::create(vq::FadeOut::create(duration), vq::TintTo::create(duration * 1.5f, vq::Color3B::BLACK));
    }
    return vq::Spawn::create(fade, vq::DelayTime::create(duration));
}

// The sequence belongs to the scene, not to the character, so a stopAllActions on the character or
// its removal cannot cut off the final action that steps the story on.
void NovelScene::runOnScene(ActionList actions) { runAction(vq::Sequence::create(actions)); }

// --- message window ---

void NovelScene::execTalkwin(EventData* event) {
    // Argument 1 shows or hides the window, 2 picks its look, 3 its height on the screen, and 4
    // sets the keep flag.
    setIsKeepWindow(Converter::stringToBool(event->getArgs(4), false));
    setMessageWindowVisible(Converter::stringToBool(event->getArgs(1), false));
    const int windowType = toInt(event->getArgs(2));
    auto show = [](vq::Node* node, bool visible) {
        if (node) {
            node->setVisible(visible);
        }
    };
    // Numbers outside 0 to 2 leave the look as it was. The choice outlives this command: execTalk
    // reads the visibility of spriteMsgBg to decide how far below the panel's top the text starts.
    switch (windowType) {
    case 0:
        show(_nodes.spriteMsgBg, true);
        show(_nodes.spriteMsgBgSk, false);
        show(_nodes.spriteCharNameBg, true);
        break;
    case 1:
        show(_nodes.spriteMsgBg, false);
        show(_nodes.spriteMsgBgSk, false);
        show(_nodes.spriteCharNameBg, false);
        break;
    case 2:
        show(_nodes.spriteMsgBg, false);
        show(_nodes.spriteMsgBgSk, true);
        if (_nodes.spriteMsgBgSk) {
            _nodes.spriteMsgBgSk->setColor(vq::Color3B::BLACK);
        }
        show(_nodes.spriteCharNameBg, false);
        break;
    default:
        break;
    }
    if (_nodes.panelMessage && _nodes.panelCenter) {
        const float centerHeight = _nodes.panelCenter->getContentSize().height;
        // 28 is the low position, kept for values other than 1 and 2. With a centre panel 600 high
        // and a message panel 150 high, value 1 gives 310 and value 2 gives 484.
        float y = 28;
        switch (toInt(event->getArgs(3))) {
        case 1:
            y = centerHeight / 2 + 10;
            break;
        case 2:
            y = centerHeight - _nodes.panelMessage->getContentSize().height + 34;
            break;
        default:
            break;
        }
        _nodes.panelMessage->setPositionY(y);
    }
    stepNextEvent();
}

void NovelScene::execTalk(EventData* event) {
    // On false the command ends without showing anything and without stepping the story on from
    // here.
    if (!countMessage()) {
        return;
    }
    // Both are looked up in the player's language with their markup: the
    // catalog's originals are the script's texts as they stand.
    const std::string speaker = vq::Translation::sceneText(getSceneNo(), event->getArgs(1));
    std::string voice = event->getArgs(3);
    float speed = event->getArgs(4).empty() ? kDefaultTalkSpeed : argReal(event, 4);

    setMessageWindowVisible(true);
    // A replay runs through every message of the scene in one go; it reuses
    // one label instead of building (and opening the font for) one a message.
    vq::Label* reused = getIsLoadSkip() ? getLabelMessage() : nullptr;
    // A label that no longer hangs in the text panel cannot be reused: its text would be set but
    // never seen. A new one is built instead.
    if (reused && reused->getParent() != _nodes.panelText) {
        reused = nullptr;
    }
    // A fresh label replaces whatever the panel held; a reused one has to stay in it.
    if (_nodes.panelText && !reused) {
        _nodes.panelText->removeAllChildren();
    }
    ScriptManager* script = ScriptManager::getInstance();
    vq::Color4B plateColor = Converter::fromARGB(kNamePlateColor);
    const std::string speakerText = script->parseText(speaker).text;
    if (speakerText != speaker) {
        // A speaker written as a character command names the character, lends
        // the message that character's voice and colours the plate.
        vq::RefPtr<ScriptCommand> command(script->getCommand(vq::StringUtils::utf8ToUtf16(Converter::trim(speaker))));
        // The option is checked before options.at("no") is called, since at throws on a missing
        // key.
        if (command && command->getCommand() == "c" && script->isExistOption(command.get(), "no")) {
            const auto& options = command->getOptionMap();
            if (CharacterData* character = GameManager::getInstance()->getCharacter(toInt(options.at("no")))) {
                // A voice given in argument 3 wins over the character's. "-" counts as given, so
                // it blocks the character's voice too, and is turned into no voice further down.
                if (voice.empty()) {
                    voice = character->getVoice();
                }
                if (!character->getBaseColor().empty()) {
                    plateColor = Converter::fromARGB(character->getBaseColor());
                }
            }
        }
    }
    if (_nodes.spriteCharNameBg) {
        _nodes.spriteCharNameBg->setColor(rgbOf(plateColor));
        // The plate follows the speaker on each message, whatever visibility execTalkwin gave it:
        // text shows it, an empty name hides it.
        _nodes.spriteCharNameBg->setVisible(!speakerText.empty());
    }
    if (auto* name = dynamic_cast<vq::ui::Text*>(_nodes.textCharName)) {
        name->setString(speakerText);
    }

    ParsedText parsed = boundMessage(vq::Translation::sceneText(getSceneNo(), event->getArgs(2)));
    // Copied before parsed is moved into pageMessage, so the backlog below gets the bounded
    // message as it was before paging.
    const std::string message = parsed.text;
    const bool plainWindow = _nodes.spriteMsgBg && _nodes.spriteMsgBg->isVisible();
    vq::Label* label = reused;
    if (label) {
        // Ends what the previous message may still have running on the label before it takes the
        // new text.
        label->stopAllActions();
    } else {
        label = vq::Label::createWithTTF("", MESSAGE_FONT, MessageWindowMetrics::kFontSize, vq::Size::ZERO,
                                         vq::TextHAlignment::LEFT, vq::TextVAlignment::TOP);
        label->setTextColor(vq::Color4B::WHITE);
        // Anchored at its top left corner, so further lines grow downwards from a fixed first
        // line.
        label->setAnchorPoint(vq::Vec2(0, 1));
        label->setContentSize(vq::Size(600, 90));
        // Long lines wrap inside the window instead of running off its edge.
        label->setMaxLineWidth(MessageWindowMetrics::kWrapWidth);
    }
    // The label already has its font and wrap width at this point. The result replaces parsed, so
    // the commands handed to the typewriter below belong to the paged text.
    parsed = pageMessage(label, std::move(parsed), plainWindow);
    const float textHeight = _nodes.panelText ? _nodes.panelText->getContentSize().height : 0;
    // Measured down from the panel's top edge, because the anchor is the label's upper corner and
    // y grows upwards.
    label->setPosition(35, textHeight - (plainWindow ? MessageWindowMetrics::kTextTopWithWindowPicture
                                                     : MessageWindowMetrics::kTextTopWithoutWindowPicture));
    if (_nodes.panelText && !reused) {
        _nodes.panelText->addChild(label);
    }
    setLabelMessage(label);

    // A replay passes messages the player has already read, so it adds no lines to the list that
    // setSaveData stores in the slot.
    if (!getIsLoadSkip()) {
        addBacklog(speakerText + ":" + message);
    }
    // The typewriter keeps the message's commands for every pass of it (a tap
    // types the rest from them again), whatever else is parsed meanwhile.
    _typewriter.setCommands(std::move(parsed.commands));
    setTextProcess(TEXT_NONE);
    // Gets the voice before "-" is cleared, so it can still tell a message that asks for silence
    // from one without a voice.
    noteMessageShown(voice);
    recordRollbackPoint();
    speed = scaledLetterTime(speed);
    // Comes after the scaling, so skipping gives 0 whatever scaledLetterTime returned.
    if (getIsSkip()) {
        speed = 0;
    }
    if (voice == "-") {
        voice.clear();
    }
    _messagePageSpeed = speed;
    _messagePageVoice = voice;
    // A replay steps to the next event at once. Otherwise the typewriter takes over and this
    // method makes no step of its own.
    if (getIsLoadSkip()) {
        stepNextEvent();
    } else {
        setEscapementEffect(speed, voice);
    }
}

// --- waits and effect scripts ---

void NovelScene::execWait(EventData* event) {
    // Skipping drops the delay altogether and steps on within this call.
    if (getIsSkip()) {
        stepNextEvent();
        return;
    }
    // The second true makes the last action step the story on as well as allow taps, so
    // stepNextEvent must not be called here too.
    runOnScene({setActionTouchEnable(false), vq::DelayTime::create(argReal(event, 1)),
                setActionTouchEnable(true, true)});
}

void NovelScene::execScript(EventData* event) {
    vq::Node* root = getMainNode();
    // Argument 2 decides only whether taps are blocked while the script runs; the story waits for
    // its end either way.
    const bool block = Converter::stringToBool(event->getArgs(2), false);
    ActionList actions{setActionTouchEnable(!block)};
    // The script's actions sit between the two touch actions in one sequence, so they run one
    // after another and the step comes after the last.
    for (auto& action : getActionListFromScript(event->getArgs(1), root)) {
        actions.push_back(action);
    }
    actions.push_back(setActionTouchEnable(true, true));
    root->runAction(vq::Sequence::create(actions));
}

// --- background ---

void NovelScene::execBgset(EventData* event) {
    if (_nodes.panelBg) {
        // Clears particles along with the old picture, since BgParticle hangs in the same panel. A
        // picture that cannot be loaded leaves the panel empty and the story goes on.
        _nodes.panelBg->removeAllChildren();
        if (vq::Sprite* bg = vq::Sprite::create("bg/" + event->getArgs(1))) {
            bg->setAnchorPoint(vq::Vec2::ZERO);
            bg->setPosition(0, 0);
            _nodes.panelBg->addChild(bg);
        }
    }
    stepNextEvent();
}

void NovelScene::execBgeffectSet(EventData* event) {
    vq::Node* panel = _nodes.panelBg;
    if (panel) {
        // The old effect goes at once and before the new file is tried, so an empty or unusable
        // name leaves no effect. execBgeffectEnd is the gentle way out.
        panel->removeChildByName("BgParticle");
        const std::string file = event->getArgs(1);
        vq::ParticleSystemQuad* particle =
            file.empty() ? nullptr : vq::ParticleSystemQuad::create("images/anime/effects/" + file);
        if (particle) {
            const std::vector<float> offset = readNumbers(event, 2, {0, 0});
            particle->setName("BgParticle");
            particle->setColor(vq::Color3B::WHITE);
            particle->setAutoRemoveOnFinish(true);
            particle->setAnchorPoint(vq::Vec2::ZERO);
            const vq::Size size = panel->getContentSize();
            // Offsets count from the panel's centre: in a panel of 640 by 960, "10,-50" puts the
            // emitter at 330, 430.
            particle->setPosition(size.width / 2 + offset[0], size.height / 2 + offset[1]);
            panel->addChild(particle);
        }
    }
    stepNextEvent();
}

void NovelScene::execBgeffectEnd(EventData* /*event*/) {
    if (_nodes.panelBg) {
        if (auto* particle = dynamic_cast<vq::ParticleSystem*>(_nodes.panelBg->getChildByName("BgParticle"))) {
            // Only the emission stops. Particles already in the air live out their time, and the
            // node then removes itself.
            particle->stopSystem();
            particle->setAutoRemoveOnFinish(true);
        }
    }
    stepNextEvent();
}

// --- the character ---

void NovelScene::execCharset(EventData* event) {
    const int no = toInt(event->getArgs(1));
    const int pose = toInt(event->getArgs(2));
    const float fadeTime = getIsSkip() ? 0 : argReal(event, 3);
    // loop, x, y, scale
    const std::vector<std::string> pieces = Converter::split(event->getArgs(4), ',');
    // The loop flag is read apart from the numbers because it is on by default: a missing or blank
    // first piece means true.
    const bool loop = pieces.empty() || Converter::trim(pieces[0]).empty()
                          ? true
                          : Converter::stringToBool(Converter::trim(pieces[0]), true);
    std::vector<float> place{0, 0, 1};
    // Piece 0 is the loop flag, so piece i lands in place[i - 1]. "true,40, ,1.5" gives x 40, y 0
    // and scale 1.5.
    for (size_t i = 1; i < pieces.size() && i <= place.size(); ++i) {
        if (!Converter::trim(pieces[i]).empty()) {
            place[i - 1] = ScriptNumbers::readReal(pieces[i], "charset argument 4");
        }
    }
    char file[64];
    // Number 3 with pose 7 gives characters/char03/char03_07.csb. Even three of the longest int
    // values make 58 characters, so the name fits the buffer.
    std::snprintf(file, sizeof file, "characters/char%02d/char%02d_%02d.csb", no, no, pose);
    // The new node is created before the old one is removed, so when the file fails to load, the
    // character on stage stays.
    vq::Node* node = _nodes.panelCharacter ? vq::ui::LayoutLoader::createNode(file) : nullptr;
    if (!node) {
        vq::logWarning("charset: %s cannot be shown; the story goes on without it", file);
        stepNextEvent();
        return;
    }
    node->setName("CharMain");
    node->setIgnoreAnchorPointForPosition(false);
    node->setAnchorPoint(vq::Vec2::ANCHOR_MIDDLE);
    node->setScale(ScriptNumbers::boundScale(place[2], ScriptNumbers::kMaxStageScale, "charset"));
    // This anchor is the one that counts: with the bottom centre fixed, scaling grows the figure
    // upwards from its base line.
    node->setAnchorPoint(vq::Vec2(0.5f, 0));
    node->setPosition(_nodes.panelCharacter->getContentSize().width / 2 + place[0], place[1] + kCharacterBaseline);
    if (vq::ui::Timeline* timeline = vq::ui::LayoutLoader::createTimeline(file)) {
        timeline->setTag(CHARACTER_LOOP_TAG);
        node->runAction(timeline);
        timeline->gotoFrameAndPlay(0, loop);
    }
    // Empties the whole panel, so an emotion still playing disappears with the former character.
    _nodes.panelCharacter->removeAllChildren();
    _nodes.panelCharacter->addChild(node);
    // The fade needs a transparent, black start, from which setActionCharacterFade brings the node
    // to full opacity and white. Without a fade time the node is simply shown as created.
    if (fadeTime != 0) {
        node->setOpacity(0);
        node->setColor(vq::Color3B::BLACK);
    }
    ActionList markup = getActionListFromScript(event->getArgs(5), getMainNode());
    // Markup and fade run side by side and the longer one decides when the story steps on. The
    // sequence lives on the new node, so stopping that node's actions would lose the step.
    node->runAction(vq::Sequence::create(
        setActionTouchEnable(false),
        vq::Spawn::create(vq::Sequence::create(markup), setActionCharacterFade(node, true, fadeTime)),
        setActionTouchEnable(true, true)));
}

// Serves several commands by writing their arguments as a markup tag and giving it to the script
// parser. "charzoom" with "1.5" and a time of 0.3 becomes "[zoom scale=1.5 time=0.300000]".
void NovelScene::execCharMarkup(EventData* event) {
    const std::string command = event->getCommand();
    const float time = event->getArgs(2).empty() || getIsSkip() ? 0 : argReal(event, 2);
    std::string markup;
    const std::vector<std::string> values = Converter::split(event->getArgs(1), ',');
    if (command == "charmove") {
        markup = "[move";
        // A move takes exactly two values; with another count the tag carries no target. Zoom
        // below reads one value as a scale and the first two of more as x and y.
        if (values.size() == 2) {
            markup += " x=" + values[0] + " y=" + values[1];
        }
    } else if (command == "charzoom") {
        markup = "[zoom";
        if (values.size() == 1) {
            markup += " scale=" + values[0];
        } else if (values.size() >= 2) {
            markup += " x=" + values[0] + " y=" + values[1];
        }
    } else {
        // Commands other than charmove and charzoom end up here as a turn.
        markup = "[rotate";
        if (!event->getArgs(1).empty()) {
            markup += " angle=" + Converter::trim(event->getArgs(1));
        }
    }
    char timeText[48];
    std::snprintf(timeText, sizeof timeText, " time=%f", static_cast<double>(time));
    markup += timeText;
    const bool endless = command == "charrotate" && Converter::stringToBool(event->getArgs(3), false);
    if (endless) {
        markup += " roop=true";
    }
    // Argument 5 follows the closed tag, so its markup is parsed in the same pass and joins the
    // same action list.
    markup += "]" + event->getArgs(5);

    ActionList actions{setActionTouchEnable(false)};
    for (auto& action : getActionListFromScript(markup, getMainNode())) {
        actions.push_back(action);
    }
    // The motion itself runs on by itself; the story steps on when it has
    // ended (a turn for ever only starts).
    if (!endless && time > 0) {
        // The markup's actions do not hold the sequence up for the motion, so its time is waited
        // out here. With time 0, as under skipping, there is nothing to wait for.
        actions.push_back(vq::DelayTime::create(time));
    }
    actions.push_back(setActionTouchEnable(true, true));
    runOnScene(std::move(actions));
}

void NovelScene::execCharstop(EventData* /*event*/) {
    if (_nodes.panelCharacter) {
        if (vq::Node* chara = _nodes.panelCharacter->getChildByName("CharMain")) {
            // Stops everything running on the node, its looping timeline included, and leaves it
            // standing as it is.
            chara->stopAllActions();
        }
    }
    stepNextEvent();
}

void NovelScene::execCharend(EventData* event) {
    vq::Node* chara = _nodes.panelCharacter ? _nodes.panelCharacter->getChildByName("CharMain") : nullptr;
    if (!chara) {
        stepNextEvent();
        return;
    }
    const float fadeTime = getIsSkip() ? 0 : argReal(event, 1);
    ActionList markup = getActionListFromScript(event->getArgs(5), getMainNode());
    chara->runAction(vq::Sequence::create(
        setActionTouchEnable(false),
        vq::Spawn::create(vq::Sequence::create(markup), setActionCharacterFade(chara, false, fadeTime)),
        vq::CallFunc::create([this, chara] {
            // Taps are allowed here by hand, since an action placed after this callback would
            // never run once the node is gone.
            setIsTouchEnable(true);
            // Removing the node ends this very sequence, so step on from the scene.
            vq::RefPtr<vq::Node> hold(chara);
            // The hold above keeps the node alive when removeFromParent drops the panel's
            // reference. The step comes last, as the next event may already put another character
            // into the panel.
            chara->stopAllActions();
            chara->removeFromParent();
            stepNextEvent();
        })));
}

void NovelScene::execEmotion(EventData* event) {
    // An emotion is a passing effect, so skipping leaves it out entirely.
    if (getIsSkip() || !_nodes.panelCharacter) {
        stepNextEvent();
        return;
    }
    const std::string file = "characters/emotion/emo_" + event->getArgs(1) + ".csb";
    vq::Node* emotion = vq::ui::LayoutLoader::createNode(file);
    if (!emotion) {
        vq::logWarning("emotion: %s cannot be shown; the story goes on without it", file.c_str());
        stepNextEvent();
        return;
    }
    const std::vector<float> offset = readNumbers(event, 2, {0, 0});
    emotion->setName("EmoMain");
    emotion->setIgnoreAnchorPointForPosition(false);
    emotion->setAnchorPoint(vq::Vec2(0.5f, 0));
    emotion->setPosition(_nodes.panelCharacter->getContentSize().width / 2 + offset[0], offset[1] + kCharacterBaseline);
    if (vq::ui::Timeline* timeline = vq::ui::LayoutLoader::createTimeline(file)) {
        emotion->runAction(timeline);
        vq::Node* target = emotion;
        // The callback is called from the timeline running on this same node, so the removal is
        // left to an action of its own instead of being done inside the call.
        timeline->setLastFrameCallFunc([target] {
            target->runAction(vq::RemoveSelf::create());
        });
        timeline->gotoFrameAndPlay(0, false);
    }
    _nodes.panelCharacter->addChild(emotion);
    // The story does not wait for the emotion; it plays on beside the next events.
    stepNextEvent();
}

// --- pictures ---

void NovelScene::execPicset(EventData* event) {
    vq::Node* panel = _nodes.panelPicture;
    // The name is the link to execPicend, which looks the picture up by the same number.
    const std::string name = "Picture_" + event->getArgs(1);
    const float fadeTime = getIsSkip() ? 0 : argReal(event, 3);
    vq::Sprite* picture = nullptr;
    if (panel) {
        // Each number holds one picture. The old one is removed before the file is tried, so it is
        // gone even if the new one cannot be shown.
        panel->removeChildByName(name);
        picture = vq::Sprite::create("pictures/" + event->getArgs(2));
    }
    if (!picture) {
        vq::logWarning("picset: pictures/%s cannot be shown; the story goes on without it", event->getArgs(2).c_str());
        stepNextEvent();
        return;
    }
    // Noted only once the sprite exists, so a file that fails to load is not entered in the
    // record.
    ExtrasRecord::notePicture(event->getArgs(2));
    const std::vector<float> place = readNumbers(event, 4, {0, 0, 1});
    picture->setName(name);
    picture->setAnchorPoint(vq::Vec2::ANCHOR_MIDDLE);
    const vq::Size size = panel->getContentSize();
    picture->setPosition(size.width / 2 + place[0], size.height / 2 + place[1]);
    picture->setScale(ScriptNumbers::boundScale(place[2], ScriptNumbers::kMaxStageScale, "picset"));
    panel->addChild(picture);
    // Without a fade the picture is shown fully and the step is made here; with one, the end of
    // the sequence makes it.
    if (fadeTime == 0) {
        stepNextEvent();
        return;
    }
    picture->setOpacity(0);
    picture->runAction(
        vq::Sequence::create(setActionTouchEnable(false), vq::FadeIn::create(fadeTime), setActionTouchEnable(true, true)));
}

void NovelScene::execPicend(EventData* event) {
    vq::Node* picture = _nodes.panelPicture ? _nodes.panelPicture->getChildByName("Picture_" + event->getArgs(1)) : nullptr;
    if (!picture) {
        stepNextEvent();
        return;
    }
    const float fadeTime = getIsSkip() ? 0 : argReal(event, 2);
    // Decides which side makes the single step: this call for a fade time of 0, the callback
    // otherwise. Stepping in both would pass over an event.
    const bool stepNow = fadeTime == 0;
    picture->runAction(vq::Sequence::create(setActionTouchEnable(false), vq::FadeOut::create(fadeTime),
                                            vq::CallFunc::create([this, picture, stepNow] {
                                                setIsTouchEnable(true);
                                                picture->runAction(vq::RemoveSelf::create());
                                                if (!stepNow) {
                                                    stepNextEvent();
                                                }
                                            })));
    if (stepNow) {
        stepNextEvent();
    }
}

// --- full-screen colours ---

namespace {
// Tints and fades a full-screen sprite to target together; taps stay off
// meanwhile when the story waits for it, and the story steps on at its end.
void runScreenFade(NovelScene* scene, vq::Sprite* sprite, const vq::Color4B& target, float duration, bool wait) {
    // Two fades on one sprite would pull its colour and opacity in different directions, so the
    // earlier one ends first.
    sprite->stopAllActions();
    sprite->runAction(vq::Sequence::create(
        vq::CallFunc::create([scene, wait] {
            if (wait) {
                scene->setIsTouchEnable(false);
            }
        }),
        vq::Spawn::create(vq::TintTo::create(duration, rgbOf(target)), vq::FadeTo::create(duration, target.a)),
        scene->setActionTouchEnable(true, wait)));
    // When the story does not wait, it steps on now and the fade carries on by itself; its last
    // action then gets false, so there is no second step.
    if (!wait) {
        scene->stepNextEvent();
    }
}
} // namespace

void NovelScene::execScreenFadeOut(EventData* event) {
    // The command name picks the sprite, so "fadeout" works on another layer than the other
    // command served here.
    vq::Sprite* sprite = event->getCommand() == "fadeout" ? getFadeSprite() : getScreenSprite();
    float duration = argReal(event, 1);
    const std::string targetArg = event->getArgs(2);
    const std::string startArg = event->getArgs(3);
    bool wait = Converter::stringToBool(event->getArgs(4), true);
    if (getIsSkip()) {
        duration = 0;
        // Clearing wait as well makes runScreenFade step on in the same call and leave taps alone.
        wait = false;
    }
    if (!sprite) {
        stepNextEvent();
        return;
    }
    // Defaults run from transparent to opaque black. The alpha byte becomes the opacity: a target
    // of "0x80ff0000" ends as red at 128 of 255.
    const vq::Color4B start = Converter::fromARGB(startArg.empty() ? "0x00000000" : startArg);
    sprite->setColor(rgbOf(start));
    sprite->setOpacity(start.a);
    runScreenFade(this, sprite, Converter::fromARGB(targetArg.empty() ? "0xff000000" : targetArg), duration, wait);
}

void NovelScene::execScreenFadeIn(EventData* event) {
    vq::Sprite* sprite = event->getCommand() == "fadein" ? getFadeSprite() : getScreenSprite();
    float duration = argReal(event, 1);
    const std::string targetArg = event->getArgs(2);
    bool wait = Converter::stringToBool(event->getArgs(3), true);
    if (getIsSkip()) {
        duration = 0;
        wait = false;
    }
    if (!sprite) {
        stepNextEvent();
        return;
    }
    // Without a colour the sprite keeps its own and only fades out.
    const vq::Color4B target = targetArg.empty() ? vq::Color4B(sprite->getColor(), 0) : Converter::fromARGB(targetArg);
    // A given colour brings its alpha as the final opacity, so "0x00ffffff" turns the sprite white
    // while it vanishes.
    runScreenFade(this, sprite, target, duration, wait);
}

// --- sound ---

void NovelScene::execPlayse(EventData* event) {
    // Only a replay is silent; a player who skips still hears the effect.
    if (!getIsLoadSkip()) {
        AudioManager::getInstance()->playSe(event->getArgs(1), false);
    }
    stepNextEvent();
}

void NovelScene::execPlaybgm(EventData* event) {
    if (getIsLoadSkip()) {
        // A replay just remembers the track, so that endReplay starts the last one instead of each
        // in turn.
        setLastBgmKey(event->getArgs(1));
    } else {
        AudioManager::getInstance()->playBgm(event->getArgs(1), argReal(event, 2), true);
    }
    stepNextEvent();
}

void NovelScene::execStopbgm(EventData* event) {
    if (getIsLoadSkip()) {
        // Forgets the remembered track, so endReplay starts no music after a stop.
        setLastBgmKey("");
    } else {
        AudioManager::getInstance()->stopBgm(argReal(event, 1), true);
    }
    stepNextEvent();
}
