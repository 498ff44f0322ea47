// The typewriter: a message shown letter by letter, its inline commands fired
// at their letters, a voice blip per letter, tap-wait points, abort, and the
// effect list of the stage commands.
//
// One call schedules a whole pass of the message: each letter gets one
// sequence of its own (a delay, then a short fade-in and its callback) and the
// label one spawn of per-letter sequences that fire the commands and check for
// the end. Nothing is polled per frame. A tap while typing starts a new pass
// at speed 0 (finish now); a tap at a tap-wait point starts a pass that keeps
// the letters already shown and types on from there (resume).

#include "story/NovelScene.h"

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "foundation/GameManager.h"
#include "services/AudioManager.h"
#include "services/Converter.h"
#include "story/ScriptNumbers.h"
#include "story/script/ScriptActions.h"
#include "story/script/ScriptCommand.h"
#include "story/script/ScriptManager.h"

#include <cmath>
#include <cstdlib>
#include <vector>

using vq::FiniteTimeAction;
using vq::RefPtr;

namespace {

// How long a letter takes to fade in, and how long after a letter's commands
// the end check runs.
constexpr float LETTER_FADE_TIME = 0.05f;
// Where the indicator sits from the centre of the last shown letter, in the label's space.
constexpr float NEXT_OFFSET_X = 27;
constexpr float NEXT_OFFSET_Y = 6;

// A real option (a time, a size) as strtod reads it. An endless or undefined
// time would hold the message for good: those read as 0 (logged).
float readReal(const ScriptCommand::OptionMap& options, const char* command, const char* key, float fallback) {
    const auto it = options.find(key);
    if (it == options.end()) {
        return fallback;
    }
    const std::string where = std::string("[") + command + "] " + key;
    return ScriptNumbers::readReal(it->second, where.c_str());
}

// [f color=0xAARRGGBB scale=S]: the colour (its alpha is not used) and the
// size of this letter and the ones after it.
void applyLetterStyle(const ScriptCommand::OptionMap& options, vq::Color3B* color, float* scale) {
    if (const auto it = options.find("color"); it != options.end()) {
        const vq::Color4B c = Converter::fromARGB(it->second);
        *color = vq::Color3B(c.r, c.g, c.b);
    }
    if (options.count("scale") != 0) {
        *scale = ScriptNumbers::boundScale(readReal(options, "f", "scale", *scale), ScriptNumbers::kMaxLetterScale,
                                           "[f]");
    }
}

// Letters without a sprite (placeholders, the end marker) have nothing to show.
void setLetterOpacity(vq::Sprite* letter, uint8_t opacity) {
    if (letter) {
        letter->setOpacity(opacity);
    }
}

bool isEffect(const std::string& name) { return name == "shake" || name == "se" || name == "flash"; }

bool isMotion(const std::string& name) {
    return name == "tint" || name == "move" || name == "zoom" || name == "rotate" || name == "jump";
}

} // namespace

void NovelScene::setEscapementEffect(float speed, const std::string& voice) {
    vq::Label* label = getLabelMessage();
    if (!label) {
        vq::log("the message label is missing; the message counts as shown.");
        setTextProcess(TEXT_DONE);
        return;
    }
    ScriptManager* scripts = ScriptManager::getInstance();
    GameManager* game = GameManager::getInstance();
    const bool flashDisabled = game->getConfigFlashDisabled();
    const int length = label->getStringLength();
    // Under skip the end check steps on by itself, but only from the event
    // that showed this message: when skip starts mid-message the story has
    // already stepped on, and a second step would run past whatever waits
    // there (a dialog, a choice).
    const int messageEvent = getEventNum();

    // The state of this pass, carried from letter to letter.
    vq::Color3B color = vq::Color3B::WHITE;
    float scale = 1.0f;
    float waitSum = 0;
    float abortTime = 0;
    int skipped = 0;
    bool stopped = false;
    bool aborted = false;
    bool inUnit = false;
    bool resumedHere = false;
    std::vector<RefPtr<FiniteTimeAction>> labelSequences;
    labelSequences.reserve(scripts->getCommandIndex().size() + 1);

    if (getTextProcess() == TEXT_FINISH_NOW) {
        label->stopAllActions();
    }
    // A tap-wait point past the end (the label changed under it) would never be reached.
    if (getTextProcess() == TEXT_RESUME && getTapWaitPos() > length) {
        setTapWaitPos(length);
    }
    // The commands are read from the index as it stands now; nothing else may parse a text meanwhile.
    const ScriptManager::CommandIndex& index = scripts->getCommandIndex();
    static const ScriptCommandList noCommands;

    for (int i = 0; i <= length; ++i) {
        // A placeholder of a command, a letter without a glyph and the end
        // marker have no sprite: they only carry their commands and their time.
        vq::Sprite* letter = i < length ? label->getLetter(i) : nullptr;
        const auto found = index.find(i);
        const ScriptCommandList& commands = found == index.end() ? noCommands : found->second;
        std::vector<RefPtr<FiniteTimeAction>> letterActions;

        if (getTextProcess() == TEXT_RESUME && i == getTapWaitPos()) {
            setTextProcess(TEXT_TYPING);
            resumedHere = true;
        }
        if (letter) {
            letter->stopAllActions();
        }
        const TextProcessType process = getTextProcess();
        if (process == TEXT_RESUME) {
            if (i < getTapWaitPos()) {
                // Shown before the tap wait. Its colour and size commands still
                // hold for the letters typed after it.
                setLetterOpacity(letter, 255);
                ++skipped;
                for (const RefPtr<ScriptCommand>& command : commands) {
                    if (command->getCommand() == "f") {
                        applyLetterStyle(command->getOptionMap(), &color, &scale);
                    }
                }
                continue;
            }
        } else if (process == TEXT_FINISH_NOW) {
            if (i < getViewAcharCount()) {
                setLetterOpacity(letter, 255);
                ++skipped;
            }
        } else if (stopped) {
            setLetterOpacity(letter, 0);
            continue;
        } else {
            setTextProcess(TEXT_TYPING);
        }
        setLetterOpacity(letter, speed == 0 ? 255 : 0);
        if (inUnit && !resumedHere) {
            ++skipped;
        }

        const bool finishing = getTextProcess() == TEXT_FINISH_NOW;
        const bool anySkip = getIsSkip() || getIsLoadSkip();
        // Each letter's own start, before the waits written at it.
        const float startBeforeWaits = speed * static_cast<float>(i - skipped) + waitSum;
        for (const RefPtr<ScriptCommand>& command : commands) {
            const std::string name = command->getCommand();
            const auto& options = command->getOptionMap();
            if (name == "l") {
                if (anySkip) {
                    continue;
                }
                if (stopped) {
                    break;
                }
                if (finishing && getViewAcharCount() >= getTapWaitPos()) {
                    continue;
                }
                const int reference = finishing ? getViewAcharCount() + 1 : getTapWaitPos();
                if (reference < i) {
                    setTapWaitPos(i + 1);
                    // A finish-now pass shows at speed 0 and silently; the rest
                    // after the tap keeps the message's own speed and voice.
                    if (!finishing) {
                        setTapWaitSpeed(speed);
                        setTapWaitVoice(voice);
                    }
                    letterActions.emplace_back(vq::CallFunc::create([this] {
                        if (getViewAcharCount() + 1 < getTapWaitPos()) {
                            setTextProcess(TEXT_TAP_WAIT);
                        }
                    }));
                    stopped = true;
                    break;
                }
            } else if (name == "abort") {
                // An abort beyond the tap-wait point belongs to the part not shown yet.
                if (anySkip || stopped) {
                    continue;
                }
                abortTime = readReal(options, "abort", "time", abortTime);
                const float delay = abortTime;
                letterActions.emplace_back(vq::Sequence::create(vq::CallFunc::create([this] {
                                                                    setTextProcess(TEXT_ABORTED);
                                                                    setIsTouchEnable(false);
                                                                }),
                                                                vq::DelayTime::create(delay),
                                                                setActionTouchEnable(true, true)));
                aborted = true;
            } else if (name == "f") {
                applyLetterStyle(options, &color, &scale);
            } else if (name == "w") {
                if (anySkip || speed == 0 || options.count("time") == 0) {
                    continue;
                }
                const float time = readReal(options, "w", "time", 0);
                waitSum += time;
                // Taps are off for the pause itself, which ends when this letter starts.
                labelSequences.emplace_back(vq::Sequence::create(
                    vq::DelayTime::create(startBeforeWaits), setActionTouchEnable(false),
                    ScriptActions::getInstance()->getActionWait(command.get(), false), setActionTouchEnable(true)));
            } else if (name == "us") {
                ++skipped;
                inUnit = true;
            } else if (name == "ue") {
                inUnit = false;
            } else if (isEffect(name) || isMotion(name)) {
                const bool firedAlready = finishing && i <= getViewAcharCount();
                const bool leftOut = (name == "se" && getIsLoadSkip()) || (name != "se" && getIsSkip()) ||
                                     (isMotion(name) && (anySkip || speed == 0));
                if (firedAlready || stopped || leftOut) {
                    continue;
                }
                letterActions.emplace_back(ScriptActions::getInstance()->getActionFromCommand(
                    command.get(), getMainNode(), name == "flash" && flashDisabled));
            }
        }
        const float t = speed * static_cast<float>(i - skipped) + waitSum;
        // The label's part for this index: at the letter's time its commands,
        // and at the end marker, 0.05 s later, the end check. An index with
        // neither has nothing to do, so it gets no sequence at all.
        if (i == length) {
            letterActions.emplace_back(vq::DelayTime::create(LETTER_FADE_TIME));
            letterActions.emplace_back(
                vq::CallFunc::create([this, passStopped = stopped, passAborted = aborted, messageEvent] {
                    if (getEventNum() != messageEvent) {
                        return;
                    }
                    if (!passStopped && !passAborted) {
                        setTextProcess(TEXT_DONE);
                    }
                    if (getIsSkip()) {
                        stepNextEvent();
                    }
                }));
        }
        if (!letterActions.empty()) {
            letterActions.insert(letterActions.begin(), RefPtr<FiniteTimeAction>(vq::DelayTime::create(t)));
            labelSequences.emplace_back(vq::Sequence::create(letterActions));
        }

        if (!letter) {
            continue;
        }
        letter->setColor(color);
        letter->setScale(scale);
        if (stopped) {
            letter->setOpacity(0);
            continue;
        }
        const bool voiced = !inUnit;
        letter->runAction(vq::Sequence::create(
            vq::DelayTime::create(t), vq::FadeTo::create(LETTER_FADE_TIME, 255),
            vq::CallFunc::create([this, i, speed, voice, voiced, label, letter] {
                if (getViewAcharCount() < i) {
                    setViewAcharCount(i);
                }
                if (!getIsSkip() && speed != 0 && !voice.empty() && voiced && letter->getContentSize().width > 0) {
                    AudioManager::getInstance()->playSe(voice, false,
                                                        GameManager::getInstance()->getConfigVoiceVolume());
                }
                placeNextSprite(label, letter);
            })));
    }
    label->runAction(vq::Spawn::create(labelSequences));
}

void NovelScene::placeNextSprite(vq::Label* label, vq::Sprite* letter) {
    vq::Sprite* next = getNextSprite();
    if (!next || !next->getParent()) {
        return;
    }
    // Just after the letter, on its line: the letter's centre is its position in the label.
    const vq::Vec2 inLabel(letter->getPositionX() + NEXT_OFFSET_X,
                           letter->getPositionY() - letter->getContentSize().height + NEXT_OFFSET_Y);
    next->setPosition(next->getParent()->convertToNodeSpace(label->convertToWorldSpace(inLabel)));
}

NovelScene::ActionList NovelScene::getActionListFromScript(const std::string& text, vq::Node* node) {
    ActionList actions = ScriptActions::getInstance()->getActionListFromScript(text, node ? node : getMainNode(),
                                                                               getIsLoadSkip() || getIsSkip());
    // Callers always build a sequence from the list.
    if (actions.empty()) {
        actions.emplace_back(ScriptActions::createNoAction());
    }
    return actions;
}
