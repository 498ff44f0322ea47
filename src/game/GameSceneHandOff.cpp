// Dragging a finished task from the hero's desk onto a member's panel.
#include "game/GameScene.h"

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/event/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Translation.h"
#include "engine/ui/Layout.h"
#include "engine/ui/SeekNode.h"
#include "foundation/GameManager.h"
#include "services/AudioManager.h"

namespace {
// How near the dragged task must come to a panel to pick it.
constexpr float kPickRadius = 48.0f;
constexpr float kPickScale = 1.2f;
const vq::Color3B kFullPanelColor{128, 128, 128};

// A bounding box is given in the parent's space, so the parent's transform carries it to world
// space, where touch locations can be compared with it. A node without a parent has its box used
// as it is.
vq::Rect worldBoundingBox(const vq::Node* node) {
    const vq::Node* parent = node->getParent();
    const vq::Rect box = node->getBoundingBox();
    return parent ? parent->getNodeToWorldTransform().applyToRect(box) : box;
}

// Undoes the zoom and the tint that onTouchMoved leaves on a picked panel. Every child is reset,
// so nobody has to remember which one was picked.
void resetPanels(vq::Node* characters) {
    if (!characters) {
        return;
    }
    for (vq::Node* child : characters->getChildren()) {
        child->setScale(1.0f);
        child->setColor(vq::Color3B::WHITE);
    }
}
} // namespace

// Returns true even when no task was hit, because onTouchEnded also needs plain taps on the member
// panels to show their condition note.
bool GameScene::onTouchBegan(vq::Touch* touch, vq::Event* /*event*/) {
    auto* task = _mainNode->getChildByName<vq::Sprite>("SpriteTask");
    // Once the part is cleared nothing is handed over any more.
    if (task && !_flow.isCleared() && worldBoundingBox(task).containsPoint(touch->getLocation())) {
        // Held even while hidden, so that a task appearing mid-drag is not taken.
        _holdTask = task;
        if (task->isVisible()) {
            AudioManager::getInstance()->playSe("task_pop", false);
        }
    }
    return true;
}

// Moves the task with the finger and works out the target anew on each move, so _selectedChar
// reflects the last position reported before the finger lifts.
void GameScene::onTouchMoved(vq::Touch* touch, vq::Event* /*event*/) {
    if (!_holdTask || !_holdTask->isVisible() || _holdTask->getName() != "SpriteTask") {
        return;
    }
    vq::Node* parent = _holdTask->getParent();
    // The sprite is placed in its parent's space and then converted back, as the panels are
    // compared in world space.
    _holdTask->setPosition(parent ? parent->convertToNodeSpace(touch->getLocation()) : touch->getLocation());
    const vq::Vec2 taskWorld = parent ? parent->convertToWorldSpace(_holdTask->getPosition()) : _holdTask->getPosition();

    // Cleared before the search, so dragging away from the panels drops the earlier choice and
    // letting go there hands nothing over.
    _selectedChar = 0;
    vq::Node* characters = vq::ui::seekNodeByName(_mainNode.get(), "PanelCharacters");
    if (!characters) {
        return;
    }
    int pickedTag = -1;
    vq::Node* picked = nullptr;
    for (vq::Node* child : characters->getChildren()) {
        // The scale goes back to 1 before the box is measured; otherwise a panel zoomed by the
        // previous move would be easier to hit than its neighbours.
        child->setScale(1.0f);
        child->setColor(vq::Color3B::WHITE);
        if (!child->isVisible()) {
            continue;
        }
        const vq::Rect box = worldBoundingBox(child);
        if (!vq::rectIntersectsCircle(box, taskWorld, kPickRadius)) {
            continue;
        }
        // The first overlapping panel wins unless the finger is inside a later one.
        if (pickedTag == -1 || child->getTag() == pickedTag || box.containsPoint(touch->getLocation())) {
            // With the task touching two panels, the earlier child is taken first. If the finger
            // lies inside the later one, that one replaces it; if the finger lies in the gap
            // between them, the earlier one stays.
            pickedTag = child->getTag();
            picked = child;
        }
    }
    if (!picked) {
        return;
    }
    picked->setScale(kPickScale);
    const int no = getPanelNoFromPanelName(picked->getName());
    CharacterData* member = GameManager::getInstance()->getCharacter(no);
    if (!member) {
        return;
    }
    // Chosen even when the member is full: onTouchEnded needs the number to refuse the drop with
    // an explanation instead of silently ignoring it.
    _selectedChar = no;
    if (member->getTask() >= member->getMaxReserveTask()) {
        picked->setColor(kFullPanelColor);
        showCapacityNotice(dynamic_cast<vq::ui::Layout*>(picked), no);
    }
}

// Called on every move over a full member, so an existing notice of the same number ends the call.
// The notice belongs to this layer and not to the panel, which is why its position is converted.
void GameScene::showCapacityNotice(vq::ui::Layout* panel, int no) {
    const std::string name = "TextAttention" + std::to_string(no);
    if (!panel || getChildByName(name)) {
        return;
    }
    vq::Label* text = vq::Label::createWithTTF(vq::tr("キャパオーバー"), FONT_NAME, 28);
    if (!text) {
        return;
    }
    const vq::Vec2 at = panel->getParent()
                            ? convertToNodeSpace(panel->getParent()->convertToWorldSpace(panel->getPosition()))
                            : panel->getPosition();
    // The notice stays inside its panel, zoomed or not, so it never lies
    // over the neighbouring panels: a long text is scaled down.
    const float room = panel->getContentSize().width - 40;
    // With a panel 180 wide the room is 140. A text 200 wide is scaled by 0.7 to 140, and its box
    // becomes 160 wide, still inside the panel.
    const float fit = text->getContentSize().width > room ? room / text->getContentSize().width : 1.0f;
    text->setScale(fit);
    const vq::Size textSize(text->getContentSize().width * fit, text->getContentSize().height * fit);
    vq::LayerColor* box = vq::LayerColor::create(vq::Color4B(0, 0, 0, 128), textSize.width + 20, textSize.height + 20);
    // The anchor point set next counts for the position only when it is not ignored; box and text
    // are then centred on the same point.
    box->setIgnoreAnchorPointForPosition(false);
    box->setAnchorPoint(vq::Vec2::ANCHOR_MIDDLE);
    box->setPosition(at);
    box->setName("BoxAttention" + std::to_string(no));
    text->setName(name);
    text->setAnchorPoint(vq::Vec2::ANCHOR_MIDDLE);
    text->setPosition(at);
    addChild(box, 9);
    addChild(text, 10);
    // Box and text run the same delay, so they vanish together. showDropRefused may remove them
    // earlier by their names.
    box->runAction(vq::Sequence::create(vq::DelayTime::create(2.0f), vq::RemoveSelf::create()));
    text->runAction(vq::Sequence::create(vq::DelayTime::create(2.0f), vq::RemoveSelf::create()));
}

// Ends the drag in a fixed order: restore the panels, put the task back, clear the drag state, and
// then decide between a condition note, a refusal and a hand-over.
void GameScene::onTouchEnded(vq::Touch* touch, vq::Event* /*event*/) {
    vq::Node* characters = vq::ui::seekNodeByName(_mainNode.get(), "PanelCharacters");
    resetPanels(characters);
    if (_holdTask && _holdTask->getName() == "SpriteTask" && _tasksField) {
        // The sprite returns to the desk whatever the outcome; after a hand-over, renewHeroPanel
        // decides whether it is still shown.
        _holdTask->setPosition(_tasksField->getPosition());
    }
    // Copied and cleared before the first return, so no path leaves a held task or a chosen member
    // for the next touch.
    const bool heldTask = _holdTask != nullptr;
    _holdTask = nullptr;
    const int no = _selectedChar;
    _selectedChar = 0;
    // A plain tap ends in this branch whether or not it hits a panel. It is shut out during the
    // tutorial.
    if (!heldTask && no <= 0 && characters && touch && !_isTutorial) {
        // A tap on a member's panel tells what his condition means.
        for (vq::Node* child : characters->getChildren()) {
            if (child->isVisible() && worldBoundingBox(child).containsPoint(touch->getLocation())) {
                showConditionNote(dynamic_cast<vq::ui::Layout*>(child));
                break;
            }
        }
        return;
    }
    if (no <= 0 || !characters) {
        return;
    }
    auto* panel = characters->getChildByName<vq::ui::Layout>("PanelChar" + std::to_string(no));
    if (!panel || !panel->isVisible()) {
        return;
    }
    GameManager* gm = GameManager::getInstance();
    CharacterData* member = gm->getCharacter(no);
    CharacterData* hero = gm->getCharacter(1);
    // A hero without tasks has nothing to hand over (the sprite was hidden).
    if (!member || !hero || hero->getTask() <= 0) {
        return;
    }
    // Tested again at the drop, because the member's count may differ from what the last move saw.
    if (member->getTask() >= member->getMaxReserveTask()) {
        // Nothing changes hands; the player is told why, and that the drink is kept.
        showDropRefused(panel);
        return;
    }
    handOverTask(panel, member);
}

// The selected drink and the task counts are left untouched, so the player can try again at once.
void GameScene::showDropRefused(vq::ui::Layout* panel) {
    // The refusal takes the place of the capacity notice over this panel.
    const int no = getPanelNoFromPanelName(panel->getName());
    // These are the names given by showCapacityNotice; text and box must go as a pair.
    for (const std::string& name : {"TextAttention" + std::to_string(no), "BoxAttention" + std::to_string(no)}) {
        if (vq::Node* notice = getChildByName(name)) {
            notice->removeFromParent();
        }
    }
    showPanelNote(panel, "TextDropRefused",
                  vq::tr(_isDrinkSelected ? "手がいっぱい！\nドリンクは残ります" : "手がいっぱい！\nタスクは机に戻ります"), 1.8f);
    AudioManager::getInstance()->playSe("ui_cancel", false);
}

void GameScene::showConditionNote(vq::ui::Layout* panel) {
    // A failed cast arrives as null and ends like a member without a note: no text and no sound.
    CharacterData* member = panel ? getPanelCharacter(panel) : nullptr;
    const std::string note = member ? GameSimulation::getConditionNote(member) : "";
    if (note.empty()) {
        return;
    }
    showPanelNote(panel, "TextConditionNote", note, 2.5f);
    AudioManager::getInstance()->playSe("ui_ok", false);
}

// A short note in the middle of a member's panel, on a dark box, narrowed to
// the panel's width; a newer note of the same name replaces the older.
void GameScene::showPanelNote(vq::ui::Layout* panel, const std::string& name, const std::string& text, float seconds) {
    // Text and box are separate children, so both names are cleared. A note under another name on
    // the same panel stays.
    for (const std::string& old : {name, name + "Box"}) {
        if (vq::Node* node = panel->getChildByName(old)) {
            node->removeFromParent();
        }
    }
    vq::Label* label = vq::Label::createWithTTF(text, FONT_NAME, 20);
    if (!label) {
        return;
    }
    label->setName(name);
    label->setAlignment(vq::TextHAlignment::CENTER);
    const vq::Size size = panel->getContentSize();
    const float room = size.width - 24;
    if (label->getContentSize().width > room) {
        // In a panel 180 wide the room is 156, so a text 312 wide is halved and its box is 168
        // wide.
        label->setScale(room / label->getContentSize().width);
    }
    // The content size does not include the label's scale, hence the multiplication.
    vq::LayerColor* box =
        vq::LayerColor::create(vq::Color4B(5, 6, 15, 215), label->getContentSize().width * label->getScale() + 12,
                               label->getContentSize().height * label->getScale() + 10);
    box->setName(name + "Box");
    box->setIgnoreAnchorPointForPosition(false);
    box->setAnchorPoint(vq::Vec2::ANCHOR_MIDDLE);
    box->setPosition(size.width * 0.5f, size.height * 0.5f);
    label->setPosition(size.width * 0.5f, size.height * 0.5f);
    // Above the "Task +1" text at 30, with the label over its box.
    panel->addChild(box, 31);
    panel->addChild(label, 32);
    for (vq::Node* node : {static_cast<vq::Node*>(box), static_cast<vq::Node*>(label)}) {
        node->runAction(vq::Sequence::create(vq::DelayTime::create(seconds), vq::RemoveSelf::create()));
    }
}

// The caller must have checked that the hero has a task and that the member has room, as neither
// is tested here. The counts change first, then the drink's effect and the save, and the panels
// are redrawn last.
void GameScene::handOverTask(vq::ui::Layout* panel, CharacterData* member) {
    GameManager* gm = GameManager::getInstance();
    CharacterData* hero = gm->getCharacter(1);
    if (vq::Label* plus = vq::Label::createWithTTF("Task +1", FONT_NAME, 32)) {
        plus->enableShadow(vq::Color4B(0x66, 0x66, 0x66, 0xff), vq::Size(2, -2));
        plus->setPosition(80, 120);
        plus->runAction(vq::Sequence::create(vq::MoveBy::create(1.0f, {0, 20}), vq::RemoveSelf::create()));
        panel->addChild(plus, 30);
    }
    // One task moves from hero to member, so their sum stays the same.
    member->setTask(member->getTask() + 1);
    hero->setTask(hero->getTask() - 1);
    _taskPresentCount += 1;
    if (!_isDrinkSelected) {
        AudioManager::getInstance()->playSe("task_drop", false);
    } else {
        GameSimulation::applyDrink(member, hero);
        // The drink is used up and the awards are checked before the save, so the stored state
        // contains both.
        gm->setDrinkCount(gm->getDrinkCount() - 1);
        gm->checkUnlockAward(false, AwardData::AWARD_STATE_UNLOCKED);
        saveGameStatus(true, false);
        // One drink goes with one hand-over; the next needs a new selection.
        _isDrinkSelected = false;
        changeDrinkSprite();
        AudioManager::getInstance()->playSe("condition_burst", false);
        const vq::Size size = panel->getContentSize();
        addEffect(panel, "images/anime/effects/DrinkBurstParticle.plist", "DrinkBurstEffect",
                  {size.width * 0.5f, size.height * 0.5f});
        if (_tasksField) {
            // Without a gauge the effect falls back to the point where loadChapter places it.
            vq::Node* gauge = _tasksField->getChildByName("ProgressGageCircle");
            addEffect(_tasksField, "images/anime/effects/DrinkBurstParticle.plist", "DrinkBurstEffectHero",
                      gauge ? gauge->getPosition() : vq::Vec2(55, 110));
        }
    }
    renewPanel(panel);
    renewHeroPanel();
    // A hand-over in step 4 carries the tutorial on to step 5; in other steps it changes nothing
    // there.
    if (_isTutorial && _tutorialProcess == 4) {
        _tutorialProcess = 5;
        renderTutorial();
    }
}
