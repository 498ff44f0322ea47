#pragma once

// The check that a language switch over an open screen draws every picture
// that has a version under lang/en/ from it at once, every other picture from
// where it was, and after the switch back exactly what it drew before. The
// English versions on disk are the list: no screen's pictures are named.

#include "engine/base/Geometry.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/text/Translation.h"
#include "foundation/GameLanguage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vqtest {

// The picture files a frame draws from, in drawing order (the fonts' pages,
// made in memory, and plain colours are left out: the texts have tests of their own).
class PictureRecorder : public vq::Renderer {
public:
    struct Drawn {
        std::string file;
        vq::Rect rect;
    };

    // What root draws now, without stepping it.
    static std::vector<Drawn> of(vq::Node* root) {
        PictureRecorder recorder;
        root->visit(&recorder, vq::AffineTransform::IDENTITY);
        return recorder.files;
    }

    void beginFrame(const vq::Color4B&) override { files.clear(); }
    void endFrame() override {}
    void drawTexture(vq::Texture2D* texture, const vq::Rect& rect, const vq::AffineTransform&, const vq::Size&,
                     const vq::Color4B&, vq::BlendMode) override {
        note(texture, rect);
    }
    void drawSolidRect(const vq::AffineTransform&, const vq::Size&, const vq::Color4B&) override {}
    void drawTriangles(vq::Texture2D* texture, const vq::Vertex2D*, int, const int*, int, vq::BlendMode) override {
        note(texture, vq::Rect());
    }
    void pushClipRect(const vq::Rect&) override {}
    void popClipRect() override {}
    void pushOpacity(float) override {}
    void popOpacity() override {}

    std::vector<Drawn> files;

private:
    void note(vq::Texture2D* texture, const vq::Rect& rect) {
        if (texture && !texture->getPath().empty()) {
            files.push_back({texture->getPath(), rect});
        }
    }
};

// The English version of an original picture file of the sample game, or "" when it has none.
inline std::string englishPictureOf(const std::string& file) {
    namespace fs = std::filesystem;
    const fs::path root = fs::weakly_canonical(VELQUOR_ASSETS_DIR);
    const fs::path english = root / "lang/en" / fs::weakly_canonical(file).lexically_relative(root);
    return fs::is_regular_file(english) ? english.string() : "";
}

// Switches to English and back over root, checking what it draws each time;
// shot(name) is called after each switch (and before the first) for pictures of it.
inline void expectPicturesFollowTheSwitch(vq::Node* root, const std::function<void(const std::string&)>& shot = {}) {
    namespace fs = std::filesystem;
    auto canonical = [](const std::string& file) { return fs::weakly_canonical(file).string(); };
    auto shoot = [&shot](const std::string& name) {
        if (shot) {
            shot(name);
        }
    };
    const std::vector<PictureRecorder::Drawn> japanese = PictureRecorder::of(root);
    ASSERT_FALSE(japanese.empty());
    shoot("1_ja");

    GameLanguage::apply("en");
    shoot("2_en");
    const std::vector<PictureRecorder::Drawn> english = PictureRecorder::of(root);
    ASSERT_EQ(english.size(), japanese.size()) << "the switch changed what is drawn, not only from where";
    int swapped = 0;
    for (size_t i = 0; i < japanese.size(); ++i) {
        const std::string version = englishPictureOf(japanese[i].file);
        EXPECT_EQ(canonical(english[i].file), version.empty() ? canonical(japanese[i].file) : canonical(version))
            << "draw " << i;
        swapped += version.empty() ? 0 : 1;
    }
    EXPECT_GT(swapped, 0) << "nothing on the screen has an English picture";

    GameLanguage::apply("ja");
    shoot("3_back_to_ja");
    const std::vector<PictureRecorder::Drawn> back = PictureRecorder::of(root);
    ASSERT_EQ(back.size(), japanese.size());
    for (size_t i = 0; i < japanese.size(); ++i) {
        EXPECT_EQ(back[i].file, japanese[i].file) << "draw " << i;
        EXPECT_EQ(back[i].rect, japanese[i].rect) << "draw " << i;
    }
}

} // namespace vqtest
