#pragma once

#include "engine/render/Renderer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

#include <vector>

namespace vqtest {

// Remembers what the director and the nodes draw, for tests without a window.
class RecordingRenderer : public vq::Renderer {
public:
    struct SolidRect {
        vq::AffineTransform transform;
        vq::Size size;
        vq::Color4B color;
        float opacity;        // the pushed opacity factor at the time
        int clipDepth;        // how many clip rectangles were pushed
        vq::Rect clip;        // the innermost one
    };

    void beginFrame(const vq::Color4B& clear) override {
        ++frames;
        clearColor = clear;
        rects.clear();
    }
    void endFrame() override { ++ended; }
    void drawTexture(vq::Texture2D*, const vq::Rect&, const vq::AffineTransform&, const vq::Size&, const vq::Color4B&,
                     vq::BlendMode) override {}
    void drawSolidRect(const vq::AffineTransform& nodeToWorld, const vq::Size& size, const vq::Color4B& color) override {
        rects.push_back({nodeToWorld, size, color, opacityFactor(), static_cast<int>(clips.size()),
                         clips.empty() ? vq::Rect() : clips.back()});
    }
    void drawTriangles(vq::Texture2D*, const vq::Vertex2D*, int, const int*, int, vq::BlendMode) override {}
    void pushClipRect(const vq::Rect& rect) override { clips.push_back(rect); }
    void popClipRect() override { clips.pop_back(); }
    void pushOpacity(float factor) override { opacities.push_back(factor); }
    void popOpacity() override { opacities.pop_back(); }

    float opacityFactor() const {
        float factor = 1;
        for (float f : opacities) {
            factor *= f;
        }
        return factor;
    }

    int frames = 0;
    int ended = 0;
    vq::Color4B clearColor;
    std::vector<SolidRect> rects;
    std::vector<vq::Rect> clips;
    std::vector<float> opacities;
};

// What a scene heard; kept outside the scene, which may go away during a test.
struct Heard {
    int entered = 0, finished = 0, exitStarted = 0, exited = 0;
};

// A scene filled with one colour that reports its lifecycle into a Heard and
// counts itself in *alive while it exists.
class CountedScene : public vq::Scene {
public:
    static CountedScene* create(int* alive, Heard* heard, const vq::Color4B& color = vq::Color4B::BLACK) {
        auto* scene = new CountedScene();
        scene->init();
        scene->addChild(vq::LayerColor::create(color));
        scene->_alive = alive;
        scene->_heard = heard;
        ++*alive;
        scene->autorelease();
        return scene;
    }
    ~CountedScene() override { --*_alive; }
    void onEnter() override {
        Scene::onEnter();
        ++_heard->entered;
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        ++_heard->finished;
    }
    void onExitTransitionDidStart() override {
        ++_heard->exitStarted;
        Scene::onExitTransitionDidStart();
    }
    void onExit() override {
        ++_heard->exited;
        Scene::onExit();
    }

private:
    int* _alive = nullptr;
    Heard* _heard = nullptr;
};

} // namespace vqtest
