#pragma once

// The story drawn for real: an offscreen 640 x 1136 renderer on the director
// for as long as the object lives, and pictures of it below <build>/story-shots/.

#include "engine/render/Image.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Director.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace storytest {

class StoryScreen {
public:
    StoryScreen() : _renderer(vq::SdlRenderer::createOffscreen(640, 1136, nullptr)) {
        if (_renderer) {
            vq::Director::getInstance()->setRenderer(_renderer.get());
        }
        std::filesystem::create_directories(SHOTS);
    }
    ~StoryScreen() { vq::Director::getInstance()->setRenderer(nullptr); }
    StoryScreen(const StoryScreen&) = delete;
    StoryScreen& operator=(const StoryScreen&) = delete;

    bool ready() const { return _renderer != nullptr; }
    // The last drawn frame, written to SHOTS + name.
    void shoot(const std::string& name) const {
        vq::Image image;
        ASSERT_TRUE(_renderer->readPixels(image));
        ASSERT_TRUE(image.saveToFile(SHOTS + name));
    }

    static inline const std::string SHOTS = VELQUOR_BINARY_DIR "/story-shots/";

private:
    std::unique_ptr<vq::SdlRenderer> _renderer;
};

} // namespace storytest
