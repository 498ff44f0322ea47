/*
 * Brings up a running scene before a test and takes the engine down again after it. SetUp extends
 * the search path, resets the director and runs one frame; TearDown resets the director before it
 * empties the caches. The touch helpers go straight to the director's event dispatcher, so no time
 * passes during a tap, while a drag runs a frame before each move.
 */
#pragma once

// Shared by the interface tests: a running scene, the fixture folder on the
// search path, and touches sent the way the platform sends them.

#include "engine/base/AutoreleasePool.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/IMEDispatcher.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Widget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vqtest {

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* files = vq::FileUtils::getInstance();
        _savedPaths = files->getSearchPaths();
        files->addSearchPath(std::string(VELQUOR_FIXTURES_DIR) + "/ui", true);
        vq::Director::getInstance()->reset();
        scene = vq::Scene::create();
        vq::Director::getInstance()->runWithScene(scene);
        frame();
    }

    void TearDown() override {
        vq::Director::getInstance()->reset();
        vq::IMEDispatcher::deleteInstance();
        vq::ui::LayoutLoader::purgeCache();
        vq::SpriteFrameCache::getInstance()->removeSpriteFrames();
        vq::TextureCache::getInstance()->removeAllTextures();
        auto* files = vq::FileUtils::getInstance();
        // The first saved entry is left out when the paths are put back: {root, a} is passed on as
        // {a}. The empty check keeps begin() + 1 from running past the end.
        std::vector<std::string> rest(_savedPaths.begin() + (_savedPaths.empty() ? 0 : 1), _savedPaths.end());
        files->setSearchPaths(rest);
    }

    static void frame(float dt = 1.0f / 60) { vq::Director::getInstance()->mainLoop(dt); }

    static void touch(vq::TouchPhase phase, const vq::Vec2& point, int id = 1) {
        vq::Director::getInstance()->getEventDispatcher()->dispatchTouch(phase, id, point);
    }
    static void tap(const vq::Vec2& point) {
        touch(vq::TouchPhase::BEGAN, point);
        touch(vq::TouchPhase::ENDED, point);
    }
    // A drag in steps of at most 10 points, a frame apart.
    static void drag(const vq::Vec2& from, const vq::Vec2& to, bool release = true) {
        touch(vq::TouchPhase::BEGAN, from);
        const vq::Vec2 d = to - from;
        // A 100 point drag gives 10 moves; one shorter than 10 points still gives one. The last
        // move lands on the end point, because i equals steps there.
        const int steps = std::max(1, static_cast<int>(d.length() / 10));
        for (int i = 1; i <= steps; ++i) {
            frame();
            touch(vq::TouchPhase::MOVED, from + d * (static_cast<float>(i) / steps));
        }
        if (release) {
            touch(vq::TouchPhase::ENDED, to);
        }
    }

    // Records a widget's touch events.
    static void record(vq::ui::Widget* widget, std::vector<int>& out) {
        // The listener keeps a reference to out, so the vector must outlive the touches sent to
        // the widget.
        widget->addTouchEventListener([&out](vq::Ref*, vq::ui::TouchEventType type) { out.push_back(static_cast<int>(type)); });
    }

    // Borrowed: do not use it once TearDown has reset the director.
    vq::Scene* scene = nullptr;

private:
    std::vector<std::string> _savedPaths;
};

} // namespace vqtest
