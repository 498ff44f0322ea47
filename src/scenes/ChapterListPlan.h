#pragma once

#include "engine/base/RefPtr.h"
#include "foundation/ChapterData.h"

#include <array>
#include <map>
#include <string>
#include <vector>

// What the chapter select shows for the player's progress, worked out from
// the chapter table and the opened list alone, before any node is made: the
// rows and their layouts, which part buttons show, the clear stamps, the one
// "next" pointer, the ending markers and where the list is focused.
namespace ChapterListPlan {

// The six part buttons of a row, in the order the rules visit them.
enum PartButton : int { FIRST = 0, FIRST2, GAME, GAME2, SECOND, SECOND2, PART_BUTTON_COUNT };

enum class Pointer { NONE, HORIZONTAL, VERTICAL };

struct ButtonPlan {
    bool shown = false;
    bool stamp = false;                // the clear stamp
    Pointer pointer = Pointer::NONE;   // placed in the button's panel
};

struct EndingPlan {
    bool opened = false;  // the enabled marker; else the disabled "？"
    std::string label;
};

struct RowPlan {
    int chapterIndex = 0;  // the chapter's key in the table (0..99)
    const ChapterData* chapter = nullptr;
    std::string layoutFile;
    std::array<ButtonPlan, PART_BUTTON_COUNT> buttons{};
    std::vector<EndingPlan> endings;
};

struct Plan {
    std::vector<RowPlan> rows;
    int focusRow = 0;
    int focusHeight = 0;  // 0, 1 or 2: which band of the row the focus sits on
};

using ChapterTable = std::map<int, vq::RefPtr<ChapterData>>;
using OpenedList = std::map<int, int>;

// The name of each button in the row layouts ("ButtonFirst", ...) and of the
// panel that holds it ("PanelFirst", "PanelGame", "PanelSecond").
const char* buttonName(PartButton button);
const char* panelName(PartButton button);
// The row layout a chapter uses: without a development part, with one, or
// with a B route as well.
const char* layoutFor(const ChapterData& chapter);
// The part number behind a button of the chapter (0 = none).
int partNumber(const ChapterData& chapter, PartButton button);

// Second halves held back (state 1 or 6) open now: 1 becomes 4 and 6
// becomes 7, and the chapter's development part is marked cleared (9).
// True when anything changed.
bool openHeldBackSecondHalves(const ChapterTable& chapters, OpenedList& opened);

// The list for a player whose parts stand as `opened` (a key that is
// absent counts as state 0).
Plan planChapterList(const ChapterTable& chapters, const OpenedList& opened);

} // namespace ChapterListPlan
