/*
 * Derives the rows of the chapter select from two maps: the chapters by index, and the stored
 * state of each part by its number. planChapterList() changes neither; it walks the indices
 * upwards, skips chapters whose first part is not opened, and visits the buttons of a row in enum
 * order, which decides who gets the single pointer. openHeldBackSecondHalves() does write to the
 * opened list, so a plan made before it does not show its changes. The small lookups map a button
 * to its names and part number, where 0 means no part.
 */
#include "scenes/ChapterListPlan.h"

#include "persistence/SaveCommonData.h"

#include <cstdio>

namespace ChapterListPlan {

namespace {

// Rows are looked up for the indices 0 to 99; a table entry outside them gets no row.
constexpr int kChapterCount = 100;
// The chapter the extra pointer rule belongs to, and its story keys.
constexpr int kExtraRuleChapter = 5;
// Both story keys are looked up in the same opened list as the part numbers, and only their
// presence counts, not the state stored under them.
constexpr int kExtraRuleOpenKey = SaveCommonData::keyOf(SaveCommonData::StoryKey::CHAPTER_5_EXTRA_OPEN);
constexpr int kExtraRuleDoneKey = SaveCommonData::keyOf(SaveCommonData::StoryKey::CHAPTER_5_EXTRA_DONE);

using Release = SaveCommonData::ReleaseType;

Release stateOf(const OpenedList& opened, int key) {
    const auto it = opened.find(key);
    return it == opened.end() ? Release::RELEASE_NONE : SaveCommonData::releaseOf(it->second);
}

// Presence is what counts, not the state: a key stored with state 0 is still opened. Key 0 stands
// for a missing part and is refused even if the list holds an entry under it.
bool isOpened(const OpenedList& opened, int key) { return key != 0 && opened.count(key) != 0; }

} // namespace

// The names must stay in the order of PartButton, which indexes them directly; PART_BUTTON_COUNT
// itself is not a valid argument.
const char* buttonName(PartButton button) {
    static const char* const names[PART_BUTTON_COUNT] = {"ButtonFirst", "ButtonFirst2", "ButtonGame",
                                                         "ButtonGame2", "ButtonSecond", "ButtonSecond2"};
    return names[button];
}

const char* panelName(PartButton button) {
    switch (button) {
    case FIRST:
    case FIRST2:
        return "PanelFirst";
    case GAME:
    case GAME2:
        return "PanelGame";
    default:
        return "PanelSecond";
    }
}

// The development part is tested first, so a chapter without one gets the first layout even if it
// has a second first half.
const char* layoutFor(const ChapterData& chapter) {
    if (chapter.gameNo == 0) {
        return "layers/ChapterAnotherListItemLayer.csb";
    }
    if (chapter.first2No == 0) {
        return "layers/ChapterListItemLayer.csb";
    }
    return "layers/ChapterListItemLayer2.csb";
}

int partNumber(const ChapterData& chapter, PartButton button) {
    switch (button) {
    case FIRST:
        return chapter.firstNo;
    case FIRST2:
        return chapter.first2No;
    case GAME:
        return chapter.gameNo;
    case GAME2:
        return chapter.game2No;
    case SECOND:
        return chapter.secondNo;
    case SECOND2:
        return chapter.second2No;
    default:
        return 0;
    }
}

bool openHeldBackSecondHalves(const ChapterTable& chapters, OpenedList& opened) {
    bool changed = false;
    for (const auto& [index, chapter] : chapters) {
        if (!chapter || chapter->secondNo == 0) {
            continue;
        }
        const auto second = opened.find(chapter->secondNo);
        const Release state = second == opened.end() ? Release::RELEASE_NONE : SaveCommonData::releaseOf(second->second);
        // An absent second half has state RELEASE_NONE and leaves here too, so the iterator is
        // valid below.
        if (state != Release::RELEASE_SECOND_HELD && state != Release::RELEASE_SECOND_HELD_LATER) {
            continue;
        }
        second->second = SaveCommonData::stored(state == Release::RELEASE_SECOND_HELD ? Release::RELEASE_SECOND_OPENED
                                                                                      : Release::RELEASE_SECOND_LATER);
        // A chapter without a development part has no key to mark; writing
        // one under 0 would open a part that does not exist.
        if (chapter->gameNo != 0) {
            // Overwrites whatever state the development part had, or adds the key. Its presence
            // alone makes the development button show in the next plan.
            opened[chapter->gameNo] = SaveCommonData::stored(Release::RELEASE_CLEARED);
        }
        changed = true;
    }
    return changed;
}

Plan planChapterList(const ChapterTable& chapters, const OpenedList& opened) {
    // When no part qualifies, the focus stays at row 0, height 0.
    Plan plan;
    bool pointerPlaced = false;
    // The first part that qualifies, in row and button order, gets the one pointer.
    auto point = [&](RowPlan& row, PartButton button, Pointer kind, int rowIndex, int height) {
        if (pointerPlaced) {
            return;
        }
        pointerPlaced = true;
        row.buttons[button].pointer = kind;
        plan.focusRow = rowIndex;
        plan.focusHeight = height;
    };
    for (int e = 0; e < kChapterCount; ++e) {
        const auto found = chapters.find(e);
        if (found == chapters.end() || !found->second || !isOpened(opened, found->second->firstNo)) {
            continue;
        }
        const ChapterData& chapter = *found->second;
        // Counts the rows made so far, not table indices: if only chapters 0, 1 and 5 are listed,
        // chapter 5 has r = 2. focusRow needs this number, as it indexes plan.rows.
        const int r = static_cast<int>(plan.rows.size());
        RowPlan row;
        row.chapterIndex = e;
        // A plain pointer that holds no reference, so the chapter must be kept alive for as long
        // as the plan is used.
        row.chapter = found->second.get();
        row.layoutFile = layoutFor(chapter);
        // The same condition under which layoutFor() picks the layout with the B route, so the B
        // buttons are only shown in rows that use it.
        const bool routeB = chapter.gameNo != 0 && chapter.first2No != 0;
        // Compares the chapter's own number, not its index in the table. The rule holds from when
        // the first key appears until the second one does.
        const bool extraRule = chapter.chapterNo == kExtraRuleChapter && isOpened(opened, kExtraRuleOpenKey) &&
                               !isOpened(opened, kExtraRuleDoneKey);

        ButtonPlan& first = row.buttons[FIRST];
        first.shown = true;
        const Release firstState = stateOf(opened, chapter.firstNo);
        if (firstState == Release::RELEASE_OPENED) {
            point(row, FIRST, Pointer::HORIZONTAL, r, 0);
        }
        first.stamp = firstState == Release::RELEASE_CLEARED;

        if (routeB && isOpened(opened, chapter.first2No)) {
            const Release state = stateOf(opened, chapter.first2No);
            row.buttons[FIRST2].shown = true;
            if (state == Release::RELEASE_OPENED) {
                point(row, FIRST2, Pointer::VERTICAL, r, 1);
            }
            row.buttons[FIRST2].stamp = state == Release::RELEASE_CLEARED;
        }

        // A chapter without a development part skips this whole block, so its row shows no second
        // half and no endings even if it has numbers for them.
        if (chapter.gameNo != 0) {
            const Release secondState = stateOf(opened, chapter.secondNo);
            if (isOpened(opened, chapter.gameNo)) {
                const Release state = stateOf(opened, chapter.gameNo);
                row.buttons[GAME].shown = true;
                // Under the extra rule a cleared development part gets the pointer again while the
                // second half stands below 7. With the second half at 4 both parts qualify and
                // this one wins, being visited first; at 7 the pointer falls to the second half
                // below. This relies on the order of the enum's values.
                if (state == Release::RELEASE_OPENED ||
                    (extraRule && state == Release::RELEASE_CLEARED && secondState < Release::RELEASE_SECOND_LATER)) {
                    point(row, GAME, Pointer::HORIZONTAL, r, 1);
                }
            }
            if (routeB && isOpened(opened, chapter.game2No)) {
                row.buttons[GAME2].shown = true;
                if (stateOf(opened, chapter.game2No) == Release::RELEASE_OPENED) {
                    point(row, GAME2, Pointer::VERTICAL, r, 1);
                }
            }
            // A second half still held back (1 or 6) is in the list, so its button shows, but it
            // gets neither pointer nor stamp.
            if (isOpened(opened, chapter.secondNo)) {
                row.buttons[SECOND].shown = true;
                if (secondState == Release::RELEASE_OPENED || secondState == Release::RELEASE_SECOND_OPENED ||
                    (secondState == Release::RELEASE_SECOND_LATER && extraRule)) {
                    point(row, SECOND, Pointer::HORIZONTAL, r, 2);
                }
                row.buttons[SECOND].stamp = secondState == Release::RELEASE_CLEARED;
            }
            if (routeB && isOpened(opened, chapter.second2No)) {
                const Release state = stateOf(opened, chapter.second2No);
                row.buttons[SECOND2].shown = true;
                if (state == Release::RELEASE_OPENED || state == Release::RELEASE_SECOND_OPENED) {
                    point(row, SECOND2, Pointer::VERTICAL, r, 2);
                }
                row.buttons[SECOND2].stamp = state == Release::RELEASE_CLEARED;
            }
            // Until the second half is in the list, unopened endings leave no marker at all; after
            // that each shows as "？". An opened ending shows either way.
            const bool secondOpened = isOpened(opened, chapter.secondNo);
            for (size_t j = 0; j < chapter._endNoList.size(); ++j) {
                if (isOpened(opened, chapter._endNoList[j])) {
                    char label[32];
                    // Uses the table index and counts endings from 1, so the second ending of
                    // index 3 is "END3-2". A two-digit index and any int fit the buffer.
                    std::snprintf(label, sizeof label, "END%d-%d", e, static_cast<int>(j) + 1);
                    row.endings.push_back({true, label});
                } else if (secondOpened) {
                    row.endings.push_back({false, "？"});
                }
            }
        }
        // The row is moved in last, because point() and the steps above write to the local one.
        plan.rows.push_back(std::move(row));
    }
    return plan;
}

} // namespace ChapterListPlan
