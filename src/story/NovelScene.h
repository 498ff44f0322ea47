#pragma once

#include "engine/action/Action.h"
#include "engine/base/Color.h"
#include "engine/base/RefPtr.h"
#include "engine/event/KeyCode.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"
#include "foundation/AppLifecycleListener.h"
#include "story/EventData.h"
#include "story/StoryPosition.h"
#include "story/Typewriter.h"
#include "story/script/ParsedText.h"
#include "ui/SaveLoadLayer.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vq {
class Event;
class FiniteTimeAction;
class Label;
class Scene;
class Sprite;
class Touch;
} // namespace vq
class SaveData;

// The screen on which a story part is played: one scene script at a time, with
// its background, the character on stage, pictures, the message window, the
// chapter header and the menu. The layer owns the interpreter state (the event
// cursor, labels, skip and replay) and the message display state. It is named
// "NovelScene" so that other scenes and the lifecycle hooks find it.
//
// The implementation is split by concern beside this file: creation, frame and
// taps (NovelScene.cpp), the menu and back key, the dispatch and flow commands,
// the state commands with save points and replay, the stage commands, the
// choices, the dialogs, leaving the scene, the saving and credits animations,
// and the typewriter and backlog.
class NovelScene : public vq::Layer, public AppLifecycleListener {
public:
    static constexpr const char* LAYER_NAME = "NovelScene";
    static constexpr const char* LAYOUT_FILE = "NovelScene.csb";
    static constexpr const char* ENDING_LAYOUT_FILE = "layers/EndingLayer.csb";
    static constexpr const char* MESSAGE_FONT = "fonts/GenJyuuGothic-Regular.ttf";
    // The one scene played without header and menu.
    static constexpr int SCENE_NO_WITHOUT_MENU = 723;
    // The scene a slot without a playing scene opens.
    static constexpr int DEFAULT_SCENE_NO = 2;
    // The tag of a character's looping pose animation (a time, not a place:
    // pictures compared across a restore hold it still).
    static constexpr int CHARACTER_LOOP_TAG = 0x43484152;

    // State of the message on screen, owned by the typewriter; its names are the scene's too.
    using TextProcessType = Typewriter::TextProcessType;
    using enum Typewriter::TextProcessType;

    using ActionList = std::vector<vq::RefPtr<vq::FiniteTimeAction>>;
    using LabelMap = std::map<std::string, int>;

    // A new scene holding a new novel layer. The caller sets LoadingColor if it
    // wants one and then calls asyncLoadScenes before the scene is shown.
    static vq::Scene* createScene();
    static NovelScene* create();
    bool init() override;
    ~NovelScene() override;

    // --- properties, in the order the scene keeps them ---
    virtual vq::Node* getMainNode() const;
    virtual void setMainNode(vq::Node* mainNode);
    virtual vq::Sprite* getNextSprite() const;
    virtual void setNextSprite(vq::Sprite* nextSprite);
    virtual vq::Label* getLabelMessage() const;
    virtual void setLabelMessage(vq::Label* labelMessage);
    virtual EventDataList getEventList() const;
    virtual void setEventList(const EventDataList& eventList);
    virtual int getSceneNo() const;
    virtual void setSceneNo(int sceneNo);
    virtual int getEventNum() const;
    virtual void setEventNum(int eventNum);
    virtual bool getIsTouchEnable() const;
    virtual void setIsTouchEnable(bool isTouchEnable);
    virtual bool getIsHideWindow() const;
    virtual void setIsHideWindow(bool isHideWindow);
    virtual bool getIsKeepWindow() const;
    virtual void setIsKeepWindow(bool isKeepWindow);
    virtual bool getIsSkip() const;
    virtual void setIsSkip(bool isSkip);
    virtual bool getIsLoadSkip() const;
    virtual void setIsLoadSkip(bool isLoadSkip);
    virtual bool getIsSelectView() const;
    virtual void setIsSelectView(bool isSelectView);
    virtual int getSceneSelectCnt() const;
    virtual void setSceneSelectCnt(int sceneSelectCnt);
    virtual std::string getLastBgmKey() const;
    virtual void setLastBgmKey(std::string lastBgmKey);
    virtual TextProcessType getTextProcess() const;
    virtual void setTextProcess(TextProcessType textProcess);
    virtual int getViewAcharCount() const;
    virtual void setViewAcharCount(int viewAcharCount);
    virtual float getEscapementSpeed() const;
    virtual void setEscapementSpeed(float escapementSpeed);
    virtual int getTapWaitPos() const;
    virtual void setTapWaitPos(int tapWaitPos);
    virtual float getTapWaitSpeed() const;
    virtual void setTapWaitSpeed(float tapWaitSpeed);
    virtual std::string getTapWaitVoice() const;
    virtual void setTapWaitVoice(std::string tapWaitVoice);
    virtual vq::Color3B getLoadingColor() const;
    virtual void setLoadingColor(vq::Color3B loadingColor);

    // The choices picked in this scene, in order (the slot save keeps them).
    const std::vector<std::string>& getSceneSelectedList() const { return _sceneSelectedList; }
    void setSceneSelectedList(std::vector<std::string> list) { _sceneSelectedList = std::move(list); }
    const LabelMap& getLabelMap() const { return _labelMap; }
    const std::map<int, std::string>& getCondSelectTable() const { return _condSelectList; }

    // --- the scene ---
    // Wires the buttons and taps and preloads sounds and sprites. The loading
    // scene calls it on its preparation thread, "goto_scene" on the main thread.
    void asyncLoadScenes();
    // Reads the story position from the slot save record.
    void loadFromSaveObject();
    // Writes the entry status into both save records and files.
    void saveNovelStatus();
    // Closing or leaving keeps the exact position in the slot (the automatic slot).
    void applicationDidEnterBackground() override;
    // The save slots (NovelSceneSlots.cpp): the menu's save and load screens,
    // quick save and quick load (F6 / F9), and what the screens are handed.
    void openSlotScreen(bool save);
    void quickSave();
    void quickLoad();
    // A position can be kept here now: in a story part, not under a replay or a skip.
    bool canUseSlots() const;
    SaveSlotInfo captureSlotInfo() const;
    SaveLoadLayer::Hooks slotHooks();
    void setEnableMenu(bool enable);
    void setEnableSkipButton(bool enable);
    // The half of the chapter being played has been cleared.
    bool isClearedChapter() const;
    void preloadSound();
    void preloadSprite();
    void viewSavingAnimation();
    void viewSaveEndAnimation();
    void viewLoadingAnimation();
    void viewLoadEndAnimation();
    // The credits roll over the panels of the ending layout.
    ActionList getEndingAction();
    // The colour screen, the fade cover, the flash layer and the loading
    // cover; each found by name or made on the spot.
    vq::Sprite* getScreenSprite();
    vq::Sprite* getFadeSprite();
    vq::Sprite* getFlashSprite();
    vq::Sprite* getLoadingSprite();
    void onTouchButtonSkip(vq::Ref* sender, vq::ui::TouchEventType type);
    void onTouchButtonChapter(vq::Ref* sender, vq::ui::TouchEventType type);
    void onKeyReleased(vq::KeyCode keyCode, vq::Event* event);
    // A tap anywhere on the scene has ended (the message reactions).
    void onTouchStage();

    // --- the interpreter ---
    void execEvent(EventData* event);
    void stepNextEvent(int index);
    void stepNextEvent();
    // An instant action: taps on or off and, when asked, the next event.
    vq::FiniteTimeAction* setActionTouchEnable(bool enable, bool stepNext);
    vq::FiniteTimeAction* setActionTouchEnable(bool enable);
    // Copies the story position into the save records; writes no file.
    void setSaveData(int sceneNo, const std::string& point);
    // Forgets the choices of the scene and stores a position without save point.
    // leaving is the event the part is left by ("end", "goto_scene") when it is
    // known: the slot then names where play goes next at once, so a close in
    // the fade that follows does not bring the part back from its first line.
    void resetSceneStatus(const EventData* leaving = nullptr);
    // The locked-option table: choice number -> the variable that opens it.
    std::map<int, std::string> getCondSelectList() const;
    void viewSelectMode(EventData* event);
    // Puts the option buttons and captions of a select event on the centre
    // panel (what it held goes); gives the last row's height on it.
    float layChoices(EventData* event);
    // The choices on screen again in the player's language and text size.
    void relayChoices();
    void endSelectMode(const std::string& label);
    vq::FiniteTimeAction* setActionCharacterFade(vq::Node* node, bool fadeIn, float duration);

    // What the OK buttons of the menu's confirmations do.
    void startSkipMode();
    void returnToChapterSelect();
    // The OK of the name input: false (nothing changed) for an empty name.
    bool applyHeroName(const std::string& name);

    // typewriter and backlog
    // Sets up the display of LabelMessage from the commands of the message the
    // talk handed to the typewriter. The caller sets TextProcess first (TEXT_NONE for a new
    // message, TEXT_FINISH_NOW or TEXT_RESUME for the tap reactions).
    void setEscapementEffect(float speed, const std::string& voice);
    // Stores one entry of the message history.
    void addBacklog(const std::string& text);
    void onTouchButtonLog(vq::Ref* sender, vq::ui::TouchEventType type);
    // The actions of the inline markup of text on node (never empty).
    ActionList getActionListFromScript(const std::string& text, vq::Node* node);
    const std::vector<std::string>& getBackLogList() const { return _backLogList; }
    void setBackLogList(std::vector<std::string> list) { _backLogList = std::move(list); }
    static constexpr int BACKLOG_LIMIT = 50;
    // The most letters one message shows (a message window holds about 60),
    // and the most letters of markup source a talk text is read from.
    static constexpr size_t MAX_MESSAGE_LETTERS = 2000;
    static constexpr size_t MAX_MESSAGE_SOURCE = 32000;
    static constexpr int LOG_TEXT_HEIGHT_FACTOR = 4;
    // Puts the tap indicator just after a letter of the message label.
    void placeNextSprite(vq::Label* label, vq::Sprite* letter);
    // end of typewriter and backlog

    // desktop play (NovelSceneAutoPlay.cpp, NovelSceneReadText.cpp, NovelSceneDesktopKeys.cpp,
    // NovelSceneAuthoring.cpp)
    // Auto-advance: a fully shown message steps on by itself after a pause
    // that grows with its length; choices, dialogs, the history and a hidden
    // window hold it.
    void setIsAutoPlay(bool autoPlay);
    bool getIsAutoPlay() const { return _isAutoPlay; }
    // Skipping while Ctrl is held; it ends when the key is let go.
    void setIsHoldSkip(bool holdSkip);
    bool getIsHoldSkip() const { return _isHoldSkip; }
    // What a tap on the stage does, for Enter and Space.
    void advanceByKey();
    void onDesktopKey(vq::KeyCode keyCode, bool pressed);
    // Up (positive) opens the history, down closes it once it shows its newest entries.
    void onMouseWheel(float notches);
    // Reads the scene script again from disk and replays it to the event on
    // screen. False (with a log line, the story as it was) when it cannot be read.
    bool reloadSceneScript();
    // The options beyond the phone dialog, applied to the scene at once.
    void applyPlayOptions();
    // The letter time of a message at the player's text speed.
    static float scaledLetterTime(float scriptSpeed);
    // The message about to be shown: under a read-only skip an unread one ends
    // the skip; then it is recorded as read.
    void noteMessageShown(const std::string& voice);
    // The seconds a fully shown message has waited for auto-advance.
    float getAutoPlayWait() const { return _autoPlayWait; }
    // Asks the next scene made to start at a label of its script instead of its
    // beginning (the authors' warp; "" for the beginning).
    static void setWarpLabel(const std::string& label);
    // end of desktop play

    // The message's pages past the one on screen (MessagePages): a message
    // longer than the window at the player's text size goes on after a tap.
    bool hasNextMessagePage() const { return !_messagePages.empty(); }
    // The player's text size (PlayOptions::TEXT_SIZE_*), medium without a common record.
    static int playerTextSize();
    // After a fully shown message: its next page, or the next event.
    void advanceMessage();

    // exact positions (NovelScenePosition.cpp)
    // Where the player stands now; nothing while no position stands (the
    // scene not started, a save point's replay running). During a restore,
    // the position being restored.
    std::optional<StoryPosition> capturePosition() const;
    // The current position, encoded ("" when none stands).
    std::string capturePositionBlob() const;
    // Replaces the running scene (the title, the chapter select or the story)
    // with the story at the position of blob, through the loading scene as a
    // normal start; false (with a warning, nothing changed) when unusable.
    static bool startFromPositionBlob(const std::string& blob);
    // Rebuilds this scene at position (of this scene) in place: a silent
    // replay from its first event under the cover; false when unusable.
    bool restorePosition(const StoryPosition& position);
    // True while a restore has not yet shown its position.
    bool isRestoring() const { return _restoring.has_value(); }
    // end of exact positions

    // rollback (NovelSceneRollback.cpp)
    // The messages and choices one can step back over (the position on
    // screen is kept beside them).
    static constexpr size_t ROLLBACK_LIMIT = 200;
    // Steps back to the message or choice before, or forward again to one
    // already seen; false when there is none or now is no time (a replay, a
    // dialog, skip, rollback turned off).
    bool rollBack();
    bool rollForward();
    static void clearRollback();
    static size_t rollbackDepth();
    static size_t rollforwardDepth();
    // The next novel scene made starts at position (nothing: as usual);
    // instant: with no cover and no loading mark (a rollback step).
    static void queueStartPosition(std::optional<StoryPosition> position, bool instant = false);
    // end of rollback

protected:
    NovelScene();
    void onEnterTransitionDidFinish() override;
    void update(float dt) override;

private:
    using Handler = void (NovelScene::*)(EventData*);
    static const std::map<std::string, Handler>& getDispatchTable();

    // Layout nodes looked up once; any may be null when the layout lacks it.
    struct Nodes {
        vq::Node* panelMain = nullptr;
        vq::Node* panelMessage = nullptr;
        vq::Node* panelText = nullptr;
        vq::Node* spriteMsgBg = nullptr;
        vq::Node* spriteMsgBgSk = nullptr;
        vq::Node* spriteCharNameBg = nullptr;
        vq::Node* textCharName = nullptr;
        vq::Node* panelCenter = nullptr;
        vq::Node* panelBg = nullptr;
        vq::Node* panelCharacter = nullptr;
        vq::Node* panelPicture = nullptr;
        vq::Node* panelFadeScreen = nullptr;
        vq::Node* panelEffectScreen = nullptr;
        vq::Node* panelFlashScreen = nullptr;
        vq::Node* panelHeader = nullptr;
        vq::Node* panelMenu = nullptr;
        vq::Node* panelLoading = nullptr;
        vq::ui::Widget* buttonShare = nullptr;
        vq::ui::Widget* buttonConfig = nullptr;
        vq::ui::Widget* buttonSkip = nullptr;
        vq::ui::Widget* buttonLog = nullptr;
        vq::ui::Widget* buttonChapter = nullptr;
        vq::ui::Widget* buttonHide = nullptr;
    };
    // The main-thread part of asyncLoadScenes: buttons, taps, the indicator, sounds.
    void wireScene();
    void findLayoutNodes();
    void fitLayoutToScreen();
    vq::Sprite* findOrMakeCover(vq::Node* panel, const std::string& name, const char* panelName);
    void setMessageWindowVisible(bool visible);
    void setWidgetEnabled(vq::ui::Widget* widget, bool enable);
    void setSceneHeader();
    void setInitialBackground(const std::string& initBg);
    void startScene();
    // Jumps to label, or logs "label is not found." and waits for a tap.
    void jumpToLabel(const std::string& label);
    // "label is not found." with the scene, the event and the label.
    void logLabelNotFound(const std::string& label) const;
    // How many events one step may play before it counts as a loop.
    long long getImmediateEventLimit() const;
    void holdAtLoop();
    // Ends the replay when point is the saved one, else steps on.
    void checkResumePoint(const std::string& point);
    // Lifts the loading cover and hands the story back to the player.
    void endReplay(bool stepOn);
    // Replay and resume (NovelSceneReplay.cpp).
    // Sets the replay up from the slot when the scene opens at a save point,
    // else keeps the variables it is entered with.
    void prepareReplay(SaveData* slot, bool resuming);
    // Counts the message about to play; false when a replay has passed more
    // messages than the scene had played at its point and so ends here.
    bool countMessage();
    // A replay that cannot reach its point: the cover lifts with a notice and
    // the player goes on from where the replay stands.
    void abandonReplay(const char* why, bool replayEvent);
    // Ends a replay that has stood still (nothing steps it on any more).
    void watchReplay(float dt);
    // The event after a "save_clear" by which the part is left, if the story
    // reaches it without a branch.
    const EventData* findLeavingEvent(int from) const;
    void runOnScene(ActionList actions);
    // The message text of a talk after its markup, cut (with a log line) to
    // what one message may hold.
    ParsedText boundMessage(const std::string& text) const;

    // flow
    void execComment(EventData* event);
    void execLabel(EventData* event);
    void execGoto(EventData* event);
    void execGotoScene(EventData* event);
    void execEnd(EventData* event);
    void execEnding(EventData* event);
    void execIfChapterCleared(EventData* event);
    void execIfChapterAllend(EventData* event);
    void execIfSelected(EventData* event);
    void execIfVerts(EventData* event);
    // state and game
    void execVertsSet(EventData* event);
    void execSaveSelected(EventData* event);
    void execChapterState(EventData* event);
    void execDrinkGet(EventData* event);
    void execAwardGet(EventData* event);
    void execMenuEnabled(EventData* event);
    void execAnalytics(EventData* event);
    void execSave(EventData* event);
    void execSaveClear(EventData* event);
    void execInputName(EventData* event);
    void execBonusView(EventData* event);
    void execReviewView(EventData* event);
    void execSelect(EventData* event);
    // stage
    void execTalkwin(EventData* event);
    void execTalk(EventData* event);
    void execWait(EventData* event);
    void execBgset(EventData* event);
    void execBgeffectSet(EventData* event);
    void execBgeffectEnd(EventData* event);
    void execCharset(EventData* event);
    void execCharMarkup(EventData* event);
    void execCharstop(EventData* event);
    void execCharend(EventData* event);
    void execEmotion(EventData* event);
    void execPicset(EventData* event);
    void execPicend(EventData* event);
    void execScreenFadeIn(EventData* event);
    void execScreenFadeOut(EventData* event);
    void execScript(EventData* event);
    void execPlayse(EventData* event);
    void execPlaybgm(EventData* event);
    void execStopbgm(EventData* event);

    // Dialogs (NovelSceneDialogs.cpp).
    void viewSkipConfirmDialog();
    void viewChapterConfirmDialog();
    void viewConfigDialog();
    void viewNameInputDialog();
    void viewBonusDialog(const std::string& text, int lines);
    void viewReviewDialog();
    // True when a dialog without a confirmation was closed.
    bool closeNonConfirmDialog();
    // Leaving the story part (NovelSceneLeave.cpp): the next big scene behind a fade.
    void changeToNextScene(int nextSceneType, float fadeTime, int adType, int infoType);

    vq::RefPtr<vq::Node> _mainNode;
    vq::Sprite* _nextSprite = nullptr;
    vq::RefPtr<vq::Label> _labelMessage;
    EventDataList _eventList;
    // The opening background of the script (the preparation preloads it).
    std::string _initBg;
    int _sceneNo = 0;
    int _eventNum = 0;
    bool _isTouchEnable = true;
    bool _isHideWindow = false;
    bool _isKeepWindow = false;
    bool _isSkip = false;
    bool _isLoadSkip = false;
    bool _isSelectView = false;
    int _sceneSelectCnt = 0;
    std::string _lastBgmKey;
    float _escapementSpeed = 0.05f;
    // The message display: its state and the commands of the message on screen.
    Typewriter _typewriter;
    // The pages still to come of the message on screen, and how they type.
    std::vector<ParsedText> _messagePages;
    float _messagePageSpeed = 0;
    std::string _messagePageVoice;
    // Lays out the message label at the player's text size and keeps the
    // pages that do not fit; gives the page that holds the letter fromLetter
    // (UTF-16 units into the message: the first page for 0) and keeps the
    // ones after it.
    ParsedText pageMessage(vq::Label* label, ParsedText message, bool windowPicture, int fromLetter = 0);
    // The message on screen whole, as pageMessage was given it, and the text
    // size the message and the choices on screen were laid out at.
    std::string _pagedMessage;
    int _laidTextSize = -1;
    vq::Color3B _loadingColor = vq::Color3B::BLACK;

    LabelMap _labelMap;
    std::map<int, std::string> _condSelectList;
    std::vector<std::string> _sceneSelectedList;
    std::vector<std::string> _backLogList;
    Nodes _nodes;
    // The saved point a replay runs to ("" when not replaying).
    std::string _resumePoint;
    // The command whose point the replay stops at: "save" for a saved game,
    // "debug" for a test start; a debug start and a save point may share a name.
    std::string _resumeCommand = "save";
    // The story variables as the scene was entered with them (a replay starts
    // from them and applies "verts_set"), unknown for a point saved by an older
    // build; and the variables of the saved point, given back when it ends.
    std::optional<std::map<std::string, int>> _entryVerts;
    std::optional<std::map<std::string, int>> _pointVerts;
    // Messages played in this scene, and how many it had played at the saved
    // point (-1: not known, the check is off); false after a warp.
    int _messageCount = 0;
    int _resumeMessageCount = -1;
    bool _isMessageCountKnown = true;
    // Every move of the event cursor counts, so that a timed effect steps on
    // only when the story still stands at the event that started it.
    unsigned _cursorMoves = 0;
    unsigned _replayWatchedMoves = 0;
    float _replayStillTime = 0;
    // Events run in a loop rather than by nesting: while the loop is running,
    // stepNextEvent only moves the cursor and asks for one more turn.
    bool _isRunningEvents = false;
    bool _hasPendingEvent = false;
    // Added to the limit of immediate events that one step may play.
    static constexpr long long kImmediateEventSlack = 10000;
    // Set when a step ran into a loop without waiting: nothing steps on any more
    // until the script is read again (F5).
    bool _isHeldAtLoop = false;
    // The label of the last jump, which names the loop in its log line.
    std::string _lastJumpLabel;
    bool _isPrepared = false;
    bool _isStarted = false;
    bool _isScriptMissing = false;

    // the player's language and text size: the message and the choices on
    // screen laid out again when either changes
    void listenForTextSettings();
    // keepPlace: the same text at another size, shown from the page that
    // holds the first letter of the page on screen; else from its first page.
    void relayMessage(bool keepPlace);

    // desktop play
    void wireDesktopPlay();
    void updateDesktopPlay(float dt);
    // Ends a skip the way a choice does: touches and menu back to the player.
    void endSkipMode();
    bool isAutoPlayHeld() const;
    // A dialog that waits for the player (a message box, the name input, the
    // options) is over the story.
    bool isDialogOpen() const;
    void setCursorHidden(bool hidden);
    void applyWarp();
    // The position the next scene made starts at (set by startFromPositionBlob
    // or found in the automatic slot), applied once the script is read.
    void applyStartPosition(SaveData* slot);
    // Sets the replay to the position up; the stage is cleared by the caller.
    void beginRestore(const StoryPosition& position);
    // Once the replay has reached the position: taps up to its tap wait, then
    // the history and variables as they stood.
    void updateRestore();
    std::optional<StoryPosition> _restoring;
    bool _restoreInstant = false;
    // The restore's last tap was at a tap wait: typing resumed after it.
    bool _restoreResumed = false;
    // Runs the actions of a restore's replay on at once (nothing is seen
    // under the cover) until it reaches its position or needs the scheduler.
    void fastForwardReplay();
    // Keeps the message or choice now shown for rollback.
    void recordRollbackPoint();
    bool canStepPosition() const;
    bool showRollbackPosition(const StoryPosition& position);
    // Where a touch on the stage began: a long stroke down or up is a swipe,
    // down stepping back, up forward (true: it was one, and no tap).
    vq::Vec2 _touchStart;
    bool onStageSwipe(const vq::Vec2& stroke);

    // True (and the reload's replay ends) when index is the event it replays to.
    bool isReloadTarget(int index);
    void finishReload(int index);
    bool _isAutoPlay = false;
    // The menu's auto-advance button, made by the scene (the layout has none).
    vq::ui::Widget* _autoButton = nullptr;
    // The menu's save and load buttons, made by the scene.
    void wireSlotButtons();
    vq::ui::Widget* _saveButton = nullptr;
    vq::ui::Widget* _loadButton = nullptr;
    bool _isHoldSkip = false;
    float _autoPlayWait = 0;
    // The voice of the message on screen ("" for none).
    std::string _lastVoice;
    // Where the history's list stood at the last turn of the wheel (0: at its newest entry).
    float _historyWheelY = 0;
    // The event a reload replays to (-1 when not reloading).
    int _replayToEvent = -1;
};
