/*
 * Keeps the scalar part of a play slot's record, storing and returning each value unchanged. The
 * lists of the record are public members that callers fill directly, so nothing here keeps the two
 * in step.
 */
#include "persistence/SaveData.h"

#include <utility>

SaveData* SaveData::create() { return vq::createAutoreleased<SaveData>(); }

SaveData::~SaveData() = default;

int SaveData::getPlayingChapter() const { return _playingChapter; }
void SaveData::setPlayingChapter(int value) { _playingChapter = value; }
int SaveData::getPlayingChapterPart() const { return _playingChapterPart; }
void SaveData::setPlayingChapterPart(int value) { _playingChapterPart = value; }
SaveData::SceneType SaveData::getEndSceneType() const { return _endSceneType; }
// Stored without checking that it is one of the named scene types.
void SaveData::setEndSceneType(SaveData::SceneType value) { _endSceneType = value; }
int SaveData::getEndTime() const { return _endTime; }
void SaveData::setEndTime(int value) { _endTime = value; }
int SaveData::getPlayingNovelSceneNo() const { return _playingNovelSceneNo; }
void SaveData::setPlayingNovelSceneNo(int value) { _playingNovelSceneNo = value; }
std::string SaveData::getPlayingNovelPoint() const { return _playingNovelPoint; }
// The text is moved in; its getter returns a separate copy.
void SaveData::setPlayingNovelPoint(std::string value) { _playingNovelPoint = std::move(value); }

bool SaveData::init() { return true; }
