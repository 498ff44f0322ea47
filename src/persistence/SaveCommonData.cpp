/*
 * Keeps the player-wide values as plain fields behind one-line accessors whose setters store what
 * they are given, without a range check or side effect. The totals live together in _totals, so
 * the single accessors here and the header's getTotals and setTotals work on the same numbers, and
 * the last write wins. The name and the options are separate fields, while the lists are public
 * members that callers change directly.
 */
#include "persistence/SaveCommonData.h"

#include <utility>

SaveCommonData* SaveCommonData::create() { return vq::createAutoreleased<SaveCommonData>(); }

SaveCommonData::~SaveCommonData() = default;

// Returns a copy, so a string taken earlier keeps its text after setHeroName. A new record has an
// empty name; nothing here fills in DEFAULT_HERO_NAME.
std::string SaveCommonData::getHeroName() const { return _heroName; }
void SaveCommonData::setHeroName(std::string value) { _heroName = std::move(value); }
int SaveCommonData::getStartDateTime() const { return _totals.startDateTime; }
void SaveCommonData::setStartDateTime(int value) { _totals.startDateTime = value; }
int SaveCommonData::getLastDateTime() const { return _totals.lastDateTime; }
void SaveCommonData::setLastDateTime(int value) { _totals.lastDateTime = value; }
double SaveCommonData::getPlayTime() const { return _totals.playTime; }
void SaveCommonData::setPlayTime(double value) { _totals.playTime = value; }
int SaveCommonData::getDrinkCount() const { return _totals.drinkCount; }
void SaveCommonData::setDrinkCount(int value) { _totals.drinkCount = value; }
int SaveCommonData::getKataCount() const { return _totals.kataCount; }
void SaveCommonData::setKataCount(int value) { _totals.kataCount = value; }
int SaveCommonData::getTanCount() const { return _totals.tanCount; }
void SaveCommonData::setTanCount(int value) { _totals.tanCount = value; }
int SaveCommonData::getCriticalCount() const { return _totals.criticalCount; }
void SaveCommonData::setCriticalCount(int value) { _totals.criticalCount = value; }
int SaveCommonData::getVideoEndTime() const { return _totals.videoEndTime; }
void SaveCommonData::setVideoEndTime(int value) { _totals.videoEndTime = value; }
// Volumes are stored unclamped. Until a setter runs, this one is 0.5 and the other two are 0.6.
float SaveCommonData::getConfigBgmVolume() const { return _configBgmVolume; }
void SaveCommonData::setConfigBgmVolume(float value) { _configBgmVolume = value; }
float SaveCommonData::getConfigSeVolume() const { return _configSeVolume; }
void SaveCommonData::setConfigSeVolume(float value) { _configSeVolume = value; }
float SaveCommonData::getConfigVoiceVolume() const { return _configVoiceVolume; }
void SaveCommonData::setConfigVoiceVolume(float value) { _configVoiceVolume = value; }
bool SaveCommonData::getConfigFlashDisabled() const { return _configFlashDisabled; }
void SaveCommonData::setConfigFlashDisabled(bool value) { _configFlashDisabled = value; }
bool SaveCommonData::getConfigHighPerformance() const { return _configHighPerformance; }
void SaveCommonData::setConfigHighPerformance(bool value) { _configHighPerformance = value; }

// Nothing is left to set up, as the option fields take their values from the initialisers in the
// class.
bool SaveCommonData::init() { return true; }
