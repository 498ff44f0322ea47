// The typewriter on the stage: the timeline of Typewriter::schedule turned
// into actions on the message label and its letters, a voice blip per letter,
// and the effect list of the stage commands.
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
#include "story/script/ScriptActions.h"

#include <vector>

using vq::FiniteTimeAction;
using vq::RefPtr;

namespace {

// Where the indicator sits from the centre of the last shown letter, in the label's space.
constexpr float NEXT_OFFSET_X = 27;
constexpr float NEXT_OFFSET_Y = 6;

// Letters without a sprite (placeholders, the end marker) have nothing to show.
void setLetterOpacity(vq::Sprite* letter, uint8_t opacity) {
    if (letter) {
        letter->setOpacity(opacity);
    }
}

} // namespace

void NovelScene::setEscapementEffect(float speed, const std::string& voice) {
    vq::Label* label = getLabelMessage();
    if (!label) {
        vq::log("the message label is missing; the message counts as shown.");
        setTextProcess(TEXT_DONE);
        return;
    }
    GameManager* game = GameManager::getInstance();
    Typewriter::Options options;
    options.skip = getIsSkip();
    options.loadSkip = getIsLoadSkip();
    options.flashDisabled = game->getConfigFlashDisabled();
    const int length = label->getStringLength();
    const Typewriter::Timeline timeline =
        Typewriter::schedule(_typewriter.getCommands(), length, speed, voice, _typewriter.state(), options);
    _typewriter.state() = timeline.after;
    // Under skip the end check steps on by itself, but only from the event
    // that showed this message: when skip starts mid-message the story has
    // already stepped on, and a second step would run past whatever waits
    // there (a dialog, a choice).
    const int messageEvent = getEventNum();
    if (timeline.replacesLabelTiming) {
        label->stopAllActions();
    }

    std::vector<RefPtr<FiniteTimeAction>> labelSequences;
    labelSequences.reserve(timeline.cues.size() + timeline.pauses.size());
    std::vector<RefPtr<FiniteTimeAction>> letterActions;
    for (int i = 0; i <= length; ++i) {
        const Typewriter::Step& step = timeline.steps[static_cast<size_t>(i)];
        // A placeholder of a command, a letter without a glyph and the end
        // marker have no sprite: they only carry their commands and their time.
        vq::Sprite* letter = i < length ? label->getLetter(i) : nullptr;
        if (letter) {
            letter->stopAllActions();
        }
        if (step.show == Typewriter::LetterShow::Kept || step.show == Typewriter::LetterShow::Hidden) {
            setLetterOpacity(letter, step.show == Typewriter::LetterShow::Kept ? 255 : 0);
            continue;
        }
        setLetterOpacity(letter, step.startOpacity);
        // Taps are off for each pause itself, which ends when this letter starts.
        for (int p = step.pauses.first; p < step.pauses.first + step.pauses.count; ++p) {
            labelSequences.emplace_back(vq::Sequence::create(
                vq::DelayTime::create(step.pauseStart), setActionTouchEnable(false),
                ScriptActions::getInstance()->getActionWait(timeline.pauses[static_cast<size_t>(p)], false),
                setActionTouchEnable(true)));
        }
        // The label's part for this index: at the letter's time its commands,
        // and at the end marker, a fade time later, the end check. An index
        // with neither has nothing to do, so it gets no sequence at all.
        if (step.cues.count > 0) {
            letterActions.clear();
            letterActions.emplace_back(vq::DelayTime::create(step.time));
            for (int c = step.cues.first; c < step.cues.first + step.cues.count; ++c) {
                const Typewriter::Cue& cue = timeline.cues[static_cast<size_t>(c)];
                switch (cue.kind) {
                case Typewriter::Cue::Kind::TapWait:
                    letterActions.emplace_back(vq::CallFunc::create([this] {
                        if (getViewAcharCount() + 1 < getTapWaitPos()) {
                            setTextProcess(TEXT_TAP_WAIT);
                        }
                    }));
                    break;
                case Typewriter::Cue::Kind::Abort:
                    letterActions.emplace_back(vq::Sequence::create(vq::CallFunc::create([this] {
                                                                        setTextProcess(TEXT_ABORTED);
                                                                        setIsTouchEnable(false);
                                                                    }),
                                                                    vq::DelayTime::create(cue.abortTime),
                                                                    setActionTouchEnable(true, true)));
                    break;
                case Typewriter::Cue::Kind::Effect:
                    letterActions.emplace_back(
                        ScriptActions::getInstance()->getActionFromCommand(cue.command, getMainNode(), cue.flashOff));
                    break;
                case Typewriter::Cue::Kind::End:
                    letterActions.emplace_back(vq::DelayTime::create(Typewriter::LETTER_FADE_TIME));
                    letterActions.emplace_back(vq::CallFunc::create(
                        [this, passStopped = cue.passStopped, passAborted = cue.passAborted, messageEvent] {
                            if (getEventNum() != messageEvent) {
                                return;
                            }
                            if (!passStopped && !passAborted) {
                                setTextProcess(TEXT_DONE);
                            }
                            if (getIsSkip()) {
                                advanceMessage();
                            }
                        }));
                    break;
                }
            }
            labelSequences.emplace_back(vq::Sequence::create(letterActions));
        }

        if (!letter) {
            continue;
        }
        letter->setColor(step.color);
        letter->setScale(step.scale);
        if (step.show == Typewriter::LetterShow::Held) {
            letter->setOpacity(0);
            continue;
        }
        const bool voiced = step.voiced;
        letter->runAction(vq::Sequence::create(
            vq::DelayTime::create(step.time), vq::FadeTo::create(Typewriter::LETTER_FADE_TIME, 255),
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
