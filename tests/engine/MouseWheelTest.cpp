// The mouse wheel of the desktop window reaches the game as the custom event
// MouseScroll::EVENT_NAME, with the pointer in design points and the notches
// turned (positive away from the player, whatever the system's scroll setting).

#include "engine/base/AutoreleasePool.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/event/MouseScroll.h"
#include "engine/platform/desktop/SdlEventHandler.h"
#include "engine/platform/desktop/WindowView.h"
#include "engine/scene/Director.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <vector>

namespace {

class MouseWheelTest : public testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            GTEST_SKIP() << SDL_GetError();
        }
        // 320 x 568 pixels for the 640 x 1136 design: half scale.
        view = vq::WindowView::create("test", vq::Size(320, 568));
        ASSERT_NE(view, nullptr);
        view->setDesignResolutionSize(640, 1136, vq::ResolutionPolicy::SHOW_ALL);
        handler.emplace(view.get());
        vq::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            vq::MouseScroll::EVENT_NAME,
            [this](vq::EventCustom* event) { heard.push_back(*static_cast<vq::MouseScroll*>(event->getUserData())); });
    }
    void TearDown() override {
        vq::Director::getInstance()->getEventDispatcher()->removeCustomEventListeners(vq::MouseScroll::EVENT_NAME);
        vq::Director::getInstance()->reset();
        handler.reset();
        view = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    void wheel(float notches, int x, int y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.preciseY = notches;
        e.wheel.y = static_cast<Sint32>(notches);
        e.wheel.direction = direction;
        e.wheel.mouseX = x;
        e.wheel.mouseY = y;
        handler->handle(e);
    }

    vq::AutoreleasePool::Scope pool;
    vq::RefPtr<vq::WindowView> view;
    std::optional<vq::SdlEventHandler> handler;
    std::vector<vq::MouseScroll> heard;
};

TEST_F(MouseWheelTest, TheWheelReachesTheGameWithItsPointAndNotches) {
    wheel(1, 160, 284);
    wheel(-2.5f, 0, 568);
    // Natural scrolling flips what the system reports; the game hears the wheel's own way.
    wheel(-1, 160, 0, SDL_MOUSEWHEEL_FLIPPED);
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0].location, vq::Vec2(320, 568));
    EXPECT_FLOAT_EQ(heard[0].notches, 1);
    EXPECT_EQ(heard[1].location, vq::Vec2(0, 0));
    EXPECT_FLOAT_EQ(heard[1].notches, -2.5f);
    EXPECT_EQ(heard[2].location, vq::Vec2(320, 1136));
    EXPECT_FLOAT_EQ(heard[2].notches, 1);
}

} // namespace
