// The two tutorials: chapter 1 teaches the hand-off, chapter 2 the drinks.
// Each is a step machine; a member speaks in a balloon, a spotlight with a
// pointing hand shows where to look. Seen tutorials are remembered in the
// story variables "tutorial1" and "tutorial2".
#include "game/GameScene.h"

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/ui/Layout.h"
#include "engine/ui/SeekNode.h"
#include "engine/ui/Text.h"
#include "foundation/GameManager.h"
#include "services/AudioManager.h"

namespace {
constexpr float kFadeTime = 0.4f;
constexpr float kBalloonTime = 0.15f;
const vq::Size kBalloonSize{420, 380};

int variable(const std::map<std::string, int>& verts, const char* key) {
    const auto it = verts.find(key);
    return it == verts.end() ? 0 : it->second;
}
} // namespace

void GameScene::renderTutorial() {
    const GameManager* gm = GameManager::getInstance();
    const std::map<std::string, int> verts = gm->_vertsList;
    const int chapter = gm->getChapterNo();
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
        runTutorial1(_tutorialProcess);
    } else if (chapter == 2 && variable(verts, "tutorial1") == 1 && variable(verts, "tutorial2") == 0) {
        runTutorial2(_tutorialProcess);
    } else {
        _isTutorial = false;
    }
}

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
        if (!show) {
            hideSpot();
        }
        _tutorialProcess = step;
        renderTutorial();
    })));
}

void GameScene::viewTutorialBalloon(bool show, const std::string& text, const vq::Size& size,
                                    const vq::Vec2& offset) {
    vq::Node* panel = vq::ui::seekNodeByName(_mainNode.get(), "PanelTutorial");
    auto* balloon = panel ? vq::ui::seekByName<vq::ui::Layout>(panel, "PanelBalloon") : nullptr;
    if (!balloon) {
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
        const float dh = size.height - old.height;
        context->setPosition(context->getPositionX(), context->getPositionY() + dh);
        const vq::Size area = context->getTextAreaSize();
        context->setTextAreaSize(vq::Size(area.width + dw, area.height + dh));
    }
    balloon->setPosition(balloon->getPosition() + offset);
    vq::Node* chara = panel->getChildByName("SpriteChara");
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
    spot->stopAllActions();
    spot->setPosition(pos);
    spot->setVisible(true);
    if (vq::Node* light = spot->getChildByName("SpriteSpot")) {
        light->setScale(spotScaleX, spotScaleY);
    }
    if (vq::Node* hand = spot->getChildByName("SpriteHand")) {
        hand->setVisible(true);
        hand->setPosition(handPos);
        hand->setScale(handScale);
    }
}

void GameScene::hideSpot() {
    vq::Node* panel = vq::ui::seekNodeByName(_mainNode.get(), "PanelTutorial");
    if (vq::Node* spot = panel ? panel->getChildByName("PanelSpot") : nullptr) {
        spot->stopAllActions();
        spot->setVisible(false);
    }
}

void GameScene::runTutorial1(int step) {
    const vq::Vec2 spot = _tutorialSpotPos;
    switch (step) {
    case 0:
        _isTutorial = true;
        stopSimulation();
        viewTutorialDialog(true, 1);
        return;
    case 1:
        viewTutorialBalloon(true, "よし。\nじゃあ早速、開発を始めよう。\n\nまずは、俺たちにタスク(仕事)を割り振って欲しい。",
                            kBalloonSize, vq::Vec2::ZERO);
        return;
    case 2: {
        viewTutorialBalloon(true, "自分の机にタスクがあるだろ？\n\nそれを俺たちに渡してくれればいい。\n\n早速、やってみてくれ。",
                            kBalloonSize, vq::Vec2::ZERO);
        showSpot(spot, 1.0f, 1.0f, {150, 50}, 1.0f);
        vq::Node* panel = vq::ui::seekNodeByName(_mainNode.get(), "PanelTutorial");
        if (vq::Node* spotPanel = panel ? panel->getChildByName("PanelSpot") : nullptr) {
            spotPanel->runAction(vq::RepeatForever::create(vq::Sequence::create(
                vq::DelayTime::create(1.0f), vq::MoveBy::create(1.0f, {-200, 210}), vq::DelayTime::create(1.0f),
                vq::MoveBy::create(0.1f, {200, -210}))));
        }
        return;
    }
    case 3:
        viewTutorialBalloon(false, "", kBalloonSize, vq::Vec2::ZERO);
        viewTutorialDialog(false, 4);
        startSimulation();
        return;
    case 4:
        return;
    case 5:
        viewTutorialDialog(true, 6);
        return;
    case 6:
        viewTutorialBalloon(true,
                            "その調子だ。\n\n渡されたタスクは俺たちが消化していく。\n\nこれを全員分、必要なノルマの数だけ繰り返していけばいい。",
                            kBalloonSize, vq::Vec2::ZERO);
        return;
    case 7:
        viewTutorialBalloon(true, "部員のノルマと状況を知るにはココを見てくれ。", kBalloonSize, vq::Vec2::ZERO);
        showSpot({spot.x - 160, spot.y + 260}, 0.5f, 0.5f, {150, 70}, 1.0f);
        return;
    case 8: {
        const int norma = getCharacterNorma(GameManager::getInstance()->getChapterNo());
        viewTutorialBalloon(true,
                            "左がタスク消化数。\n\n右がノルマ達成に必要なタスク数だ。\n\n今回は全員が" +
                                std::to_string(norma) + "個のタスクを消化すれば、ノルマ達成になる。",
                            kBalloonSize, vq::Vec2::ZERO);
        return;
    }
    case 9:
        viewTutorialBalloon(true,
                            "部員がタスクを消化している間、他のことでもして待っていればいいよ。\n\n ……えっ、他に何かすることはないかって？",
                            kBalloonSize, vq::Vec2::ZERO);
        hideSpot();
        return;
    case 10:
        viewTutorialBalloon(true,
                            "そうだな……。\n\n自分の机にもキーボードがあるだろ？\n\nそれで仕事をしていれば、早く進むんじゃないか？",
                            kBalloonSize, vq::Vec2::ZERO);
        showSpot({spot.x, spot.y - 160}, 1.5f, 0.5f, {150, 80}, 1.0f);
        return;
    case 11:
        viewTutorialBalloon(true,
                            "まぁ、わからないことがあればヘルプを見てくれればいいさ。\n\nじゃあ、頼んだぜ。部長さん。",
                            kBalloonSize, vq::Vec2::ZERO);
        hideSpot();
        return;
    case 12:
        viewTutorialBalloon(false, "", kBalloonSize, vq::Vec2::ZERO);
        viewTutorialDialog(false, 13);
        GameManager::getInstance()->_vertsList["tutorial1"] = 1;
        _isTutorial = false;
        return;
    default:
        return;
    }
}

void GameScene::runTutorial2(int step) {
    const vq::Vec2 spot = _tutorialSpotPos;
    switch (step) {
    case 0:
        _isTutorial = true;
        viewTutorialDialog(true, 1);
        return;
    case 1:
        viewTutorialBalloon(true, "お疲れ。エナジードリンクを買ってきたぜ。\n\nこれを飲めば、ゼッコーチョーになるって聞いたんだ。",
                            kBalloonSize, vq::Vec2::ZERO);
        return;
    case 2:
        viewTutorialBalloon(true, "使い方は、そこのドリンクのボタンを押して……", kBalloonSize, vq::Vec2::ZERO);
        showSpot({spot.x + 110, spot.y + 45}, 0.5f, 0.5f, {150, 50}, 1.0f);
        return;
    case 3:
        viewTutorialBalloon(true,
                            "この状態でタスクと一緒に部員へ渡してやればいい。\n\n渡された部員だけじゃなく、自分もゼッコーチョーになるぞ！",
                            kBalloonSize, vq::Vec2::ZERO);
        _isDrinkSelected = true;
        AudioManager::getInstance()->playSe("ui_ok", false);
        changeDrinkSprite();
        showSpot(spot, 1.0f, 1.0f, {150, 50}, 1.0f);
        return;
    case 4: {
        viewTutorialBalloon(true, "ただし、ドリンクの数には限りがある。\n\nここぞという時に、うまく使ってくれよな。",
                            vq::Size(420, 280), vq::Vec2(0, -80));
        _isDrinkSelected = false;
        changeDrinkSprite();
        const float height = _mainNode->getContentSize().height;
        showSpot({spot.x, height - 130}, 0.5f, 0.5f, {150, 60}, 0.75f);
        return;
    }
    case 5:
        hideSpot();
        viewTutorialBalloon(false, "", kBalloonSize, vq::Vec2::ZERO);
        viewTutorialDialog(false, 6);
        GameManager::getInstance()->_vertsList["tutorial2"] = 1;
        _isTutorial = false;
        return;
    default:
        return;
    }
}
