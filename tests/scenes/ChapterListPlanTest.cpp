// Which rows, buttons, stamps, endings and the one pointer the chapter select
// shows for a player's opened parts, and how held-back second halves open.

#include "scenes/ChapterListPlan.h"

#include "engine/base/AutoreleasePool.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace ChapterListPlan;

// Part numbers in the order the samples list them: the plain route, then the B route, then the
// endings. A 0 means that the chapter has no such part, which is why the B numbers default to it.
struct Parts {
    int first, game, second, first2 = 0, game2 = 0, second2 = 0;
    std::vector<int> endings = {};
};

// The tests open an AutoreleasePool scope before they call this and keep it open for as long as
// they use the table.
ChapterData* makeChapter(int no, const Parts& p) {
    ChapterData* c = ChapterData::create();
    c->chapterNo = no;
    c->name = "第" + std::to_string(no) + "章";
    c->firstNo = p.first;
    c->gameNo = p.game;
    c->secondNo = p.second;
    c->first2No = p.first2;
    c->game2No = p.game2;
    c->second2No = p.second2;
    c->_endNoList = p.endings;
    return c;
}

// Chapter 1 plain, 2 with a B route, 4 a single story part, 5 with the
// extra pointer rule.
ChapterTable sampleChapters() {
    // There is no chapter 3, so a chapter's number and its position among the rows differ: with 1,
    // 2 and 4 opened, chapter 4 is row 2.
    ChapterTable t;
    t[1] = makeChapter(1, {101, 102, 103, 0, 0, 0, {191}});
    t[2] = makeChapter(2, {201, 202, 203, 221, 222, 223, {291, 292}});
    t[4] = makeChapter(4, {401, 0, 0, 0, 0, 0, {491}});
    t[5] = makeChapter(5, {501, 502, 503, 0, 0, 0, {591}});
    return t;
}

// Where the pointer is expected. The row is a position in plan.rows, not a chapter number. In the
// table below the height is 0 for FIRST, 1 for GAME, FIRST2 and GAME2, and 2 for SECOND and
// SECOND2.
struct Where {
    int row;           // -1: no pointer at all
    PartButton button;
    Pointer kind;
    int height;
};

struct PlanCase {
    const char* what;
    OpenedList opened;
    std::vector<int> rows;  // chapter indexes shown, in order
    Where pointer;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const PlanCase& c, std::ostream* os) { *os << c.what; }

class PointerRules : public testing::TestWithParam<PlanCase> {
protected:
    // A member of the fixture, so it is open before the test body builds its chapters and closes
    // after the body's locals are gone.
    vq::AutoreleasePool::Scope pool;
};

// Gathers the pointers of all rows and buttons before comparing, so a second pointer anywhere
// fails the test even when the first one is right.
TEST_P(PointerRules, OnePointerOnTheFirstPartThatQualifies) {
    const PlanCase& c = GetParam();
    const ChapterTable chapters = sampleChapters();
    const Plan plan = planChapterList(chapters, c.opened);
    std::vector<int> rows;
    std::vector<Where> pointers;
    for (size_t r = 0; r < plan.rows.size(); ++r) {
        rows.push_back(plan.rows[r].chapterIndex);
        for (int b = 0; b < PART_BUTTON_COUNT; ++b) {
            if (plan.rows[r].buttons[b].pointer != Pointer::NONE) {
                // The 0 only fills the field. The plan has one height for the whole list, and that
                // is compared through focusHeight below.
                pointers.push_back({static_cast<int>(r), static_cast<PartButton>(b), plan.rows[r].buttons[b].pointer, 0});
            }
        }
    }
    EXPECT_EQ(rows, c.rows);
    if (c.pointer.row < 0) {
        EXPECT_TRUE(pointers.empty());
        // Without a pointer the list rests at its top, whatever rows it has.
        EXPECT_EQ(plan.focusRow, 0);
        EXPECT_EQ(plan.focusHeight, 0);
        return;
    }
    // Stops the test before pointers[0] is read from an empty vector.
    ASSERT_EQ(pointers.size(), 1u);
    EXPECT_EQ(pointers[0].row, c.pointer.row);
    EXPECT_EQ(pointers[0].button, c.pointer.button);
    EXPECT_EQ(pointers[0].kind, c.pointer.kind);
    EXPECT_EQ(plan.focusRow, c.pointer.row);
    EXPECT_EQ(plan.focusHeight, c.pointer.height);
}

// States are keyed by part number. A first half or development part draws the pointer at 2, a
// second half at 4. In the second row 102 and 201 both stand at 2 and the earlier chapter wins;
// 103 at 2 does not count. Chapter 5 differs once 502 is at 9: the pointer stays on GAME while 503
// is below 7 or absent and moves to SECOND at 7, but it needs key 1 in the list and is gone when
// key 522 is there.
INSTANTIATE_TEST_SUITE_P(
    OpenedLists, PointerRules,
    testing::Values(
        PlanCase{"new player", {{101, 2}}, {1}, {0, FIRST, Pointer::HORIZONTAL, 0}},
        PlanCase{"two new parts: the earlier one",
                 {{101, 9}, {102, 2}, {103, 2}, {201, 2}},
                 {1, 2},
                 {0, GAME, Pointer::HORIZONTAL, 1}},
        PlanCase{"second half at 4", {{101, 9}, {102, 9}, {103, 4}}, {1}, {0, SECOND, Pointer::HORIZONTAL, 2}},
        PlanCase{"later levels get none", {{101, 9}, {102, 9}, {103, 7}, {191, 9}}, {1}, {-1, FIRST, Pointer::NONE, 0}},
        PlanCase{"route B first half", {{201, 9}, {221, 2}}, {2}, {0, FIRST2, Pointer::VERTICAL, 1}},
        PlanCase{"route B development part", {{201, 9}, {221, 9}, {222, 2}}, {2}, {0, GAME2, Pointer::VERTICAL, 1}},
        PlanCase{"route B second half",
                 {{201, 9}, {202, 9}, {203, 9}, {221, 9}, {222, 9}, {223, 4}},
                 {2},
                 {0, SECOND2, Pointer::VERTICAL, 2}},
        PlanCase{"the B first half comes before the development part",
                 {{201, 9}, {202, 2}, {221, 2}},
                 {2},
                 {0, FIRST2, Pointer::VERTICAL, 1}},
        PlanCase{"chapter 5: cleared game, second half below 7",
                 {{1, 9}, {501, 9}, {502, 9}, {503, 3}},
                 {5},
                 {0, GAME, Pointer::HORIZONTAL, 1}},
        PlanCase{"chapter 5: cleared game, second half not opened",
                 {{1, 9}, {501, 9}, {502, 9}},
                 {5},
                 {0, GAME, Pointer::HORIZONTAL, 1}},
        PlanCase{"chapter 5: second half at 7",
                 {{1, 9}, {501, 9}, {502, 9}, {503, 7}},
                 {5},
                 {0, SECOND, Pointer::HORIZONTAL, 2}},
        PlanCase{"chapter 5: key 522 taken", {{1, 9}, {501, 9}, {502, 9}, {503, 7}, {522, 1}}, {5}, {-1, FIRST, Pointer::NONE, 0}},
        PlanCase{"chapter 5: key 1 not opened", {{501, 9}, {502, 9}, {503, 3}}, {5}, {-1, FIRST, Pointer::NONE, 0}},
        PlanCase{"a second half without its first has no row", {{103, 2}, {401, 9}}, {4}, {-1, FIRST, Pointer::NONE, 0}},
        PlanCase{"focus follows the pointer's row",
                 {{101, 9}, {102, 9}, {103, 9}, {201, 9}, {202, 9}, {203, 9}, {401, 2}},
                 {1, 2, 4},
                 {2, FIRST, Pointer::HORIZONTAL, 0}}));

TEST(ChapterListPlanTest, ButtonsStampsAndEndingsFollowTheStates) {
    vq::AutoreleasePool::Scope pool;
    const ChapterTable chapters = sampleChapters();
    // Presence in the list shows a button and state 9 stamps it. So 202 at 3 and 203 at 8 are
    // shown without a stamp, while 222 is absent and hides GAME2 even though 223, the part after
    // it, is there.
    const Plan plan = planChapterList(chapters, {{201, 9}, {202, 3}, {203, 8}, {221, 9}, {223, 9}, {291, 9}, {401, 5}});
    // Chapters 1 and 5 have no opened part and get no row, which leaves chapter 2 at position 0
    // and chapter 4 at position 1.
    ASSERT_EQ(plan.rows.size(), 2u);
    const RowPlan& two = plan.rows[0];
    EXPECT_EQ(two.layoutFile, "layers/ChapterListItemLayer2.csb");
    struct Expect {
        PartButton button;
        bool shown, stamp;
    } expects[] = {{FIRST, true, true},   {FIRST2, true, true},  {GAME, true, false},
                   {GAME2, false, false}, {SECOND, true, false}, {SECOND2, true, true}};
    for (const Expect& e : expects) {
        EXPECT_EQ(two.buttons[e.button].shown, e.shown) << buttonName(e.button);
        EXPECT_EQ(two.buttons[e.button].stamp, e.stamp) << buttonName(e.button);
    }
    ASSERT_EQ(two.endings.size(), 2u);
    EXPECT_TRUE(two.endings[0].opened);
    EXPECT_EQ(two.endings[0].label, "END2-1");
    // Ending 292 is not in the list but still takes its place, with a mark in place of its label,
    // so the player sees how many there are.
    EXPECT_FALSE(two.endings[1].opened);
    EXPECT_EQ(two.endings[1].label, "？");

    // A single story part: its own layout, no other buttons, no endings.
    const RowPlan& four = plan.rows[1];
    // Chosen for a chapter whose development part and second half are 0. The sample gives it
    // ending 491, yet the row lists none.
    EXPECT_EQ(four.layoutFile, "layers/ChapterAnotherListItemLayer.csb");
    EXPECT_TRUE(four.buttons[FIRST].shown);
    EXPECT_FALSE(four.buttons[FIRST].stamp);
    EXPECT_TRUE(four.endings.empty());

    // Endings are unknown until the second half opens.
    const Plan early = planChapterList(chapters, {{101, 9}, {102, 2}});
    EXPECT_EQ(early.rows[0].layoutFile, "layers/ChapterListItemLayer.csb");
    EXPECT_TRUE(early.rows[0].endings.empty());
    EXPECT_FALSE(early.rows[0].buttons[SECOND].shown);
}

TEST(ChapterListPlanTest, HeldBackSecondHalvesOpenAndMarkTheirDevelopmentPartCleared) {
    vq::AutoreleasePool::Scope pool;
    ChapterTable chapters = sampleChapters();
    // Its development part is 0, which the last case below needs.
    chapters[6] = makeChapter(6, {601, 0, 603});
    // A held-back second half moves up to the state that opens it: 6 becomes 7 and 1 becomes 4.
    // Its development part goes to 9 whether it was at 3, at 2 or, like 202 in the second row, not
    // in the list at all. A second half already at 7 is left alone and the call reports no change.
    struct Case {
        OpenedList before, after;
        bool changed;
    } cases[] = {
        {{{101, 9}, {102, 3}, {103, 6}}, {{101, 9}, {102, 9}, {103, 7}}, true},
        {{{101, 9}, {102, 2}, {103, 1}, {203, 1}}, {{101, 9}, {102, 9}, {103, 4}, {202, 9}, {203, 4}}, true},
        {{{101, 9}, {102, 9}, {103, 7}}, {{101, 9}, {102, 9}, {103, 7}}, false},
        // No development part: nothing is written under part number 0.
        {{{601, 9}, {603, 1}}, {{601, 9}, {603, 4}}, true},
    };
    for (const Case& c : cases) {
        // The call edits the list in place, so it gets a copy and the case stays as written.
        OpenedList opened = c.before;
        EXPECT_EQ(openHeldBackSecondHalves(chapters, opened), c.changed);
        // Compares the whole list, so a stray entry under key 0 would show up in the last case.
        EXPECT_EQ(opened, c.after);
    }
}

} // namespace
