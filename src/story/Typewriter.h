#pragma once

#include "engine/base/Color.h"
#include "story/script/ParsedText.h"

#include <cstdint>
#include <string>
#include <vector>

class ScriptCommand;

// The message display's own state, the commands of the message on screen, and
// the pure core of the display: schedule() turns a parsed message, a speed and
// the state of the pass into a timeline of what shows when, without a scene,
// a label or an action. The novel scene turns that timeline into actions
// (NovelSceneTypewriter.cpp), and the scene's getters of the display state
// read the state kept here.
class Typewriter {
public:
    // State of the message on screen; the numbers are the ones the story uses.
    enum class TextProcessType : int {
        // No message running, or the last one was acknowledged.
        TEXT_NONE = 0,
        TEXT_TYPING = 1,
        // Typing resumes after a tap wait (only while a pass is set up).
        TEXT_RESUME = 2,
        // The player tapped while typing: the rest up to the next tap wait shows at once.
        TEXT_FINISH_NOW = 5,
        TEXT_TAP_WAIT = 7,
        // Ended by [abort]: the story moves on by itself.
        TEXT_ABORTED = 8,
        // Completely shown, waiting for a tap.
        TEXT_DONE = 9,
    };

    // What lasts from one pass of a message to the next.
    struct State {
        TextProcessType process = TextProcessType::TEXT_NONE;
        // The highest letter index that has faded in.
        int viewAcharCount = 0;
        // Where typing resumes after the tap wait, with which speed and voice.
        int tapWaitPos = 0;
        float tapWaitSpeed = 0.05f;
        std::string tapWaitVoice;
    };

    // The modes a pass is scheduled under.
    struct Options {
        bool skip = false;
        bool loadSkip = false;
        bool flashDisabled = false;
    };

    // What a pass does with one letter index.
    enum class LetterShow {
        Kept,   // shown before the tap wait this pass resumes from: opaque, left as it is
        Hidden, // after the tap wait that stopped this pass: transparent, nothing scheduled
        Held,   // at or past the tap wait that stopped this pass: styled, transparent, its cues still run
        FadesIn // fades in at its time
    };

    // Something that happens on the label at a letter's time.
    struct Cue {
        enum class Kind {
            TapWait, // enter the tap wait, unless the player has already seen past it
            Abort,   // end the message after abortTime with taps off meanwhile
            Effect,  // an inline effect on the stage
            End      // the end check at the end marker, LETTER_FADE_TIME after its time
        };
        Kind kind;
        const ScriptCommand* command = nullptr;
        float abortTime = 0;
        // Effect: a flash that the settings turn off.
        bool flashOff = false;
        // End: whether this pass stopped at a tap wait or met an abort.
        bool passStopped = false;
        bool passAborted = false;
    };

    // One letter index of the pass (the last one is the end marker).
    // A part of one of the timeline's lists.
    struct Range {
        int first = 0;
        int count = 0;
    };

    struct Step {
        LetterShow show = LetterShow::FadesIn;
        // When the letter starts to fade in, and when the pauses written at it begin.
        float time = 0;
        float pauseStart = 0;
        // Its opacity until it fades in, and its colour and size.
        uint8_t startOpacity = 0;
        vq::Color3B color = vq::Color3B::WHITE;
        float scale = 1.0f;
        // A letter inside a stretch that appears at once plays no voice.
        bool voiced = true;
        // Its pauses ([w]) and cues, in the order written.
        Range pauses;
        Range cues;
    };

    struct Timeline {
        std::vector<Step> steps;
        std::vector<const ScriptCommand*> pauses;
        std::vector<Cue> cues;
        // The state once the pass is set up.
        State after;
        // A finish-now pass replaces the label's timing of the pass before.
        bool replacesLabelTiming = false;
    };

    // How long a letter takes to fade in; the end check runs this long after the end marker's time.
    static constexpr float LETTER_FADE_TIME = 0.05f;

    // The pure core: schedules a message of length letters whose commands are
    // in commands, at speed seconds a letter (0: at once), from the state
    // before. The voice is kept for the rest after a tap wait. The timeline's
    // commands point into commands, which must outlive it.
    static Timeline schedule(const CommandIndex& commands, int length, float speed, const std::string& voice,
                             const State& before, const Options& options);

    State& state() { return _state; }
    const State& state() const { return _state; }
    // The commands of the message on screen, handed over when it is parsed.
    // Those of the message before go back to the parser for the next text;
    // nothing scheduled reads them after its pass is set up.
    const CommandIndex& getCommands() const { return _commands; }
    void setCommands(CommandIndex commands);

private:
    State _state;
    CommandIndex _commands;
};
