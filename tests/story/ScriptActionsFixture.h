#pragma once

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/SeekNode.h"
#include "foundation/GameManager.h"
#include "services/AudioManager.h"
#include "story/script/ScriptActions.h"
#include "story/script/ScriptManager.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace effecttest {

// Frames of exactly one hundredth of a second, so times in the markup are whole frames.
constexpr float FRAME = 0.01f;

// The stage the effects look their targets up in, as the novel scene's
// layout has it, running in a scene on the deterministic clock:
// root / PanelMain (640 x 1136) / PanelBg, PanelCharacter / CharMain
// (200 x 400, anchored at its bottom centre), PanelFlashScreen.
class StageTest : public ::testing::Test {
protected:
    void SetUp() override {
        vq::Director::getInstance()->reset();
        vq::Director::getInstance()->getScheduler()->clearMainThreadQueue();
        backend = vq::AudioSystem::startNull();
        scene = vq::Scene::create();
        vq::Director::getInstance()->runWithScene(scene);
        root = vq::Node::create();
        root->setName("NovelScene");
        scene->addChild(root);
        stage = addPanel(root, "PanelMain");
        bg = addPanel(stage, "PanelBg");
        characters = addPanel(stage, "PanelCharacter");
        flash = addPanel(stage, "PanelFlashScreen");
        character = vq::Node::create();
        character->setName("CharMain");
        character->setContentSize(vq::Size(200, 400));
        character->setAnchorPoint(vq::Vec2(0.5f, 0));
        character->setPosition(320, -20);
        characters->addChild(character);
        picture = vq::Sprite::create();
        picture->setTextureRect(vq::Rect(0, 0, 200, 400));
        character->addChild(picture);
        frame(); // the scene enters
    }
    void TearDown() override {
        vq::Director::getInstance()->reset();
        ScriptActions::deleteInstance();
        ScriptManager::deleteInstance();
        GameManager::deleteInstance();
        AudioManager::deleteInstance();
        vq::AudioSystem::shutdown();
        vq::Director::getInstance()->getScheduler()->clearMainThreadQueue();
    }

    static vq::Node* addPanel(vq::Node* parent, const std::string& name) {
        vq::Node* panel = vq::Node::create();
        panel->setName(name);
        panel->setContentSize(vq::Size(640, 1136));
        parent->addChild(panel);
        return panel;
    }

    // Runs the effects of a markup text as the stage commands do: one
    // sequence on the root. The calls fire in the first frame after this.
    void play(const std::string& markup, bool skip = false) {
        ScriptActions::ActionList list = ScriptActions::getInstance()->getActionListFromScript(markup, root, skip);
        list.emplace_back(vq::CallFunc::create([this] { ++finished; }));
        root->runAction(vq::Sequence::create(list));
    }

    static void frames(int count) {
        for (int i = 0; i < count; ++i) {
            frame();
        }
    }
    static void frame() { vq::Director::getInstance()->mainLoop(FRAME); }

    vq::Node* node(const std::string& path) const { return vq::ui::findNodeByPath(root, path); }
    int soundsPlayed() const { return backend->tracks().getLog().count("play"); }

    vqtest::LogCapture log;
    vq::NullAudioBackend* backend = nullptr;
    vq::Scene* scene = nullptr;
    vq::Node* root = nullptr;
    vq::Node* stage = nullptr;
    vq::Node* bg = nullptr;
    vq::Node* characters = nullptr;
    vq::Node* flash = nullptr;
    vq::Node* character = nullptr;
    vq::Sprite* picture = nullptr; // the character's one picture
    int finished = 0;              // the sequence of play() has reached its end
};

} // namespace effecttest
