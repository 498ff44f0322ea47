/*
 * Holds the player-wide record as plain values: getters hand back what the setters stored, with no
 * range check, no derived value and no change notice. Text, counters, times and options therefore
 * stand exactly as the last caller left them, and validation belongs to the code that fills the
 * record. The setters are independent and can be called in any order.
 */
#include "persistence/SaveCommonData.h"

#include <utility>

// The constructor is protected and createAutoreleased is a friend of the class, so outside code
// gets its records through here.
SaveCommonData* SaveCommonData::create() { return vq::createAutoreleased<SaveCommonData>(); }

SaveCommonData::~SaveCommonData() = default;

std::string SaveCommonData::getHeroName() const { return _heroName; }
// Taken by value and moved, so a temporary costs no copy; the getter returns a copy that later
// changes to the record do not touch.
void SaveCommonData::setHeroName(std::string value) { _heroName = std::move(value); }
int SaveCommonData::getStartDateTime() const { return _startDateTime; }
void SaveCommonData::setStartDateTime(int value) { _startDateTime = value; }
int SaveCommonData::getLastDateTime() const { return _lastDateTime; }
void SaveCommonData::setLastDateTime(int value) { _lastDateTime = value; }
double SaveCommonData::getPlayTime() const { return _playTime; }
void SaveCommonData::setPlayTime(double value) { _playTime = value; }
int SaveCommonData::getDrinkCount() const { return _drinkCount; }
void SaveCommonData::setDrinkCount(int value) { _drinkCount = value; }
int SaveCommonData::getKataCount() const { return _kataCount; }
void SaveCommonData::setKataCount(int value) { _kataCount = value; }
int SaveCommonData::getTanCount() const { return _tanCount; }
void SaveCommonData::setTanCount(int value) { _tanCount = value; }
int SaveCommonData::getCriticalCount() const { return _criticalCount; }
void SaveCommonData::setCriticalCount(int value) { _criticalCount = value; }
int SaveCommonData::getVideoEndTime() const { return _videoEndTime; }
void SaveCommonData::setVideoEndTime(int value) { _videoEndTime = value; }
float SaveCommonData::getConfigBgmVolume() const { return _configBgmVolume; }
// Not clamped. Until set, a new record answers 0.5 here and 0.6 for the other two volumes.
void SaveCommonData::setConfigBgmVolume(float value) { _configBgmVolume = value; }
float SaveCommonData::getConfigSeVolume() const { return _configSeVolume; }
void SaveCommonData::setConfigSeVolume(float value) { _configSeVolume = value; }
float SaveCommonData::getConfigVoiceVolume() const { return _configVoiceVolume; }
void SaveCommonData::setConfigVoiceVolume(float value) { _configVoiceVolume = value; }
bool SaveCommonData::getConfigFlashDisabled() const { return _configFlashDisabled; }
void SaveCommonData::setConfigFlashDisabled(bool value) { _configFlashDisabled = value; }
bool SaveCommonData::getConfigHighPerformance() const { return _configHighPerformance; }
void SaveCommonData::setConfigHighPerformance(bool value) { _configHighPerformance = value; }

// Nothing to prepare, since the header's member initialisers already give each private field its
// start value.
bool SaveCommonData::init() { return true; }
