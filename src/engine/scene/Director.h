#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"

#include <cstdint>

namespace vq {

class ActionManager;
class EventDispatcher;
class Node;
class Renderer;
class Scene;
class Scheduler;
class View;

// Runs the frame loop's work: the main-thread queue, the scheduler and the
// actions, scene changes, drawing and the autorelease pool. The clock is the
// caller's: whoever runs the loop hands each frame's time to mainLoop(dt)
// (tests by hand, headless runs with the frame interval exactly).
//
// The scene graph, actions, schedules and listeners belong to the main
// thread; another thread reaches them only through
// getScheduler()->runOnMainThread.
class Director {
public:
    static Director* getInstance();
    static void deleteInstance();

    Scheduler* getScheduler() const { return _scheduler.get(); }
    ActionManager* getActionManager() const { return _actionManager.get(); }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher.get(); }

    // Not owned; nothing is drawn while it is null.
    Renderer* getRenderer() const { return _renderer; }
    void setRenderer(Renderer* renderer);
    // Retained.
    View* getView() const { return _view.get(); }
    void setView(View* view);

    // The design size (640 x 1136 until a view says otherwise).
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    // The first scene; later ones go through replaceScene. The change takes
    // effect at the end of the current (or next) frame's update.
    void runWithScene(Scene* scene);
    // Replaces the running scene, directly or through a transition scene
    // (TransitionFade, TransitionCrossFade, TransitionTileFade). Asked for
    // while a transition runs, the change follows when it has finished.
    void replaceScene(Scene* scene);
    // The scene on screen: during a transition, the transition itself.
    Scene* getRunningScene() const { return _runningScene.get(); }
    bool isTransitionRunning() const;

    // A node drawn above every scene and kept across scene changes (short
    // notices). Retained and running from here on; null removes it.
    void setNotificationNode(Node* node);
    Node* getNotificationNode() const { return _notificationNode.get(); }

    // The file lookup changed (FileUtils::setOverlayPath): the frame cache
    // reads again the sheets and pictures found elsewhere now, and every node
    // of the scenes on screen, those of a transition and the notification
    // node look their pictures up again (Node::refreshPictures). Nothing is
    // redrawn unless a picture changed.
    void refreshPictures();

    // Seconds per frame the loop aims for (1/60 by default).
    void setAnimationInterval(float interval);
    float getAnimationInterval() const { return _animationInterval; }
    float getDeltaTime() const { return _deltaTime; }

    // One frame of dt seconds.
    void mainLoop(float dt);

    // A stopped director's frame runs only the main-thread queue (the app in
    // the background); startAnimation resumes.
    void stopAnimation() { _animationStopped = true; }
    void startAnimation();
    bool isAnimationStopped() const { return _animationStopped; }

    // Pauses the scheduler and actions while still drawing.
    void pause() { _paused = true; }
    void resume() { _paused = false; }
    bool isPaused() const { return _paused; }

    // Asks the loop to finish; the running scene is let go at the next frame.
    void end();
    bool isEnding() const { return _ending; }

    void setDisplayStats(bool display) { _displayStats = display; }
    bool isDisplayStats() const { return _displayStats; }
    uint64_t getTotalFrames() const { return _totalFrames; }

    // Redraw hint: set by node, child and scene changes and while a
    // transition runs; the loop may skip presenting a frame that stayed clean.
    static void markSceneDirty() { s_sceneDirty = true; }
    bool isSceneDirty() const { return s_sceneDirty; }
    void clearSceneDirty() { s_sceneDirty = false; }
    // When set, mainLoop draws only dirty frames (default: every frame).
    void setDrawOnlyWhenDirty(bool only) { _drawOnlyWhenDirty = only; }
    bool isDrawOnlyWhenDirty() const { return _drawOnlyWhenDirty; }

    // Back to a clean start (tests): lets go of the scenes, clears actions,
    // schedules, listeners, the main-thread queue and the pool, restores the
    // defaults. The renderer and view are dropped too.
    void reset();

    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

private:
    friend class TransitionScene;

    Director();
    ~Director();

    void setNextScene();
    void drawScene();
    void purge();
    void releaseScenes();
    // A transition finished: its incoming scene becomes the running one.
    void finishTransition(Scene* incoming);

    static Director* _instance;
    static inline bool s_sceneDirty = true;

    RefPtr<Scheduler> _scheduler;
    RefPtr<ActionManager> _actionManager;
    RefPtr<EventDispatcher> _eventDispatcher;
    Renderer* _renderer = nullptr;
    RefPtr<View> _view;

    RefPtr<Scene> _runningScene;
    RefPtr<Scene> _nextScene;
    RefPtr<Scene> _pendingScene; // asked for while a transition runs
    RefPtr<Node> _notificationNode;
    bool _nextFromTransition = false;

    float _animationInterval = 1.0f / 60;
    float _deltaTime = 0;
    uint64_t _totalFrames = 0;
    bool _animationStopped = false;
    bool _paused = false;
    bool _ending = false;
    bool _displayStats = false;
    bool _drawOnlyWhenDirty = false;
};

} // namespace vq
