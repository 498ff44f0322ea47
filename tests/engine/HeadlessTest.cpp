/*
 * Launches small applications without a window from a parsed command line, then checks what
 * reached them and what was left on disk and on the console. The exit code tells how a run went: 0
 * for a completed run, 1 for a screenshot that could not be written, 2 for an input file refused
 * before launch. ProbeApp stamps each event with its count of updates, so tests compare the
 * distance between events and need not know which update belongs to which frame. Input,
 * screenshots and logs live in a temporary folder.
 */
#include "engine/base/NoFollowFile.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerTouch.h"
#include "engine/event/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/IMEDispatcher.h"
#include "engine/platform/View.h"
#include "engine/platform/desktop/CommandLine.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EditBox.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Opaque, so a screenshot pixel can be compared with it exactly.
constexpr vq::Color4B kFill{10, 200, 30, 255};

// A game that records what reaches it, and when: "when" is the number of
// frame updates its layer has seen so far.
class ProbeApp : public vq::Application, public vq::IMEDelegate {
public:
    struct Seen {
        std::string what;
        int updates;
        // Filled in for touches only; other events leave it at zero.
        vq::Vec2 point;
    };
    bool launched = false;
    int updates = 0;
    std::vector<float> steps;
    std::vector<Seen> seen;
    // Read once during launch, so a test must set it before the run.
    bool wantFocus = true;

    bool applicationDidFinishLaunching() override {
        launched = true;
        vq::Director* director = vq::Director::getInstance();
        // The view comes first, because the design resolution is set on it.
        director->setView(vq::View::create("probe"));
        director->getView()->setDesignResolutionSize(640, 1136, vq::ResolutionPolicy::SHOW_ALL);
        // The step test expects exactly this interval as every dt.
        director->setAnimationInterval(1.0f / 30);

        vq::Scene* scene = vq::Scene::create();
        vq::LayerColor* layer = vq::LayerColor::create(kFill);
        scene->addChild(layer);
        // An interval of 0 asks for a call on every frame; this counter is the clock for all the
        // stamps.
        layer->schedule([this](float dt) {
            ++updates;
            steps.push_back(dt);
        }, 0, "probe");

        auto* touches = vq::EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this](vq::Touch* t, vq::Event*) {
            seen.push_back({"began", updates, t->getLocation()});
            // Returning true claims the touch, so that its end is reported to this listener too.
            return true;
        };
        touches->onTouchEnded = [this](vq::Touch* t, vq::Event*) { seen.push_back({"ended", updates, t->getLocation()}); };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, layer);

        auto* keys = vq::EventListenerKeyboard::create();
        keys->onKeyPressed = [this](vq::KeyCode key, vq::Event*) {
            // Keys are recorded by number; the tests look for the back key as "key6".
            seen.push_back({"key" + std::to_string(static_cast<int>(key)), updates, {}});
        };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, layer);

        if (wantFocus) {
            // Makes the app the receiver of insertText and deleteBackward. Without it typed text
            // is dropped and Backspace arrives as the back key.
            vq::IMEDispatcher::getInstance()->attach(this);
        }
        director->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override { seen.push_back({"background", updates, {}}); }
    void applicationWillEnterForeground() override { seen.push_back({"foreground", updates, {}}); }

    void insertText(const std::string& text) override { seen.push_back({"text:" + text, updates, {}}); }
    void deleteBackward() override { seen.push_back({"delete", updates, {}}); }

    // The dispatcher must not keep a pointer to a destroyed app. This also runs when attach was
    // never called: with wantFocus off, or after a run that stopped before launch.
    ~ProbeApp() override { vq::IMEDispatcher::getInstance()->detach(this); }

    // Gives the stamp of the first event with this name. An absent event gives -1, because 0 is a
    // real stamp: something that came before the first update.
    int updatesAt(const std::string& what) const {
        for (const Seen& s : seen) {
            if (s.what == what) {
                return s.updates;
            }
        }
        return -1;
    }
};

class HeadlessRun : public testing::Test {
protected:
    // A run is given its own asset folder, so the root is put back for the tests that follow.
    void TearDown() override { vq::FileUtils::getInstance()->setDefaultResourceRootPath(_previousRoot); }

    int run(ProbeApp& app, std::vector<std::string> arguments) {
        // The writable folder too: a run writes its log file there.
        arguments.insert(arguments.begin(), {"--headless", "--assets", _dir.path(), "--data-dir", _dir.path() + "data"});
        const vq::CommandLineResult parsed = vq::parseCommandLine(arguments);
        // EXPECT and not ASSERT, which cannot be used in a function that returns a value.
        EXPECT_EQ(parsed.status, vq::CommandLineResult::Status::RUN) << parsed.error;
        return vq::launchApplication(app, parsed.options);
    }

    vqtest::TempDir _dir;
    std::string _previousRoot = vq::FileUtils::getInstance()->getDefaultResourceRootPath();
};

TEST_F(HeadlessRun, StopsAfterTheFramesWithFixedStepsAndWritesTheScreenshot) {
    ProbeApp app;
    const std::string shot = _dir.path() + "shots/frame5.png";
    // The screenshot argument is a frame number, a colon and the path.
    EXPECT_EQ(run(app, {"--frames", "6", "--frame", "320x568", "--screenshot", "5:" + shot}), 0);
    ASSERT_TRUE(app.launched);
    // Six frames may give five or six updates: the test leaves open whether the frame that starts
    // the scene already updates the layer.
    ASSERT_GE(app.steps.size(), 5u);
    EXPECT_LE(app.steps.size(), 6u);
    for (float dt : app.steps) {
        EXPECT_FLOAT_EQ(dt, 1.0f / 30) << "every frame advances the clock by the frame interval";
    }

    vq::Image picture;
    ASSERT_TRUE(picture.initWithImageFile(shot)) << "the folder of the screenshot is made on demand";
    EXPECT_EQ(picture.getWidth(), 320);
    EXPECT_EQ(picture.getHeight(), 568);
    // The 320 x 568 frame is half the 640 x 1136 design both ways, so SHOW_ALL leaves no bars and
    // this is the middle of the layer.
    EXPECT_EQ(picture.getPixel(160, 284), kFill);
}

TEST_F(HeadlessRun, PlaysScriptedInputAtTheStartOfItsFrame) {
    ProbeApp app;
    // Each line is a frame number, a command and its arguments; a line starting with # is a
    // comment.
    const std::string input = _dir.write("input.txt",
                                         "# taps, keys, text and the lifecycle\n"
                                         "3 tap 100 200\n"
                                         "5 key back\n"
                                         "6 text 山田\n"
                                         "6 key backspace\n"
                                         "7 background\n"
                                         "8 foreground\n");
    EXPECT_EQ(run(app, {"--frames", "10", "--input", input}), 0);

    // The tap on frame 3 is the base for the rest. If its stamp is 2, the back key on frame 5 must
    // have 4, the text and Backspace on frame 6 have 5, and the lifecycle events on frames 7 and 8
    // have 6 and 7.
    const int tap = app.updatesAt("began");
    ASSERT_GE(tap, 0);
    EXPECT_EQ(app.updatesAt("ended"), tap) << "a tap begins and ends on its frame";
    // The tap is the earliest line of the script, so its beginning is the first thing seen.
    EXPECT_EQ(app.seen[0].point, vq::Vec2(100, 200)) << "scripted points are design points";
    EXPECT_EQ(app.updatesAt("key6"), tap + 2) << "the back key arrives two frames after the tap";
    EXPECT_EQ(app.updatesAt("text:山田"), tap + 3);
    EXPECT_EQ(app.updatesAt("delete"), tap + 3) << "Backspace deletes a letter while a field has the focus";
    EXPECT_EQ(app.updatesAt("background"), tap + 4);
    EXPECT_EQ(app.updatesAt("foreground"), tap + 5);
}

TEST_F(HeadlessRun, BackspaceWithoutAFocusedFieldIsTheBackKey) {
    ProbeApp app;
    app.wantFocus = false;
    EXPECT_EQ(run(app, {"--frames", "3", "--input", _dir.write("in.txt", "2 key backspace\n2 text lost\n")}), 0);
    // The same code that "key back" produces.
    EXPECT_GE(app.updatesAt("key6"), 0);
    EXPECT_EQ(app.updatesAt("text:lost"), -1);
}

TEST_F(HeadlessRun, DebugLinesGoToTheLogFileAndToTheConsoleOnlyWhenVerbose) {
    // Text typed with no field focused is logged (a debug line), escaped.
    const std::string input = _dir.write("in.txt", "2 text \x1b[31mred\n");
    for (const bool verbose : {false, true}) {
        SCOPED_TRACE(verbose ? "verbose" : "quiet");
        ProbeApp app;
        app.wantFocus = false;
        std::vector<std::string> arguments{"--frames", "3", "--input", input};
        if (verbose) {
            arguments.push_back("--verbose");
        }
        // Both passes use one data folder, so the quiet run's log must not be there to satisfy the
        // verbose run. Removing a file that does not exist is no error.
        std::filesystem::remove(_dir.path() + "data/log/velquor.log");
        testing::internal::CaptureStderr();
        EXPECT_EQ(run(app, arguments), 0);
        const std::string console = testing::internal::GetCapturedStderr();
        std::ifstream file(_dir.path() + "data/log/velquor.log");
        // The extra parentheses keep this from being read as a function declaration.
        const std::string logged((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // The doubled backslash looks for the four characters \x1b in the log, where the script
        // held the single escape byte.
        EXPECT_NE(logged.find("[debug] input line 1: no text field has the focus; '\\x1b[31mred' was not typed"),
                  std::string::npos)
            << logged;
        // The line must be on the console when verbose and absent when quiet; one comparison
        // covers both.
        EXPECT_EQ(console.find("was not typed") != std::string::npos, verbose) << console;
        EXPECT_EQ(console.find('\x1b'), std::string::npos) << "no escape sequence reaches the terminal";
    }
}

// A link planted where the log folder belongs would carry the whole log
// elsewhere: the run goes on without its file, says so once and is told on screen.
TEST_F(HeadlessRun, ALinkedLogFolderIsRefusedWithOneLineAndOneNotice) {
    namespace fs = std::filesystem;
    vqtest::TempDir elsewhere;
    fs::create_directories(_dir.path() + "data");
    // The data folder itself is real; only the log folder inside it is a link.
    fs::create_symlink(elsewhere.path(), _dir.path() + "data/log");
    // Refusals are reported once, so one remembered from an earlier test would silence this run.
    // The second reset below does the same for later tests.
    vq::NoFollowFile::resetReports();
    std::vector<std::string> told;
    vq::NoFollowFile::setLinkedFolderHandler([&](const std::string& folder) { told.push_back(folder); });
    ProbeApp app;
    testing::internal::CaptureStderr();
    EXPECT_EQ(run(app, {"--frames", "3"}), 0);
    const std::string console = testing::internal::GetCapturedStderr();
    // The handler holds a reference to the local list, so it must be gone before the test returns.
    vq::NoFollowFile::setLinkedFolderHandler(nullptr);
    vq::NoFollowFile::resetReports();
    EXPECT_TRUE(app.launched);
    EXPECT_TRUE(fs::is_empty(elsewhere.path())) << "nothing is written into the folder the link points at";
    size_t lines = 0;
    // Counts how often the phrase occurs, each search starting one character past the last hit.
    for (size_t at = console.find("is a link"); at != std::string::npos; at = console.find("is a link", at + 1)) {
        ++lines;
    }
    EXPECT_EQ(lines, 1u) << console;
    EXPECT_EQ(told, (std::vector<std::string>{_dir.path() + "data/log"}));
}

TEST_F(HeadlessRun, AMalformedOrMissingInputFileStopsTheRunBeforeItStarts) {
    const struct {
        const char* name;
        const char* contents; // nullptr: the file does not exist
    } cases[] = {{"bad.txt", "1 tap 1 2\n2 wobble\n"}, {"missing.txt", nullptr}};
    // The first line of bad.txt is valid, yet the app must not launch: the whole script is checked
    // before anything runs.
    for (const auto& c : cases) {
        ProbeApp app;
        const std::string path = c.contents ? _dir.write(c.name, c.contents) : _dir.path() + c.name;
        testing::internal::CaptureStderr();
        EXPECT_EQ(run(app, {"--frames", "3", "--input", path}), 2) << c.name;
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(app.launched) << c.name;
        // A malformed file is reported by its line number, a missing one by its path.
        EXPECT_NE(printed.find(c.contents ? "line 2" : path), std::string::npos) << printed;
    }
}

TEST_F(HeadlessRun, AScreenshotThatCannotBeWrittenFailsTheRun) {
    ProbeApp app;
    const std::string blocker = _dir.write("file", "x");
    testing::internal::CaptureStderr();
    // The path treats a plain file as a folder, so the folder for the picture cannot be made. The
    // run has already started by then, hence 1 and not 2.
    EXPECT_EQ(run(app, {"--frames", "2", "--screenshot", "1:" + blocker + "/shot.png"}), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("frame 1"), std::string::npos);
}

// The whole road of typed text: a scripted tap focuses the edit box, the
// typed text and Backspace reach it through the dispatcher.
class EditBoxApp : public vq::Application {
public:
    // Holds a reference of its own, so the text can still be read after the launch has returned.
    vq::RefPtr<vq::ui::EditBox> box;
    bool applicationDidFinishLaunching() override {
        vq::Director* director = vq::Director::getInstance();
        director->setView(vq::View::create("edit"));
        director->getView()->setDesignResolutionSize(640, 1136, vq::ResolutionPolicy::SHOW_ALL);
        vq::Scene* scene = vq::Scene::create();
        box = vq::ui::EditBox::create(vq::Size(400, 60));
        // The middle of the design, the very point the scripted tap aims at.
        box->setPosition(320, 568);
        scene->addChild(box.get());
        director->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

TEST_F(HeadlessRun, ScriptedTextReachesTheEditBoxTheTapFocused) {
    EditBoxApp app;
    const std::string input = _dir.write("typing.txt", "2 text ignored\n3 tap 320 568\n4 text 山田\n5 key backspace\n6 text 川\n");
    // Built by hand because the fixture's run takes a ProbeApp.
    const vq::CommandLineResult parsed =
        vq::parseCommandLine({"--headless", "--assets", _dir.path(), "--data-dir", _dir.path() + "data", "--frames", "8",
                              "--input", input});
    ASSERT_EQ(vq::launchApplication(app, parsed.options), 0);
    // The text on frame 2 comes before the tap and is lost. Frame 4 gives 山田, Backspace takes off
    // the whole last letter and not just one of its UTF-8 bytes, leaving 山, and frame 6 adds 川.
    EXPECT_EQ(app.box->getText(), "山川");
}

} // namespace
