/*
 * Keeps two scenes running for a set time: onEnter starts the incoming one, update turns frame
 * times into _progress, and finish retires the outgoing one and hands the other to the Director.
 * initWithDuration must have succeeded first, since _inScene is used without a null test, while
 * _outScene may be null. Once _finished is set, onExit and cleanup leave the incoming scene alone
 * because it lives on.
 */
#include "engine/scene/TransitionScene.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"

#include <algorithm>

namespace vq {

namespace {
// Time left below this counts as none (float frame times adding up to the duration).
constexpr double TIME_EPSILON = 1e-6;
} // namespace

TransitionScene::~TransitionScene() = default;

bool TransitionScene::initWithDuration(float duration, Scene* incoming) {
    if (!incoming) {
        log("TransitionScene: the incoming scene is null");
        return false;
    }
    if (!Scene::init()) {
        return false;
    }
    _inScene = incoming;
    _duration = std::max(0.0f, duration);
    return true;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    _elapsed = 0;
    _progress = 0;
    if (_outScene) {
        _outScene->onExitTransitionDidStart();
    }
    _inScene->onEnter();
    scheduleUpdateWithPriority(0);
}

void TransitionScene::update(float dt) {
    if (_finished) {
        return;
    }
    _elapsed += std::max(0.0f, dt);
    // A duration of 0 ends on the first update, so the division below never sees zero.
    if (_elapsed + TIME_EPSILON >= _duration) {
        finish();
        return;
    }
    setProgress(static_cast<float>(_elapsed / _duration));
}

void TransitionScene::setProgress(float progress) {
    _progress = std::clamp(progress, 0.0f, 1.0f);
    markSceneDirty();
}

void TransitionScene::finish() {
    if (_finished) {
        return;
    }
    // Set before the callbacks below, so a call to finish from one of them returns at once.
    _finished = true;
    setProgress(1);
    unscheduleUpdate();
    if (_outScene) {
        // This extra reference keeps the scene alive through onExit and cleanup, even if a
        // callback drops others.
        RefPtr<Scene> outgoing = _outScene;
        if (outgoing->isRunning()) {
            outgoing->onExit();
        }
        outgoing->cleanup();
        _outScene = nullptr;
    }
    Director::getInstance()->finishTransition(_inScene.get());
}

void TransitionScene::onExit() {
    Scene::onExit();
    if (_finished) {
        return;
    }
    // Cut short (the director let go of everything): both scenes leave.
    if (_outScene && _outScene->isRunning()) {
        _outScene->onExit();
    }
    if (_inScene->isRunning()) {
        _inScene->onExit();
    }
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    if (_finished) {
        return;
    }
    if (_outScene) {
        _outScene->cleanup();
    }
    _inScene->cleanup();
}

void TransitionScene::visit(Renderer* renderer, const AffineTransform& parentTransform) {
    if (isVisible()) {
        drawScenes(renderer, parentTransform);
    }
}

void TransitionScene::drawScenes(Renderer* renderer, const AffineTransform& parentTransform) {
    Scene* shown = _progress < 0.5f ? _outScene.get() : _inScene.get();
    if (shown) {
        shown->visit(renderer, parentTransform);
    }
}

} // namespace vq
