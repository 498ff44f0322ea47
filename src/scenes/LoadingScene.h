#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "ui/SceneRouter.h"

#include <memory>

namespace vq {
class Scene;
}

// Every change between the big scenes (title, chapter select, story part,
// development part) goes through this scene: it spins an indicator (and,
// after a save, a short "saved" animation) while it creates the next scene
// and lets it prepare itself on a background thread, then moves on by itself
// or waits for the player's OK. The layer is named "LoadingScene".
class LoadingScene : public vq::Layer {
public:
    static constexpr const char* LAYER_NAME = "LoadingScene";
    static constexpr const char* LAYOUT_FILE = "LoadingScene.csb";

    // The scene made next (the story and the development part through the
    // router, whose kinds these are), and whether to wait for ButtonOK under
    // the host's rectangle ad (LoadingAd::Wait) or move on by itself.
    using NextSceneType = SceneKind;
    using AdType = LoadingAd;

    // A new scene holding a new loading layer.
    static vq::Scene* createScene();
    static LoadingScene* create();
    bool init() override;

    // The whole calling sequence in one call, for story and development code:
    // a new loading scene told where to go, set up, and shown behind a fade.
    static void changeScene(NextSceneType type, AdType adType = AdType::None, int infoType = 0, bool isSaved = false,
                            float fadeTime = 1.0f);
    // The same for a change the router hands on; a first scene runs at once
    // instead of behind a fade. False when the loading scene could not be built.
    static bool show(const SceneChange& change);
    // The loading layer of a scene made by createScene, or nullptr.
    static LoadingScene* findLayer(vq::Scene* scene);

    virtual vq::Node* getMainNode() const;
    virtual void setMainNode(vq::Node* mainNode);
    virtual NextSceneType getNextSceneType() const;
    virtual void setNextSceneType(NextSceneType type);
    virtual vq::Scene* getNextSceneObj() const;
    virtual void setNextSceneObj(vq::Scene* scene);
    virtual AdType getAdType() const;
    virtual void setAdType(AdType type);
    // Stored for callers; the loading scene does not use it.
    virtual int getInfoType() const;
    virtual void setInfoType(int type);
    virtual bool getIsSaved() const;
    virtual void setIsSaved(bool saved);
    virtual bool getIsEndLoadScene() const;
    virtual void setIsEndLoadScene(bool end);
    virtual bool getIsViewNextButton() const;
    virtual void setIsViewNextButton(bool view);

    // Prepares the display for IsSaved and AdType; callers call it after
    // setting the members and before showing the scene.
    void setupScene();
    // The scene NextSceneType names: the chapter select made here, the
    // others by the router's routes. An unknown type, or one the router
    // cannot make, opens the chapter select.
    vq::Scene* createNextScene();
    // The next scene's preparation step (its layer's asyncLoadScenes).
    // Runs on the preparation thread.
    void asyncLoadScene(vq::Scene* scene);
    // Starts the loading; runs when the entry transition has finished.
    void setupEvent();
    void endLoadingAnimation();
    void moveToNextScene();

    void onEnterTransitionDidFinish() override;
    void update(float dt) override;

    ~LoadingScene() override;

protected:
    LoadingScene() = default;

private:
    // Shared with the preparation thread; the layer is cleared when it dies so
    // that a late completion finds nobody to tell.
    struct Link {
        LoadingScene* layer = nullptr;
    };
    // The body of asyncLoadScene; touches nothing of the loading layer, which
    // may be gone before the thread ends.
    static void prepareScene(NextSceneType type, vq::Scene* scene);
    // The completion, on the main thread.
    void onPreparationFinished();
    // After the wind-down: ButtonOK under a shown ad, else the next scene.
    void finishLoading();
    void startCharaMotion(vq::Node* chara);

    vq::RefPtr<vq::Node> _mainNode;
    NextSceneType _nextSceneType = NextSceneType::Chapter;
    vq::RefPtr<vq::Scene> _nextSceneObj;
    AdType _adType = AdType::None;
    int _infoType = 0;
    bool _isSaved = false;
    bool _isEndLoadScene = false;
    bool _isViewNextButton = false;
    bool _isMoving = false;
    // The host's answer when asked for its rectangle ad.
    bool _isAdShown = false;
    std::shared_ptr<Link> _link;
};
