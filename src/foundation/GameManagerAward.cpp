// Award states: raising them and judging the awards the registry can compute.

#include "foundation/GameManager.h"

#include "engine/base/StringUtils.h"
#include "story/script/MarkupParser.h"

namespace {

using State = AwardData::AwardStateType;

// A part counts as cleared only at state 9 exactly. The lookup uses find because operator[] cannot
// be called on a const map, and an absent part must read as not opened.
bool isCleared(const std::map<int, int>& unlocked, int part) {
    auto it = unlocked.find(part);
    return it != unlocked.end() && it->second == 9;
}

// Some chapter 0..98 has an ending at the cleared state.
bool anyEndingCleared(const GameManager& gm) {
    for (const auto& [no, chapter] : gm._chapterList) {
        // The map runs in ascending order, so the first number above 98 ends the search.
        if (no > 98) {
            break;
        }
        for (int end : chapter->_endNoList) {
            if (isCleared(gm._chapterUnlockedList, end)) {
                return true;
            }
        }
    }
    return false;
}

// Every chapter 0..7 present is cleared in all its set parts and endings.
bool everyChapterCleared(const GameManager& gm) {
    for (int no = 0; no <= 7; ++no) {
        const ChapterData* chapter = gm.getChapterData(no);
        // A missing chapter is passed over and does not hold the award back.
        if (!chapter) {
            continue;
        }
        std::vector<int> parts;
        // For the two first parts, zero or less means not set; the four parts further down are
        // left out only at 0.
        if (chapter->firstNo > 0) {
            parts.push_back(chapter->firstNo);
        }
        if (chapter->first2No > 0) {
            parts.push_back(chapter->first2No);
        }
        for (int part : {chapter->gameNo, chapter->secondNo, chapter->game2No, chapter->second2No}) {
            if (part != 0) {
                parts.push_back(part);
            }
        }
        parts.insert(parts.end(), chapter->_endNoList.begin(), chapter->_endNoList.end());
        for (int part : parts) {
            if (!isCleared(gm._chapterUnlockedList, part)) {
                return false;
            }
        }
    }
    return true;
}

// Sum of the levels of the members taking part, leaving out member 5 and guests above 10.
int teamLevelSum(const GameManager& gm) {
    int sum = 0;
    // For example, levels 10, 8 and 7 for members 1, 2 and 6 give 25, enough for award 161; a
    // level 9 on member 5 adds nothing.
    for (const auto& [no, member] : gm._characterList) {
        if (no == 5 || no > 10 || member->getIsNotJoin()) {
            continue;
        }
        sum += member->getLv();
    }
    return sum;
}

// Thresholds of one family are judged independently, so one check can raise several awards: 160
// criticals satisfy 171 and 172 but not 173.
bool conditionHolds(const GameManager& gm, int award) {
    switch (award) {
    case 101:
        return anyEndingCleared(gm);
    case 111:
        return everyChapterCleared(gm);
    case 161:
        return teamLevelSum(gm) >= 25;
    case 162:
        return teamLevelSum(gm) >= 50;
    case 163:
        return teamLevelSum(gm) >= 100;
    case 171:
        return gm.getCriticalCount() >= 50;
    case 172:
        return gm.getCriticalCount() >= 150;
    case 173:
        return gm.getCriticalCount() >= 350;
    case 181: {
        const CharacterData* hero = gm.getCharacter(1);
        return hero && hero->getUseDrinkCount() >= 5;
    }
    default:
        // Every other award is granted by the story.
        return false;
    }
}

// The slot is a function-local static, built on first use and not tied to the registry instance,
// so replacing the registry leaves it set.
GameManager::AwardStatesListener& awardStatesListener() {
    static GameManager::AwardStatesListener listener;
    return listener;
}

void saveAwardStates(const std::map<int, State>& states) {
    // Calling an empty std::function throws, so without a listener the save request simply does
    // nothing.
    if (awardStatesListener()) {
        awardStatesListener()(states);
    }
}

} // namespace

void GameManager::setAwardStatesListener(AwardStatesListener listener) {
    awardStatesListener() = std::move(listener);
}

void GameManager::setAwardState(int no, bool save, AwardData::AwardStateType state) {
    auto it = _awardList.find(no);
    // An equal or higher state ends the call here, before the save step, so a repeated grant
    // writes nothing even when save is true.
    if (it != _awardList.end() && it->second->state >= state) {
        return;
    }
    // The state is kept twice: this map is what gets saved, the award record is what later checks
    // read. Both must change together.
    _awardStateList[no] = state;
    if (it != _awardList.end()) {
        it->second->state = state;
    }
    if (save) {
        saveAwardStates(_awardStateList);
    }
}

void GameManager::checkUnlockAward(bool save, AwardData::AwardStateType /*state*/) {
    bool changed = false;
    // Collect first: setAwardState must not run while the table is being walked.
    std::vector<int> reached;
    for (const auto& [no, award] : _awardList) {
        // The state is tested first, so conditions are not computed for awards already past the
        // locked range.
        if (award->state <= AwardData::AWARD_STATE_LOCKED_MAX && conditionHolds(*this, no)) {
            reached.push_back(no);
        }
    }
    for (int no : reached) {
        setAwardState(no, false, AwardData::AWARD_STATE_UNLOCKED);
        changed = true;
    }
    // Each raise above passes save as false, so three awards reached together cause one write
    // here.
    if (save && changed) {
        saveAwardStates(_awardStateList);
    }
}

std::string GameManager::replaceCharacterNames(const std::string& text) const {
    if (text.find('[') == std::string::npos) {
        return text;
    }
    // The callback runs per bracket. With a character 2 present, [c no=2] becomes that name; with
    // an unknown number or no "no" option, member stays null and the bracket is kept.
    return MarkupParser::processText(text, [this](int, std::string_view bracket, std::string& replacement) {
        const MarkupParser::Command command = MarkupParser::parseCommand(bracket);
        const auto no = command.options.find("no");
        const CharacterData* member = nullptr;
        if (CharacterData::isNameCommand(command.name) && no != command.options.end()) {
            member = getCharacter(CharacterData::readCharacterNo(no->second));
        }
        // Award texts carry only name commands: anything else shows as written.
        replacement = member ? member->getNameForCommand(command.name) : std::string(bracket);
    });
}
