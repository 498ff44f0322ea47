// The desktop window's conventions: the keys the game sees and the window's
// own (full screen, screenshot), the letterbox of a reshaped window, the
// pointer hidden on request and the placement kept for the next run.

#include "engine/base/AutoreleasePool.h"
#include "engine/base/NoFollowFile.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PointerCursor.h"
#include "engine/platform/desktop/SdlEventHandler.h"
#include "engine/platform/desktop/WindowPlacement.h"
#include "engine/platform/desktop/WindowView.h"
#include "engine/scene/Director.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace {

class DesktopWindow : public testing::Test {
protected:
    void SetUp() override {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            GTEST_SKIP() << SDL_GetError();
        }
        _savedWritable = vq::FileUtils::getInstance()->getWritablePath();
        vq::FileUtils::getInstance()->setWritablePath(_dir.path());
        auto* keys = vq::EventListenerKeyboard::create();
        keys->onKeyPressed = [this](vq::KeyCode k, vq::Event*) { _keys.push_back("+" + std::to_string(int(k))); };
        keys->onKeyReleased = [this](vq::KeyCode k, vq::Event*) { _keys.push_back("-" + std::to_string(int(k))); };
        vq::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(keys, -1);
    }
    void TearDown() override {
        vq::Director::getInstance()->reset();
        _handler.reset();
        _view = nullptr;
        vq::FileUtils::getInstance()->setWritablePath(_savedWritable);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    void open(const vq::Size& frame) {
        _handler.reset();
        _view = vq::WindowView::create("test", frame);
        ASSERT_NE(_view, nullptr);
        _view->setDesignResolutionSize(640, 1136, vq::ResolutionPolicy::NO_BORDER);
        _handler.emplace(_view.get());
    }
    void key(Uint32 type, SDL_Keycode code, Uint16 mod = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = code;
        e.key.keysym.mod = mod;
        _handler->handle(e);
    }
    void press(SDL_Keycode code, Uint16 mod = 0) {
        key(SDL_KEYDOWN, code, mod);
        key(SDL_KEYUP, code, mod);
    }
    void windowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        _handler->handle(e);
    }
    static std::string code(vq::KeyCode k) { return std::to_string(static_cast<int>(k)); }

    vqtest::TempDir _dir;
    std::string _savedWritable;
    vq::AutoreleasePool::Scope _pool;
    vq::RefPtr<vq::WindowView> _view;
    std::optional<vq::SdlEventHandler> _handler;
    std::vector<std::string> _keys;
};

TEST_F(DesktopWindow, CtrlAndTheFunctionKeysReachTheGameAndAHeldCtrlIsLetGoWhenTheFocusGoes) {
    open(vq::Size(320, 568));
    key(SDL_KEYDOWN, SDLK_LCTRL);
    key(SDL_KEYUP, SDLK_LCTRL);
    press(SDLK_F5);
    press(SDLK_a);
    press(SDLK_SPACE);
    key(SDL_KEYDOWN, SDLK_RCTRL);
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    key(SDL_KEYUP, SDLK_RCTRL); // arrives after the focus came back: already let go
    const std::string ctrl = code(vq::KeyCode::KEY_CTRL), f5 = code(vq::KeyCode::KEY_F5),
                      a = code(vq::KeyCode::KEY_A), space = code(vq::KeyCode::KEY_SPACE);
    EXPECT_EQ(_keys, (std::vector<std::string>{"+" + ctrl, "-" + ctrl, "+" + f5, "-" + f5, "+" + a, "-" + a,
                                               "+" + space, "-" + space, "+" + ctrl, "-" + ctrl}));
}

TEST_F(DesktopWindow, F11AndAltEnterToggleFullScreenAndF12WritesAScreenshotRequest) {
    open(vq::Size(320, 568));
    press(SDLK_F11);
    const bool full = _view->isFullscreen();
    press(SDLK_RETURN, KMOD_LALT);
    EXPECT_NE(_view->isFullscreen(), full);
    EXPECT_TRUE(_keys.empty()) << "the window keys are not the game's";
    // Without a renderer nothing can be captured; the request says where it would go.
    vqtest::LogCapture log;
    press(SDLK_F12);
    vq::Director::getInstance()->mainLoop(1.0f / 60);
    EXPECT_TRUE(log.contains(_dir.path() + "screenshots/velquor-")) ;
    EXPECT_TRUE(vq::FileUtils::isDirectoryExist(_dir.path() + "screenshots"));
}

// A link planted where the screenshots go: F12 writes nothing through it and says so once.
TEST_F(DesktopWindow, F12WritesNothingThroughALinkedScreenshotsFolder) {
    open(vq::Size(320, 568));
    vqtest::TempDir elsewhere;
    std::filesystem::create_symlink(elsewhere.path(), _dir.path() + "screenshots");
    vq::NoFollowFile::resetReports();
    vqtest::LogCapture log;
    press(SDLK_F12);
    press(SDLK_F12);
    vq::Director::getInstance()->mainLoop(1.0f / 60);
    EXPECT_EQ(log.count("is a link"), 1);
    EXPECT_FALSE(log.contains("screenshots/velquor-")) << "no capture is asked for";
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere.path()));
    vq::NoFollowFile::resetReports();
}

// The start-up fit fills the window; a reshaped window shows the whole design, letterboxed.
TEST_F(DesktopWindow, AReshapedWindowIsLetterboxedNotCropped) {
    open(vq::Size(320, 568));
    EXPECT_EQ(_view->getResolutionPolicy(), vq::ResolutionPolicy::NO_BORDER);
    SDL_SetWindowSize(_view->getWindow(), 800, 568);
    windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
    EXPECT_EQ(_view->getResolutionPolicy(), vq::ResolutionPolicy::SHOW_ALL);
    const vq::Rect viewport = _view->getViewportRect();
    EXPECT_FLOAT_EQ(viewport.size.height, 568);
    EXPECT_LT(viewport.size.width, 800); // bars left and right
    EXPECT_GT(viewport.origin.x, 0);
}

// A window the player left in another shape opens in it next time, so it
// shows the whole design from the start instead of a cropped middle.
TEST_F(DesktopWindow, AWindowReopenedInAnotherShapeIsLetterboxedFromTheStart) {
    open(vq::Size(0, 0));
    SDL_SetWindowSize(_view->getWindow(), 800, 600);
    windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
    _handler.reset();
    _view->end();
    _view = nullptr;

    open(vq::Size(0, 0));
    EXPECT_EQ(_view->getResolutionPolicy(), vq::ResolutionPolicy::SHOW_ALL);
    EXPECT_GT(_view->getViewportRect().origin.x, 0); // bars left and right
}

TEST_F(DesktopWindow, TheWindowOpensWhereItWasLeftAndHidesThePointerOnRequest) {
    open(vq::Size(0, 0));
    SDL_SetWindowSize(_view->getWindow(), 400, 700);
    windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
    vq::PointerCursor::setHidden(true);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    vq::PointerCursor::setHidden(false);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    _handler.reset();
    _view->end();
    const auto kept = vq::WindowPlacement::readFrom(_dir.path());
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->width, 400);
    EXPECT_EQ(kept->height, 700);

    _view = nullptr;
    open(vq::Size(0, 0));
    int w = 0, h = 0;
    SDL_GetWindowSize(_view->getWindow(), &w, &h);
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, 700);

    // A window sized on the command line is a one-off: it leaves the placement alone.
    _handler.reset();
    _view->end();
    _view = nullptr;
    open(vq::Size(200, 356));
    _handler.reset();
    _view->end();
    EXPECT_EQ(vq::WindowPlacement::readFrom(_dir.path())->width, 400);
}

} // namespace
