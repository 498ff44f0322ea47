/*
 * Holds the play values of one character and works out the development game's rules from them: how
 * many tasks fit, how fast they are done, when a level is due and which names are shown. The
 * setters store what they are given unchecked, so the functions that read a condition or a level
 * cope with odd values themselves. The task limit is worked out from the level when setStatus or
 * setHeroStatus runs; a later setLv does not move it until one of them runs again.
 */
#include "foundation/CharacterData.h"

#include "engine/text/Translation.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

CharacterData* CharacterData::create() { return vq::createAutoreleased<CharacterData>(); }

CharacterData::~CharacterData() = default;

bool CharacterData::init() { return true; }

int CharacterData::getNo() const { return _no; }
void CharacterData::setNo(int no) { _no = no; }
std::string CharacterData::getName() const { return _name; }
void CharacterData::setName(std::string name) { _name = std::move(name); }
std::string CharacterData::getFullName() const { return _fullName; }

// Accepts the same two commands that getNameForCommand answers, so a new command has to be added
// to both.
bool CharacterData::isNameCommand(const std::string& name) {
    // Asked of every command of every message: no call for a compare of one or two letters.
    return !name.empty() && name[0] == 'c' && (name.size() == 1 || (name.size() == 2 && name[1] == 'f'));
}

int CharacterData::readCharacterNo(const std::string& text) {
    // Text without a leading number gives 0, and what follows the digits is ignored, so "12abc" is
    // 12. The wide type lets 3000000000 be clamped to INT_MAX rather than changed by the cast.
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

std::string CharacterData::getNameForCommand(const std::string& name) const {
    // Shown in the player's language: characters.json's names are originals of the catalog.
    if (name == "c") {
        return vq::tr(getName());
    }
    return name == "cf" ? vq::tr(getFullName()) : std::string();
}
void CharacterData::setFullName(std::string fullName) { _fullName = std::move(fullName); }
std::string CharacterData::getVoice() const { return _voice; }
void CharacterData::setVoice(std::string voice) { _voice = std::move(voice); }
std::string CharacterData::getBaseColor() const { return _baseColor; }
void CharacterData::setBaseColor(std::string baseColor) { _baseColor = std::move(baseColor); }
int CharacterData::getLv() const { return _lv; }
void CharacterData::setLv(int lv) { _lv = lv; }
int CharacterData::getTask() const { return _task; }
void CharacterData::setTask(int task) { _task = task; }
int CharacterData::getClearedTask() const { return _clearedTask; }
void CharacterData::setClearedTask(int clearedTask) { _clearedTask = clearedTask; }
int CharacterData::getSumClearedTask() const { return _sumClearedTask; }
void CharacterData::setSumClearedTask(int sumClearedTask) { _sumClearedTask = sumClearedTask; }
float CharacterData::getNowTaskProcess() const { return _nowTaskProcess; }
void CharacterData::setNowTaskProcess(float nowTaskProcess) { _nowTaskProcess = nowTaskProcess; }
CharacterData::CONDITION_TYPE CharacterData::getCondition() const { return _condition; }
void CharacterData::setCondition(CONDITION_TYPE condition) { _condition = condition; }
float CharacterData::getConditionTime() const { return _conditionTime; }
void CharacterData::setConditionTime(float conditionTime) { _conditionTime = conditionTime; }
int CharacterData::getEnjoyment() const { return _enjoyment; }
void CharacterData::setEnjoyment(int enjoyment) { _enjoyment = enjoyment; }
int CharacterData::getUseDrinkCount() const { return _useDrinkCount; }
void CharacterData::setUseDrinkCount(int useDrinkCount) { _useDrinkCount = useDrinkCount; }
int CharacterData::getMaxReserveTask() const { return _maxReserveTask; }
void CharacterData::setMaxReserveTask(int maxReserveTask) { _maxReserveTask = maxReserveTask; }
bool CharacterData::getIsNotJoin() const { return _isNotJoin; }
void CharacterData::setIsNotJoin(bool isNotJoin) { _isNotJoin = isNotJoin; }

CharacterData::CONDITION_TYPE CharacterData::getDefaultCondition(int /*chapterNo*/) const { return CONDITION_NORMAL; }

void CharacterData::setStatus(int chapterNo, bool reset) {
    // Integer division adds a place every second level: level 1 gives 0 + 2 = 2, level 5 gives 2 +
    // 2 = 4, and from level 30 (15 + 2) the limit stays at 17.
    _maxReserveTask = std::min(_lv / 2 + 2, MAX_MEMBER_RESERVE_TASK);
    // Without reset only the limit is refreshed; the tasks, progress and condition already in the
    // record carry on.
    if (reset) {
        _task = 0;
        _clearedTask = 0;
        _condition = getDefaultCondition(chapterNo);
        _nowTaskProcess = 0;
    }
}

void CharacterData::setHeroStatus(int chapterNo, bool reset) {
    // No upper limit here, unlike a member's: level 1 gives (1 + 2) * 2 = 6 and level 10 gives 24.
    _maxReserveTask = (_lv + 2) * 2;
    // Even a reset leaves _task and _nowTaskProcess alone, so a half-done task goes on where it
    // was.
    if (reset) {
        _condition = getDefaultCondition(chapterNo);
        _clearedTask = 0;
    }
}

float CharacterData::getProcessRate(CONDITION_TYPE condition) const {
    const bool hero = _no == 1;
    switch (condition) {
    case CONDITION_NORMAL:
        // At these rates a member in normal form needs 100 / 1.0 = 100 seconds for a task, and the
        // hero 100 / 2.75, about 36.
        return hero ? 2.75f : 1.0f;
    case CONDITION_TOP:
        return hero ? 13.0f : 5.0f;
    case CONDITION_SPECIAL:
        return 100.0f;
    case CONDITION_SLUMP:
        return hero ? 2.1f : 0.75f;
    }
    // A restored save may carry a value no rule knows.
    return 1.0f;
}

float CharacterData::getProcessRate() const { return getProcessRate(_condition); }

std::string CharacterData::getConditionName() const {
    switch (_condition) {
    case CONDITION_NORMAL:
        return vq::tr("フツー");
    case CONDITION_TOP:
        return vq::tr("ゼッコーチョー");
    case CONDITION_SPECIAL:
        return vq::tr("スペシャル");
    case CONDITION_SLUMP:
        return vq::tr("フチョー");
    }
    return "";
}

bool CharacterData::checkLvUp() const {
    // A negative level (hand-edited save) must not index before the table.
    if (_lv < 0 || static_cast<size_t>(_lv) >= ExpTable.size()) {
        return false;
    }
    // The total is compared, not spent: with a table of {0, 10, 30}, level 1 is due to rise at 10
    // tasks and level 3 is past the end. A true answer stands for one level, even if the total has
    // passed several thresholds.
    return _sumClearedTask >= ExpTable[static_cast<size_t>(_lv)];
}
