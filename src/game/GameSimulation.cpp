/*
 * Advances the hero's and members' work by a time step and computes the quotas, combo gains, timed
 * conditions and story bonuses around it. The step functions write straight into the CharacterData
 * records and note in a StepReport what happened, so the caller can react afterwards. Bonuses take
 * another path: collectBonuses turns pending story variables into a BonusGrant and marks them, but
 * leaves the character records alone. Those same variables also lower the quota in
 * getCharacterNorma, which ties the two rule tables together.
 */
#include "game/GameSimulation.h"

#include "engine/text/Translation.h"
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace GameSimulation {

namespace {

using Condition = CharacterData::CONDITION_TYPE;

// Expects the stored progress to be at least 100 and takes off just 100, so 130 leaves 30 for the
// next task. The hero's work adds a task to his count, while a member's work uses one up. The
// level rises by one at most per call.
void finishTask(CharacterData* character, int chapter, bool hero, CharacterStep& step) {
    character->setNowTaskProcess(character->getNowTaskProcess() - 100.0f);
    character->setTask(character->getTask() + (hero ? 1 : -1));
    character->setClearedTask(character->getClearedTask() + 1);
    character->setSumClearedTask(character->getSumClearedTask() + 1);
    step.completed = true;
    if (character->checkLvUp()) {
        character->setLv(character->getLv() + 1);
        if (hero) {
            character->setHeroStatus(chapter, false);
        } else {
            character->setStatus(chapter, false);
        }
        step.lvUp = true;
    }
}

// Runs a timed condition down by dt; true when it ran out now.
bool runConditionDown(CharacterData* character, int chapter, float dt) {
    // Exactly 0 left counts as run out, and so does a time that was already negative when dt is 0.
    const float left = character->getConditionTime() - dt;
    if (left > 0) {
        character->setConditionTime(left);
        return false;
    }
    character->setCondition(character->getDefaultCondition(chapter));
    character->setConditionTime(0);
    return true;
}

void stepHero(CharacterData* hero, int chapter, float dt, CharacterStep& step) {
    step = CharacterStep{hero};
    // The hero's step is not split at the expiry: the whole step runs at the
    // rate of the condition that holds after it.
    if (hero->getConditionTime() > 0) {
        step.conditionEnded = runConditionDown(hero, chapter, dt);
    }
    if (hero->getTask() < hero->getMaxReserveTask()) {
        hero->setNowTaskProcess(hero->getNowTaskProcess() + dt * hero->getProcessRate());
        if (hero->getNowTaskProcess() >= 100.0f) {
            finishTask(hero, chapter, true, step);
        }
    } else {
        // At the reserve limit partial progress is dropped, so the hero starts from 0 once there
        // is room again.
        hero->setNowTaskProcess(0);
    }
}

void stepMember(CharacterData* member, int chapter, float dt, CharacterStep& step) {
    step = CharacterStep{member};
    // A negative time can only come from a damaged save: it counts as ended.
    const float conditionTime = std::max(member->getConditionTime(), 0.0f);
    if (member->getConditionTime() < 0) {
        // A dt of 0 ends the condition without using up step time. The local conditionTime is
        // already 0, so the work below runs wholly at the default condition's rate and
        // conditionEnded stays set.
        step.conditionEnded = runConditionDown(member, chapter, 0);
    }
    if (member->getTask() <= 0) {
        member->setNowTaskProcess(0);
        // A member without tasks gains no progress, but his timed condition still runs down.
        if (conditionTime > 0) {
            step.conditionEnded = runConditionDown(member, chapter, dt);
        }
        return;
    }
    float progress = member->getNowTaskProcess();
    if (conditionTime == 0) {
        progress += dt * member->getProcessRate();
    } else {
        if (dt <= conditionTime) {
            progress += dt * member->getProcessRate();
        } else {
            // The step is split at the expiry: with dt 10 and 4 seconds left, 4 seconds count at
            // the present rate and 6 at the default condition's rate.
            const Condition after = member->getDefaultCondition(chapter);
            progress += conditionTime * member->getProcessRate();
            progress += (dt - conditionTime) * member->getProcessRate(after);
        }
        // Must follow the progress sums, because it may replace the condition whose rate they use.
        step.conditionEnded = runConditionDown(member, chapter, dt);
    }
    // Stored before finishTask, which subtracts its 100 from the record and not from this local
    // value.
    member->setNowTaskProcess(progress);
    if (progress >= 100.0f) {
        finishTask(member, chapter, false, step);
    }
}

} // namespace

void renewTaskProgress(CharacterData* hero, CharacterData* const* members, int memberCount, int chapter,
                       float dt, StepReport& report) {
    // Cleared first so that a reused report doesn't show an old hero result when hero is null.
    report.hero = CharacterStep{};
    if (hero) {
        stepHero(hero, chapter, dt, report.hero);
    }
    // Entries from memberCount on keep whatever an earlier step left there, so readers must stop
    // at this count.
    report.memberCount = std::min(memberCount, MAX_MEMBERS);
    for (int i = 0; i < report.memberCount; ++i) {
        stepMember(members[i], chapter, dt, report.members[static_cast<size_t>(i)]);
    }
}

int getCharacterNorma(int chapter, int currentChapter, const std::vector<int>& normaList,
                      const std::map<std::string, int>& verts) {
    if (chapter == 99) {
        return 1;
    }
    // Chapters count from 1 and the list from 0. Chapter 0 would pass the size test alone and then
    // index before the list.
    if (chapter < 1 || normaList.size() < static_cast<size_t>(chapter)) {
        return 1;
    }
    const int base = normaList[static_cast<size_t>(chapter - 1)];
    // A missing variable counts as 0. Both 1 (pending) and 2 (granted by collectBonuses) are above
    // 0, so granting a bonus doesn't take its reduction away.
    auto above0 = [&verts](const char* key) {
        const auto it = verts.find(key);
        return it != verts.end() && it->second > 0;
    };
    // Stays at 0 or below and adds up over the bonuses: a base of 20 in current chapter 3 with
    // both variables set gives 20 - 6 = 14.
    int reduction = 0;
    switch (currentChapter) {
    case 2:
        reduction -= above0(CHAPTER2_NORMA_BONUS) ? 2 : 0;
        break;
    case 3:
        reduction -= (above0("bonus38") ? 3 : 0) + (above0("bonus39") ? 3 : 0);
        break;
    case 4:
        reduction -= (above0("bonus48") ? 4 : 0) + (above0("bonus49") ? 4 : 0);
        break;
    case 5:
        for (const char* key : {"bonus55", "bonus58", "bonus59"}) {
            reduction -= above0(key) ? 6 : 0;
        }
        break;
    default:
        break;
    }
    return base + reduction;
}

// With a quota of 10, joined members at 14 and 6 cleared tasks give raw 20 but counted 16, so one
// member's surplus can't cover another's gap.
TeamCount countTeamTasks(CharacterData* const* members, int memberCount, int memberNorma) {
    TeamCount count;
    for (int i = 0; i < memberCount; ++i) {
        const CharacterData* member = members[i];
        if (member->getIsNotJoin()) {
            continue;
        }
        count.raw += member->getClearedTask();
        count.counted += std::min(member->getClearedTask(), memberNorma);
    }
    return count;
}

std::string getConditionNote(const CharacterData* member) {
    if (!member) {
        return "";
    }
    std::string note;
    switch (member->getCondition()) {
    case CharacterData::CONDITION_NORMAL: note = vq::tr("フツー\nいつもの速さで作業中"); break;
    case CharacterData::CONDITION_TOP: {
        const float normal = member->getProcessRate(CharacterData::CONDITION_NORMAL);
        // The multiple is rounded to a whole number; a normal rate of 0 or less falls back to 1
        // instead of dividing by it.
        const int times = normal > 0 ? static_cast<int>(std::lround(member->getProcessRate(CharacterData::CONDITION_TOP) / normal)) : 1;
        // The number goes where the text holds %d: a translation may move it.
        note = vq::tr("ゼッコーチョー\n作業スピード%d倍！");
        if (const size_t at = note.find("%d"); at != std::string::npos) {
            note.replace(at, 2, std::to_string(times));
        }
        break;
    }
    case CharacterData::CONDITION_SLUMP: note = vq::tr("フチョー\n作業がすこし遅い"); break;
    case CharacterData::CONDITION_SPECIAL: note = vq::tr("スペシャル\nあっという間に片付く"); break;
    default: return "";
    }
    // Rounded up, so 0.4 seconds still shows as 0:01 and 64.2 as 1:05. A condition without a
    // running time gets no such line.
    const int seconds = static_cast<int>(std::ceil(member->getConditionTime()));
    if (member->getConditionTime() > 0 && seconds > 0) {
        char left[48];
        std::snprintf(left, sizeof left, " %d:%02d", seconds / 60, seconds % 60);
        note += "\n" + vq::tr("のこり") + left;
    }
    return note;
}

// The inner max keeps the upper bound from falling below 0, since std::clamp is undefined when its
// bounds are reversed.
int getShownCount(int done, int needed) { return std::clamp(done, 0, std::max(needed, 0)); }

float getTeamPercent(int counted, int teamNorma) {
    if (teamNorma <= 0) {
        return 100.0f;
    }
    // Both sides become float before dividing, so 3 of 8 gives 37.5 and not 0. The result may
    // exceed 100.
    return static_cast<float>(counted) / static_cast<float>(teamNorma) * 100.0f;
}

float getTanAddProcess(int kataCount) {
    const int combo = std::min(kataCount, COMBO_MAX);
    // Negative combos are raised to 0 because pow of a negative base with a fractional exponent is
    // NaN. Combo 0 still gives 0.08, and combo 10 about 1.68.
    return static_cast<float>(TAN_BASE * (std::pow(static_cast<double>(std::max(combo, 0)), TAN_EXPONENT) + 1.0));
}

bool setConditionGood(CharacterData* character, float ratio) {
    // A ratio of 0.3 gives 126 seconds: top form with 200 left is kept, one with 100 left is reset
    // to 126. Other conditions are replaced whatever their time.
    const float time = ratio * MEMBER_DRINK_TIME;
    if (character->getCondition() == CharacterData::CONDITION_TOP && character->getConditionTime() > time) {
        return false;
    }
    character->setCondition(CharacterData::CONDITION_TOP);
    character->setConditionTime(time);
    return true;
}

void applyDrink(CharacterData* member, CharacterData* hero) {
    member->setCondition(CharacterData::CONDITION_TOP);
    member->setConditionTime(MEMBER_DRINK_TIME);
    member->setUseDrinkCount(member->getUseDrinkCount() + 1);
    if (hero) {
        hero->setCondition(CharacterData::CONDITION_TOP);
        hero->setConditionTime(HERO_DRINK_TIME);
        hero->setUseDrinkCount(hero->getUseDrinkCount() + 1);
    }
}

void fillHeroTasks(CharacterData* hero) {
    // Tasks 5 with a limit of 60 become 60; with a limit of 200 they become 104.
    hero->setTask(std::min(hero->getTask() + 99, hero->getMaxReserveTask()));
}

float getCatchUpTime(long long now, long long endTime) {
    if (endTime == 0 || now <= endTime) {
        return 0;
    }
    // The difference is taken in whole numbers before scaling, which keeps large clock values
    // exact; 3600 seconds away give 1800.
    return static_cast<float>(static_cast<double>(now - endTime) * AWAY_RATE);
}

bool isRewardOfferDue(int videoStatus, bool offerShown, int taskPresentCount, long long now,
                      long long videoEndTime, int rewardViewTask, int rewardViewMinute) {
    // The order matters: rewardViewTask is tested before it serves as divisor. A count of 0 is
    // ruled out because it would pass as a multiple; with rewardViewTask 5 the offer fits counts
    // 5, 10, 15.
    return videoStatus == 0 && !offerShown && taskPresentCount > 0 && rewardViewTask > 0 &&
           taskPresentCount % rewardViewTask == 0 && now - videoEndTime >= rewardViewMinute * 60LL;
}

namespace {

constexpr const char* kTopAll = "\n・全員ゼッコーチョー！";
constexpr const char* kHeroMax = "\n・主人公タスクMAX";

void grantGoodAllAndHeroMax(BonusGrant& grant, float ratio) {
    grant.text += vq::tr(kTopAll);
    grant.text += vq::tr(kHeroMax);
    grant.playSound = true;
    // Ratios don't add up: grants of 0.3 and 0.5 together leave 0.5.
    grant.goodAllRatio = std::max(grant.goodAllRatio, ratio);
    grant.heroTasksMax = true;
    grant.count += 1;
}

// The rule number is chapter * 10 + index, so "bonus38" arrives as 38. Drinks and quota cuts add
// up over several calls.
void applyBonusRule(int chapter, int part, int rule, BonusGrant& grant) {
    switch (rule) {
    case 11:
        grant.text += vq::tr(kTopAll);
        grant.playSound = true;
        grant.goodAllRatio = std::max(grant.goodAllRatio, 1.0f);
        return;
    case 21:
        grant.text += vq::tr("\n・エナジードリンク x2 ゲット！");
        grant.playSound = true;
        grant.drinks += 2;
        return;
    case 31: case 41: case 51: case 61: case 71:
        grant.text += vq::tr("\n・エナジードリンク x1 ゲット！");
        grant.playSound = true;
        grant.drinks += 1;
        return;
    case 22: case 26: case 32: case 36: case 42: case 46: case 52: case 54: case 56: case 62:
        grant.text += vq::tr(kHeroMax);
        grant.playSound = true;
        grant.heroTasksMax = true;
        return;
    case 37: case 47: case 57:
        grantGoodAllAndHeroMax(grant, 0.3f);
        return;
    // The quota bonuses: what each member's quota loses (the quota rule above).
    case 27:
        // The cuts here only feed the announced total; the quota itself is lowered in
        // getCharacterNorma from the same variables. Amounts must be changed in both places.
        grant.memberNormaCut += 2;
        return;
    case 38: case 39:
        grant.memberNormaCut += 3;
        return;
    case 48: case 49:
        grant.memberNormaCut += 4;
        return;
    case 55: case 58: case 59:
        grant.memberNormaCut += 6;
        grant.playSound = true;
        return;
    case 63: case 72:
        // Chapter 6's main-route part hands this one out later in the story.
        if (!(chapter == 6 && part == 0)) {
            grantGoodAllAndHeroMax(grant, 0.5f);
        }
        return;
    default:
        return;
    }
}

} // namespace

BonusGrant collectBonuses(int chapter, int part, std::map<std::string, int>& verts) {
    BonusGrant grant;
    for (int index = 1; index <= 9; ++index) {
        char key[32];
        std::snprintf(key, sizeof key, "bonus%d%d", chapter, index);
        const auto it = verts.find(key);
        // Just the value 1 is pending; a missing key, 0 or 2 is passed over.
        if (it == verts.end() || it->second != 1) {
            continue;
        }
        if (chapter >= 1 && chapter <= 7) {
            applyBonusRule(chapter, part, chapter * 10 + index, grant);
        }
        // Marking it 2 keeps a second call from granting it again. This and the count also apply
        // to a key without any rule.
        it->second = 2;
        grant.count += 1;
    }
    return grant;
}

std::string getBonusText(const BonusGrant& grant, int joinedMembers) {
    std::string text = grant.text;
    // Bonuses 38 and 39 together cut 6 per member, so four joined members give a line of -24.
    const int cut = grant.memberNormaCut * std::max(joinedMembers, 0);
    if (cut > 0) {
        text += vq::tr("\n・チームノルマ -") + std::to_string(cut);
    }
    return text;
}

int getPartKey(int chapter, int part) { return part == 0 ? chapter : chapter * 10 + part; }

} // namespace GameSimulation
