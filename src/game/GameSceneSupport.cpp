// The player's extra help: the Kata and Tan keys with their combo, energy
// drinks, the story bonuses granted on entry and the rewarded video.
#include "game/GameScene.h"

#include "engine/action/ActionInstant.h"
#include "engine/base/Log.h"
#include "engine/action/ActionInterval.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Translation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/SeekNode.h"
#include "foundation/GameManager.h"
#include "foundation/GameSettings.h"
#include "services/AnalyticsHelper.h"
#include "services/AudioManager.h"
#include "services/MathHelper.h"
#include "services/NativeBridge.h"

#include <algorithm>

using vq::ui::TouchEventType;

namespace {
constexpr const char* kPlusUp = "images/parts/game/game_plus_up.png";
constexpr const char* kPlusUpBonus = "images/parts/game/game_plus_up_bornus.png";
constexpr const char* kBonusImage = "images/parts/common/common_bonus.png";
constexpr const char* kBonusParticle = "images/anime/effects/LvUpParticle.plist";

// The pressed look of the keyboard keys; true when the press is complete.
bool pressedKey(vq::Ref* sender, TouchEventType type) {
    // Null when the sender is null or not a node. The scale is then left alone, but the result
    // still follows the touch event.
    auto* button = dynamic_cast<vq::Node*>(sender);
    switch (type) {
    case TouchEventType::BEGAN:
        if (button) {
            button->setScale(0.95f);
        }
        return false;
    // A cancelled touch restores the key's size but does not count as a press; only ENDED returns
    // true.
    case TouchEventType::CANCELED:
        if (button) {
            button->setScale(1.0f);
        }
        return false;
    case TouchEventType::ENDED:
        if (button) {
            button->setScale(1.0f);
        }
        return true;
    default:
        return false;
    }
}
} // namespace

// The sprite drifts by rise within time seconds and then removes itself. It gets no name and no
// check for an earlier one, so quick key presses let several float at once, unlike the named
// effects.
void GameScene::addFloatSprite(vq::Node* parent, const std::string& frame, const vq::Vec2& position, float scale,
                               float rise, float time, float rotation) {
    if (!parent) {
        return;
    }
    vq::Sprite* sprite = vq::Sprite::create(frame);
    if (!sprite) {
        return;
    }
    sprite->setPosition(position);
    sprite->setScale(scale);
    sprite->setRotation(rotation);
    sprite->runAction(vq::Sequence::create(vq::MoveBy::create(time, {0, rise}), vq::RemoveSelf::create()));
    parent->addChild(sprite, 25);
}

void GameScene::onTouchButtonKata(vq::Ref* sender, TouchEventType type) {
    if (pressedKey(sender, type)) {
        pressKata();
    }
}

// Each press raises the counter and the combo, and gives the hero a fixed gain at once. The combo
// itself is paid out by pressTan.
void GameScene::pressKata() {
    GameManager* gm = GameManager::getInstance();
    gm->setKataCount(gm->getKataCount() + 1);
    // Comes before soundBoost and isFull are read, so the sound and the pulse below already take
    // this press into account.
    const int combo = _combo.pressKata();
    AudioManager* audio = AudioManager::getInstance();
    audio->playSe("key_press", false, audio->getSeVolume() * _combo.soundBoost());

    vq::Node* support = vq::ui::seekNodeByName(_mainNode.get(), "PanelSupport");
    vq::Node* kata = support ? support->getChildByName("ButtonKata") : nullptr;
    vq::Node* tan = support ? support->getChildByName("ButtonTan") : nullptr;
    if (kata) {
        // The image starts up to 80 to either side of the key and tilted by up to 20 degrees, so
        // repeated presses do not cover each other. Its size grows with the combo: 1 gives (6 +
        // 80) / 100 = 0.86, and 10 gives 1.4.
        const float x = kata->getPositionX() + static_cast<float>(MathHelper::getRandom(-80, 80));
        addFloatSprite(support, "images/parts/game/game_kata.png", {x, 90},
                       static_cast<float>(combo * 6 + 80) / 100.0f, 20, 0.5f,
                       static_cast<float>(MathHelper::getRandom(-20, 20)));
    }
    // A full combo makes the other key pulse. The check for running actions matters because the
    // pulse repeats forever: without it, each further press would lay another loop on top.
    if (_combo.isFull() && tan && tan->getNumberOfRunningActions() == 0) {
        tan->runAction(vq::RepeatForever::create(vq::Sequence::create(
            vq::ScaleTo::create(0.2f, 1.15f), vq::ScaleTo::create(0.2f, 1.0f), vq::DelayTime::create(0.5f))));
    }
    if (CharacterData* hero = gm->getCharacter(1)) {
        // Only the progress value is raised here. A finished task is picked up from the
        // simulation's report in renewTaskProgress.
        hero->setNowTaskProcess(hero->getNowTaskProcess() + GameSimulation::KATA_GAIN);
    }
    addFloatSprite(_tasksField, kPlusUp, {55, 130}, 1.25f, 20, 0.5f);
}

float GameScene::getTanAddProcess() const { return _combo.gain(); }

void GameScene::onTouchButtonTan(vq::Ref* sender, TouchEventType type) {
    if (pressedKey(sender, type)) {
        pressTan();
    }
}

void GameScene::pressTan() {
    GameManager* gm = GameManager::getInstance();
    AudioManager* audio = AudioManager::getInstance();
    // Played before the combo is spent, so the boost is that of the combo being paid out. Moving
    // it below pressTan would read the state after the spending.
    audio->playSe("key_enter", false, audio->getSeVolume() * _combo.soundBoost());
    gm->setTanCount(gm->getTanCount() + 1);
    // The result carries the combo, the gain and the critical flag of this press, so the rest of
    // the method does not ask _combo again.
    const KeyCombo::Spend spend = _combo.pressTan();

    vq::Node* support = vq::ui::seekNodeByName(_mainNode.get(), "PanelSupport");
    vq::Node* tan = support ? support->getChildByName("ButtonTan") : nullptr;
    if (tan) {
        // The size again follows the combo: 0 gives 1.0 and 5 gives (50 + 100) / 100 = 1.5.
        addFloatSprite(support, "images/parts/game/game_tan.png", {tan->getPositionX(), 90},
                       static_cast<float>(spend.combo * 10 + 100) / 100.0f, 30, 0.75f);
        // Ends the pulse started by pressKata. It may stop in the middle of a swing, hence the
        // scale is set back; with no action left running, a later full combo can start it again.
        tan->stopAllActions();
        tan->setScale(1.0f);
    }
    const float gain = spend.gain;
    const bool critical = spend.critical;
    const char* plus = critical ? kPlusUpBonus : kPlusUp;
    const float scale = critical ? 1.5f : 1.0f;
    // A critical press gives the same gain to each member as well; an ordinary one helps only the
    // hero, below. The counter is raised before the awards are checked, so the check sees this
    // press.
    if (critical) {
        gm->setCriticalCount(gm->getCriticalCount() + 1);
        gm->checkUnlockAward(true, AwardData::AWARD_STATE_UNLOCKED);
        _panels.forEachMember([&](vq::ui::Layout* panel, CharacterData* member) {
            member->setNowTaskProcess(member->getNowTaskProcess() + gain);
            addFloatSprite(panel, plus, {33, 120}, scale, 20, 0.5f);
        });
    }
    addFloatSprite(_tasksField, plus, {55, 120}, scale, 20, 0.5f);
    if (CharacterData* hero = gm->getCharacter(1)) {
        hero->setNowTaskProcess(hero->getNowTaskProcess() + gain);
    }
}

// Only the selection is flipped; no drink is used up here. It takes at least one drink and a hero
// with at least one finished task, and these conditions hold for choosing as well as cancelling.
void GameScene::onTouchButtonDrink(vq::Ref* /*sender*/, TouchEventType type) {
    if (type != TouchEventType::ENDED) {
        return;
    }
    GameManager* gm = GameManager::getInstance();
    const CharacterData* hero = gm->getCharacter(1);
    if (gm->getDrinkCount() <= 0 || !hero || hero->getTask() <= 0) {
        return;
    }
    _isDrinkSelected = !_isDrinkSelected;
    AudioManager::getInstance()->playSe(_isDrinkSelected ? "ui_ok" : "ui_cancel", false);
    changeDrinkSprite();
}

// Sets all the looks from _isDrinkSelected, so the flag must be changed first. Repeated calls are
// harmless: the glow is added only when it is absent, and removed by its name.
void GameScene::changeDrinkSprite() {
    auto* task = _mainNode->getChildByName<vq::Sprite>("SpriteTask");
    auto* button = _tasksField ? _tasksField->getChildByName<vq::ui::Button>("ButtonDrink") : nullptr;
    const char* taskFrame = _isDrinkSelected ? "images/parts/game/game_task_drink.png"
                                             : "images/parts/game/game_task_normal.png";
    const char* buttonFrame = _isDrinkSelected ? "images/parts/game/game_button_drink_cancel.png"
                                               : "images/parts/game/game_button_drink.png";
    if (task) {
        task->setSpriteFrame(taskFrame);
    }
    if (button) {
        button->loadTextureNormal(buttonFrame);
        button->loadTexturePressed(buttonFrame);
    }
    if (!task) {
        return;
    }
    if (!_isDrinkSelected) {
        task->removeChildByName("HeroDrinkEffect");
    } else if (!task->getChildByName("HeroDrinkEffect")) {
        const vq::Size size = task->getContentSize();
        addEffect(task, "images/anime/effects/TaskDrinkParticle.plist", "HeroDrinkEffect",
                  {size.width * 0.5f, size.height * 0.5f});
    }
}

// Returns false when nothing was granted and no dialog opened. On true, the tutorial is left to
// the dialog's callback, so the caller need not start it.
bool GameScene::renderBonus() {
    GameManager* gm = GameManager::getInstance();
    const GameSimulation::BonusGrant grant =
        GameSimulation::collectBonuses(gm->getChapterNo(), gm->getChapterPartNo(), gm->_vertsList);
    if (grant.count <= 0) {
        return false;
    }
    if (grant.playSound) {
        AudioManager::getInstance()->playSe("lvup", 3);
    }
    if (grant.goodAllRatio > 0) {
        setConditionGoodAll(grant.goodAllRatio, true);
    }
    if (grant.heroTasksMax) {
        if (CharacterData* hero = gm->getCharacter(1)) {
            GameSimulation::fillHeroTasks(hero);
            renewHeroPanel();
        }
    }
    if (grant.drinks > 0) {
        gm->setDrinkCount(gm->getDrinkCount() + grant.drinks);
        renewHeroPanel();
    }
    // Saved after all the grants are applied and before the dialog opens, so the save does not
    // wait for the player's answer.
    saveGameStatus(true, false);
    const vq::Size design = vq::Director::getInstance()->getWinSize();
    const int joined = _panels.joinedCount();
    // Each granted bonus adds 60 to the height: one gives 360, three give 480.
    openOKDialog(kBonusImage, GameSimulation::getBonusText(grant, joined), vq::Size(540, static_cast<float>(grant.count * 60 + 300)),
                 [this] { renderTutorial(); });
    // The effect climbs by half of what the dialog grows, 30 per bonus. With three it is 140 above
    // the middle, where half the dialog is 240; with one, 80 against 180. In a centred dialog it
    // thus keeps 100 below the top edge.
    addEffect(this, kBonusParticle, "BonusEffect",
              {design.width * 0.5f, design.height * 0.5f + static_cast<float>(grant.count * 30 + 50)}, true, 1.5f);
    return true;
}

// Looked at in each running frame, but it only ever shows the offer. Hiding it again is up to
// execRewardedProcess, after a reward.
void GameScene::checkRewardButton() {
    vq::Node* video = vq::ui::seekNodeByName(_mainNode.get(), "PanelVideo");
    if (!video) {
        return;
    }
    const GameManager* gm = GameManager::getInstance();
    if (GameSimulation::isRewardOfferDue(static_cast<int>(GameManager::_rewardVideoStatus), video->isVisible(), _taskPresentCount,
                                         _nowTime(), gm->getVideoEndTime(), GameSettings::REWARD_VIEW_TASK,
                                         GameSettings::REWARD_VIEW_MINUTE)) {
        video->setVisible(true);
    }
}

void GameScene::onTouchButtonVideo(vq::Ref* /*sender*/, TouchEventType type) {
    if (type != TouchEventType::ENDED) {
        return;
    }
    AudioManager::getInstance()->playSe("ui_ok", false);
    openConfirmDialog("動画を視聴して、ボーナスを取得しますか？", vq::Size(540, 360), [this] {
        // The request goes out a second later; a further tap on the dialog in that time could
        // queue another one.
        disableDialogButtons();
        AudioManager::getInstance()->pauseBgm(0.5f);
        runAction(vq::Sequence::create(vq::DelayTime::create(1.0f), vq::CallFunc::create([] {
            // Set before the host is called, so an answer arriving during the call is not
            // overwritten. From this point update takes its video branch.
            GameManager::_rewardVideoStatus = GameManager::RewardVideoStatus::VIDEO_ASKED;
            // The host reports the video's course; the frame step waits for it.
            PlatformEx::NativeBridge::showRewardedVideoAds();
        })));
    });
}

// Does nothing until the watch reports that the bound for the present status has passed. It then
// only changes the status; the dialog and the return to play come from execRewardedProcess.
void GameScene::watchRewardedVideo(float dt) {
    const GameManager::RewardVideoStatus status = GameManager::_rewardVideoStatus;
    if (!_videoWatch.step(status, dt)) {
        return;
    }
    vq::logWarning("rewarded video: no %s from the host after %.0f s; taken as an error so that the game goes on",
                   status == GameManager::RewardVideoStatus::VIDEO_ASKED ? "answer" : "close",
                   RewardedVideoWatch::boundFor(status));
    GameManager::_rewardVideoStatus = GameManager::RewardVideoStatus::VIDEO_ERROR;
}

// Called in each frame of the video branch. While the video is still asked for or showing, it
// returns without a change; a reward, a close or an error is settled once. The image doubles as
// the mark of success: it stays empty on failure.
void GameScene::execRewardedProcess() {
    std::string image;
    std::string text = "\n";
    GameManager* gm = GameManager::getInstance();
    const GameManager::RewardVideoStatus status = GameManager::_rewardVideoStatus;
    if (status == GameManager::RewardVideoStatus::VIDEO_REWARDED) {
        AudioManager::getInstance()->playSe("lvup", false);
        image = kBonusImage;
        text += vq::tr("\n・全員ゼッコーチョー！");
        setConditionGoodAll(GameSimulation::VIDEO_RATIO, true);
        // This is the time checkRewardButton passes on when it asks whether the next offer is due.
        gm->setVideoEndTime(static_cast<int>(_nowTime()));
        const std::string label = std::to_string(gm->getChapterNo()) + "章";
        AnalyticsHelper::sendAnalyticsEvent(_mainNode->getName(), label + "開発", "リワード視聴", label, 0);
    } else if (status == GameManager::RewardVideoStatus::VIDEO_CLOSED || status == GameManager::RewardVideoStatus::VIDEO_ERROR) {
        text += vq::tr("正常に処理されませんでした。");
    } else {
        return;
    }
    // Without this reset, the next frame would come back here and give the reward again.
    GameManager::_rewardVideoStatus = GameManager::RewardVideoStatus::VIDEO_NONE;
    saveGameStatus(true, false);
    AudioManager::getInstance()->resumeBgm(1.0f);
    // Has to come before the result is opened, or it would close that dialog instead of the
    // earlier one.
    closeOpenDialog();
    openOKDialog(image, text, vq::Size(540, 360), [] {});
    // Only a reward brings the effect and takes the offer away. After a failure the video panel
    // stays, so the player can try again.
    if (!image.empty()) {
        const vq::Size design = vq::Director::getInstance()->getWinSize();
        addEffect(this, kBonusParticle, "BonusEffect", {design.width * 0.5f, design.height * 0.5f + 80}, true, 1.5f);
        if (vq::Node* video = vq::ui::seekNodeByName(_mainNode.get(), "PanelVideo")) {
            video->setVisible(false);
        }
    }
}
