/*
 * Runs the frame and moves scenes on and off the stage. A scene change is mostly a request:
 * replaceScene and finishTransition fill _nextScene, and mainLoop has setNextScene act on it after
 * the scheduler update and before drawing. While a transition is under way, a further request
 * waits in _pendingScene, and _nextFromTransition tells setNextScene that the queued scene was
 * entered earlier. Old nodes are moved out of their member before their exit methods run, so those
 * callbacks already see them gone. purge takes everything down for both reset and the destructor.
 */
#include "engine/scene/Director.h"

#include "engine/action/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/View.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TransitionScene.h"

#include <algorithm>

namespace vq {

Director* Director::_instance = nullptr;

namespace {

constexpr float DEFAULT_INTERVAL = 1.0f / 60;
const Size DEFAULT_DESIGN_SIZE{640, 1136};

// Gives null for a null scene as well as for an ordinary one, so callers need no check of their
// own.
TransitionScene* asTransition(Scene* scene) { return dynamic_cast<TransitionScene*>(scene); }

// Takes a node off the stage for good: it leaves (if it runs) and drops its actions and schedules.
void letGo(Node* node) {
    if (node->isRunning()) {
        node->onExitTransitionDidStart();
        node->onExit();
    }
    node->cleanup();
}

} // namespace

Director* Director::getInstance() {
    if (!_instance) {
        _instance = new Director();
    }
    return _instance;
}

void Director::deleteInstance() {
    delete _instance;
    _instance = nullptr;
}

Director::Director()
    : _scheduler(adoptRef(new Scheduler())), _actionManager(adoptRef(new ActionManager())),
      _eventDispatcher(adoptRef(new EventDispatcher())) {
    // The scheduled function holds its own reference to the manager. Actions get their time
    // through the scheduler, so a paused director, which skips the scheduler's update, halts them
    // too.
    RefPtr<ActionManager> actions = _actionManager;
    _scheduler->scheduleUpdate(_actionManager.get(), Scheduler::PRIORITY_SYSTEM, false,
                               [actions](float dt) { actions->update(dt); });
}

Director::~Director() {
    purge();
    _scheduler->unscheduleUpdate(_actionManager.get());
}

void Director::setRenderer(Renderer* renderer) {
    _renderer = renderer;
    markSceneDirty();
}

void Director::setView(View* view) {
    _view = view;
    markSceneDirty();
}

Size Director::getWinSize() const { return _view ? _view->getDesignResolutionSize() : DEFAULT_DESIGN_SIZE; }

Size Director::getVisibleSize() const { return _view ? _view->getVisibleSize() : getWinSize(); }

Vec2 Director::getVisibleOrigin() const { return _view ? _view->getVisibleOrigin() : Vec2::ZERO; }

// --- scenes ---

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        log("Director::runWithScene: the scene is null");
        return;
    }
    if (_runningScene || _nextScene) {
        log("Director::runWithScene: a scene already runs; replacing it");
        replaceScene(scene);
        return;
    }
    // The first scene enters at once, so that it is the running scene from here on.
    _nextScene = scene;
    setNextScene();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log("Director::replaceScene: the scene is null");
        return;
    }
    if (scene == _runningScene.get()) {
        log("Director::replaceScene: the scene is already running");
        return;
    }
    // The flag covers the gap after finishTransition, when the transition may already count as
    // finished but its incoming scene still sits in _nextScene; writing there would lose that
    // scene. Of several requests made meanwhile, the last one wins.
    if (isTransitionRunning() || _nextFromTransition) {
        _pendingScene = scene;
        return;
    }
    _nextScene = scene;
}

bool Director::isTransitionRunning() const {
    if (_nextScene && asTransition(_nextScene.get())) {
        return true;
    }
    TransitionScene* transition = asTransition(_runningScene.get());
    return transition && !transition->isFinished();
}

void Director::finishTransition(Scene* incoming) {
    _nextScene = incoming;
    _nextFromTransition = true;
}

void Director::setNextScene() {
    // Emptied before any callback runs, so a scene that calls replaceScene while entering queues a
    // fresh change for a later frame.
    RefPtr<Scene> next = std::move(_nextScene);
    _nextScene = nullptr;
    if (!next) {
        return;
    }
    Node::markSceneGraphChanged();
    markSceneDirty();

    if (_nextFromTransition) {
        // The transition is over: its incoming scene (entered at its start) takes its place.
        _nextFromTransition = false;
        // The local reference keeps the transition alive through its exit and cleanup.
        RefPtr<Scene> transition = std::move(_runningScene);
        _runningScene = next;
        if (transition) {
            transition->onExit();
            transition->cleanup();
        }
        next->onEnterTransitionDidFinish();
        if (_pendingScene) {
            _nextScene = std::move(_pendingScene);
            _pendingScene = nullptr;
        }
        return;
    }

    RefPtr<Scene> previous = std::move(_runningScene);
    _runningScene = next;
    if (TransitionScene* transition = asTransition(next.get())) {
        // The transition shows the outgoing scene and lets it go when it ends.
        transition->_outScene = previous;
        transition->onEnter();
        return;
    }
    // Going directly from A to B, A gets onExitTransitionDidStart, onExit and cleanup before B
    // gets onEnter and onEnterTransitionDidFinish. There is no previous scene on the first run.
    if (previous) {
        previous->onExitTransitionDidStart();
        previous->onExit();
        previous->cleanup();
    }
    next->onEnter();
    next->onEnterTransitionDidFinish();
}

void Director::releaseScenes() {
    // Queued scenes are just released; the exit calls and cleanup go to the running scene alone.
    _nextScene = nullptr;
    _pendingScene = nullptr;
    _nextFromTransition = false;
    if (RefPtr<Scene> running = std::move(_runningScene)) {
        _runningScene = nullptr;
        letGo(running.get());
    }
}

void Director::setNotificationNode(Node* node) {
    // Setting the same node again must not make it leave and enter once more, which would drop its
    // actions.
    if (node == _notificationNode.get()) {
        return;
    }
    if (RefPtr<Node> old = std::move(_notificationNode)) {
        _notificationNode = nullptr;
        letGo(old.get());
    }
    _notificationNode = node;
    if (node) {
        // It belongs to no scene, so it enters here for its actions to run.
        node->onEnter();
        node->onEnterTransitionDidFinish();
    }
    markSceneDirty();
}

// --- the frame ---

void Director::setAnimationInterval(float interval) {
    // Written as a negation so that NaN is refused along with zero and negative values; the old
    // interval stays.
    if (!(interval > 0)) {
        log("Director::setAnimationInterval: %g is not a frame interval", static_cast<double>(interval));
        return;
    }
    _animationInterval = interval;
}

void Director::startAnimation() {
    _animationStopped = false;
    markSceneDirty();
}

void Director::end() { _ending = true; }

void Director::mainLoop(float dt) {
    _deltaTime = dt;
    // Runs even when stopped or ending, so a queued function can call startAnimation or end and
    // have it count in this same frame.
    _scheduler->runMainThreadFunctions();
    if (_ending) {
        releaseScenes();
        AutoreleasePool::current().clear();
        return;
    }
    if (!_animationStopped) {
        if (!_paused) {
            _scheduler->update(dt);
        }
        // Outside the pause check, so scenes can change while paused. A scene entered here is
        // drawn in this frame but gets its first scheduler update in the next.
        if (_nextScene) {
            setNextScene();
        }
        drawScene();
        ++_totalFrames;
    }
    // Comes last, so autoreleased objects that nobody retained still live through the update and
    // the drawing.
    AutoreleasePool::current().clear();
}

void Director::drawScene() {
    if (!_renderer || (_drawOnlyWhenDirty && !s_sceneDirty)) {
        return;
    }
    _renderer->beginFrame(Color4B::BLACK);
    if (_runningScene) {
        _runningScene->visit(_renderer, AffineTransform::IDENTITY);
    }
    if (_notificationNode) {
        _notificationNode->visit(_renderer, AffineTransform::IDENTITY);
    }
    _renderer->endFrame();
    // In the other mode the flag is left for the loop, which clears it through clearSceneDirty.
    if (_drawOnlyWhenDirty) {
        s_sceneDirty = false;
    }
}

// --- clean start ---

void Director::purge() {
    // Nodes leave first, while the managers still hold their entries; the bulk removals then take
    // what is left, and the pool goes last to free what the exit callbacks autoreleased.
    setNotificationNode(nullptr);
    releaseScenes();
    _actionManager->removeAllActions();
    _scheduler->unscheduleAll();
    _scheduler->clearMainThreadQueue();
    _eventDispatcher->cancelAllTouches();
    _eventDispatcher->removeAllEventListeners();
    AutoreleasePool::current().clear();
}

void Director::reset() {
    purge();
    _renderer = nullptr;
    _view = nullptr;
    _animationInterval = DEFAULT_INTERVAL;
    _deltaTime = 0;
    _totalFrames = 0;
    _animationStopped = false;
    _paused = false;
    _ending = false;
    _displayStats = false;
    _drawOnlyWhenDirty = false;
    _eventDispatcher->setEnabled(true);
    // The flag is static, so it would otherwise carry over from earlier use.
    s_sceneDirty = true;
}

void Director::refreshPictures() {
    // The cache goes first, so that the nodes below find the new frames when they look up.
    SpriteFrameCache::getInstance()->followFileLookup();
    std::vector<Node*> roots;
    auto add = [&roots](Node* root) {
        // A scene can turn up twice: after finishTransition the incoming scene is both the
        // transition's in-scene and _nextScene.
        if (root && std::find(roots.begin(), roots.end(), root) == roots.end()) {
            roots.push_back(root);
        }
    };
    add(_runningScene.get());
    if (auto* transition = dynamic_cast<TransitionScene*>(_runningScene.get())) {
        add(transition->getInScene());
        add(transition->getOutScene());
    }
    add(_nextScene.get());
    add(_notificationNode.get());
    for (Node* root : roots) {
        root->refreshPicturesInTree();
    }
}

} // namespace vq
