/*
 * Holds the values of one chapter as a plain record: each setter stores what it is given and each
 * getter hands it back. Nothing is checked or kept in step between fields, so the code that fills
 * a chapter is responsible for numbers, images and scenes that belong together.
 */
#include "foundation/ChapterData.h"

// The chapter is returned autoreleased, so code that keeps it beyond the current pool must retain
// it or hold it in a RefPtr.
ChapterData* ChapterData::create() { return vq::createAutoreleased<ChapterData>(); }

ChapterData::~ChapterData() = default;

bool ChapterData::init() { return true; }

int ChapterData::getChapterNo() const { return _chapterNo; }
void ChapterData::setChapterNo(int chapterNo) { _chapterNo = chapterNo; }
// String getters return copies; changing the result doesn't change the chapter, which takes new
// text only through its setters.
std::string ChapterData::getName() const { return _name; }
void ChapterData::setName(std::string name) { _name = std::move(name); }
std::string ChapterData::getTitle() const { return _title; }
void ChapterData::setTitle(std::string title) { _title = std::move(title); }
int ChapterData::getFirstNo() const { return _firstNo; }
// Setting 0 removes the part but leaves its image and scene number in place, so readers must test
// the part number before using either.
void ChapterData::setFirstNo(int firstNo) { _firstNo = firstNo; }
std::string ChapterData::getFirstImage() const { return _firstImage; }
void ChapterData::setFirstImage(std::string firstImage) { _firstImage = std::move(firstImage); }
int ChapterData::getFirstSceneNo() const { return _firstSceneNo; }
void ChapterData::setFirstSceneNo(int firstSceneNo) { _firstSceneNo = firstSceneNo; }
int ChapterData::getFirst2No() const { return _first2No; }
void ChapterData::setFirst2No(int first2No) { _first2No = first2No; }
std::string ChapterData::getFirst2Image() const { return _first2Image; }
void ChapterData::setFirst2Image(std::string first2Image) { _first2Image = std::move(first2Image); }
int ChapterData::getFirst2SceneNo() const { return _first2SceneNo; }
void ChapterData::setFirst2SceneNo(int first2SceneNo) { _first2SceneNo = first2SceneNo; }
int ChapterData::getGameNo() const { return _gameNo; }
// The development part carries a number and an image but no start scene, unlike the two halves.
void ChapterData::setGameNo(int gameNo) { _gameNo = gameNo; }
std::string ChapterData::getGameImage() const { return _gameImage; }
void ChapterData::setGameImage(std::string gameImage) { _gameImage = std::move(gameImage); }
int ChapterData::getGame2No() const { return _game2No; }
void ChapterData::setGame2No(int game2No) { _game2No = game2No; }
std::string ChapterData::getGame2Image() const { return _game2Image; }
void ChapterData::setGame2Image(std::string game2Image) { _game2Image = std::move(game2Image); }
int ChapterData::getSecondNo() const { return _secondNo; }
void ChapterData::setSecondNo(int secondNo) { _secondNo = secondNo; }
std::string ChapterData::getSecondImage() const { return _secondImage; }
void ChapterData::setSecondImage(std::string secondImage) { _secondImage = std::move(secondImage); }
int ChapterData::getSecondSceneNo() const { return _secondSceneNo; }
void ChapterData::setSecondSceneNo(int secondSceneNo) { _secondSceneNo = secondSceneNo; }
int ChapterData::getSecond2No() const { return _second2No; }
// The B route is independent of the main one: setting it neither needs nor alters _secondNo.
void ChapterData::setSecond2No(int second2No) { _second2No = second2No; }
std::string ChapterData::getSecond2Image() const { return _second2Image; }
void ChapterData::setSecond2Image(std::string second2Image) { _second2Image = std::move(second2Image); }
int ChapterData::getSecond2SceneNo() const { return _second2SceneNo; }
void ChapterData::setSecond2SceneNo(int second2SceneNo) { _second2SceneNo = second2SceneNo; }
