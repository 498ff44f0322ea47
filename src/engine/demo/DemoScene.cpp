/*
 * Builds the demo screen once in init() and then reacts to taps on its button. Each add...()
 * helper creates one piece, places it in design points and hands it to the layer as a child. The
 * message, counter, particles and timeline are also kept as plain pointers, because
 * onButtonTapped() uses them to restart the effects. Those pointers take no reference, so the
 * nodes must stay children of the layer for as long as the button can be tapped.
 */
#include "engine/demo/DemoScene.h"

#include "engine/action/ActionEase.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/StringUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutData.h"
#include "engine/ui/LayoutParser.h"
#include "engine/ui/Timeline.h"

#include <memory>

namespace vq {

namespace {
constexpr const char* kGothic = "fonts/GenJyuuGothic-Regular.ttf";
constexpr const char* kPixel = "fonts/PixelMplus12-Regular.ttf";
constexpr Rect kButtonRect{170, 200, 300, 96};
} // namespace

Scene* DemoScene::createScene() {
    Scene* scene = Scene::create();
    // If the layer cannot be built, the caller still gets a scene, only an empty one.
    if (DemoScene* layer = create()) {
        scene->addChild(layer, 0, "DemoScene");
    }
    return scene;
}

DemoScene* DemoScene::create() {
    auto* layer = new DemoScene();
    if (layer->init()) {
        // The object starts with a reference of its own; autorelease gives that up later, so the
        // layer lives on only if someone, such as the scene, retains it. A layer whose init failed
        // was never handed out and is deleted directly.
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
    // The background is the only child added with order -10, so the order of the calls below does
    // not matter for it.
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
    // This rectangle only sets the size, so its origin is zero; the place on screen comes from the
    // position below. With the anchor at the bottom left, kPlainSpriteRect's origin can be used as
    // that position directly.
    plain->setTextureRect(Rect(0, 0, kPlainSpriteRect.size.width, kPlainSpriteRect.size.height));
    plain->setColor(kPlainSpriteColor);
    plain->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    plain->setPosition(kPlainSpriteRect.origin);
    plain->setName("SpritePlain");
    addChild(plain);
}

void DemoScene::addMessage() {
    // The width of 560 leaves 40 points on either side of the 640-point design once the block is
    // centred at x = 320.
    _message = Label::createWithTTF(kMessage, kGothic, 30, Size(560, 0), TextHAlignment::CENTER);
    _message->setPosition(kMessageCenter);
    _message->enableShadow(Color4B(0, 0, 0, 160), Size(2, -2));
    _message->setLineSpacing(10);
    _message->setName("LabelMessage");
    addChild(_message);

    // Type the message out: every letter is a node of its own.
    int shown = 0;
    // The letters are looked up by index, and an index without a sprite is passed over.
    for (int i = 0; i < _message->getStringLength(); ++i) {
        if (Sprite* letter = _message->getLetter(i)) {
            letter->setOpacity(0);
            // The delay follows the count of letters found, not the index, so a gap in the indices
            // causes no pause in the typing. The first letter starts at 0 s, the second at 0.03 s
            // and the eleventh at 0.3 s.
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
    ui::Button* button = ui::Button::create();
    // Switched off before the size is set, so that the button keeps the 300 by 96 area instead of
    // fitting itself to its content.
    button->ignoreContentAdaptWithSize(false);
    button->setContentSize(kButtonRect.size);
    button->setPosition(kButtonRect.getMidX(), kButtonRect.getMidY());
    button->setName("ButtonStart");
    button->setTitleFontName(kGothic);
    button->setTitleFontSize(32);
    button->setTitleText("タップしてね");
    // The engine ships no pictures: a plain colour face behind the title.
    Sprite* face = Sprite::create();
    // The face covers the whole button from its bottom left corner, and the order -1 below puts it
    // under the button's own drawing.
    face->setTextureRect(Rect(Vec2::ZERO, kButtonRect.size));
    face->setColor(Color3B(60, 140, 220));
    face->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    button->addChild(face, -1);
    // The callback holds a bare pointer to the layer. The button is a child of that layer, so it
    // must not be kept and tapped after the layer is gone.
    button->addClickEventListener([this](Ref*) { onButtonTapped(); });
    addChild(button);

    _counter = Label::createWithTTF("タップ: 0回", kGothic, 24);
    // The rectangle starts at y = 200, so the counter is centred at (320, 160), just below the
    // button.
    _counter->setPosition(kButtonRect.getMidX(), kButtonRect.getMinY() - 40);
    _counter->setName("LabelTaps");
    addChild(_counter);
}

void DemoScene::onButtonTapped() {
    ++_taps;
    // Particles and timeline are optional: their pointers stay null when creation or parsing
    // failed, and a tap then only updates the counter and moves the letters.
    if (_particles) {
        _particles->resetSystem();
    }
    if (_timeline) {
        _timeline->gotoFrameAndPlay(0, false);
    }
    _counter->setString(StringUtils::format("タップ: %d回", _taps));
    // Each tap makes the letters of the message jump one after another.
    for (int i = 0; i < _message->getStringLength(); ++i) {
        if (Sprite* letter = _message->getLetter(i)) {
            // Here the delay uses the index itself, 0.02 s for each step: letter 10 jumps 0.2 s
            // after the tap. The jump's offset is zero, so each letter comes down where it
            // started.
            letter->runAction(Sequence::create(DelayTime::create(0.02f * static_cast<float>(i)),
                                               JumpBy::create(0.3f, Vec2::ZERO, 12, 1)));
        }
    }
}

void DemoScene::addAnimatedPicture() {
    Sprite* square = Sprite::create();
    square->setTextureRect(Rect(0, 0, 64, 64));
    square->setColor(Color3B(120, 220, 140));
    square->setPosition(420, 980);
    square->setName("SpriteAnimated");
    addChild(square);

    // A layout timeline drives it: slide, turn and change colour, once (and again on every tap).
    static constexpr const char* kTimeline = R"({
      "format": "velquor-layout", "version": 1,
      "root": { "type": "Node", "name": "DemoScene" },
      "timeline": { "duration": 120, "tracks": [
        { "node": "SpriteAnimated", "property": "position", "keys": [
          { "frame": 0, "value": [420, 980], "ease": "sineInOut" }, { "frame": 60, "value": [540, 980], "ease": "sineInOut" },
          { "frame": 120, "value": [420, 980] } ] },
        { "node": "SpriteAnimated", "property": "rotation", "keys": [
          { "frame": 0, "value": 0 }, { "frame": 120, "value": 360 } ] },
        { "node": "SpriteAnimated", "property": "color", "keys": [
          { "frame": 0, "value": [120, 220, 140] }, { "frame": 60, "value": [240, 200, 80] },
          { "frame": 120, "value": [120, 220, 140] } ] } ] }
    })";
    // The parsed data is shared with the timeline, so it does not depend on this local variable.
    // Each track ends on a value that looks like its first one (x = 420, 360 degrees, the same
    // green), so starting again after a full run shows no jump.
    auto data = std::make_shared<ui::LayoutData>();
    if (ui::LayoutParser::parse(kTimeline, "demo timeline", *data)) {
        if (ui::Timeline* timeline = ui::Timeline::create(data)) {
            // The node names in the tracks refer to children of this layer, so the square is added
            // before the timeline runs here.
            runAction(timeline);
            timeline->gotoFrameAndPlay(0, false);
            _timeline = timeline;
        }
    }
}

void DemoScene::addParticles() {
    // Sparkles rising above the button, plain squares that fade as they go;
    // they stop after a while (a tap starts them again), so that the demo
    // ends on a still screen that costs the frame loop next to nothing.
    ParticleSystemConfig sparkles;
    // Thirty particles a second for two seconds make 60, so this cap does not cut the emission
    // short; raise both together.
    sparkles.maxParticles = 60;
    sparkles.duration = kEffectSeconds;
    sparkles.emissionRate = 30;
    sparkles.life = 1.2f;
    sparkles.lifeVariance = 0.4f;
    sparkles.speed = 80;
    sparkles.speedVariance = 20;
    sparkles.angle = 90;
    sparkles.angleVariance = 25;
    sparkles.gravity = Vec2(0, -40);
    sparkles.startColor = Color4F(1.0f, 0.95f, 0.6f, 1.0f);
    sparkles.endColor = Color4F(1.0f, 0.8f, 0.3f, 0.0f);
    sparkles.startSize = 8;
    sparkles.endSize = 2;
    sparkles.positionVariance = Vec2(140, 0);
    sparkles.additive = true;
    if (ParticleSystemQuad* particles = ParticleSystemQuad::create(sparkles)) {
        particles->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        // The emitter sits at (320, 302), 6 points above the button's top edge at 296. A spread of
        // 140 to each side covers x from 180 to 460, just inside the button's 170 to 470.
        particles->setPosition(kButtonRect.getMidX(), kButtonRect.getMaxY() + 6);
        particles->setName("ParticleSparkles");
        addChild(particles, 5);
        _particles = particles;
    }
}

} // namespace vq
