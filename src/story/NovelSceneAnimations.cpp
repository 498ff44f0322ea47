// The saving and loading marks and the credits roll of the "ending" command.

#include "story/NovelScene.h"

#include "engine/text/Translation.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LayoutLoader.h"
#include "foundation/GameManager.h"
#include "services/AnalyticsHelper.h"
#include "services/Converter.h"

#include <cstdio>

namespace {
// Puts a turning circle with a caption on the main node for saving or loading, takes it away again
// later, and plays the credits. The marks are named children of the main node: the end methods
// look up by name what the start methods made, so no field holds them. The timed steps of an end
// method run as a sequence on the scene, while the fades run on the marks themselves. The credits
// first add a named layer to the centre panel and then build their steps by searching it, so that
// order must stay.
constexpr const char* kCircleFrame = "images/parts/common/saving_circle.png";
constexpr float kMarkX = 70;
constexpr float kCircleY = 420;
constexpr float kTextY = 360;
constexpr float kEndingRaise = 90;

// Finds or makes the turning circle and its caption under parent.
void viewMark(vq::Node* parent, const char* circleName, const char* textName, const char* color,
              const std::string& text, float x) {
    if (!parent) {
        return;
    }
    auto* circle = dynamic_cast<vq::Sprite*>(parent->getChildByName(circleName));
    // A child that is absent or of another class leads to a new circle. One still there from an
    // earlier call is used again, so two calls do not stack two circles.
    if (!circle) {
        circle = vq::Sprite::createWithSpriteFrameName(kCircleFrame);
        circle->setName(circleName);
        parent->addChild(circle);
    }
    const vq::Color4B c = Converter::fromARGB(color);
    // A reused circle may still be turning, fading or shrinking. Stopping its actions keeps a
    // second rotation from adding to the first, and the opacity and scale set below undo what a
    // half-run end animation left.
    circle->stopAllActions();
    circle->setColor(vq::Color3B(c.r, c.g, c.b));
    circle->setOpacity(255);
    circle->setScale(0.75f);
    circle->setAnchorPoint(vq::Vec2::ANCHOR_MIDDLE);
    circle->setPosition(x, kCircleY);
    circle->runAction(vq::RepeatForever::create(vq::RotateBy::create(1.0f, 360)));

    auto* label = dynamic_cast<vq::Label*>(parent->getChildByName(textName));
    if (!label) {
        label = vq::Label::createWithTTF(text, NovelScene::MESSAGE_FONT, 20);
        label->setName(textName);
        label->enableShadow(vq::Color4B::BLACK, vq::Size(2, -2));
        parent->addChild(label);
    }
    label->stopAllActions();
    // A reused caption may still carry the finished text that viewSaveEndAnimation gave it.
    label->setString(text);
    label->setOpacity(255);
    label->setAnchorPoint(vq::Vec2::ANCHOR_MIDDLE);
    label->setPosition(x, kTextY);
}
} // namespace

void NovelScene::viewSavingAnimation() {
    viewMark(getMainNode(), "SavingCircle", "SavingText", "0xffe40081", vq::tr("セーブ中…"), kMarkX);
}

// Takes two seconds in all: the caption changes at 0.5, the fade starts at 1.5 and both nodes are
// removed at 2.0. It does nothing unless both circle and caption are found.
void NovelScene::viewSaveEndAnimation() {
    vq::Node* root = getMainNode();
    auto* circle = root->getChildByName("SavingCircle");
    auto* text = dynamic_cast<vq::Label*>(root->getChildByName("SavingText"));
    if (!circle || !text) {
        return;
    }
    // The callbacks run up to two seconds later, when the main node may have dropped these
    // children; the references keep the pointers valid until then.
    vq::RefPtr<vq::Node> holdCircle(circle);
    vq::RefPtr<vq::Label> holdText(text);
    runAction(vq::Sequence::create(
        vq::DelayTime::create(0.5f), vq::CallFunc::create([holdText] { holdText->setString(vq::tr("セーブ完了")); }),
        vq::DelayTime::create(1.0f), vq::CallFunc::create([holdCircle, holdText] {
            holdCircle->runAction(vq::Spawn::create(vq::FadeOut::create(0.5f), vq::ScaleTo::create(0.5f, 0)));
            holdText->runAction(vq::FadeOut::create(0.5f));
        }),
        vq::DelayTime::create(0.5f), vq::CallFunc::create([holdCircle, holdText] {
            holdCircle->stopAllActions();
            holdCircle->removeFromParent();
            holdText->stopAllActions();
            holdText->removeFromParent();
        })));
}

void NovelScene::viewLoadingAnimation() {
    // Mirrors the saving mark at the right edge, so both can show at once: a window 960 wide gives
    // x = 890.
    const float x = vq::Director::getInstance()->getWinSize().width - kMarkX;
    viewMark(getMainNode(), "LoadingCircle", "LoadingText", "0xff90EE90", "Loading…", x);
}

// Like viewSaveEndAnimation but with no finished caption, so the mark fades from 0.5 and is gone
// after one second.
void NovelScene::viewLoadEndAnimation() {
    vq::Node* root = getMainNode();
    auto* circle = root->getChildByName("LoadingCircle");
    auto* text = root->getChildByName("LoadingText");
    if (!circle || !text) {
        return;
    }
    vq::RefPtr<vq::Node> holdCircle(circle);
    vq::RefPtr<vq::Node> holdText(text);
    runAction(vq::Sequence::create(vq::DelayTime::create(0.5f), vq::CallFunc::create([holdCircle, holdText] {
                                       holdCircle->runAction(
                                           vq::Spawn::create(vq::FadeOut::create(0.5f), vq::ScaleTo::create(0.5f, 0)));
                                       holdText->runAction(vq::FadeOut::create(0.5f));
                                   }),
                                   vq::DelayTime::create(0.5f), vq::CallFunc::create([holdCircle, holdText] {
                                       holdCircle->stopAllActions();
                                       holdCircle->removeFromParent();
                                       holdText->removeFromParent();
                                   })));
}

// Builds one step per credit panel, to be run on the scene. The list is empty when the layer or
// its PanelContent is not found, so execEnding must have added and named the layer before.
NovelScene::ActionList NovelScene::getEndingAction() {
    ActionList list;
    vq::Node* ending = _nodes.panelCenter ? _nodes.panelCenter->getChildByName("EndingLayer") : nullptr;
    vq::Node* content = ending ? vq::ui::seekNodeByName(ending, "PanelContent") : nullptr;
    if (!content) {
        return list;
    }
    // Numbers with no panel are skipped and cost no time; with all five the roll lasts 5 x 12 = 60
    // seconds.
    for (int i = 1; i <= 5; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "PanelCredit%d", i);
        vq::Node* panel = content->getChildByName(name);
        if (!panel) {
            continue;
        }
        // Hidden while the list is built, not when its turn comes, so later panels do not show
        // during the earlier ones.
        panel->setOpacity(0);
        vq::RefPtr<vq::Node> hold(panel);
        list.emplace_back(vq::Sequence::create(vq::CallFunc::create([hold] {
                                                   // The fades must run on the panel, while the list
                                                   // runs on the scene, so the step only starts them.
                                                   // The 12 second delay after it equals 2 + 6 + 2 + 2;
                                                   // change one and the other must follow, or panels
                                                   // overlap or leave a gap.
                                                   hold->runAction(vq::Sequence::create(
                                                       vq::FadeIn::create(2), vq::DelayTime::create(6),
                                                       vq::FadeOut::create(2), vq::DelayTime::create(2)));
                                               }),
                                               vq::DelayTime::create(12)));
    }
    return list;
}

void NovelScene::execEnding(EventData* /*event*/) {
    vq::Node* ending = _nodes.panelCenter ? vq::ui::LayoutLoader::createNode(ENDING_LAYOUT_FILE) : nullptr;
    // Without a centre panel or a layout the event is passed over, as nothing else would move the
    // story on from here.
    if (!ending) {
        vq::logWarning("ending: %s cannot be shown; the story goes on", ENDING_LAYOUT_FILE);
        stepNextEvent();
        return;
    }
    ending->setName("EndingLayer");
    ending->setIgnoreAnchorPointForPosition(false);
    ending->setAnchorPoint(vq::Vec2::ANCHOR_MIDDLE);
    const vq::Size size = _nodes.panelCenter->getContentSize();
    ending->setPosition(size.width / 2, size.height / 2 + kEndingRaise);
    _nodes.panelCenter->addChild(ending);

    ActionList actions{setActionTouchEnable(false)};
    for (auto& action : getEndingAction()) {
        actions.push_back(action);
    }
    vq::RefPtr<vq::Node> hold(ending);
    // The play time is read when this callback runs, after the roll, so it includes the credits.
    actions.emplace_back(vq::CallFunc::create([this, hold] {
        AnalyticsHelper::sendAnalyticsEvent(getMainNode()->getName(), "エンディング", "クリア", "合計プレイ時間",
                                            static_cast<int>(GameManager::getInstance()->getPlayTime()));
        hold->removeFromParent();
    }));
    actions.push_back(setActionTouchEnable(true, true));
    runOnScene(std::move(actions));
}
