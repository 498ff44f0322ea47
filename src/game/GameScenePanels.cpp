// What the development screen shows of the characters: the hero's desk,
// the member panels with their capacity bar and gauge, and the pixel
// figures with their frame animations.
#include "game/GameScene.h"

#include "engine/action/ActionInterval.h"
#include "engine/action/Animate.h"
#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Animation.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/SeekNode.h"
#include "engine/ui/Text.h"
#include "engine/platform/FileUtils.h"
#include "foundation/GameManager.h"
#include "services/Converter.h"

#include <algorithm>
#include <cstdio>

namespace {

// Used for two sprites: the bar cut to the member's capacity, and the end piece that closes it.
constexpr const char* kGageBase = "images/parts/game/game_gage_base.png";
const vq::Color4B kSlumpTextColor{192, 192, 255, 255};

// The number is padded to two places, so level 5 reads "Lv: 5" and level 12 reads "Lv:12" at the
// same number of characters.
std::string lvText(int lv) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "Lv:%2d", lv);
    return buffer;
}

std::string drinkText(int count) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "x%2d", count);
    return buffer;
}

// The label is held by its parent; the returned pointer is for further settings. The name matters,
// for setText finds the label by it later.
vq::ui::Text* addText(vq::Node* parent, const char* name, const std::string& text, float size, const vq::Vec2& anchor,
                      const vq::Vec2& position) {
    vq::ui::Text* label = vq::ui::Text::create(text, GameScene::FONT_NAME, size);
    label->setName(name);
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    parent->addChild(label);
    return label;
}

// The name may be null for a picture nobody looks up again, such as the back of the round gauge.
// The sprite is used without a test, so its frame must be available by then.
vq::Sprite* addFrameSprite(vq::Node* parent, const char* name, const char* frame, const vq::Vec2& anchor,
                           const vq::Vec2& position) {
    vq::Sprite* sprite = vq::Sprite::createWithSpriteFrameName(frame);
    if (name) {
        sprite->setName(name);
    }
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(position);
    parent->addChild(sprite);
    return sprite;
}

// A parent without such a label is passed over, so the refresh methods also work on a panel that
// lacks some of its texts.
void setText(vq::Node* parent, const char* name, const std::string& text) {
    if (auto* label = parent->getChildByName<vq::ui::Text>(name)) {
        label->setString(text);
    }
}

} // namespace

// Adds the panel's moving parts under the names by which renewPanel and renewGage find them again.
// Renaming one here without changing those methods would stop its updates without any error.
void GameScene::buildCharPanel(vq::ui::Layout* panel, CharacterData* character, int chapter) {
    // The figure stands for the whole set: if it is there, the other children are taken to be
    // there too.
    if (panel->getChildByName("SpriteDotChar")) {
        return; // built once per scene; a second load only refreshes it
    }
    addFrameSprite(panel, "SpriteCharClear", "images/parts/game/game_charwin_clear.png", vq::Vec2::ANCHOR_MIDDLE,
                   {35, 153})
        ->setRotation(-26);
    // Hidden until renewPanel finds the member's cleared tasks at or above the norma.
    panel->getChildByName("SpriteCharClear")->setVisible(false);
    addText(panel, "TextCharLv", lvText(character->getLv()), 32, vq::Vec2::ANCHOR_BOTTOM_RIGHT, {162, 15});
    vq::ui::Text* condition = addText(panel, "TextCharCondition", character->getConditionName(), 22,
                                      vq::Vec2::ANCHOR_MIDDLE, {125, 62});
    condition->setTextHorizontalAlignment(vq::TextHAlignment::CENTER);
    condition->setScaleX(0.6f);
    addText(panel, "TextCharBar", "/", 32, vq::Vec2::ANCHOR_BOTTOM_RIGHT, {130, 126});
    const int norma = getCharacterNorma(chapter);
    // A norma below zero is shown as 0, in step with the total that loadChapter prints.
    addText(panel, "TextCharNorma", std::to_string(std::max(norma, 0)), 32, vq::Vec2::ANCHOR_BOTTOM_RIGHT, {164, 126});
    addText(panel, "TextCharClearedTask", std::to_string(GameSimulation::getShownCount(character->getClearedTask(), norma)),
            32, vq::Vec2::ANCHOR_BOTTOM_RIGHT, {110, 126});
    // Half transparent and never cut: it shows the greatest length a bar can have, while the
    // sprites laid over it show the member's own capacity.
    addFrameSprite(panel, "SpriteGageMax", "images/parts/game/game_gage_max.png", vq::Vec2::ZERO, {50, 92})
        ->setOpacity(128);
    vq::Sprite* base = addFrameSprite(panel, "SpriteGageBase", kGageBase, vq::Vec2::ZERO, {50, 92});
    // The size is taken while the picture is still whole. renewGage cuts the sprite to the
    // capacity, so a later reading would give the shortened width and every bar would shrink
    // again.
    _gageMaxSize = base->getContentSize();
    addFrameSprite(panel, "SpriteGageLastFrame", kGageBase, vq::Vec2::ZERO, {50, 92});
    // Has no picture of its own; renewGage gives it its size, place and colour.
    vq::Sprite* fill = vq::Sprite::create();
    fill->setName("SpriteGage");
    fill->setAnchorPoint(vq::Vec2::ZERO);
    panel->addChild(fill);
    // Members' gauges run down as the task in hand is worked off.
    addGageCircle(panel, {34, 107}, true, 100.0f - character->getNowTaskProcess());
    // Added after the ring and centred on the same point, so the count of tasks stands in front of
    // it.
    addText(panel, "TextCharTask", std::to_string(character->getTask()), 30, vq::Vec2::ANCHOR_MIDDLE, {34, 107});
    addDotChar(panel, character, {14, 15});
    addNameTab(panel, character);
    // Comes last, as it looks up the sprites added above and needs _gageMaxSize.
    renewGage(panel);
}

// Who is who: a tab on the panel's top edge with the member's face (drawn
// to match the story picture) and name in the member's story colour.
void GameScene::addNameTab(vq::ui::Layout* panel, CharacterData* character) {
    if (vq::Sprite* tab = vq::Sprite::create("images/parts/game/game_charwin_tab.png")) {
        tab->setName("SpriteCharTab");
        tab->setAnchorPoint(vq::Vec2::ZERO);
        tab->setPosition(6, 168);
        panel->addChild(tab);
    }
    char face[64];
    std::snprintf(face, sizeof face, "images/parts/game/game_face_%02d.png", character->getNo());
    // Member 3 looks for game_face_03.png. The file is tested first, so a member without a picture
    // simply gets no face.
    vq::Sprite* picture = vq::FileUtils::getInstance()->isFileExist(face) ? vq::Sprite::create(face) : nullptr;
    if (picture) {
        picture->setName("SpriteCharFace");
        picture->setAnchorPoint(vq::Vec2::ANCHOR_MIDDLE);
        picture->setPosition(30, 178);
        picture->setScale(2.0f);
        if (vq::Texture2D* texture = picture->getTexture()) {
            // The face is drawn at twice its size; unsmoothed sampling keeps its pixels sharp.
            texture->setAliasTexParameters();
        }
        panel->addChild(picture);
    }
    vq::ui::Text* name = addText(panel, "TextCharName", "", 22, vq::Vec2::ANCHOR_MIDDLE_LEFT, {54, 181});
    name->setSourceString(character->getName()); // follows a language switch over the part
    name->setTextColor(memberColour(character));
}

// A null character and an empty colour both give white, so callers need not test for either.
vq::Color4B GameScene::memberColour(const CharacterData* character) {
    const std::string colour = character ? character->getBaseColor() : "";
    return colour.empty() ? vq::Color4B::WHITE : Converter::fromARGB(colour);
}

// Shared by the hero's desk and the member panels; the direction and the starting percentage make
// the difference. The ring is not a child of the parent: the timer draws it, and the refresh
// methods reach it through getSprite to tint it.
void GameScene::addGageCircle(vq::Node* parent, const vq::Vec2& position, bool reverse, float percent) {
    addFrameSprite(parent, nullptr, "images/parts/game/game_gage_circleb.png", vq::Vec2::ANCHOR_MIDDLE, position);
    vq::Sprite* ring = vq::Sprite::createWithSpriteFrameName("images/parts/game/game_gage_circle.png");
    ring->setName("SpriteGageCircle");
    ring->setColor(_normalGageColor);
    if (vq::ProgressTimer* gauge = vq::ProgressTimer::create(ring)) {
        gauge->setName("ProgressGageCircle");
        gauge->setAnchorPoint(vq::Vec2::ANCHOR_MIDDLE);
        gauge->setPosition(position);
        gauge->setReverseDirection(reverse);
        gauge->setPercentage(percent);
        parent->addChild(gauge);
    }
}

// The sprite starts empty and takes its pictures from the running animation. Anchored at the lower
// left corner, it keeps its footing if frames differ in size.
void GameScene::addDotChar(vq::Node* parent, CharacterData* character, const vq::Vec2& position) {
    vq::Sprite* figure = vq::Sprite::create();
    figure->setName("SpriteDotChar");
    figure->setAnchorPoint(vq::Vec2::ZERO);
    figure->setPosition(position);
    figure->setScale(2.0f);
    figure->runAction(getCharDotAnimation(character));
    parent->addChild(figure);
}

// Brings an already built panel up to date after the member has changed. The norma text is not
// rewritten, only what depends on the member's level, tasks and condition.
void GameScene::renewPanel(vq::ui::Layout* panel) {
    CharacterData* character = getPanelCharacter(panel);
    if (!character) {
        return;
    }
    setText(panel, "TextCharLv", lvText(character->getLv()));
    const int norma = getCharacterNorma(GameManager::getInstance()->getChapterNo());
    setText(panel, "TextCharClearedTask",
            std::to_string(GameSimulation::getShownCount(character->getClearedTask(), norma)));
    setText(panel, "TextCharTask", std::to_string(character->getTask()));
    if (auto* condition = panel->getChildByName<vq::ui::Text>("TextCharCondition")) {
        condition->setString(character->getConditionName());
        condition->setTextColor(character->getCondition() == CharacterData::CONDITION_SLUMP ? kSlumpTextColor
                                                                                             : vq::Color4B::WHITE);
    }
    if (vq::Node* figure = panel->getChildByName("SpriteDotChar")) {
        // The figure's animation repeats for ever, so the old one has to be stopped or it would go
        // on changing frames against the new one.
        figure->stopAllActions();
        figure->runAction(getCharDotAnimation(character));
    }
    // The stamp is only switched on here, so once earned it stays on the panel.
    if (character->getClearedTask() >= norma) {
        if (vq::Node* stamp = panel->getChildByName("SpriteCharClear")) {
            stamp->setVisible(true);
        }
    }
    renewGage(panel);
}

// Draws the bar from one picture in three steps: the base cut to the capacity, the picture's last
// 4 units set at the cut, and the coloured fill between the borders. Capacity is measured against
// MAX_MEMBER_RESERVE_TASK, the fill against the member's own capacity.
void GameScene::renewGage(vq::ui::Layout* panel) {
    CharacterData* character = getPanelCharacter(panel);
    auto* base = panel->getChildByName<vq::Sprite>("SpriteGageBase");
    if (!character || !base) {
        return;
    }
    // Where the picture begins inside its texture. The cuts below are offsets from this corner and
    // would show other parts of a shared texture without it.
    const vq::Rect rect = base->getSpriteFrame() ? base->getSpriteFrame()->getRect() : base->getTextureRect();
    const float x0 = rect.origin.x;
    const float y0 = rect.origin.y;
    const float w = _gageMaxSize.width;
    const float h = _gageMaxSize.height;
    const int capacity = character->getMaxReserveTask();
    // A missing bar picture (size 0) leaves an empty bar, not a negative one.
    const int capW = std::max(0, static_cast<int>((w - 6) * static_cast<float>(capacity) /
                                                  static_cast<float>(CharacterData::MAX_MEMBER_RESERVE_TASK)));
    // For a picture 106 wide, 100 remain between the borders of 3. Half the greatest capacity
    // gives capW 50 and a base 53 wide; the full capacity gives 103.
    base->setTextureRect(vq::Rect(x0, y0, static_cast<float>(capW + 3), h));
    if (auto* cap = panel->getChildByName<vq::Sprite>("SpriteGageLastFrame")) {
        cap->setTextureRect(vq::Rect(x0 + w - 4, y0, 4, h));
        // The end piece overlaps the base by one unit, which hides the seam. In the example with
        // capW 50 it covers 52 to 56, and at full capacity 102 to 106, the picture's own end.
        cap->setPosition(base->getPositionX() + static_cast<float>(capW + 3 - 1), base->getPositionY());
    }
    // One colour for bar and ring, so both tell the same condition; any condition other than slump
    // and top keeps the normal one.
    vq::Color3B colour = _normalGageColor;
    if (character->getCondition() == CharacterData::CONDITION_SLUMP) {
        colour = _slumpGageColor;
    } else if (character->getCondition() == CharacterData::CONDITION_TOP) {
        colour = _topGageColor;
    }
    if (auto* fill = panel->getChildByName<vq::Sprite>("SpriteGage")) {
        // A capacity of 0 (a damaged record) shows an empty bar.
        const int filled = capacity > 0 ? static_cast<int>(static_cast<float>(capW) *
                                                           static_cast<float>(character->getTask()) /
                                                           static_cast<float>(capacity))
                                        : 0;
        // With capW 50 and 2 of 4 tasks the fill is 25 wide. Its height loses 6, and it is shifted
        // by 3 each way, so the border stays visible around it.
        fill->setTextureRect(vq::Rect(0, 0, static_cast<float>(std::max(filled, 0)), h - 6));
        fill->setPosition(base->getPositionX() + 3, base->getPositionY() + 3);
        fill->setColor(colour);
    }
    if (auto* gauge = panel->getChildByName<vq::ProgressTimer>("ProgressGageCircle")) {
        if (vq::Sprite* ring = gauge->getSprite()) {
            ring->setColor(colour);
        }
    }
}

// The hero's counterpart of renewPanel. It must run after every change to his tasks or the drinks,
// because it also decides whether the draggable task is shown.
void GameScene::renewHeroPanel() {
    GameManager* gm = GameManager::getInstance();
    CharacterData* hero = gm->getCharacter(1);
    if (!hero || !_tasksField) {
        return;
    }
    setText(_tasksField, "TextHeroLv", lvText(hero->getLv()));
    setText(_tasksField, "TextHeroMaxTask", std::to_string(hero->getMaxReserveTask()));
    setText(_tasksField, "TextHeroTask",
            std::to_string(GameSimulation::getShownCount(hero->getTask(), hero->getMaxReserveTask())));
    setText(_tasksField, "TextHeroDrink", drinkText(gm->getDrinkCount()));
    if (auto* drink = _tasksField->getChildByName<vq::ui::Button>("ButtonDrink")) {
        // Disabling stops the touches and the dimming shows it, so both follow the same count.
        drink->setEnabled(gm->getDrinkCount() > 0);
        drink->setBright(gm->getDrinkCount() > 0);
    }
    if (vq::Node* back = _tasksField->getChildByName("SpriteTaskBack")) {
        // The sheet behind appears from the second task on: one task shows only the draggable
        // sprite, two or more show both.
        back->setVisible(hero->getTask() > 1);
    }
    // Looked up under the main node, where the touch handlers look for it too, and not on the
    // desk. Hidden at 0 tasks, it cannot be dragged, as onTouchMoved ignores an invisible sprite.
    if (vq::Node* task = _mainNode->getChildByName("SpriteTask")) {
        task->setVisible(hero->getTask() > 0);
    }
    if (auto* gauge = _tasksField->getChildByName<vq::ProgressTimer>("ProgressGageCircle")) {
        if (vq::Sprite* ring = gauge->getSprite()) {
            // The hero's ring knows two colours; a slump is not shown on it.
            ring->setColor(hero->getCondition() == CharacterData::CONDITION_TOP ? _topGageColor : _normalGageColor);
        }
    }
    if (vq::Node* figure = _tasksField->getChildByName("SpriteDotChar")) {
        figure->stopAllActions();
        figure->runAction(getCharDotAnimation(hero));
    }
}

// Picks the figure's look from the chapter and part in the registry, and its movement from the
// member's tasks and condition. An action already running does not follow such a change, so the
// refresh methods ask for a new one.
vq::Action* GameScene::getCharDotAnimation(CharacterData* character) const {
    const GameManager* gm = GameManager::getInstance();
    const int chapter = gm->getChapterNo();
    const int part = gm->getChapterPartNo();
    const int n = character->getNo();
    int variant = 1;
    // The hero keeps variant 1 throughout. In chapter 6, character 2 wears variant 3 in part 0 and
    // 4 afterwards, while the members after him wear 2.
    if (n >= 2) {
        switch (chapter) {
        case 3: variant = n == 2 ? 2 : 1; break;
        case 4: case 5: variant = n == 2 ? 3 : 2; break;
        case 6: variant = n == 2 ? (part == 0 ? 3 : 4) : 2; break;
        case 7: variant = n == 2 ? 4 : 2; break;
        default: variant = 1; break;
        }
    }
    const char* state = "wait";
    int frames = 2;
    float delay = 0.2f;
    const int condition = character->getCondition();
    // Idle figures have a picture set for each condition. At work, normal and slump share one set,
    // and top has its own at twice the speed. An unknown condition keeps the defaults: "wait", 2
    // frames, 0.2 s.
    if (character->getTask() <= 0) {
        if (condition == CharacterData::CONDITION_NORMAL) {
            frames = 3, delay = 0.4f;
        } else if (condition == CharacterData::CONDITION_TOP) {
            state = "goodwait";
        } else if (condition == CharacterData::CONDITION_SLUMP) {
            state = "badwait", frames = 3, delay = 0.4f;
        }
    } else if (condition == CharacterData::CONDITION_NORMAL || condition == CharacterData::CONDITION_SLUMP) {
        state = "normal";
    } else if (condition == CharacterData::CONDITION_TOP) {
        state = "good", delay = 0.1f;
    }
    char plist[96];
    char prefix[112];
    std::snprintf(plist, sizeof plist, "images/anime/chardot%02d/chardot%02d_%02d.plist", n, n, variant);
    // Character 2 in variant 3, busy and in top condition, gives the prefix
    // "images/anime/chardot02/chardot02_03_good"; the first frame is then that name followed by
    // "01.png".
    std::snprintf(prefix, sizeof prefix, "images/anime/chardot%02d/chardot%02d_%02d_%s", n, n, variant, state);
    return createFrameAnimation(plist, prefix, frames, delay, -1);
}

// Gathers the numbered frames of one movement and returns an action ready to run. A negative loop
// count repeats for ever; any other value is the number of rounds, so two frames at 0.1 s with 3
// loops last 0.6 s.
vq::Action* GameScene::createFrameAnimation(const std::string& plist, const std::string& prefix, int frames,
                                            float delay, int loops) {
    vq::SpriteFrameCache* cache = vq::SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile(plist);
    std::vector<vq::SpriteFrame*> list;
    // Frame names count from 01, not from 00.
    for (int i = 1; i <= frames; ++i) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "%02d.png", i);
        // Missing frames shorten the loop.
        if (vq::SpriteFrame* frame = cache->getSpriteFrameByName(prefix + suffix)) {
            list.push_back(frame);
        }
    }
    // Returning null instead would make every caller test the result before runAction.
    if (list.empty()) {
        // Nothing to show: an action that waits for ever, so callers can
        // still run and stop it like any other.
        return vq::RepeatForever::create(vq::DelayTime::create(1.0f));
    }
    // Pixel figures are drawn scaled up: they stay crisp.
    for (vq::SpriteFrame* frame : list) {
        if (vq::Texture2D* texture = frame->getTexture()) {
            texture->setAliasTexParameters();
        }
    }
    if (loops < 0) {
        return vq::RepeatForever::create(vq::Animate::create(vq::Animation::create(list, delay, 1)));
    }
    return vq::Animate::create(vq::Animation::create(list, delay, static_cast<unsigned>(loops)));
}
