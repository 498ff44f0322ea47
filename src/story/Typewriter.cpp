#include "story/Typewriter.h"

#include "engine/base/Color.h"
#include "services/Converter.h"
#include "story/ScriptNumbers.h"
#include "story/script/ScriptCommand.h"
#include "story/script/ScriptManager.h"

namespace {

using Process = Typewriter::TextProcessType;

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
        *scale =
            ScriptNumbers::boundScale(readReal(options, "f", "scale", *scale), ScriptNumbers::kMaxLetterScale, "[f]");
    }
}

bool isEffect(const std::string& name) { return name == "shake" || name == "se" || name == "flash"; }

bool isMotion(const std::string& name) {
    return name == "tint" || name == "move" || name == "zoom" || name == "rotate" || name == "jump";
}

} // namespace

void Typewriter::setCommands(CommandIndex commands) {
    ScriptManager::getInstance()->recycle(std::move(_commands));
    _commands = std::move(commands);
}

Typewriter::Timeline Typewriter::schedule(const CommandIndex& commands, int length, float speed,
                                          const std::string& voice, const State& before, const Options& options) {
    Timeline timeline;
    State& state = timeline.after;
    state = before;
    timeline.replacesLabelTiming = state.process == Process::TEXT_FINISH_NOW;
    timeline.steps.reserve(static_cast<size_t>(length < 0 ? 0 : length) + 1);
    timeline.cues.reserve(commands.size() + 1);

    // The state of this pass, carried from letter to letter: the letters' style,
    vq::Color3B color = vq::Color3B::WHITE;
    float scale = 1.0f;
    // the time the pauses have added and the abort time an [abort] without one keeps,
    float waitSum = 0;
    float abortTime = 0;
    // the letters that take no time, whether a tap wait stopped the pass or an abort ends it,
    int skipped = 0;
    bool stopped = false;
    bool aborted = false;
    // and whether it is inside a [us]..[ue] stretch and has resumed at its tap wait.
    bool inUnit = false;
    bool resumedHere = false;
    const bool anySkip = options.skip || options.loadSkip;
    static const ScriptCommandList noCommands;

    // A tap-wait point past the end (the label changed under it) would never be reached.
    if (state.process == Process::TEXT_RESUME && state.tapWaitPos > length) {
        state.tapWaitPos = length;
    }
    for (int i = 0; i <= length; ++i) {
        const auto found = commands.find(i);
        const ScriptCommandList& here = found == commands.end() ? noCommands : found->second;
        Step& step = timeline.steps.emplace_back();
        step.pauses.first = static_cast<int>(timeline.pauses.size());
        step.cues.first = static_cast<int>(timeline.cues.size());

        if (state.process == Process::TEXT_RESUME && i == state.tapWaitPos) {
            state.process = Process::TEXT_TYPING;
            resumedHere = true;
        }
        if (state.process == Process::TEXT_RESUME) {
            if (i < state.tapWaitPos) {
                // Shown before the tap wait. Its colour and size commands still
                // hold for the letters typed after it.
                step.show = LetterShow::Kept;
                ++skipped;
                for (const vq::RefPtr<ScriptCommand>& command : here) {
                    if (command->getCommand() == "f") {
                        applyLetterStyle(command->getOptionMap(), &color, &scale);
                    }
                }
                continue;
            }
        } else if (state.process == Process::TEXT_FINISH_NOW) {
            if (i < state.viewAcharCount) {
                ++skipped;
            }
        } else if (stopped) {
            step.show = LetterShow::Hidden;
            continue;
        } else {
            state.process = Process::TEXT_TYPING;
        }
        step.startOpacity = speed == 0 ? 255 : 0;
        if (inUnit && !resumedHere) {
            ++skipped;
        }

        const bool finishing = state.process == Process::TEXT_FINISH_NOW;
        // Each letter's own start, before the waits written at it.
        step.pauseStart = speed * static_cast<float>(i - skipped) + waitSum;
        for (const vq::RefPtr<ScriptCommand>& command : here) {
            const std::string name = command->getCommand();
            const auto& optionMap = command->getOptionMap();
            if (name == "l") {
                if (anySkip) {
                    continue;
                }
                if (stopped) {
                    break;
                }
                if (finishing && state.viewAcharCount >= state.tapWaitPos) {
                    continue;
                }
                const int reference = finishing ? state.viewAcharCount + 1 : state.tapWaitPos;
                if (reference < i) {
                    state.tapWaitPos = i + 1;
                    // A finish-now pass shows at speed 0 and silently; the rest
                    // after the tap keeps the message's own speed and voice.
                    if (!finishing) {
                        state.tapWaitSpeed = speed;
                        state.tapWaitVoice = voice;
                    }
                    timeline.cues.push_back(Cue{Cue::Kind::TapWait, command.get()});
                    stopped = true;
                    break;
                }
            } else if (name == "abort") {
                // An abort beyond the tap-wait point belongs to the part not shown yet.
                if (anySkip || stopped) {
                    continue;
                }
                abortTime = readReal(optionMap, "abort", "time", abortTime);
                Cue cue{Cue::Kind::Abort, command.get()};
                cue.abortTime = abortTime;
                timeline.cues.push_back(cue);
                aborted = true;
            } else if (name == "f") {
                applyLetterStyle(optionMap, &color, &scale);
            } else if (name == "w") {
                if (anySkip || speed == 0 || optionMap.count("time") == 0) {
                    continue;
                }
                waitSum += readReal(optionMap, "w", "time", 0);
                timeline.pauses.push_back(command.get());
            } else if (name == "us") {
                ++skipped;
                inUnit = true;
            } else if (name == "ue") {
                inUnit = false;
            } else if (isEffect(name) || isMotion(name)) {
                const bool firedAlready = finishing && i <= state.viewAcharCount;
                const bool leftOut = (name == "se" && options.loadSkip) || (name != "se" && options.skip) ||
                                     (isMotion(name) && (anySkip || speed == 0));
                if (firedAlready || stopped || leftOut) {
                    continue;
                }
                Cue cue{Cue::Kind::Effect, command.get()};
                cue.flashOff = name == "flash" && options.flashDisabled;
                timeline.cues.push_back(cue);
            }
        }
        step.time = speed * static_cast<float>(i - skipped) + waitSum;
        if (i == length) {
            Cue end{Cue::Kind::End};
            end.passStopped = stopped;
            end.passAborted = aborted;
            timeline.cues.push_back(end);
        }
        step.pauses.count = static_cast<int>(timeline.pauses.size()) - step.pauses.first;
        step.cues.count = static_cast<int>(timeline.cues.size()) - step.cues.first;
        step.color = color;
        step.scale = scale;
        step.show = stopped ? LetterShow::Held : LetterShow::FadesIn;
        step.voiced = !inUnit;
    }
    return timeline;
}
