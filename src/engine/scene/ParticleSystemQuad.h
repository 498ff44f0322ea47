#pragma once

#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ParticleSystem.h"

#include <string>
#include <vector>

namespace vq {

class Texture2D;

// A particle system drawn as one textured square per particle, all in one
// draw call, with alpha or additive blending. Give it anchor (0, 0) and a
// position: that point is the emitter.
class ParticleSystemQuad : public ParticleSystem {
public:
    // From a particle description file (docs/particle-format.md); nullptr
    // (with a log line) when the file is missing or malformed.
    static ParticleSystemQuad* create(const std::string& filename);
    static ParticleSystemQuad* create(const ParticleSystemConfig& config);

    using ParticleSystem::init;
    bool init(const ParticleSystemConfig& config);

    // The picture of one particle; null draws plain squares.
    virtual void setTexture(Texture2D* texture);
    virtual Texture2D* getTexture() const { return _texture.get(); }

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

    ~ParticleSystemQuad() override;

protected:
    ParticleSystemQuad() = default;

private:
    RefPtr<Texture2D> _texture;
    std::vector<Vertex2D> _vertices;
    std::vector<int> _indices;
};

} // namespace vq
