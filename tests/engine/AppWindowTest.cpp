/*
 * Drives the desktop start-up and input code without a screen. The launch tests hand parsed
 * options to launchApplication and check its exit code and what it leaves behind. The input tests
 * build SDL events by hand and pass them straight to the event handler, bypassing SDL's own queue;
 * the events come out as touches, key codes or calls on the focused text field. Environment
 * variables and the engine's singletons are shared by the whole process, so the tests put back
 * what they change.
 */
#include "engine/base/AutoreleasePool.h"
#include "engine/demo/DemoApplication.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerTouch.h"
#include "engine/event/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/IMEDispatcher.h"
#include "engine/platform/desktop/CommandLine.h"
#include "engine/platform/desktop/SdlEventHandler.h"
#include "engine/platform/desktop/WindowView.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"

#include "support/TempDir.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>

namespace {

// Sets an environment variable for the scope and puts the old value back.
class ScopedEnv {
public:
    // A null value unsets the variable.
    ScopedEnv(const char* name, const char* value) : _name(name) {
        // The old value is copied into a string, because the pointer from getenv may no longer be
        // valid once setenv changes the variable.
        if (const char* old = std::getenv(name)) {
            _old = old;
        }
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        // An empty optional means the variable did not exist, which is different from existing
        // with an empty value. Only in the first case is it removed again.
        if (_old) {
            setenv(_name, _old->c_str(), 1);
        } else {
            unsetenv(_name);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive the object. The callers here pass string
    // literals.
    const char* _name;
    std::optional<std::string> _old;
};

TEST(AppWithoutDisplay, SaysToUseHeadlessAndExitsOne) {
    // No window system at all, and a video driver that does not exist.
    const std::vector<std::vector<std::pair<const char*, const char*>>> environments = {
        {{"SDL_VIDEODRIVER", nullptr}, {"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}},
        {{"SDL_VIDEODRIVER", "no-such-display"}},
    };
    for (const auto& environment : environments) {
        // Held by pointer because a copied ScopedEnv would restore the variable when the copy
        // dies, for instance when the vector grows. The vector ends with each round, so the second
        // environment starts from the original variables.
        std::vector<std::unique_ptr<ScopedEnv>> scoped;
        for (const auto& [name, value] : environment) {
            scoped.push_back(std::make_unique<ScopedEnv>(name, value));
        }
        vqtest::TempDir dir;
        vq::DemoApplication demo;
        const vq::CommandLineResult parsed = vq::parseCommandLine({"--demo", "--assets", dir.path(), "--data-dir", dir.path() + "data", "--frames", "2"});
        // Capturing starts after the command line is parsed, so only what the launch itself prints
        // is counted.
        testing::internal::CaptureStderr();
        EXPECT_EQ(vq::launchApplication(demo, parsed.options), 1);
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_NE(printed.find("--headless"), std::string::npos) << printed;
        // The first line break must be the last character, which means exactly one line. Empty
        // output would pass this too, since both sides wrap to npos, but the check above has
        // already failed then.
        EXPECT_EQ(printed.find('\n'), printed.size() - 1) << "one line: " << printed;
    }
}

// A text field that records what the keyboard sends it.
struct Field : vq::IMEDelegate {
    std::string text, composition;
    int deletes = 0, returns = 0;
    // Committed text adds up over the calls, while setCompositionText replaces the composition
    // before it.
    void insertText(const std::string& t) override { text += t; }
    void deleteBackward() override { ++deletes; }
    void setCompositionText(const std::string& t, int) override { composition = t; }
    void didReturn() override { ++returns; }
};

// Builds a window, an event handler and two recording listeners for each test. The helpers turn
// short calls such as mouse() or press() into SDL events, and the tests compare what ended up in
// _touches, _keys and _field.
class WindowInput : public testing::Test {
protected:
    void SetUp() override {
        // A skip here still leads to TearDown, which therefore has to cope with a null view and an
        // empty handler.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            GTEST_SKIP() << SDL_GetError();
        }
        // 320 x 568 pixels for the 640 x 1136 design: half scale.
        _view = vq::WindowView::create("test", vq::Size(320, 568));
        ASSERT_NE(_view, nullptr);
        _view->setDesignResolutionSize(640, 1136, vq::ResolutionPolicy::SHOW_ALL);
        // The handler gets a plain pointer to the view, so the view must stay alive for as long as
        // the handler is used.
        _handler.emplace(_view.get());

        auto* touches = vq::EventListenerTouchOneByOne::create();
        // Returning true claims the touch; the tests then expect its moves and its end to arrive
        // as well.
        touches->onTouchBegan = [this](vq::Touch* t, vq::Event*) {
            _touches.push_back("began " + where(t));
            return true;
        };
        touches->onTouchMoved = [this](vq::Touch* t, vq::Event*) { _touches.push_back("moved " + where(t)); };
        touches->onTouchEnded = [this](vq::Touch* t, vq::Event*) { _touches.push_back("ended " + where(t)); };
        auto* keys = vq::EventListenerKeyboard::create();
        keys->onKeyPressed = [this](vq::KeyCode k, vq::Event*) { _keys.push_back(static_cast<int>(k)); };
        dispatcher()->addEventListenerWithFixedPriority(touches, -1);
        dispatcher()->addEventListenerWithFixedPriority(keys, -1);
    }
    void TearDown() override {
        // The dispatcher is a singleton and _field dies with the fixture, so it is detached even
        // when a test never attached it.
        vq::IMEDispatcher::getInstance()->detach(&_field);
        vq::Director::getInstance()->reset();
        // The handler goes before the view it points to, and both go before the video subsystem is
        // shut down.
        _handler.reset();
        _view = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    static vq::EventDispatcher* dispatcher() { return vq::Director::getInstance()->getEventDispatcher(); }
    // Coordinates are cut to whole numbers, so that the expected strings need no decimals.
    static std::string where(vq::Touch* t) {
        return std::to_string(static_cast<int>(t->getLocation().x)) + "," +
               std::to_string(static_cast<int>(t->getLocation().y));
    }

    void mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, and motion and button events keep their position in different
        // members. Filling the wrong one would leave the handler with a wrong position.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        _handler->handle(e);
    }
    void key(Uint32 type, SDL_Keycode code) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = code;
        _handler->handle(e);
    }
    // Sends both halves of a keystroke. Only onKeyPressed is recorded, so one press is expected to
    // add one entry at most.
    void press(SDL_Keycode code) {
        key(SDL_KEYDOWN, code);
        key(SDL_KEYUP, code);
    }
    void text(Uint32 type, const char* utf8) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_TEXTINPUT) {
            // The copy is cut to the size of the event's buffer and always terminated, so test
            // strings must be short enough to fit.
            SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
        } else {
            SDL_strlcpy(e.edit.text, utf8, sizeof(e.edit.text));
        }
        _handler->handle(e);
    }

    // Declared first so that the driver is chosen before SetUp initialises SDL, and restored only
    // after the other members are gone.
    ScopedEnv _driver{"SDL_VIDEODRIVER", "dummy"};
    // Objects autoreleased during a test live until this scope ends, which is after TearDown.
    vq::AutoreleasePool::Scope _pool;
    vq::RefPtr<vq::WindowView> _view;
    std::optional<vq::SdlEventHandler> _handler;
    std::vector<std::string> _touches;
    std::vector<int> _keys;
    Field _field;
};

TEST_F(WindowInput, TheMouseIsAFingerInDesignPointsAlsoWhenLetterboxed) {
    mouse(SDL_MOUSEMOTION, 10, 10); // no button held: not a touch
    // Window y runs down and design y runs up. At half scale, 160 becomes 320, and 284 becomes 568
    // from the top, which is 1136 - 568 = 568 from the bottom.
    mouse(SDL_MOUSEBUTTONDOWN, 160, 284);
    mouse(SDL_MOUSEMOTION, 0, 568);
    mouse(SDL_MOUSEBUTTONUP, 0, 568);
    EXPECT_EQ(_touches, (std::vector<std::string>{"began 320,568", "moved 0,0", "ended 0,0"}));

    // Wider than the design: bars left and right, the design area in the middle.
    _view->setFrameSize(400, 568);
    _touches.clear();
    // The scale stays at min(400/640, 568/1136) = 0.5, so the design area is 320 pixels wide and
    // each bar is (400 - 320) / 2 = 40. Window x 40 is therefore design x 0.
    mouse(SDL_MOUSEBUTTONDOWN, 40 + 160, 284);
    mouse(SDL_MOUSEBUTTONUP, 40, 0);
    EXPECT_EQ(_touches, (std::vector<std::string>{"began 320,568", "ended 0,1136"}));
}

TEST_F(WindowInput, EscapeAndBackspaceAreTheBackKeyUnlessAFieldHasTheFocus) {
    press(SDLK_ESCAPE);
    press(SDLK_BACKSPACE);
    press(SDLK_RETURN);
    // Both Escape and Backspace arrive as code 6, while Return keeps a code of its own.
    EXPECT_EQ(_keys, (std::vector<int>{6, 6, static_cast<int>(vq::KeyCode::KEY_RETURN)}));

    vq::IMEDispatcher::getInstance()->attach(&_field);
    _keys.clear();
    text(SDL_TEXTINPUT, "やま");
    press(SDLK_BACKSPACE);
    press(SDLK_RETURN);
    // Return reaches the field as didReturn and adds no line break to the text.
    EXPECT_EQ(_field.text, "やま");
    EXPECT_EQ(_field.deletes, 1);
    EXPECT_EQ(_field.returns, 1);
    EXPECT_TRUE(_keys.empty()) << "the field took Backspace and Return";
    press(SDLK_ESCAPE);
    EXPECT_EQ(_keys, (std::vector<int>{6})) << "Escape stays the back key";
}

TEST_F(WindowInput, AnInputMethodsCompositionKeepsItsKeys) {
    // The order of events matters here: while a composition is open Backspace must not reach the
    // field, and once the text is committed it must.
    vq::IMEDispatcher::getInstance()->attach(&_field);
    text(SDL_TEXTEDITING, "かんじ");
    EXPECT_EQ(_field.composition, "かんじ");
    press(SDLK_BACKSPACE); // the input method edits its composition
    EXPECT_EQ(_field.deletes, 0);
    text(SDL_TEXTINPUT, "漢字");
    EXPECT_EQ(_field.composition, "") << "a commit ends the composition";
    EXPECT_EQ(_field.text, "漢字");
    press(SDLK_BACKSPACE);
    EXPECT_EQ(_field.deletes, 1);
}

TEST(AppWindow, RunsTheDemoInAWindowAndCapturesAFrame) {
    // SDL's dummy driver: a real window code path with no screen behind it.
    ScopedEnv driver("SDL_VIDEODRIVER", "dummy");
    vqtest::TempDir dir;
    const std::string shot = dir.path() + "window.png";
    // The launch works on the shared FileUtils, so the root is remembered here and put back before
    // the first assertion that can leave the test.
    const std::string previousRoot = vq::FileUtils::getInstance()->getDefaultResourceRootPath();
    vq::DemoApplication demo;
    const vq::CommandLineResult parsed = vq::parseCommandLine(
        {"--demo", "--assets", dir.path(), "--data-dir", dir.path() + "data", "--frame", "360x640", "--frames", "4",
         "--screenshot", "3:" + shot});
    EXPECT_EQ(vq::launchApplication(demo, parsed.options), 0);
    vq::FileUtils::getInstance()->setDefaultResourceRootPath(previousRoot);
    vq::Image picture;
    // Only a readable picture that is not empty is asked for; its size is not compared with the
    // requested frame.
    ASSERT_TRUE(picture.initWithImageFile(shot));
    EXPECT_GT(picture.getWidth(), 0);
}

} // namespace
