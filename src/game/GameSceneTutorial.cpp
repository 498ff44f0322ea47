// The two tutorials: chapter 1 teaches the hand-off, chapter 2 the drinks.
// Each is a step machine; a member speaks in a balloon, a spotlight with a
// pointing hand shows where to look. Seen tutorials are remembered in the
// story variables "tutorial1" and "tutorial2". What is said, by whom, and
// which layout node each spotlight sits on come from the tutorial data
// (TutorialData), so the spotlights follow the layout wherever it puts them.
#include "game/GameScene.h"

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/platform/FileUtils.h"
#include "engine/text/Translation.h"
#include "engine/ui/Layout.h"
#include "engine/ui/SeekNode.h"
#include "engine/ui/Text.h"
#include "foundation/GameManager.h"
#include "services/AudioManager.h"

#include <algorithm>

namespace {
constexpr float kFadeTime = 0.4f;
constexpr float kBalloonTime = 0.15f;
const vq::Size kBalloonSize{420, 380};

// A variable that was not stored reads as 0, which the tutorials take as not yet seen.
int variable(const std::map<std::string, int>& verts, const char* key) {
    const auto it = verts.find(key);
    return it == verts.end() ? 0 : it->second;
}

// A node can be visible itself and still be off screen because a parent is hidden, so the whole
// chain up to the root is checked.
bool shownOnScreen(const vq::Node* node) {
    for (; node; node = node->getParent()) {
        if (!node->isVisible()) {
            return false;
        }
    }
    return true;
}

// The first node of that name that is on screen (a hidden member's panel
// is passed over for the next one), else the first of that name at all.
vq::Node* findShownNode(vq::Node* root, const std::string& name, vq::Node* skip) {
    // The search goes level by level, so of two nodes with the same name the one nearer the root
    // is met first. The loop uses an index because the queue grows while it is walked, which would
    // invalidate iterators.
    std::vector<vq::Node*> queue{root};
    vq::Node* hidden = nullptr;
    for (size_t i = 0; i < queue.size(); ++i) {
        vq::Node* node = queue[i];
        // The children of the skipped node are not queued either, so its whole branch is left out.
        if (node == skip) {
            continue;
        }
        if (node->getName() == name) {
            if (shownOnScreen(node)) {
                return node;
            }
            // Keeps the first hidden match as a fallback while the search goes on for a visible
            // one.
            hidden = hidden ? hidden : node;
        }
        for (vq::Node* child : node->getChildren()) {
            queue.push_back(child);
        }
    }
    return hidden;
}
} // namespace

// Gives the middle of the named node in the tutorial panel's space. With an empty name, or a node
// or panel that is not found, the answer is _tutorialSpotPos; only a name that was given and
// missed is logged.
vq::Vec2 GameScene::getTutorialNodePos(const std::string& name) const {
    vq::Node* panel = vq::ui::seekNodeByName(_mainNode.get(), "PanelTutorial");
    // "PanelChar6/TextCharNorma": the second name is looked for inside the first.
    vq::Node* node = name.empty() ? nullptr : _mainNode.get();
    // For "PanelChar6/TextCharNorma" the first slash is at 10, so "PanelChar6" is sought from the
    // main node and from becomes 11. No further slash is found, so the end, 24, is used,
    // "TextCharNorma" is sought inside the panel, and from = 25 ends the loop. A part that is not
    // found ends it early with a null node. The tutorial panel is skipped, so its own nodes cannot
    // match.
    for (size_t from = 0; node && from <= name.size();) {
        const size_t slash = std::min(name.find('/', from), name.size());
        node = findShownNode(node, name.substr(from, slash - from), panel);
        from = slash + 1;
    }
    if (!panel || !node) {
        if (!name.empty()) {
            vq::log("%s: the tutorial's spotlight node \"%s\" is not found; it stays on the desk.", LAYOUT_FILE,
                    name.c_str());
        }
        return _tutorialSpotPos;
    }
    // The node's middle, in the tutorial panel's space: whatever the node's
    // anchor, its parents and the screen's shape.
    const vq::Size size = node->getContentSize();
    const vq::Vec2 world = node->convertToWorldSpace(vq::Vec2(size.width * 0.5f, size.height * 0.5f));
    return panel->convertToNodeSpace(world);
}

std::string GameScene::tutorialText(int tutorial, int step) const {
    const GameManager* gm = GameManager::getInstance();
    const CharacterData* hero = gm->getCharacter(1);
    // The quota and the hero's name are handed over for the text; without a hero the name is
    // empty.
    return _tutorialData.text(tutorial, step, getCharacterNorma(gm->getChapterNo()), hero ? hero->getName() : "");
}

vq::Vec2 GameScene::tutorialSpot(int tutorial, int step) const {
    const TutorialStep* found = _tutorialData.step(tutorial, step);
    // An unknown step gives an empty name, and so the default place without a log line.
    return getTutorialNodePos(found ? found->spot : "");
}

// The speaker of the tutorial: the member the data names, as a large copy
// of the face the panels wear with the name in the member's colour; the
// built-in figure when the data names nobody.
void GameScene::dressTutorialSpeaker(int tutorial) {
    vq::Node* panel = vq::ui::seekNodeByName(_mainNode.get(), "PanelTutorial");
    auto* chara = panel ? panel->getChildByName<vq::Sprite>("SpriteChara") : nullptr;
    const CharacterData* speaker = GameManager::getInstance()->getCharacter(_tutorialData.script(tutorial).speaker);
    if (!chara || !speaker) {
        return;
    }
    char face[64];
    // The number is padded to two digits: member 6 looks for game_face_06.png.
    std::snprintf(face, sizeof face, "images/parts/game/game_face_%02d.png", speaker->getNo());
    if (!vq::FileUtils::getInstance()->isFileExist(face)) {
        vq::log("%s is not found; the tutorial's speaker keeps the built-in figure.", face);
        return;
    }
    chara->setTexture(face);
    chara->setScale(6.0f);
    if (vq::Texture2D* texture = chara->getTexture()) {
        // Nearest sampling keeps the pixels sharp at six times their size, where smoothing would
        // blur them.
        texture->setAliasTexParameters();
    }
    // The name stands under the face, beside it in the panel (so it is drawn
    // at its own size, not scaled with the pixels), and shows and hides with it.
    if (!chara->getChildByName("TextCharaName")) {
        // On the same light tab the member panels wear, so every colour reads.
        if (vq::Sprite* tab = vq::Sprite::create("images/parts/game/game_charwin_tab.png")) {
            tab->setName("SpriteCharaNameTab");
            tab->setAnchorPoint(vq::Vec2::ANCHOR_MIDDLE_TOP);
            // The tab is a child of the face, so it inherits the scale of 6; one sixth cancels
            // that. Hung by its top middle at height 0, it starts right at the face's lower edge.
            tab->setScale(1.0f / 6.0f);
            tab->setPosition(chara->getContentSize().width * 0.5f, 0);
            chara->addChild(tab);
        }
        vq::ui::Text* name = vq::ui::Text::create(vq::tr(speaker->getName()), FONT_NAME, 28);
        name->setName("TextCharaName");
        name->setAnchorPoint(vq::Vec2::ANCHOR_MIDDLE);
        name->setScale(1.0f / 6.0f);
        // Positions are scaled by the parent too: 13/6 below the edge, times 6, comes to 13 in the
        // panel.
        name->setPosition(chara->getContentSize().width * 0.5f, -13.0f / 6.0f); // the tab's middle
        name->setTextColor(memberColour(speaker));
        chara->addChild(name);
    }
}



// The hub of the step machines: it picks the tutorial from the chapter and the story variables,
// and runs the step held in _tutorialProcess. The fades in viewTutorialDialog call it again when
// they end, which moves some steps on without a tap.
void GameScene::renderTutorial() {
    const GameManager* gm = GameManager::getInstance();
    const std::map<std::string, int> verts = gm->_vertsList;
    const int chapter = gm->getChapterNo();
    // The second tutorial also requires that the first was finished; in chapter 2 without it, none
    // is shown.
    const bool wanted = (chapter == 1 && variable(verts, "tutorial1") == 0) ||
                        (chapter == 2 && variable(verts, "tutorial1") == 1 && variable(verts, "tutorial2") == 0);
    if (wanted && !vq::ui::seekNodeByName(_mainNode.get(), "PanelTutorial")) {
        // Nothing could take the taps that move it on: the game goes on without it.
        vq::logWarning("%s: PanelTutorial is not found; the tutorial is skipped.", LAYOUT_FILE);
        _isTutorial = false;
        startSimulation();
        return;
    }
    if (chapter == 1 && variable(verts, "tutorial1") == 0) {
        // The speaker is dressed only at step 0, before the panel starts to fade in, so the figure
        // does not change in view.
        if (_tutorialProcess == 0) {
            dressTutorialSpeaker(1);
        }
        runTutorial1(_tutorialProcess);
    } else if (chapter == 2 && variable(verts, "tutorial1") == 1 && variable(verts, "tutorial2") == 0) {
        if (_tutorialProcess == 0) {
            dressTutorialSpeaker(2);
        }
        runTutorial2(_tutorialProcess);
    } else {
        // Also reached after the last fade of a tutorial, because its story variable is already 1
        // by then.
        _isTutorial = false;
    }
}

// Fades the whole panel and then goes on to the given step. While an action is still running on
// the panel the call is dropped together with its step, so two fades cannot overlap.
void GameScene::viewTutorialDialog(bool show, int step) {
    vq::Node* panel = vq::ui::seekNodeByName(_mainNode.get(), "PanelTutorial");
    if (!panel || panel->getNumberOfRunningActions() > 0) {
        return;
    }
    vq::FiniteTimeAction* fade = nullptr;
    if (show) {
        panel->setOpacity(0);
        panel->setVisible(true);
        fade = vq::FadeTo::create(kFadeTime, 255);
    } else {
        panel->setOpacity(255);
        fade = vq::FadeTo::create(kFadeTime, 0);
    }
    panel->runAction(vq::Sequence::create(fade, vq::CallFunc::create([this, panel, show, step] {
        panel->setVisible(show);
        // The spotlight is put away only after the fade-out, so it fades along with the panel.
        if (!show) {
            hideSpot();
        }
        // The step is stored first because renderTutorial reads it to choose what to run.
        _tutorialProcess = step;
        renderTutorial();
    })));
}

// Sets the balloon's new size, text and place at once, then grows it from nothing or shrinks it
// away.
void GameScene::viewTutorialBalloon(bool show, const std::string& text, const vq::Size& size,
                                    const vq::Vec2& offset) {
    vq::Node* panel = vq::ui::seekNodeByName(_mainNode.get(), "PanelTutorial");
    auto* balloon = panel ? vq::ui::seekByName<vq::ui::Layout>(panel, "PanelBalloon") : nullptr;
    if (!balloon) {
        // With no balloon to animate, the flag takes its final value straight away.
        _isTutorialBalloon = show;
        return;
    }
    balloon->setCascadeOpacityEnabled(true);
    auto* context = balloon->getChildByName<vq::ui::Text>("TextContext");
    const vq::Size old = balloon->getContentSize();
    balloon->setContentSize(size);
    if (context) {
        // The text keeps its distance from the balloon's top edge.
        const float dw = size.width - old.width;
        // Going from 380 to 280 high gives dh = -100: the text moves down by 100 and its area
        // loses 100, so the gap to the top edge stays the same.
        const float dh = size.height - old.height;
        context->setPosition(context->getPositionX(), context->getPositionY() + dh);
        const vq::Size area = context->getTextAreaSize();
        context->setTextAreaSize(vq::Size(area.width + dw, area.height + dh));
    }
    // The offset is added to the present place and is not undone here, so a later call with zero
    // leaves the balloon where it was last moved.
    balloon->setPosition(balloon->getPosition() + offset);
    vq::Node* chara = panel->getChildByName("SpriteChara");
    // Also drops the final callback of an animation still under way; otherwise an earlier hide
    // could make the newly shown balloon vanish.
    balloon->stopAllActions();
    if (show) {
        balloon->setScale(0);
        balloon->setVisible(true);
        if (context) {
            context->setVisible(true);
            context->setString(text);
        }
        if (chara) {
            chara->setVisible(true);
        }
    } else {
        if (context) {
            context->setString("");
        }
        if (chara) {
            chara->setVisible(false);
        }
    }
    // Reads false for the 0.15 s of the animation in both directions, and becomes true only once
    // the balloon is fully open.
    _isTutorialBalloon = false;
    balloon->runAction(vq::Sequence::create(vq::ScaleTo::create(kBalloonTime, show ? 1.0f : 0.0f),
                                            vq::CallFunc::create([this, balloon, show] {
                                                balloon->setVisible(show);
                                                _isTutorialBalloon = show;
                                            })));
}

void GameScene::showSpot(const vq::Vec2& pos, float spotScaleX, float spotScaleY, const vq::Vec2& handPos,
                         float handScale) {
    vq::Node* panel = vq::ui::seekNodeByName(_mainNode.get(), "PanelTutorial");
    vq::Node* spot = panel ? panel->getChildByName("PanelSpot") : nullptr;
    if (!spot) {
        return;
    }
    // Ends a travelling loop left by an earlier step, so the light stays at the new place. For the
    // same reason, a caller that wants movement must start it after this call.
    spot->stopAllActions();
    spot->setPosition(pos);
    spot->setVisible(true);
    if (vq::Node* light = spot->getChildByName("SpriteSpot")) {
        light->setScale(spotScaleX, spotScaleY);
    }
    if (vq::Node* hand = spot->getChildByName("SpriteHand")) {
        hand->setVisible(true);
        // Relative to the spot, so the hand moves along with the light.
        hand->setPosition(handPos);
        hand->setScale(handScale);
    }
}

void GameScene::hideSpot() {
    vq::Node* panel = vq::ui::seekNodeByName(_mainNode.get(), "PanelTutorial");
    if (vq::Node* spot = panel ? panel->getChildByName("PanelSpot") : nullptr) {
        // Without this, the repeating travel of step 2 would go on while the spot is hidden.
        spot->stopAllActions();
        spot->setVisible(false);
    }
}

void GameScene::runTutorial1(int step) {
    switch (step) {
    case 0:
        _isTutorial = true;
        // The work stands still while the first steps are explained; step 3 starts it again so
        // that the player can act.
        stopSimulation();
        viewTutorialDialog(true, 1);
        return;
    case 1: case 6: case 8:
        viewTutorialBalloon(true, tutorialText(1, step), kBalloonSize, vq::Vec2::ZERO);
        return;
    case 2: {
        viewTutorialBalloon(true, tutorialText(1, 2), kBalloonSize, vq::Vec2::ZERO);
        const vq::Vec2 from = tutorialSpot(1, 2);
        // Comes before the travel below is started, since showSpot stops the actions of the spot.
        showSpot(from, 1.0f, 1.0f, {150, 50}, 1.0f);
        // The light travels from the desk to a member's panel and jumps back.
        const TutorialStep* data = _tutorialData.step(1, 2);
        // The way is a difference, not a place: from (100, 200) to (300, 500) it is (200, 300).
        // Without a target in the data it is zero, and the light stays where it is.
        const vq::Vec2 way = (data && !data->spotTo.empty()) ? getTutorialNodePos(data->spotTo) - from : vq::Vec2::ZERO;
        vq::Node* panel = vq::ui::seekNodeByName(_mainNode.get(), "PanelTutorial");
        if (vq::Node* spotPanel = panel ? panel->getChildByName("PanelSpot") : nullptr) {
            // One round takes 3.1 s: wait 1, travel 1, wait 1, back in 0.1. The two moves cancel
            // out, so the loop does not wander off.
            spotPanel->runAction(vq::RepeatForever::create(
                vq::Sequence::create(vq::DelayTime::create(1.0f), vq::MoveBy::create(1.0f, way), vq::DelayTime::create(1.0f),
                                     vq::MoveBy::create(0.1f, vq::Vec2(-way.x, -way.y)))));
        }
        return;
    }
    case 3:
        viewTutorialBalloon(false, "", kBalloonSize, vq::Vec2::ZERO);
        // The fade takes 0.4 s and the balloon closes in 0.15 s, so the balloon is gone before the
        // panel is. The step then becomes 4.
        viewTutorialDialog(false, 4);
        startSimulation();
        return;
    // A resting step: the panel is hidden and nothing here leads on. The tutorial resumes when the
    // step is 5 and renderTutorial runs again.
    case 4:
        return;
    case 5:
        viewTutorialDialog(true, 6);
        return;
    case 7:
        viewTutorialBalloon(true, tutorialText(1, 7), kBalloonSize, vq::Vec2::ZERO);
        showSpot(tutorialSpot(1, 7), 0.5f, 0.5f, {150, 70}, 1.0f);
        return;
    case 9: case 11:
        viewTutorialBalloon(true, tutorialText(1, step), kBalloonSize, vq::Vec2::ZERO);
        hideSpot();
        return;
    case 10:
        viewTutorialBalloon(true, tutorialText(1, 10), kBalloonSize, vq::Vec2::ZERO);
        showSpot(tutorialSpot(1, 10), 1.5f, 0.5f, {150, 80}, 1.0f);
        return;
    case 12:
        viewTutorialBalloon(false, "", kBalloonSize, vq::Vec2::ZERO);
        viewTutorialDialog(false, 13);
        // Set while the panel still fades. When the fade ends with step 13, renderTutorial no
        // longer finds this tutorial wanted and does not run it again.
        GameManager::getInstance()->_vertsList["tutorial1"] = 1;
        _isTutorial = false;
        return;
    default:
        return;
    }
}

// Works like the first tutorial, but does not stop the simulation itself.
void GameScene::runTutorial2(int step) {
    switch (step) {
    case 0:
        _isTutorial = true;
        viewTutorialDialog(true, 1);
        return;
    case 1:
        viewTutorialBalloon(true, tutorialText(2, 1), kBalloonSize, vq::Vec2::ZERO);
        return;
    case 2:
        viewTutorialBalloon(true, tutorialText(2, 2), kBalloonSize, vq::Vec2::ZERO);
        showSpot(tutorialSpot(2, 2), 0.5f, 0.5f, {150, 50}, 1.0f);
        return;
    case 3:
        viewTutorialBalloon(true, tutorialText(2, 3), kBalloonSize, vq::Vec2::ZERO);
        // Shows the look of a chosen drink by setting the same flag as the player's button; no
        // drink is used. Step 4 sets it back, and changeDrinkSprite must follow each change to
        // make it visible.
        _isDrinkSelected = true;
        AudioManager::getInstance()->playSe("ui_ok", false);
        changeDrinkSprite();
        showSpot(tutorialSpot(2, 3), 1.0f, 1.0f, {150, 50}, 1.0f);
        return;
    case 4:
        // A lower balloon, moved down by 80 from where the earlier steps had it.
        viewTutorialBalloon(true, tutorialText(2, 4), vq::Size(420, 280), vq::Vec2(0, -80));
        _isDrinkSelected = false;
        changeDrinkSprite();
        showSpot(tutorialSpot(2, 4), 0.5f, 0.5f, {150, 60}, 0.75f);
        return;
    case 5:
        // Here the spotlight goes out at once, while the first tutorial leaves it to the end of
        // the fade.
        hideSpot();
        viewTutorialBalloon(false, "", kBalloonSize, vq::Vec2::ZERO);
        viewTutorialDialog(false, 6);
        // As in the first tutorial, this is stored before the fade ends, so that the callback's
        // renderTutorial finds nothing left to show.
        GameManager::getInstance()->_vertsList["tutorial2"] = 1;
        _isTutorial = false;
        return;
    default:
        return;
    }
}
