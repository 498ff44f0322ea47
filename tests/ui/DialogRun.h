#pragma once

// The game launched headless the way `velquor --headless --input F
// --screenshot N:F` runs it, on a scene of the test's own: a main layer with
// the name of one of the game's scenes (the back key finds dialogs by it),
// which opens the dialog under test and hands the back key to the dialog
// manager as the game's scenes do. Probes look at the tree at given frames,
// after that frame's scripted input.

#include "engine/base/Geometry.h"
#include "services/NativeBridge.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace vq {
class Node;
}

namespace uitest {

struct Probe {
    int frame;
    std::function<void(vq::Node* host)> check;
};

struct DialogRun {
    std::string sceneName = "ChapterScene";
    // Opens the dialog on the scene's main layer before the first frame.
    std::function<void(vq::Node* host)> open;
    // Scripted input, one event a line (docs/command-line.md).
    std::string input;
    std::vector<Probe> probes;
    // Runs on every frame before the probes, as a scene's frame step would.
    std::function<void(vq::Node* host)> eachFrame;
    std::vector<std::pair<int, std::string>> screenshots;
    int frames = 30;
    std::string platform = "linux";
    std::string frameSize = "640x1136";
};

class HeadlessDialogTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Runs the game to the last frame; the exit code (0 when all went well).
    // Every probe must have run.
    int play(const DialogRun& run);
    // Drops every singleton, as a new process would start.
    static void resetGame();
    // Where the screenshots go, to be looked at after a run.
    static std::string shotPath(const std::string& name);

    vqtest::TempDir data;

private:
    std::string _previousRoot, _previousWritable;
};

// Takes the place of the host application while it lives and keeps what the
// game asked of it.
class RecordingHost : public PlatformEx::BridgeHost {
public:
    RecordingHost() : _previous(PlatformEx::NativeBridge::setHost(this)) {}
    ~RecordingHost() override { PlatformEx::NativeBridge::setHost(_previous); }
    RecordingHost(const RecordingHost&) = delete;
    RecordingHost& operator=(const RecordingHost&) = delete;

    void setEnableAd(bool) override {}
    void setEnableRectangleAd(bool) override {}
    void showRewardedVideoAds() override {}
    void openStorePage(const char* link) override { storeLinks.emplace_back(link); }
    void openShareDialog(const char* text, const char*) override { shareTexts.emplace_back(text); }

    std::vector<std::string> storeLinks, shareTexts;

private:
    PlatformEx::BridgeHost* _previous;
};

// The sound effects played so far (their files), in order.
std::vector<std::string> playedEffects();
// Whether an effect whose file names `name` was played.
bool played(const std::string& name);

} // namespace uitest
