#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"
#include "foundation/AppLifecycleListener.h"
#include "scenes/LoadingScene.h"

#include <string>

namespace vq {
class Scene;
namespace ui {
class Button;
class Layout;
} // namespace ui
} // namespace vq
class ChapterData;

// The hub between play sessions: one row per opened chapter with a button
// for each opened part, the "next" pointer, clear stamps and endings; the
// chosen part starts through the loading scene. Also the way back to the
// title, the award list, the help and the share sheet. On entry it
// announces content the story has newly opened. The layer is named
// "ChapterScene" (the background save finds it by that name).
class ChapterScene : public vq::Layer, public AppLifecycleListener {
public:
    static constexpr const char* LAYER_NAME = "ChapterScene";
    static constexpr const char* LAYOUT_FILE = "ChapterScene.csb";
    static constexpr const char* SHEET_FILE = "images/parts/chapter/ChapterImagePlist.plist";
    static constexpr const char* COMMON_SHEET_FILE = "images/parts/CommonPlist.plist";
    static constexpr const char* PARTICLE_FILE = "images/anime/effects/ChapterBgParticle.plist";
    static constexpr const char* FONT_NAME = "fonts/GenJyuuGothic-Regular.ttf";
    static constexpr float SHIFT_43 = 70.0f;

    // A new scene holding one chapter select layer.
    static vq::Scene* createScene();
    static ChapterScene* create();
    bool init() override;

    // The preparation the loading scene runs before the scene is shown:
    // menu buttons, sounds and the common sprite sheet.
    void asyncLoadScenes();
    // (Re)builds the list.
    void createChapterList();
    // All six part buttons.
    void onTouchButtonMove(vq::Ref* sender, vq::ui::TouchEventType type);
    // ButtonTitle and the back key.
    void onTouchButtonTitle(vq::Ref* sender, vq::ui::TouchEventType type);
    // At most one announcement of newly opened content per entry.
    void viewInterruptDialog();
    // The save made on entry and on going to the background.
    void saveChapterStatus();
    void applicationDidEnterBackground() override { saveChapterStatus(); }

    virtual vq::Node* getMainNode() const;
    virtual void setMainNode(vq::Node* mainNode);

    void onEnterTransitionDidFinish() override;
    void update(float dt) override;

    // The part the player chose, kept until the confirmation is answered.
    struct ChosenPart {
        int chapterNo = 0;
        int route = 0;
        int sceneNo = 0;
        int sceneType = 0;
        LoadingScene::NextSceneType nextScene = SceneKind::Chapter;
    };
    const ChosenPart& getChosenPart() const { return _chosenPart; }
    // Starts the chosen part (the confirmation's OK).
    void startChosenPart();

protected:
    ChapterScene() : AppLifecycleListener(this) {}

private:
    void wireMenuButtons();
    // The layout is drawn for the tall screen; on the 4:3 design the list
    // and the background take the whole width and height.
    void fitToDesign(vq::Node* root);
    void onTouchButtonShare(vq::Ref* sender, vq::ui::TouchEventType type);
    void onTouchButtonAwards(vq::Ref* sender, vq::ui::TouchEventType type);
    void onTouchButtonHelp(vq::Ref* sender, vq::ui::TouchEventType type);
    void onTouchButtonConfig(vq::Ref* sender, vq::ui::TouchEventType type);
    void onTouchButtonExtras(vq::Ref* sender, vq::ui::TouchEventType type);
    // The words of one announcement: the story variable that flags it, and
    // the text. True when it was shown (the flag was 1).
    bool announceOnce(const char* variable, const char* message, bool show);

    vq::RefPtr<vq::Node> _mainNode;
    std::string _fontName = FONT_NAME;
    float _shift43 = SHIFT_43;
    ChosenPart _chosenPart;
    bool _isLeaving = false;
    bool _isMenuWired = false;
};
