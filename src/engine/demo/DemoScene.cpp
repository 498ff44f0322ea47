#include "engine/demo/DemoScene.h"

#include "engine/action/ActionEase.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/StringUtils.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouch.h"
#include "engine/event/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace vq {

namespace {
constexpr const char* kGothic = "fonts/GenJyuuGothic-Regular.ttf";
constexpr const char* kPixel = "fonts/PixelMplus12-Regular.ttf";
constexpr Rect kButtonRect{170, 200, 300, 96};
} // namespace

Scene* DemoScene::createScene() {
    Scene* scene = Scene::create();
    if (DemoScene* layer = create()) {
        scene->addChild(layer, 0, "DemoScene");
    }
    return scene;
}

DemoScene* DemoScene::create() {
    auto* layer = new DemoScene();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool DemoScene::init() {
    if (!Layer::init()) {
        return false;
    }
    setName("DemoScene");
    addChild(LayerColor::create(kBackgroundColor, kDesignSize.width, kDesignSize.height), -10);
    addPlainSprite();
    addMessage();
    addPixelLabel();
    addButton();
    addAnimatedPicture();
    addParticles();
    return true;
}

void DemoScene::addPlainSprite() {
    Sprite* plain = Sprite::create();
    plain->setTextureRect(Rect(0, 0, kPlainSpriteRect.size.width, kPlainSpriteRect.size.height));
    plain->setColor(kPlainSpriteColor);
    plain->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    plain->setPosition(kPlainSpriteRect.origin);
    plain->setName("SpritePlain");
    addChild(plain);
}

void DemoScene::addMessage() {
    _message = Label::createWithTTF(kMessage, kGothic, 30, Size(560, 0), TextHAlignment::CENTER);
    _message->setPosition(kMessageCenter);
    _message->enableShadow(Color4B(0, 0, 0, 160), Size(2, -2));
    _message->setName("LabelMessage");
    addChild(_message);

    // Type the message out: every letter is a node of its own.
    int shown = 0;
    for (int i = 0; i < _message->getStringLength(); ++i) {
        if (Sprite* letter = _message->getLetter(i)) {
            letter->setOpacity(0);
            letter->runAction(Sequence::create(DelayTime::create(kLetterInterval * static_cast<float>(shown++)),
                                               FadeIn::create(0.1f)));
        }
    }
}

void DemoScene::addPixelLabel() {
    Label* status = Label::createWithTTF("Lv:12  タスク 34/50", kPixel, 32);
    status->setTextColor(Color4B(255, 220, 120, 255));
    status->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    status->setPosition(40, 860);
    status->setName("LabelPixel");
    addChild(status);
}

void DemoScene::addButton() {
    Sprite* button = Sprite::create();
    button->setTextureRect(Rect(0, 0, kButtonRect.size.width, kButtonRect.size.height));
    button->setColor(Color3B(60, 140, 220));
    button->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    button->setPosition(kButtonRect.getMidX(), kButtonRect.getMidY());
    button->setName("ButtonStart");
    addChild(button);

    Label* title = Label::createWithTTF("タップしてね", kGothic, 32);
    title->setPosition(kButtonRect.size.width / 2, kButtonRect.size.height / 2);
    button->addChild(title);

    _counter = Label::createWithTTF("タップ: 0回", kGothic, 24);
    _counter->setPosition(kButtonRect.getMidX(), kButtonRect.getMinY() - 40);
    _counter->setName("LabelTaps");
    addChild(_counter);

    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [button](Touch* touch, Event*) {
        if (!button->getBoundingBox().containsPoint(button->getParent()->convertToNodeSpace(touch->getLocation()))) {
            return false;
        }
        button->setScale(0.95f);
        return true;
    };
    listener->onTouchEnded = [this, button](Touch* touch, Event*) {
        button->setScale(1.0f);
        if (button->getBoundingBox().containsPoint(button->getParent()->convertToNodeSpace(touch->getLocation()))) {
            onButtonTapped();
        }
    };
    listener->onTouchCancelled = [button](Touch*, Event*) { button->setScale(1.0f); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, button);
}

void DemoScene::onButtonTapped() {
    ++_taps;
    _counter->setString(StringUtils::format("タップ: %d回", _taps));
    // Each tap makes the letters of the message jump one after another.
    for (int i = 0; i < _message->getStringLength(); ++i) {
        if (Sprite* letter = _message->getLetter(i)) {
            letter->runAction(Sequence::create(DelayTime::create(0.02f * static_cast<float>(i)),
                                               JumpBy::create(0.3f, Vec2::ZERO, 12, 1)));
        }
    }
}

void DemoScene::addAnimatedPicture() {
    // A small square that moves, turns and changes colour in a loop: what a
    // layout timeline does to its nodes, here with plain actions.
    Sprite* square = Sprite::create();
    square->setTextureRect(Rect(0, 0, 64, 64));
    square->setColor(Color3B(120, 220, 140));
    square->setPosition(420, 980);
    square->setName("SpriteAnimated");
    addChild(square);
    square->runAction(RepeatForever::create(Sequence::create(
        Spawn::create(EaseInOut::create(MoveBy::create(1.0f, Vec2(120, 0)), 2), RotateBy::create(1.0f, 180),
                      TintTo::create(1.0f, 240, 200, 80)),
        Spawn::create(EaseInOut::create(MoveBy::create(1.0f, Vec2(-120, 0)), 2), RotateBy::create(1.0f, 180),
                      TintTo::create(1.0f, 120, 220, 140)))));
}

void DemoScene::addParticles() {
    // Sparkles: short-lived squares rising from below the button.
    auto spawnSparkle = [this](float) {
        Sprite* spark = Sprite::create();
        spark->setTextureRect(Rect(0, 0, 6, 6));
        spark->setColor(Color3B(255, 240, 160));
        const float x = kButtonRect.origin.x + static_cast<float>((_sparkles++ * 37) % 300);
        spark->setPosition(x, kButtonRect.getMaxY() + 10);
        addChild(spark, 5);
        spark->runAction(Sequence::create(Spawn::create(MoveBy::create(1.2f, Vec2(0, 90)), FadeOut::create(1.2f)),
                                          RemoveSelf::create()));
    };
    schedule(spawnSparkle, 0.15f, "demo.sparkles");
}

} // namespace vq
