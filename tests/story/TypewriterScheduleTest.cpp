// The typewriter's pure core, without a scene: a parsed message, a speed and
// the state of the pass in, the timeline of what shows when out.
//
// A step is written as its letter's show (F fades in, K kept from before the
// tap wait, S styled but held transparent, H hidden), its time, "~" when it
// plays no voice, "xS" for a size other than 1, and after ":" what the label
// does then: p@T a pause from T, t the tap wait, a an abort, e an effect, E the
// end check (Ea after an abort, Es after a stop at a tap wait).

#include "engine/base/AutoreleasePool.h"
#include "engine/base/StringUtils.h"
#include "story/Typewriter.h"
#include "story/script/ScriptManager.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>

namespace {

using Process = Typewriter::TextProcessType;

// Writes one space-separated entry per step, so a whole pass compares as a single string. The
// entries follow letter indices, command placeholders included, and the last one stands for the
// end of the message: two letters without commands give three entries.
std::string describe(const Typewriter::Timeline& timeline) {
    std::string out;
    for (const Typewriter::Step& step : timeline.steps) {
        // Indexed by the numeric value of LetterShow, so the letters must stand in the enum's
        // order. A new enum value needs its letter here, or the lookup reads past the array.
        static const char shows[] = {'K', 'H', 'S', 'F'};
        char buffer[48];
        std::snprintf(buffer, sizeof buffer, "%c%.2f", shows[static_cast<int>(step.show)], step.time);
        out += out.empty() ? "" : " ";
        out += buffer;
        if (step.show == Typewriter::LetterShow::Kept || step.show == Typewriter::LetterShow::Hidden) {
            // For kept and hidden letters only the show and the time are compared; voice, size,
            // pauses and cues stay out of the string.
            continue;
        }
        // The flag doesn't depend on speed: the rows at speed 0 expect no "~", while letters
        // inside [us]...[ue] do.
        out += step.voiced ? "" : "~";
        // The exact comparison works because 1 has an exact float value. The placeholder of [f]
        // already carries the new size, so "あ[f scale=1.4]い" gives x1.4 at indices 1 and 2.
        if (step.scale != 1.0f) {
            std::snprintf(buffer, sizeof buffer, "x%.1f", step.scale);
            out += buffer;
        }
        if (step.pauses.count + step.cues.count > 0) {
            out += ":";
        }
        for (int p = 0; p < step.pauses.count; ++p) {
            std::snprintf(buffer, sizeof buffer, "p@%.2f", step.pauseStart);
            out += buffer;
        }
        // A step owns no cues; it names a range in the timeline's one shared list, printed in
        // stored order.
        for (int c = step.cues.first; c < step.cues.first + step.cues.count; ++c) {
            const Typewriter::Cue& cue = timeline.cues[static_cast<size_t>(c)];
            switch (cue.kind) {
            case Typewriter::Cue::Kind::TapWait:
                out += "t";
                break;
            case Typewriter::Cue::Kind::Abort:
                out += "a";
                break;
            case Typewriter::Cue::Kind::Effect:
                out += "e";
                break;
            case Typewriter::Cue::Kind::End:
                // The abort is tested first, so it wins if both flags are set.
                out += cue.passAborted ? "Ea" : cue.passStopped ? "Es" : "E";
                break;
            }
        }
    }
    return out;
}

struct Case {
    // Becomes the test's name, so it must stay unique once everything but letters and digits has
    // turned into "_".
    const char* what;
    const char* markup;
    float speed;
    Typewriter::State before;
    Typewriter::Options options;
    const char* timeline;
    Process after;
    // Expected position after the pass, one past the tap wait's placeholder: "あい[l]うえ" stops at
    // index 2 and leaves 3. A resume from 3 keeps indices 0 to 2 and types from there. A position
    // past the end comes back as the length, 40 becoming 2 for "あい".
    int tapWaitPos;
};

// In the finish-now row a viewAcharCount of 2 separates the [shake] at index 0, which must not
// fire again, from the one at index 3, which must.
Typewriter::State state(Process process, int viewAcharCount = 0, int tapWaitPos = 0) {
    Typewriter::State s;
    s.process = process;
    s.viewAcharCount = viewAcharCount;
    s.tapWaitPos = tapWaitPos;
    return s;
}

Typewriter::Options skipping() {
    Typewriter::Options options;
    options.skip = true;
    return options;
}

class TypewriterScheduleTest : public ::testing::TestWithParam<Case> {
protected:
    // Runs before the fixture's members are destroyed, so the pool is still open while the
    // instance goes. Each case then parses with a new one.
    void TearDown() override { ScriptManager::deleteInstance(); }
    vq::AutoreleasePool::Scope pool;
};

TEST_P(TypewriterScheduleTest, SchedulesEveryLetterAndCommand) {
    const Case& c = GetParam();
    const ParsedText parsed = ScriptManager::getInstance()->parseText(c.markup);
    // Counted in UTF-16 units, since steps are per letter: "あ" is three bytes in UTF-8 but one
    // unit here.
    const int length = static_cast<int>(vq::StringUtils::utf8ToUtf16(parsed.text).size());
    const Typewriter::Timeline timeline =
        Typewriter::schedule(parsed.commands, length, c.speed, "mio", c.before, c.options);
    EXPECT_EQ(describe(timeline), c.timeline);
    EXPECT_EQ(timeline.after.process, c.after);
    EXPECT_EQ(timeline.after.tapWaitPos, c.tapWaitPos);
    // The schedule hands this count back unchanged, whatever the pass shows.
    EXPECT_EQ(timeline.after.viewAcharCount, c.before.viewAcharCount);
    EXPECT_EQ(timeline.replacesLabelTiming, c.before.process == Process::TEXT_FINISH_NOW);
}

const Process NONE = Process::TEXT_NONE;
const Process TYPING = Process::TEXT_TYPING;
const Process RESUME = Process::TEXT_RESUME;
const Process FINISH_NOW = Process::TEXT_FINISH_NOW;

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Messages, TypewriterScheduleTest,
    ::testing::Values(
        Case{"plain", "あいう", 0.05f, state(NONE), {}, "F0.00 F0.05 F0.10 F0.15:E", TYPING, 0},
        Case{"at once", "あい", 0, state(NONE), {}, "F0.00 F0.00 F0.00:E", TYPING, 0},
        Case{"a pause delays the rest", "あ[w time=1]い", 0.05f, state(NONE), {}, "F0.00 F1.05:p@0.05 F1.10 F1.15:E",
             TYPING, 0},
        Case{"no pause at once", "あ[w time=1]い", 0, state(NONE), {}, "F0.00 F0.00 F0.00 F0.00:E", TYPING, 0},
        Case{"a pause without time", "あ[w]い", 0.05f, state(NONE), {}, "F0.00 F0.05 F0.10 F0.15:E", TYPING, 0},
        Case{"a tap wait stops the pass", "あい[l]うえ", 0.05f, state(NONE), {}, "F0.00 F0.05 S0.10:t H0.00 H0.00 H0.00",
             TYPING, 3},
        Case{"a tap wait at the start is passed", "[l]あい", 0.05f, state(NONE), {}, "F0.00 F0.05 F0.10 F0.15:E",
             TYPING, 0},
        Case{"resume types on from the tap wait", "あい[l]うえ", 0.05f, state(RESUME, 2, 3), {},
             "K0.00 K0.00 K0.00 F0.00 F0.05 F0.10:E", TYPING, 3},
        Case{"of two tap waits the second is passed on resume", "あ[l][l]い", 0.05f, state(RESUME, 1, 2), {},
             "K0.00 K0.00 F0.00 F0.05 F0.10:E", TYPING, 2},
        Case{"resume past the end", "あい", 0.05f, state(RESUME, 2, 40), {}, "K0.00 K0.00 F0.00:E", TYPING, 2},
        Case{"finish now fires only the effects still to come", "[shake]あい[shake]う[zoom]", 0,
             state(FINISH_NOW, 2), {}, "F0.00 F0.00 F0.00 F0.00:e F0.00 F0.00 F0.00:E", FINISH_NOW, 0},
        Case{"finish now stops at the next tap wait", "あいう[l]え", 0, state(FINISH_NOW, 1, 4), {},
             "F0.00 F0.00 F0.00 S0.00:t S0.00 S0.00:Es", FINISH_NOW, 4},
        Case{"a unit appears at once and silently", "あ[us]いう[ue]え", 0.05f, state(NONE), {},
             "F0.00 F0.00~ F0.00~ F0.00~ F0.00 F0.05 F0.10:E", TYPING, 0},
        Case{"an abort ends the message", "あい[abort time=2]", 0.05f, state(NONE), {}, "F0.00 F0.05 F0.10:a F0.15:Ea",
             TYPING, 0},
        Case{"skip leaves out pauses, tap waits, aborts and motions", "あ[w time=1][l]い[abort][move x=1]", 0.05f,
             state(NONE), skipping(), "F0.00 F0.05 F0.10 F0.15 F0.20 F0.25 F0.30:E", TYPING, 0},
        Case{"a size holds for the letters after it", "あ[f scale=1.4]い[f scale=1]う", 0.05f, state(NONE), {},
             "F0.00 F0.05x1.4 F0.10x1.4 F0.15 F0.20 F0.25:E", TYPING, 0}),
    [](const ::testing::TestParamInfo<Case>& param) {
        std::string name;
        for (const char* p = param.param.what; *p; ++p) {
            // GoogleTest accepts only letters, digits and underscores in these names. The cast
            // matters because isalnum is undefined for negative char values.
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        }
        return name;
    });
// clang-format on

// The commands a timeline points at are those of the message handed in, and
// the colour of [f] holds like its size.
TEST(TypewriterSchedule, EffectsPointAtTheMessagesOwnCommands) {
    // Declared first so that it outlives the parsed message and the timeline; a plain TEST has no
    // fixture to hold it.
    vq::AutoreleasePool::Scope pool;
    const ParsedText parsed = ScriptManager::getInstance()->parseText("あ[f color=0xffff0000][se name=door]い");
    // Length 4 is あ, the placeholders of [f] and [se], and い, at indices 0 to 3.
    const Typewriter::Timeline timeline = Typewriter::schedule(parsed.commands, 4, 0.05f, "", {}, {});
    // One cue for the sound and one for the end check; [f] only changes how letters look and adds
    // none.
    ASSERT_EQ(timeline.cues.size(), 2u);
    // Compares addresses, not contents: the cue refers to the message's own command, so the parsed
    // message has to stay alive while the timeline is used.
    EXPECT_EQ(timeline.cues[0].command, parsed.commands.at(2).front().get());
    // The low three bytes of 0xffff0000 give red, green and blue. Index 3 is い, so the colour has
    // held across the [se] between them.
    EXPECT_EQ(timeline.steps[3].color, vq::Color3B(255, 0, 0));
    EXPECT_EQ(timeline.steps[0].color, vq::Color3B::WHITE);
    ScriptManager::deleteInstance();
}

} // namespace
