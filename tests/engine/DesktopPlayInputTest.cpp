// The desktop play's own input: any key and the wheel in scripted input, the
// warp options of the command line, and the remembered window placement.

#include "engine/event/KeyCode.h"
#include "engine/platform/desktop/CommandLine.h"
#include "engine/platform/desktop/InputScript.h"
#include "engine/platform/desktop/WindowPlacement.h"

#include <gtest/gtest.h>

namespace {

using vq::InputEvent;

// Parses one scripted line at a time and looks at the event it gives, then reads several lines
// together, then goes through lines that must be refused.
TEST(DesktopPlayInput, ScriptedKeysAndTheWheel) {
    struct Case {
        const char* line;
        // Some expected codes are reckoned from the first of a run: z is KEY_A + 25 and 7 is KEY_0
        // + 7, so the letters and digits must stay consecutive in KeyCode.
        int key;
        // A key without a further word is a whole PRESS; "down" and "up" give the two halves
        // separately.
        InputEvent::KeyPhase phase;
    } keys[] = {
        {"1 key a", static_cast<int>(vq::KeyCode::KEY_A), InputEvent::KeyPhase::PRESS},
        {"1 key z", static_cast<int>(vq::KeyCode::KEY_A) + 25, InputEvent::KeyPhase::PRESS},
        {"1 key ctrl down", static_cast<int>(vq::KeyCode::KEY_CTRL), InputEvent::KeyPhase::DOWN},
        {"1 key ctrl up", static_cast<int>(vq::KeyCode::KEY_CTRL), InputEvent::KeyPhase::UP},
        {"1 key space", static_cast<int>(vq::KeyCode::KEY_SPACE), InputEvent::KeyPhase::PRESS},
        {"1 key f5", static_cast<int>(vq::KeyCode::KEY_F5), InputEvent::KeyPhase::PRESS},
        {"1 key f12 down", static_cast<int>(vq::KeyCode::KEY_F12), InputEvent::KeyPhase::DOWN},
        {"1 key 7", static_cast<int>(vq::KeyCode::KEY_0) + 7, InputEvent::KeyPhase::PRESS},
    };
    for (const Case& c : keys) {
        vq::InputScript script;
        std::vector<std::string> errors;
        ASSERT_TRUE(script.parse(c.line, errors)) << c.line;
        // Refers into the script's own list, so the script must outlive it; at() throws if the
        // line gave no event.
        const InputEvent& e = script.getEvents().at(0);
        EXPECT_EQ(e.type, InputEvent::Type::KEY) << c.line;
        EXPECT_EQ(e.keyCode, c.key) << c.line;
        EXPECT_EQ(e.keyPhase, c.phase) << c.line;
    }

    vq::InputScript script;
    std::vector<std::string> errors;
    ASSERT_TRUE(script.parse("3 wheel 1\n4 wheel -2.5 100 200\n5 key return\n", errors));
    ASSERT_EQ(script.getEvents().size(), 3u);
    EXPECT_EQ(script.getEvents()[0].type, InputEvent::Type::WHEEL);
    EXPECT_FLOAT_EQ(script.getEvents()[0].notches, 1);
    // Notches may be negative and fractional, and the two numbers after them are the pointer's
    // place.
    EXPECT_FLOAT_EQ(script.getEvents()[1].notches, -2.5f);
    EXPECT_FLOAT_EQ(script.getEvents()[1].point.x, 100);
    EXPECT_EQ(script.getEvents()[2].type, InputEvent::Type::KEY_RETURN); // the field-aware Return stays

    // Function keys end at f12 and begin at f1, a wheel position needs both coordinates, and "nan"
    // does not count as a number of notches.
    for (const char* bad : {"1 key f13", "1 key ctrl sideways", "1 key aa", "1 key f0", "1 wheel", "1 wheel x",
                            "1 wheel 1 2", "1 wheel nan", "1 key back down"}) {
        std::vector<std::string> why;
        EXPECT_FALSE(vq::InputScript().parse(bad, why)) << bad;
        // One bad line gives one message, not several for the same mistake.
        EXPECT_EQ(why.size(), 1u) << bad;
    }
}

TEST(DesktopPlayInput, AWindowPlacementReadsBackAndLandsOnADisplay) {
    const vq::WindowPlacement kept{100, 50, 600, 900, true};
    const auto back = vq::WindowPlacement::parse(kept.format());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->x, 100);
    EXPECT_EQ(back->height, 900);
    EXPECT_TRUE(back->fullscreen);
    // Refused are an empty text, missing numbers, a size too small or too large, a full-screen
    // flag of 2 and a wrong first word.
    for (const char* bad : {"", "window 1 2 3", "window 0 0 10 10 0", "window 0 0 600 900 2",
                            "window 0 0 99999 900 0", "frame 0 0 600 900 0", "window 0 0 600 900 0 junk?"}) {
        // Trailing words are ignored; everything else here is refused.
        const bool readable = vq::WindowPlacement::parse(bad).has_value();
        EXPECT_EQ(readable, std::string(bad).find("junk") != std::string::npos) << bad;
    }

    // Two screens side by side: the second begins at x 1920 and is less tall, 984 against 1040.
    const std::vector<vq::Rect> displays{{0, 0, 1920, 1040}, {1920, 0, 1280, 984}};
    struct Fit {
        vq::WindowPlacement in;
        vq::WindowPlacement out;
        // Tells whether the old place was given up. Shrinking alone does not count: a height of
        // 2000 is cut to 984 while x and y stay. With its screen gone, the window goes to the
        // middle of the first one: (1920 - 540) / 2 = 690 and (1040 - 960) / 2 = 40.
        bool centred;
    } fits[] = {
        {{100, 50, 540, 960, false}, {100, 50, 540, 960, false}, false},
        {{2000, 10, 540, 960, false}, {2000, 10, 540, 960, false}, false},   // on the second screen
        {{2000, 10, 540, 2000, false}, {2000, 10, 540, 984, false}, false},  // shrunk to it
        {{5000, 5000, 540, 960, false}, {690, 40, 540, 960, false}, true},   // its screen is gone
    };
    for (const Fit& f : fits) {
        bool centred = false;
        const vq::WindowPlacement p = f.in.fittedTo(displays, centred);
        EXPECT_EQ(centred, f.centred) << f.in.format();
        // Comparing the written forms checks place, size and full-screen flag in one go.
        EXPECT_EQ(p.format(), f.out.format());
    }
}

} // namespace
