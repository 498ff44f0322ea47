// The development game's frame step: the work loop, its effects, the team
// quota with the clear button's reveal, and the catch-up after time away.
#include "game/GameScene.h"

#include "engine/action/ActionEase.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/SeekNode.h"
#include "engine/ui/Text.h"
#include "foundation/GameManager.h"
#include "persistence/SaveManager.h"
#include "services/AudioManager.h"
#include "ui/DialogManager.h"

#include <array>
#include <cstdio>

namespace {
constexpr const char* kLvUpParticle = "images/anime/effects/LvUpParticle.plist";
constexpr const char* kTaskEndParticle = "images/anime/effects/TaskEndParticle.plist";
constexpr const char* kViewNextParticle = "images/anime/effects/ViewNextParticle.plist";
constexpr const char* kLvUpSprite = "images/parts/game/game_lvup.png";
} // namespace

// The dt need not be one frame's length: renewStatusFromTime passes the whole time away through
// here in a single call.
void GameScene::update(float dt) {
    if (GameManager::_rewardVideoStatus != GameManager::RewardVideoStatus::VIDEO_NONE) {
        // The world stands still while a video is asked for or showing.
        watchRewardedVideo(dt);
        // Called after the watch, so a wait that has just run out and been turned into VIDEO_ERROR
        // is dealt with in the same frame.
        execRewardedProcess();
        return;
    }
    renewTaskProgress(dt);
    checkRewardButton();
    DialogManager::getInstance()->createAwardNotify(this);
    GameManager* gm = GameManager::getInstance();
    // Both clocks are moved on only at the end of the running branch, so time spent in the video
    // branch above counts towards neither.
    gm->setPlayTime(gm->getPlayTime() + dt);
    gm->setSessionPlayTime(gm->getSessionPlayTime() + dt);
}

CharacterData* GameScene::getPanelCharacter(vq::ui::Layout* panel) const { return MemberPanels::memberOf(panel); }

vq::ui::Layout* GameScene::findCharPanel(int no) const { return _panels.find(no); }

// GameSimulation does the work and fills the report; this method only turns the report into
// gauges, effects and redrawn panels. A step can report an ended condition and a finished task for
// the same character, and then both blocks run.
void GameScene::renewTaskProgress(float dt) {
    GameManager* gm = GameManager::getInstance();
    const int chapter = gm->getChapterNo();
    CharacterData* hero = gm->getCharacter(1);
    // Panels and members are used as parallel arrays: entry i of the report is shown on panel i.
    // The members must therefore go into the simulation in the order the team gives them.
    const MemberPanels::Team team = _panels.team();
    const auto& panels = team.panels;
    const int count = team.count;
    GameSimulation::StepReport report;
    GameSimulation::renewTaskProgress(hero, team.members.data(), count, chapter, dt, report);

    if (hero) {
        if (report.hero.conditionEnded) {
            renewHeroPanel();
        }
        if (auto* gauge = _tasksField ? _tasksField->getChildByName<vq::ProgressTimer>("ProgressGageCircle") : nullptr) {
            // With the reserve of finished tasks at its maximum the circle is held at 100,
            // whatever the progress value says. Below that it shows the progress itself.
            const bool full = hero->getTask() >= hero->getMaxReserveTask();
            gauge->setPercentage(full ? 100.0f : hero->getNowTaskProcess());
        }
        if (report.hero.completed) {
            playHeroTaskEffects(report.hero.lvUp);
            renewHeroPanel();
        }
    }
    bool teamChanged = false;
    for (int i = 0; i < report.memberCount; ++i) {
        const GameSimulation::CharacterStep& step = report.members[static_cast<size_t>(i)];
        vq::ui::Layout* panel = panels[static_cast<size_t>(i)];
        if (step.conditionEnded) {
            renewPanel(panel);
        }
        if (auto* gauge = panel->getChildByName<vq::ProgressTimer>("ProgressGageCircle")) {
            // A member's circle empties as the work goes on, while the hero's fills: a progress of
            // 30 shows as 70 here and as 30 on the hero's gauge.
            gauge->setPercentage(100.0f - step.character->getNowTaskProcess());
        }
        if (step.completed) {
            playMemberTaskEffects(panel, step.lvUp);
            renewPanel(panel);
            teamChanged = true;
        }
    }
    // The head is renewed once after the loop, however many members finished, because it recounts
    // the whole team and may start the clear button's reveal.
    if (teamChanged) {
        renewHeadStatus();
    }
}

// Does nothing without a parent or when the particle file gives no system, so callers need not
// check either. The name is what lets a caller see that an effect is still playing; an empty name
// leaves the particle unnamed.
void GameScene::addEffect(vq::Node* parent, const std::string& file, const std::string& name,
                          const vq::Vec2& position, bool middleAnchor, float scale) {
    if (!parent) {
        return;
    }
    vq::ParticleSystemQuad* particle = vq::ParticleSystemQuad::create(file);
    if (!particle) {
        return;
    }
    // The callers' checks by name depend on this: if a finished particle stayed on its parent, it
    // would still be found and the effect would not play there again.
    particle->setAutoRemoveOnFinish(true);
    particle->setAnchorPoint(middleAnchor ? vq::Vec2::ANCHOR_MIDDLE : vq::Vec2::ZERO);
    particle->setPosition(position);
    particle->setScale(scale);
    if (!name.empty()) {
        particle->setName(name);
    }
    parent->addChild(particle, 20);
}

// The sprite rises 30 and drops 20, so it rests 10 above its start, then waits and fades. It
// removes itself after 2.1 s (0.2 + 0.15 + 1.0 + 0.75), which frees its name for the next
// level-up. Its order of 21 draws it over the particles, which are added at 20.
void GameScene::showLvUpSprite(vq::Node* parent, const std::string& name, const vq::Vec2& position) {
    vq::Sprite* sprite = vq::Sprite::create(kLvUpSprite);
    if (!sprite) {
        return;
    }
    sprite->setName(name);
    sprite->setAnchorPoint(vq::Vec2::ANCHOR_MIDDLE);
    sprite->setPosition(position);
    sprite->runAction(vq::Sequence::create(vq::MoveBy::create(0.2f, {0, 30}), vq::MoveBy::create(0.15f, {0, -20}),
                                           vq::DelayTime::create(1.0f), vq::FadeOut::create(0.75f),
                                           vq::RemoveSelf::create()));
    parent->addChild(sprite, 21);
}

// Effects are made only while none of the same name plays on that node, so
// a burst of completions (the catch-up) does not pile them up.
void GameScene::playHeroTaskEffects(bool lvUp) {
    vq::Node* main = _mainNode.get();
    // Effects on the main node are placed in its own space (the layout's width).
    const float width = main->getContentSize().width;
    AudioManager* audio = AudioManager::getInstance();
    if (lvUp) {
        // Stands outside the checks by name, so awards are looked at on each level-up, even when
        // its effect is left out because one is still playing.
        GameManager::getInstance()->checkUnlockAward(true, AwardData::AWARD_STATE_UNLOCKED);
        if (!main->getChildByName("HeroLvUpEffect")) {
            audio->playSe("lvup", 2);
            addEffect(main, kLvUpParticle, "HeroLvUpEffect", {width * 0.5f, 360});
        }
        if (!main->getChildByName("HeroLvUpSprite")) {
            showLvUpSprite(main, "HeroLvUpSprite", {width * 0.5f + 5, 370});
        }
    }
    // Not an else branch: a task that also brings a level-up plays both effects. The sound sits
    // inside the check, so it is held back together with the particle.
    if (!main->getChildByName("HeroTaskEffect")) {
        addEffect(main, kTaskEndParticle, "HeroTaskEffect", {width * 0.5f, 310});
        audio->playSe("task_end", 1);
    }
}

// The same pattern as the hero's effects, but the names are looked up on the member's own panel.
// Two members can thus play theirs at the same time, and the positions follow that panel's size.
void GameScene::playMemberTaskEffects(vq::ui::Layout* panel, bool lvUp) {
    const vq::Size size = panel->getContentSize();
    AudioManager* audio = AudioManager::getInstance();
    if (lvUp) {
        GameManager::getInstance()->checkUnlockAward(true, AwardData::AWARD_STATE_UNLOCKED);
        if (!panel->getChildByName("LvUpEffect")) {
            audio->playSe("lvup", 2);
            addEffect(panel, kLvUpParticle, "LvUpEffect", {size.width * 0.5f, size.height - 20});
        }
        if (!panel->getChildByName("LvUpSprite")) {
            showLvUpSprite(panel, "LvUpSprite", {size.width * 0.5f + 5, size.height - 10});
        }
    }
    if (!panel->getChildByName("TaskEndEffect")) {
        addEffect(panel, kTaskEndParticle, "TaskEndEffect", {size.width * 0.5f, size.height * 0.5f});
        audio->playSe("task_end", 1);
    }
}

int GameScene::getCharacterNorma(int chapter) const {
    const GameManager* gm = GameManager::getInstance();
    return GameSimulation::getCharacterNorma(chapter, gm->getChapterNo(), gm->_gameNormaList, gm->_vertsList);
}

int GameScene::getPanelNoFromPanelName(const std::string& name) { return MemberPanels::numberOf(name); }

// A panel is redrawn only if its character's condition was really set and the caller asked for it
// with renew. The hero is not reached through the panels and is handled separately.
void GameScene::setConditionGoodAll(float ratio, bool renew) {
    GameManager* gm = GameManager::getInstance();
    _panels.forEachMember([this, ratio, renew](vq::ui::Layout* panel, CharacterData* member) {
        if (GameSimulation::setConditionGood(member, ratio) && renew) {
            renewPanel(panel);
        }
    });
    if (CharacterData* hero = gm->getCharacter(1)) {
        if (GameSimulation::setConditionGood(hero, ratio) && renew) {
            renewHeroPanel();
        }
    }
}

// Recounts the team from its members, writes the count and the bar, and at 100 percent brings in
// the clear button. Below that it returns early and leaves the button as it is.
void GameScene::renewHeadStatus() {
    const MemberPanels::Team members = _panels.team();
    const int chapter = GameManager::getInstance()->getChapterNo();
    const GameSimulation::TeamCount team =
        GameSimulation::countTeamTasks(members.members.data(), members.count, getCharacterNorma(chapter));
    const float percent = GameSimulation::getTeamPercent(team.counted, _chapterNormaCnt);
    vq::Node* status = vq::ui::seekNodeByName(_mainNode.get(), "PanelStatus");
    if (status) {
        if (auto* text = status->getChildByName<vq::ui::Text>("TextTotalClearedTask")) {
            // Room enough for any int: eleven characters at most, and the closing zero.
            char buffer[16];
            // The members' own counts stop at their quotas, so the team's
            // never reads more than the team quota.
            std::snprintf(buffer, sizeof buffer, "%3d", GameSimulation::getShownCount(team.counted, _chapterNormaCnt));
            text->setString(buffer);
        }
        if (auto* bar = status->getChildByName<vq::ui::LoadingBar>("ProgressGageTask")) {
            bar->setPercent(percent);
        }
    }
    if (percent < 100.0f) {
        return;
    }
    vq::Node* clearNext = vq::ui::seekNodeByName(_mainNode.get(), "PanelClearNext");
    vq::Node* button = clearNext ? clearNext->getChildByName("ButtonClearNext") : nullptr;
    vq::Node* balloon = clearNext ? clearNext->getChildByName("SpriteNextBalloon") : nullptr;
    // Once the reveal has been played, later calls only make sure that the button and balloon are
    // visible, with no sound or effect.
    if (_flow.quota() == PartFlow::Quota::Shown) {
        if (button) {
            button->setVisible(true);
        }
        if (balloon) {
            balloon->setVisible(true);
        }
        return;
    }
    // The reveal takes 1.5 s, and another finished task can call this method meanwhile. When the
    // flow refuses, no second sequence is started.
    if (!_flow.beginQuotaReveal()) {
        return;
    }
    // The middle is measured when the step runs, not when it is queued. Without a panel it gives
    // the origin, which does no harm since addEffect ignores a null parent.
    auto centre = [clearNext] {
        const vq::Size size = clearNext ? clearNext->getContentSize() : vq::Size();
        return vq::Vec2(size.width * 0.5f, size.height * 0.5f);
    };
    // The first burst comes after 0.5 s, the button itself after 1.5 s. Both steps hold plain node
    // pointers, so the clear panel has to stay in the layout until the second has run.
    runAction(vq::Sequence::create(
        vq::DelayTime::create(0.5f), vq::CallFunc::create([this, clearNext, centre] {
            AudioManager::getInstance()->playSe("view_next", false);
            addEffect(clearNext, kViewNextParticle, "", centre());
        }),
        vq::DelayTime::create(1.0f), vq::CallFunc::create([this, clearNext, button, balloon, centre] {
            AudioManager::getInstance()->playSe("lvup", false);
            addEffect(clearNext, kTaskEndParticle, "", centre());
            if (button) {
                button->setVisible(true);
            }
            if (balloon) {
                balloon->setVisible(true);
                // Up 10 and down 10 cancel out, so the balloon bobs without drifting however long
                // it repeats.
                balloon->runAction(vq::RepeatForever::create(
                    vq::Sequence::create(vq::EaseOut::create(vq::MoveBy::create(0.75f, {0, 10}), 2),
                                         vq::EaseIn::create(vq::MoveBy::create(0.75f, {0, -10}), 2))));
            }
            // Set last, when the button is really visible; until then renewHeadStatus does not
            // take its Shown branch.
            _flow.setQuota(PartFlow::Quota::Shown);
        })));
}

// Without a slot, or with an end time of 0, there is nothing to count from, and the method leaves
// without redrawing or saving.
void GameScene::renewStatusFromTime() {
    SaveData* slot = SaveManager::getInstance()->getSaveData();
    if (!slot || slot->getEndTime() == 0) {
        return;
    }
    const long long now = _nowTime();
    const float away = GameSimulation::getCatchUpTime(now, slot->getEndTime());
    if (away > 0) {
        update(away);
    } else if (now < slot->getEndTime()) {
        vq::log("GameScene: the clock stands before the saved end time; nothing to catch up.");
    }
    // Runs even when no time was caught up, since the step above redraws only the panels whose
    // characters had something to report.
    _panels.forEachPanel([this](vq::ui::Layout* panel) { renewPanel(panel); });
    renewHeroPanel();
    renewHeadStatus();
    saveGameStatus(true, false);
}
