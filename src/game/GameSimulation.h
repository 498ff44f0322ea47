#pragma once

#include "foundation/CharacterData.h"

#include <array>
#include <map>
#include <string>
#include <vector>

// The rules of the development game that do not need a screen: one step of
// the work loop, the quotas, the typing gains, drinks, top form for all,
// the catch-up after time away and the rewarded-video offer. GameScene
// feeds them the registry's records and turns what they report into
// effects, sounds and panel refreshes.
namespace GameSimulation {

inline constexpr float MEMBER_DRINK_TIME = 420.0f;
inline constexpr float HERO_DRINK_TIME = 420.0f;
static_assert(MEMBER_DRINK_TIME <= CharacterData::LONGEST_CONDITION_TIME &&
              HERO_DRINK_TIME <= CharacterData::LONGEST_CONDITION_TIME, "a saved condition would be cut short");
inline constexpr float AWAY_RATE = 0.5f;
inline constexpr float VIDEO_RATIO = 0.3f;
inline constexpr int COMBO_MAX = 10;
inline constexpr float KATA_GAIN = 0.3f;
inline constexpr double TAN_BASE = 0.08;
inline constexpr double TAN_EXPONENT = 1.3;
// Members that can take part, in panel order.
inline constexpr int FIRST_MEMBER = 2;
inline constexpr int LAST_MEMBER = 6;
inline constexpr int MAX_MEMBERS = LAST_MEMBER - FIRST_MEMBER + 1;

// What happened to one character in one step.
struct CharacterStep {
    CharacterData* character = nullptr;
    bool conditionEnded = false; // a timed condition ran out (panel refresh)
    bool completed = false;      // a task was finished
    bool lvUp = false;           // and it lifted the level
};

struct StepReport {
    CharacterStep hero;
    std::array<CharacterStep, MAX_MEMBERS> members{};
    int memberCount = 0;
};

// One step of dt seconds. hero may be null (no hero record: only members
// work); members are the joined panels' records in panel order, none null.
// At most one task per character completes; extra progress carries over.
void renewTaskProgress(CharacterData* hero, CharacterData* const* members, int memberCount, int chapter,
                       float dt, StepReport& report);

// The story variable whose value above 0 cuts each member's chapter-2 quota
// by 2: "bonus27", the bonus whose text announces the team quota -8 (2 for
// each of the four members), as the variables of later chapters do.
inline constexpr const char* CHAPTER2_NORMA_BONUS = "bonus27";

// Quota of one member in a chapter. The story-variable reduction follows
// currentChapter (the registry's chapter). Not clamped: 0 or less means met.
int getCharacterNorma(int chapter, int currentChapter, const std::vector<int>& normaList,
                      const std::map<std::string, int>& verts);

struct TeamCount {
    int raw = 0;     // every task the joined members finished
    int counted = 0; // each member counted up to his own quota only
};
TeamCount countTeamTasks(CharacterData* const* members, int memberCount, int memberNorma);
// What a counter "done / needed" shows of done: never more than needed
// (members go on working past their quota, the team past its own), never
// below 0; a needed of 0 or less shows 0.
int getShownCount(int done, int needed);
// What a member's condition means, for a tap on his panel: its name, how
// fast he works in it, and how long it lasts.
std::string getConditionNote(const CharacterData* member);
// The team bar in percent; a team quota of 0 or less is met (100).
float getTeamPercent(int counted, int teamNorma);

// Tan gain for a combo: 0.08 * (min(combo, 10)^1.3 + 1).
float getTanAddProcess(int kataCount);

// Top form for ratio x 420 s, unless a longer top form is already running.
// Returns whether the character was changed.
bool setConditionGood(CharacterData* character, float ratio);

// A drink handed over with a task: both in top form for 420 s (restarted,
// not added) and both count the drink.
void applyDrink(CharacterData* member, CharacterData* hero);

// Hero's desk full (the bonus): Task = min(Task + 99, MaxReserveTask).
void fillHeroTasks(CharacterData* hero);

// Seconds of simulation owed for the time away: (now - endTime) x 0.5.
// Nothing is owed without an end time, or when the wall clock stands before
// it (moved backwards): a negative step would undo work.
float getCatchUpTime(long long now, long long endTime);

// Whether the rewarded-video offer appears now.
bool isRewardOfferDue(int videoStatus, bool offerShown, int taskPresentCount, long long now,
                      long long videoEndTime, int rewardViewTask, int rewardViewMinute);

// The story bonuses of a chapter: which pending bonuses ("bonus%d%d" = 1)
// there are, what they say and what they do. Granting marks them 2.
struct BonusGrant {
    int count = 0;          // granted keys, plus one for each double bonus
    std::string text = "\n"; // the dialog's lines, without the quota line
    int memberNormaCut = 0;  // what the granted quota bonuses take off each member's quota
    bool playSound = false;
    float goodAllRatio = 0; // > 0: everybody into top form for ratio x 420 s
    bool heroTasksMax = false;
    int drinks = 0;
};
// Applies nothing to the records: the caller does what grant describes.
BonusGrant collectBonuses(int chapter, int part, std::map<std::string, int>& verts);
// The dialog's text: the grant's lines and one line for the whole cut of the
// team quota (the members' cut times the members who join), however many
// quota bonuses came together.
std::string getBonusText(const BonusGrant& grant, int joinedMembers);

// Part key of a chapter's part: the chapter for part 0, else chapter*10+part.
int getPartKey(int chapter, int part);

} // namespace GameSimulation
