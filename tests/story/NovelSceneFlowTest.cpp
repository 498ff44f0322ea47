// The interpreter as the player meets it: runs of immediate commands, jumps,
// conditions and script variables, the state commands and their replay guard.

#include "NovelSceneTestSupport.h"

#include "engine/scene/Label.h"

#include <ostream>

namespace {

using storytest::Ev;
using storytest::NovelSceneTest;

// Adds nothing to the shared fixture but a suite name, and serves as the base of the parameterized
// IfVertsTest below.
class NovelSceneFlowTest : public NovelSceneTest {};

TEST_F(NovelSceneFlowTest, ImmediateCommandsRunWithinOneCallUntilATalkWaits) {
    writeScene(950, {{"comment", {"x"}},
                     {"label", {"top"}},
                     {"verts_set", {"a", "3"}},
                     {"talk", {"", "first"}},
                     {"verts_set", {"a", "4"}},
                     {"talk", {"", "second"}}});
    NovelScene* novel = start(950);
    // Events 0 to 2 have run and the talk at 3 holds the story. The second "verts_set" stands
    // behind it, which is why the variable is 3 here and becomes 4 only after the tap.
    EXPECT_EQ(novel->getEventNum(), 3);
    EXPECT_EQ(game()->_vertsList["a"], 3);
    untilShown(novel);
    EXPECT_EQ(novel->getTextProcess(), NovelScene::TEXT_DONE);
    tap();
    EXPECT_EQ(novel->getEventNum(), 5);
    EXPECT_EQ(game()->_vertsList["a"], 4);
}

// A long run of immediate commands costs no stack: it is played in a loop, in
// order, within the one call that started it.
TEST_F(NovelSceneFlowTest, AHundredThousandImmediateCommandsInARowPlayInOrder) {
    std::vector<Ev> events;
    const int n = 100000;
    for (int i = 0; i < n; ++i) {
        switch (i % 3) {
        case 0:
            events.push_back({"comment", {}});
            break;
        case 1:
            events.push_back({"label", {"l" + std::to_string(i)}});
            break;
        default:
            events.push_back({"verts_set", {"count", std::to_string(i)}});
            break;
        }
    }
    events.push_back({"talk", {"", "end of the run"}});
    writeScene(951, events);
    vqtest::LogCapture quiet; // the script echo is long
    NovelScene* novel = start(951);
    EXPECT_EQ(novel->getEventNum(), n);
    // Walks back to the last index that wrote the variable. 99999 leaves 0 when divided by 3 and
    // was a comment; 99998 leaves 2, so that is the value expected.
    int last = n - 1;
    while (last % 3 != 2) {
        --last;
    }
    EXPECT_EQ(game()->_vertsList["count"], last);
    // A back log entry is the speaker, a colon and the message; with an empty speaker it begins
    // with the colon.
    EXPECT_EQ(novel->getBackLogList().back(), ":end of the run");
}

TEST_F(NovelSceneFlowTest, JumpsGoToTheLastDefinitionAndMissingLabelsWaitForATap) {
    writeScene(952, {{"goto", {"twice"}},
                     {"label", {"twice"}},
                     {"talk", {"", "early"}},
                     {"label", {"twice"}},
                     {"talk", {"", "late"}},
                     {"goto", {"nowhere"}},
                     {"talk", {"", "after"}}});
    NovelScene* novel = start(952);
    // The label stands at 1 and at 3. The jump takes the later one and runs on to the talk at 4,
    // so "early" is never shown.
    EXPECT_EQ(novel->getEventNum(), 4);
    untilShown(novel);
    // Emptied just before the tap, so the line found afterwards can only come from the jump to
    // "nowhere". The story stays on that event, 5, until the next tap.
    log.clear();
    tap();
    EXPECT_EQ(novel->getEventNum(), 5);
    EXPECT_TRUE(log.contains("label is not found."));
    untilShown(novel);
    tap();
    EXPECT_EQ(novel->getEventNum(), 6);
}

// Reads as "value op compare". The operator is passed as the text a script would hold, spaces
// included.
struct VertsCase {
    const char* op;
    int value;
    int compare;
    bool holds;
};

// Readable in ctest's list instead of the bytes of the case.
void PrintTo(const VertsCase& c, std::ostream* os) {
    *os << c.value << " " << c.op << " " << c.compare << (c.holds ? " holds" : " fails");
}

class IfVertsTest : public NovelSceneFlowTest, public testing::WithParamInterface<VertsCase> {};

TEST_P(IfVertsTest, StepsOnWhenTheConditionHoldsElseJumps) {
    const VertsCase& c = GetParam();
    game()->_vertsList["v"] = c.value;
    writeScene(953, {{"if_verts", {"v", c.op, std::to_string(c.compare), "no"}},
                     {"talk", {"", "holds"}},
                     {"label", {"no"}},
                     {"talk", {"", "fails"}}});
    NovelScene* novel = start(953);
    // The talk right behind the condition is event 1. A jump lands on the label at 2, which does
    // not wait, and so ends at the talk at 3.
    EXPECT_EQ(novel->getEventNum(), c.holds ? 1 : 3) << c.op << " " << c.value << " " << c.compare;
}

// "%3" compares the remainder: 4 and 7 both leave 1, but -2 leaves -2 in C++ and so fails against
// 1. "%0" fails instead of dividing by zero. "=>" is not taken for ">=", since it holds for 0 and
// 9, and spaces round an operator do not matter.
INSTANTIATE_TEST_SUITE_P(Operators, IfVertsTest,
                         testing::Values(VertsCase{"=", 2, 2, true}, VertsCase{"==", 2, 3, false},
                                         VertsCase{">", 3, 2, true}, VertsCase{"<", 3, 2, false},
                                         VertsCase{">=", 2, 2, true}, VertsCase{"<=", 3, 2, false},
                                         VertsCase{"!=", 1, 2, true}, VertsCase{" == ", 5, 5, true},
                                         VertsCase{"%3", 1, 1, true}, VertsCase{"%3", 4, 1, true},
                                         VertsCase{"%3", 7, 1, true}, VertsCase{"%3", -2, 1, false},
                                         VertsCase{"=>", 0, 9, true}, VertsCase{"%0", 5, 0, false}));

TEST_F(NovelSceneFlowTest, IfVertsCreatesAnUnsetVariableAsZero) {
    writeScene(954, {{"if_verts", {"fresh", "=", "0", "no"}}, {"talk", {"", "zero"}}, {"label", {"no"}}});
    NovelScene* novel = start(954);
    EXPECT_EQ(novel->getEventNum(), 1);
    // Counted before the value is read, because operator[] would create the entry itself and hide
    // a missing one.
    ASSERT_EQ(game()->_vertsList.count("fresh"), 1u);
    EXPECT_EQ(game()->_vertsList["fresh"], 0);
}

// Every conditional command treats a jump target the scene lacks alike: the
// line below in the log, no jump, and the next tap steps on.
TEST_F(NovelSceneFlowTest, ConditionalsWithAMissingLabelLogAndWaitForATap) {
    // Each condition is false for a game in its starting state: v is unset and reads as 0, the
    // choice was never made and the chapters are not finished. A condition that held would step on
    // without looking for its label.
    const std::vector<Ev> failing = {{"if_verts", {"v", "=", "1", "gone"}},
                                     {"if_selected", {"424242", "gone"}},
                                     {"if_chapter_cleared", {"101", "gone"}},
                                     {"if_chapter_allend", {"1", "gone"}}};
    int sceneNo = 955;
    for (const Ev& condition : failing) {
        // The talk in front holds the story back, so the log can be emptied right before the
        // condition runs.
        writeScene(sceneNo, {{"talk", {"", "before"}}, condition, {"talk", {"", "after"}}});
        NovelScene* novel = start(sceneNo);
        untilShown(novel);
        log.clear();
        tap();
        EXPECT_EQ(novel->getEventNum(), 1) << condition.command;
        EXPECT_TRUE(log.contains("label is not found.")) << condition.command;
        untilShown(novel);
        tap();
        EXPECT_EQ(novel->getEventNum(), 2) << condition.command;
        vq::Director::getInstance()->reset();
        ++sceneNo;
    }
}

TEST_F(NovelSceneFlowTest, ChapterConditionsReadTheReleaseMap) {
    ChapterData* first = game()->getChapterData(1);
    ASSERT_NE(first, nullptr);
    // A reference to the game's own map, so the change made further down counts for the second
    // start without writing the scene again.
    auto& released = game()->_chapterUnlockedList;
    released[101] = 9;
    for (int no : first->_endNoList) {
        released[no] = 2;
    }
    released[first->getSecondNo()] = 6;
    writeScene(960, {{"if_chapter_cleared", {"101", "no"}},
                     {"if_chapter_allend", {"1", "no"}},
                     {"talk", {"", "both hold"}},
                     {"label", {"no"}},
                     {"talk", {"", "one fails"}}});
    EXPECT_EQ(start(960)->getEventNum(), 2);
    vq::Director::getInstance()->reset();
    // Chapter 101 is still at 9, so the first condition holds as before and it is the second that
    // jumps to the label at 3 and on to the talk at 4.
    released[first->getSecondNo()] = 5; // the second half must be past 5
    EXPECT_EQ(start(960)->getEventNum(), 4);
}

TEST_F(NovelSceneFlowTest, StateCommandsChangeTheGameAndTheCommonSave) {
    // Selected beforehand so that the removal in the script has something to take away.
    game()->addSelectedNum(7);
    writeScene(961, {{"chapter_state", {"101", "5"}},
                     {"chapter_state", {"101", "3"}},
                     {"save_selected", {"7", "false"}},
                     {"save_selected", {"8", "true", "false"}},
                     {"drink_get", {"2"}},
                     {"talk", {"", "done"}}});
    start(961);
    // The second "chapter_state" asks for 3 after 5 was set. The higher state stays, so replaying
    // an older scene does not take a chapter back.
    EXPECT_EQ(game()->_chapterUnlockedList[101], 5);
    EXPECT_FALSE(game()->isExistSelectedNum(7));
    EXPECT_TRUE(game()->isExistSelectedNum(8));
    SaveCommonData* common = SaveManager::getInstance()->getSaveCommonData();
    // The add of 8 wrote nothing; the removal of 7 wrote the list without it.
    EXPECT_EQ(common->NovelSelectedList, std::vector<int>{});
    EXPECT_EQ(common->ChapterUnlockedList.at(101), 5);
    EXPECT_EQ(game()->getDrinkCount(), 2);
    EXPECT_EQ(common->getDrinkCount(), 2);
}

TEST_F(NovelSceneFlowTest, RunningPastTheLastEventLeavesTheSceneAsItIs) {
    writeScene(962, {{"talk", {"", "last words"}}});
    NovelScene* novel = start(962);
    untilShown(novel);
    tap();
    tap();
    // The first tap moves past the only event and the second counts on from 1 to 2, although no
    // event stands there. The scene and its last message stay in place.
    EXPECT_EQ(novel->getEventNum(), 2);
    EXPECT_EQ(runningNovel(), novel);
    ASSERT_NE(novel->getLabelMessage(), nullptr);
    EXPECT_EQ(novel->getLabelMessage()->getString(), "last words");
}

} // namespace
