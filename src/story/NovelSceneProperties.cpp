// The plain accessors of the novel scene's properties.

#include "story/NovelScene.h"

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

// Other parts of the scene read and change its state through these methods. Most pass straight to
// a member, but the text progress (process, letters shown, tap wait) is kept in the typewriter's
// state, so both sides see one copy. Two setters do more than store: the event number also counts
// its moves, and touch is held off while a load skip runs.
vq::Node* NovelScene::getMainNode() const { return _mainNode.get(); }
void NovelScene::setMainNode(vq::Node* value) { _mainNode = value; }
vq::Sprite* NovelScene::getNextSprite() const { return _nextSprite; }
void NovelScene::setNextSprite(vq::Sprite* value) { _nextSprite = value; }
vq::Label* NovelScene::getLabelMessage() const { return _labelMessage.get(); }
void NovelScene::setLabelMessage(vq::Label* value) { _labelMessage = value; }
// Returns the list by value, so each call copies it; the scene's own loops index _eventList
// directly.
EventDataList NovelScene::getEventList() const { return _eventList; }
void NovelScene::setEventList(const EventDataList& value) { _eventList = value; }
int NovelScene::getSceneNo() const { return _sceneNo; }
void NovelScene::setSceneNo(int value) { _sceneNo = value; }
int NovelScene::getEventNum() const { return _eventNum; }
// No range check: abandonReplay steps back by one, so from event 0 this holds -1, and
// capturePosition tests both ends before using it.
void NovelScene::setEventNum(int value) {
    _eventNum = value;
    // Counts every call, even one that sets the same number. watchReplay takes an unchanged count
    // as a replay standing still and abandons it after two seconds, so a direct write to _eventNum
    // would go unnoticed there.
    ++_cursorMoves;
}
bool NovelScene::getIsTouchEnable() const { return _isTouchEnable; }
// Taps stay off for the whole of a replay: the timed stage commands it runs
// turn them back on when their effect ends, and a tap then would step the
// story past the messages after the save point under the lifting cover.
void NovelScene::setIsTouchEnable(bool value) { _isTouchEnable = value && !_isLoadSkip; }
bool NovelScene::getIsHideWindow() const { return _isHideWindow; }
void NovelScene::setIsHideWindow(bool value) { _isHideWindow = value; }
bool NovelScene::getIsKeepWindow() const { return _isKeepWindow; }
void NovelScene::setIsKeepWindow(bool value) { _isKeepWindow = value; }
bool NovelScene::getIsSkip() const { return _isSkip; }
void NovelScene::setIsSkip(bool value) { _isSkip = value; }
bool NovelScene::getIsLoadSkip() const { return _isLoadSkip; }
// Clearing this does not bring taps back: a setIsTouchEnable(true) made during the replay was
// stored as false, so it has to be called again afterwards.
void NovelScene::setIsLoadSkip(bool value) { _isLoadSkip = value; }
bool NovelScene::getIsSelectView() const { return _isSelectView; }
void NovelScene::setIsSelectView(bool value) { _isSelectView = value; }
int NovelScene::getSceneSelectCnt() const { return _sceneSelectCnt; }
void NovelScene::setSceneSelectCnt(int value) { _sceneSelectCnt = value; }
std::string NovelScene::getLastBgmKey() const { return _lastBgmKey; }
void NovelScene::setLastBgmKey(std::string value) { _lastBgmKey = std::move(value); }
NovelScene::TextProcessType NovelScene::getTextProcess() const { return _typewriter.state().process; }
void NovelScene::setTextProcess(TextProcessType value) { _typewriter.state().process = value; }
int NovelScene::getViewAcharCount() const { return _typewriter.state().viewAcharCount; }
void NovelScene::setViewAcharCount(int value) { _typewriter.state().viewAcharCount = value; }
float NovelScene::getEscapementSpeed() const { return _escapementSpeed; }
void NovelScene::setEscapementSpeed(float value) { _escapementSpeed = value; }
int NovelScene::getTapWaitPos() const { return _typewriter.state().tapWaitPos; }
// Zero means no tap wait reached yet; advanceMessage resets it for each page, as positions count
// within the page's own text.
void NovelScene::setTapWaitPos(int value) { _typewriter.state().tapWaitPos = value; }
float NovelScene::getTapWaitSpeed() const { return _typewriter.state().tapWaitSpeed; }
void NovelScene::setTapWaitSpeed(float value) { _typewriter.state().tapWaitSpeed = value; }
std::string NovelScene::getTapWaitVoice() const { return _typewriter.state().tapWaitVoice; }
void NovelScene::setTapWaitVoice(std::string value) { _typewriter.state().tapWaitVoice = std::move(value); }
vq::Color3B NovelScene::getLoadingColor() const { return _loadingColor; }
void NovelScene::setLoadingColor(vq::Color3B value) { _loadingColor = value; }
