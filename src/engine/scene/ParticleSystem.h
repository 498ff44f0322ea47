#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleSystemConfig.h"

#include <cstdint>
#include <vector>

namespace vq {

// The simulation of a gravity emitter: particles are born at the node's
// origin (plus the position variance) while the emission lasts, fly with
// their speed, angle, gravity and accelerations, change colour, size and
// spin over their life and die. Drawing is the subclass's (ParticleSystemQuad).
//
// Random draws come from the system's own generator, seeded from a
// process-wide sequence (or by setRandomSeed), so a headless run that makes
// the same systems in the same order shows the same particles.
class ParticleSystem : public Node {
public:
    struct Particle {
        Vec2 position;      // from the emission point, node space
        Vec2 emittedAt;     // free systems: the emission point in world space
        Vec2 velocity;
        float radialAcceleration = 0;
        float tangentialAcceleration = 0;
        Color4F color, colorDelta;
        float size = 0, sizeDelta = 0;
        float rotation = 0, rotationDelta = 0; // degrees, clockwise
        float timeToLive = 0;
    };

    bool initWithConfig(const ParticleSystemConfig& config);
    ~ParticleSystem() override;

    // Emission ends (the living particles play out); resetSystem starts it afresh.
    virtual void stopSystem();
    virtual void resetSystem();
    // Emitting.
    virtual bool isActive() const { return _active; }
    // Once emission has ended and the last particle died, the system removes itself from its parent.
    virtual void setAutoRemoveOnFinish(bool autoRemove) { _autoRemoveOnFinish = autoRemove; }
    virtual bool isAutoRemoveOnFinish() const { return _autoRemoveOnFinish; }

    int getParticleCount() const { return static_cast<int>(_particles.size()); }
    const std::vector<Particle>& getParticles() const { return _particles; }
    const ParticleSystemConfig& getConfig() const { return _config; }

    virtual void setDuration(float seconds) { _config.duration = seconds; }
    virtual float getDuration() const { return _config.duration; }
    virtual void setEmissionRate(float perSecond) { _config.emissionRate = perSecond < 0 ? 0 : perSecond; }
    virtual float getEmissionRate() const { return _config.emissionRate; }
    virtual void setGravity(const Vec2& gravity) { _config.gravity = gravity; }
    virtual const Vec2& getGravity() const { return _config.gravity; }
    virtual void setPositionType(ParticleSystemConfig::PositionType type) { _config.positionType = type; }
    virtual ParticleSystemConfig::PositionType getPositionType() const { return _config.positionType; }

    void setRandomSeed(uint32_t seed);
    // Restarts the process-wide seed sequence (a headless run's start).
    static void setDefaultSeed(uint32_t seed);

    void update(float dt) override;

protected:
    ParticleSystem() = default;

    // Where a particle is drawn, in node space.
    Vec2 drawPosition(const Particle& particle, const AffineTransform& worldToNode) const;

private:
    void emitParticle(const AffineTransform& nodeToWorld);
    // -1..1
    float randomMinus1To1();

    ParticleSystemConfig _config;
    std::vector<Particle> _particles;
    float _emitCounter = 0;
    float _elapsed = 0;
    bool _active = true;
    bool _autoRemoveOnFinish = false;
    uint64_t _rngState = 0;
};

} // namespace vq
