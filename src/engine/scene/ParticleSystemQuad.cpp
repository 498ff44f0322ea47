/*
 * Draws the living particles as squares in a single drawTriangles call. create obtains a
 * configuration, and init passes it to the base class before loading the texture. Each draw
 * rebuilds the vertices from the current particles, working out the corners in node space and then
 * mapping them to world space. The index list is kept between draws, as its pattern depends only
 * on a square's position in the list.
 */
#include "engine/scene/ParticleSystemQuad.h"

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/base/Ref.h"

#include <cmath>
#include <numbers>

namespace vq {

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& filename) {
    ParticleSystemConfig config;
    if (!ParticleSystemConfig::fromFile(filename, config)) {
        return nullptr;
    }
    return create(config);
}

ParticleSystemQuad* ParticleSystemQuad::create(const ParticleSystemConfig& config) {
    return initAutoreleased(new ParticleSystemQuad(), config);
}

ParticleSystemQuad::~ParticleSystemQuad() = default;

bool ParticleSystemQuad::init(const ParticleSystemConfig& config) {
    if (!initWithConfig(config)) {
        return false;
    }
    if (!config.texturePath.empty()) {
        // A texture that cannot be read leaves plain squares (addImage logs it).
        setTexture(TextureCache::getInstance()->addImage(config.texturePath));
    }
    return true;
}

void ParticleSystemQuad::setTexture(Texture2D* texture) {
    _texture = texture;
    markSceneDirty();
}

void ParticleSystemQuad::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    const auto& particles = getParticles();
    if (!renderer || particles.empty()) {
        return;
    }
    const Color3B& tint = getDisplayedColor();
    const float opacity = static_cast<float>(getDisplayedOpacity()) / 255.0f;
    if (opacity <= 0) {
        return;
    }
    const AffineTransform worldToNode = nodeToWorld.inverse();
    _vertices.resize(particles.size() * 4);
    // The list only grows. With 10 squares indexed and 12 needed, just squares 10 and 11 are
    // written.
    if (_indices.size() < particles.size() * 6) {
        const size_t from = _indices.size() / 6;
        _indices.resize(particles.size() * 6);
        for (size_t i = from; i < particles.size(); ++i) {
            const int v = static_cast<int>(i * 4);
            int* idx = &_indices[i * 6];
            // Two triangles share the diagonal: square 1 owns vertices 4 to 7 and gets 4, 5, 6 and
            // 6, 5, 7.
            idx[0] = v;
            idx[1] = v + 1;
            idx[2] = v + 2;
            idx[3] = v + 2;
            idx[4] = v + 1;
            idx[5] = v + 3;
        }
    }
    // Scales a tint byte by a 0..1 channel and rounds: 0.5 with a tint of 200 gives 100.
    auto channel = [](float value, uint8_t tintByte) {
        return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * static_cast<float>(tintByte)));
    };
    size_t n = 0;
    for (const auto& p : particles) {
        const Vec2 centre = drawPosition(p, worldToNode);
        const float half = p.size / 2;
        const Color4B color{channel(p.color.r, tint.r), channel(p.color.g, tint.g), channel(p.color.b, tint.b),
                            channel(p.color.a * opacity, 255)};
        Vec2 corners[4] = {{-half, -half}, {half, -half}, {-half, half}, {half, half}};
        if (p.rotation != 0) {
            // Clockwise with y up.
            const float r = p.rotation * std::numbers::pi_v<float> / 180.0f;
            const float cs = std::cos(r);
            const float sn = std::sin(r);
            for (auto& corner : corners) {
                // A corner at (1, 0) turned by 90 degrees lands on (0, -1).
                corner = {corner.x * cs + corner.y * sn, -corner.x * sn + corner.y * cs};
            }
        }
        // The upper corners take v = 0 because texture rows run from the top.
        static constexpr Vec2 uv[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
        Vertex2D* v = &_vertices[n * 4];
        for (int k = 0; k < 4; ++k) {
            // Size and spin are applied before this transform, so the node's own scale and
            // rotation act on the squares too.
            v[k].position = nodeToWorld.apply(centre + corners[k]);
            v[k].texCoord = uv[k];
            v[k].color = color;
        }
        ++n;
    }
    // The counts come from n, not from the index list, which may still be longer from an earlier
    // draw with more particles.
    renderer->drawTriangles(_texture.get(), _vertices.data(), static_cast<int>(n * 4), _indices.data(),
                            static_cast<int>(n * 6), getConfig().additive ? BlendMode::ADDITIVE : BlendMode::ALPHA);
}

} // namespace vq
