#pragma once

// The story scene of NovelSceneTestSupport for the typewriter and backlog
// tests: a scene script of the test's own started at once, frames of a
// hundredth of a second so that message times are whole frames, and taps
// that take no frame of their own.

#include "NovelSceneTestSupport.h"

#include "engine/scene/Label.h"
#include "foundation/AppDelegate.h"
#include "story/script/ScriptActions.h"

#include <string>
#include <vector>

namespace typewritertest {

constexpr float FRAME = 0.01f;
constexpr int SCENE_NO = 990;

using Event = storytest::Ev;

class StoryTest : public storytest::NovelSceneTest {
protected:
    void SetUp() override {
        NovelSceneTest::SetUp();
        savedDesign = AppDelegate::_designResolutionSize;
        AppDelegate::_designResolutionSize = vq::Size(640, 1136);
    }
    void TearDown() override {
        NovelSceneTest::TearDown();
        ScriptActions::deleteInstance();
        AppDelegate::_designResolutionSize = savedDesign;
    }

    // Creates, prepares and shows a scene of these events; its first event has played when this returns.
    NovelScene* start(const std::vector<Event>& events) {
        writeScene(SCENE_NO, events);
        novel = NovelSceneTest::start(SCENE_NO);
        return novel;
    }
    // A scene whose first message is this one (with the speed, voice and speaker when given).
    NovelScene* talk(const std::string& message, const std::string& speed = "", const std::string& voice = "-",
                     const std::string& speaker = "") {
        return start({{"talkwin", {"true", "0", "0", "false"}},
                      {"talk", {speaker, message, voice, speed}},
                      {"talk", {"", "次のメッセージ", "-", "0"}}});
    }

    // A scene that opens on a choice of two options; the first leads to the message "東", the second to "西".
    NovelScene* choose(const std::string& first, const std::string& second) {
        return start({{"talkwin", {"true", "0", "0", "false"}},
                      {"select", {first + ":l1:1", second + ":l2:2"}},
                      {"label", {"l1"}},
                      {"talk", {"", "東", "-", "0"}},
                      {"label", {"l2"}},
                      {"talk", {"", "西", "-", "0"}}});
    }

    static void frames(int count) {
        for (int i = 0; i < count; ++i) {
            vq::Director::getInstance()->mainLoop(FRAME);
        }
    }
    // A tap on the stage that ends before the next frame.
    static void tapNow() {
        vq::EventDispatcher* events = vq::Director::getInstance()->getEventDispatcher();
        events->dispatchTouch(vq::TouchPhase::BEGAN, 0, vq::Vec2(320, 700));
        events->dispatchTouch(vq::TouchPhase::ENDED, 0, vq::Vec2(320, 700));
    }
    vq::Label* label() const { return novel->getLabelMessage(); }
    std::string shownText() const { return label() ? label()->getString() : ""; }
    vq::Node* stageNode(const std::string& name) const { return node(novel, name); }
    std::vector<vq::AudioCall> plays() const { return backend->tracks().getLog().getCalls("play"); }
    // How many effects or voices of that file have played.
    int played(const std::string& key) const {
        int count = 0;
        for (const vq::AudioCall& call : plays()) {
            count += call.file.find(key) != std::string::npos ? 1 : 0;
        }
        return count;
    }

    vq::Size savedDesign;
    NovelScene* novel = nullptr;
};

} // namespace typewritertest
