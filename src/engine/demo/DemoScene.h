#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"

namespace vq {

namespace ui {
class Timeline;
}

class Label;
class ParticleSystem;
class Scene;
class Sprite;

// The engine's own show-case: one screen with a plain colour sprite, a
// Japanese label whose letters fade in one by one, a pixel-font label, a
// button, particles and a picture animated by a layout timeline. The
// effects play for a moment at the start and on every tap of the button. It needs no game assets, so it
// runs from any folder (`velquor --demo`) and tests can check its picture.
class DemoScene : public Layer {
public:
    // The design size the demo is laid out for.
    static constexpr Size kDesignSize{640, 1136};
    // The plain colour sprite: where it sits (design points) and its colour.
    static constexpr Rect kPlainSpriteRect{40, 920, 160, 120};
    static constexpr Color3B kPlainSpriteColor{220, 60, 60};
    static constexpr Color4B kBackgroundColor{28, 32, 48, 255};
    // The message label's text and where its block is centred.
    static constexpr const char* kMessage = "ようこそ、ヴェルクォールへ。\n日本語の文字もきれいに表示されます。";
    static constexpr Vec2 kMessageCenter{320, 760};
    // How long the message takes to type out (seconds from the start).
    static constexpr float kLetterInterval = 0.03f;
    // How long the sparkles and the animated picture play after the start or a tap.
    static constexpr float kEffectSeconds = 2.0f;

    static Scene* createScene();
    static DemoScene* create();
    bool init() override;

    Label* getMessageLabel() const { return _message; }
    // Taps on the button so far.
    int getTapCount() const { return _taps; }

protected:
    DemoScene() = default;

private:
    void addPlainSprite();
    void addMessage();
    void addPixelLabel();
    void addButton();
    void addAnimatedPicture();
    void addParticles();
    void onButtonTapped();

    Label* _message = nullptr;
    Label* _counter = nullptr;
    ParticleSystem* _particles = nullptr; // children of the layer
    ui::Timeline* _timeline = nullptr;   // runs on the layer
    int _taps = 0;
};

} // namespace vq
