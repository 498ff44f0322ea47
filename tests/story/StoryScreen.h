#pragma once

// The story drawn for real: an offscreen 640 x 1136 renderer on the director
// for as long as the object lives, and pictures of it below <build>/story-shots/.

#include "engine/render/Image.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace storytest {

class StoryScreen {
public:
    StoryScreen() : _renderer(vq::SdlRenderer::createOffscreen(640, 1136, nullptr)) {
        attach();
        std::filesystem::create_directories(SHOTS);
    }
    ~StoryScreen() { vq::Director::getInstance()->setRenderer(nullptr); }
    StoryScreen(const StoryScreen&) = delete;
    StoryScreen& operator=(const StoryScreen&) = delete;

    bool ready() const { return _renderer != nullptr; }
    // Puts the renderer back on the director after a reset took it off.
    void attach() const {
        if (_renderer) {
            vq::Director::getInstance()->setRenderer(_renderer.get());
        }
    }
    // The last drawn frame, written to SHOTS + name.
    void shoot(const std::string& name) const {
        vq::Image image;
        ASSERT_TRUE(_renderer->readPixels(image));
        ASSERT_TRUE(image.saveToFile(SHOTS + name));
    }

    // Draws the running scene now, without stepping it, into image.
    bool drawNow(vq::Image& image) const {
        vq::Scene* scene = vq::Director::getInstance()->getRunningScene();
        if (!_renderer || !scene) {
            return false;
        }
        _renderer->beginFrame(vq::Color4B::BLACK);
        scene->visit(_renderer.get(), vq::AffineTransform::IDENTITY);
        _renderer->endFrame();
        return _renderer->readPixels(image);
    }

    static inline const std::string SHOTS = VELQUOR_BINARY_DIR "/story-shots/";

private:
    std::unique_ptr<vq::SdlRenderer> _renderer;
};

} // namespace storytest
