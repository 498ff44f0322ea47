#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/event/KeyCode.h"
#include "engine/scene/Layer.h"
#include "foundation/AppLifecycleListener.h"
#include "foundation/CharacterData.h"
#include "foundation/GameManager.h"
#include "game/GameSimulation.h"
#include "game/KeyCombo.h"
#include "game/MemberPanels.h"
#include "game/PartFlow.h"
#include "game/RewardedVideoWatch.h"
#include "game/TutorialData.h"
#include "ui/SceneRouter.h"

#include <functional>
#include <string>
#include <vector>

namespace vq {
class Action;
class Event;
class Scene;
class Sprite;
class Touch;
namespace ui {
class Layout;
enum class TouchEventType;
} // namespace ui
} // namespace vq

// The development part: the hero produces tasks at his desk, the player
// drags them onto the member panels, the members work them off until the
// team quota is met and the part can be cleared. One layer named
// "GameScene" in a scene of its own; its concerns live in the files beside
// this one (simulation, hand-off, support actions, flow and saving,
// tutorial, panels).
class GameScene : public vq::Layer, public AppLifecycleListener {
public:
    static constexpr const char* LAYER_NAME = "GameScene";
    static constexpr const char* LAYOUT_FILE = "GameScene.csb";
    static constexpr const char* CLEAR_LAYOUT_FILE = "layers/GameClearLayer.csb";
    static constexpr const char* FONT_NAME = "fonts/PixelMplus12-Regular.ttf";

    static vq::Scene* createScene();
    static GameScene* create();
    bool init() override;
    ~GameScene() override;

    virtual vq::Node* getMainNode() const;
    virtual void setMainNode(vq::Node* mainNode);
    virtual std::vector<vq::ui::Layout*> getCharPanelList() const;
    virtual void setCharPanelList(const std::vector<vq::ui::Layout*>& list);
    virtual vq::Sprite* getHoldTask() const;
    virtual void setHoldTask(vq::Sprite* holdTask);
    virtual int getSelectedChar() const;
    virtual void setSelectedChar(int selectedChar);
    virtual vq::ui::Layout* getTasksField() const;
    virtual void setTasksField(vq::ui::Layout* tasksField);
    virtual vq::Size getGageMaxSize() const;
    virtual void setGageMaxSize(const vq::Size& size);
    virtual int getChapterNormaCnt() const;
    virtual bool getIsDrinkSelected() const;
    virtual void setIsDrinkSelected(bool selected);
    virtual int getNormaClearProcess() const;
    virtual void setNormaClearProcess(int process);
    virtual int getKataCount() const;
    virtual void setKataCount(int count);
    virtual int getTaskPresentCount() const;
    virtual void setTaskPresentCount(int count);
    virtual bool getIsTutorial() const;
    virtual void setIsTutorial(bool tutorial);
    virtual int getTutorialProcess() const;
    virtual void setTutorialProcess(int process);
    virtual bool getIsTutorialBalloon() const;
    virtual void setIsTutorialBalloon(bool balloon);
    virtual vq::Vec2 getTutorialSpotPos() const;
    virtual void setTutorialSpotPos(const vq::Vec2& pos);

    // Button wiring and preloading, done while the loading scene prepares.
    void asyncLoadScenes();
    void preloadSound();
    void preloadSprite();
    void onEnterTransitionDidFinish() override;

    // Simulation.
    void update(float dt) override;
    void renewTaskProgress(float dt);
    void renewStatusFromTime();
    void applicationWillEnterForeground() override { renewStatusFromTime(); }
    int getCharacterNorma(int chapter) const;
    void setConditionGoodAll(float ratio, bool renew);
    static int getPanelNoFromPanelName(const std::string& name);
    void renewHeadStatus();

    // Hand-off of a task by drag and drop.
    bool onTouchBegan(vq::Touch* touch, vq::Event* event);
    void onTouchMoved(vq::Touch* touch, vq::Event* event);
    void onTouchEnded(vq::Touch* touch, vq::Event* event);

    // Typing, drinks, bonuses and the rewarded video.
    void onTouchButtonKata(vq::Ref* sender, vq::ui::TouchEventType type);
    void onTouchButtonTan(vq::Ref* sender, vq::ui::TouchEventType type);
    float getTanAddProcess() const;
    void onTouchButtonDrink(vq::Ref* sender, vq::ui::TouchEventType type);
    void changeDrinkSprite();
    bool renderBonus();
    void checkRewardButton();
    void onTouchButtonVideo(vq::Ref* sender, vq::ui::TouchEventType type);
    void execRewardedProcess();
    // A host that never reports back must not hold the game for ever: the
    // frame step feeds the watch and, past its bound, takes the status as an
    // error (RewardedVideoWatch).
    void watchRewardedVideo(float dt);
    static constexpr float REWARD_ASKED_WAIT = RewardedVideoWatch::ASKED_WAIT;
    static constexpr float REWARD_SHOWING_WAIT = RewardedVideoWatch::SHOWING_WAIT;

    // Flow and saving.
    void loadChapter(int chapter, int part, bool reset);
    void saveGameStatus(bool withEndTime, bool commonOnly);
    void applicationDidEnterBackground() override { saveGameStatus(true, false); }
    void onTouchButtonChapter(vq::Ref* sender, vq::ui::TouchEventType type);
    void onTouchButtonNext(vq::Ref* sender, vq::ui::TouchEventType type);
    void onKeyReleased(vq::KeyCode keyCode, vq::Event* event);
    // The desktop keyboard: letters press Kata, Enter presses Tan.
    void onKeyPressed(vq::KeyCode keyCode, vq::Event* event);

    // Tutorial.
    void renderTutorial();
    void viewTutorialDialog(bool show, int step);
    void viewTutorialBalloon(bool show, const std::string& text, const vq::Size& size, const vq::Vec2& offset);
    // Where a spotlight on the named layout node stands, in the tutorial
    // panel's space (the desk's position when there is no such node).
    vq::Vec2 getTutorialNodePos(const std::string& name) const;
    TutorialData& getTutorialData() { return _tutorialData; }

    // Panels.
    void renewPanel(vq::ui::Layout* panel);
    void renewGage(vq::ui::Layout* panel);
    void renewHeroPanel();
    vq::Action* getCharDotAnimation(CharacterData* character) const;
    static vq::Action* createFrameAnimation(const std::string& plist, const std::string& prefix, int frames,
                                            float delay, int loops);

    // Wall clock in whole seconds; tests put a clock of their own here.
    static long long (*_nowTime)();

protected:
    GameScene();

private:
    // One member panel with its record (panels without a record are left out).
    CharacterData* getPanelCharacter(vq::ui::Layout* panel) const;
    vq::ui::Layout* findCharPanel(int no) const;
    void buildCharPanel(vq::ui::Layout* panel, CharacterData* character, int chapter);
    void addGageCircle(vq::Node* parent, const vq::Vec2& position, bool reverse, float percent);
    void addDotChar(vq::Node* parent, CharacterData* character, const vq::Vec2& position);
    void addNameTab(vq::ui::Layout* panel, CharacterData* character);
    static vq::Color4B memberColour(const CharacterData* character);
    void playHeroTaskEffects(bool lvUp);
    void playMemberTaskEffects(vq::ui::Layout* panel, bool lvUp);
    void showLvUpSprite(vq::Node* parent, const std::string& name, const vq::Vec2& position);
    void addEffect(vq::Node* parent, const std::string& file, const std::string& name, const vq::Vec2& position,
                   bool middleAnchor = false, float scale = 1.0f);
    void addFloatSprite(vq::Node* parent, const std::string& frame, const vq::Vec2& position, float scale,
                        float rise, float time, float rotation = 0);
    void showCapacityNotice(vq::ui::Layout* panel, int no);
    void showDropRefused(vq::ui::Layout* panel);
    void showConditionNote(vq::ui::Layout* panel);
    void showPanelNote(vq::ui::Layout* panel, const std::string& name, const std::string& text, float seconds);
    void handOverTask(vq::ui::Layout* panel, CharacterData* member);
    void pressKata();
    void pressTan();
    void startClearSequence();
    void finishClear();
    void leaveForChapterSelect();
    void wireButton(vq::Node* parent, const char* name, std::function<void(vq::Ref*, vq::ui::TouchEventType)> cb);
    std::string tutorialText(int tutorial, int step) const;
    vq::Vec2 tutorialSpot(int tutorial, int step) const;
    void dressTutorialSpeaker(int tutorial);
    void runTutorial1(int step);
    void runTutorial2(int step);
    void showSpot(const vq::Vec2& pos, float spotScaleX, float spotScaleY, const vq::Vec2& handPos, float handScale);
    void hideSpot();
    void stopSimulation();
    void startSimulation();

    // The message boxes this scene opens: the dialog manager's once it is on
    // this branch; see GameSceneDialogs.cpp.
    void openConfirmDialog(const std::string& text, const vq::Size& size, std::function<void()> onOK);
    void openOKDialog(const std::string& image, const std::string& text, const vq::Size& size,
                      std::function<void()> onOK);
    void closeOpenDialog();
    void disableDialogButtons();
    void closeNonConfirmDialog();
    // Every change of the big scene goes through here (saved flag on, info type 0).
    static void changeScene(SceneKind next, LoadingAd ad, float fadeTime);

    vq::Color3B _normalGageColor{255, 127, 0};
    vq::Color3B _topGageColor{255, 123, 172};
    vq::Color3B _slumpGageColor{168, 168, 168};

    vq::RefPtr<vq::Node> _mainNode;
    MemberPanels _panels;
    vq::Sprite* _holdTask = nullptr;
    int _selectedChar = 0;
    vq::ui::Layout* _tasksField = nullptr;
    vq::Size _gageMaxSize;
    int _chapterNormaCnt = 0;
    bool _isDrinkSelected = false;
    KeyCombo _combo;
    int _taskPresentCount = 0;
    RewardedVideoWatch _videoWatch;
    bool _isTutorial = false;
    int _tutorialProcess = 0;
    bool _isTutorialBalloon = false;
    vq::Vec2 _tutorialSpotPos;
    TutorialData _tutorialData;

    bool _isUpdating = false;
    PartFlow _flow;
};
