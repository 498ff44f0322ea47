/*
 * Simulates the particles as plain values in one vector and leaves drawing to a subclass.
 * initWithConfig copies and clamps the configuration, seeds the generator, clears the state and
 * schedules update. Each update first emits, then ages and moves the whole vector, newborns
 * included. stopSystem ends the births only, and once the last particle has died the node may take
 * itself out of its parent. Random values come from _rngState alone, so the order of the draws in
 * emitParticle is part of the result.
 */
#include "engine/scene/ParticleSystem.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>

namespace vq {

namespace {

std::atomic<uint32_t> nextDefaultSeed{0x5EED1234u};

// Spreads neighbouring seeds, such as those the sequence hands out, far apart over 64 bits. The
// steps are invertible and the single input that maps to 0 does not fit in 32 bits, so no seed
// yields the zero state, which xorshift could never leave.
uint64_t splitmix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

Color4F clampColor(const Color4F& c) {
    return {std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f),
            std::clamp(c.a, 0.0f, 1.0f)};
}

} // namespace

ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::setDefaultSeed(uint32_t seed) { nextDefaultSeed = seed; }

// Call this after initWithConfig, which seeds the generator itself and overwrites an earlier
// choice.
void ParticleSystem::setRandomSeed(uint32_t seed) { _rngState = splitmix(seed); }

float ParticleSystem::randomMinus1To1() {
    // xorshift64*: small, fast and the same on every platform.
    _rngState ^= _rngState >> 12;
    _rngState ^= _rngState << 25;
    _rngState ^= _rngState >> 27;
    // A float holds 24-bit integers exactly, so nothing is rounded below: 0 gives -1, 2^23 gives 0
    // and 2^24 - 1 gives just under 1.
    const uint64_t bits = (_rngState * 0x2545F4914F6CDD1Dull) >> 40; // 24 bits
    return static_cast<float>(bits) / static_cast<float>(1u << 23) - 1.0f;
}

bool ParticleSystem::initWithConfig(const ParticleSystemConfig& config) {
    if (!Node::init()) {
        return false;
    }
    _config = config;
    _config.maxParticles = std::clamp(_config.maxParticles, 1, ParticleSystemConfig::kMaxParticlesLimit);
    // Emission stops at maxParticles, so push_back never has to reallocate.
    _particles.reserve(static_cast<size_t>(_config.maxParticles));
    setRandomSeed(nextDefaultSeed.fetch_add(1));
    resetSystem();
    scheduleUpdate();
    return true;
}

void ParticleSystem::stopSystem() {
    _active = false;
    _elapsed = _config.duration;
    _emitCounter = 0;
}

// Living particles vanish at once here, whereas stopSystem lets them play out.
void ParticleSystem::resetSystem() {
    _active = true;
    _elapsed = 0;
    _emitCounter = 0;
    _particles.clear();
}

void ParticleSystem::emitParticle(const AffineTransform& nodeToWorld) {
    const ParticleSystemConfig& c = _config;
    Particle p;
    const float life = c.life + c.lifeVariance * randomMinus1To1();
    p.timeToLive = std::max(0.0f, life);
    // Deltas are per second: alpha going from 1 to 0 over 2 seconds gives -0.5. A life of 0 must
    // not divide; such a particle dies later in the same update, before its deltas are used.
    const float lifeDivisor = p.timeToLive > 0 ? p.timeToLive : 1.0f;

    p.position = {c.positionVariance.x * randomMinus1To1(), c.positionVariance.y * randomMinus1To1()};
    p.emittedAt = nodeToWorld.apply(Vec2::ZERO);

    // Braces evaluate from left to right, so the draws keep the same order with every compiler.
    // Plain function arguments would not promise that.
    const Color4F start = clampColor({c.startColor.r + c.startColorVariance.r * randomMinus1To1(),
                                      c.startColor.g + c.startColorVariance.g * randomMinus1To1(),
                                      c.startColor.b + c.startColorVariance.b * randomMinus1To1(),
                                      c.startColor.a + c.startColorVariance.a * randomMinus1To1()});
    const Color4F end = clampColor({c.endColor.r + c.endColorVariance.r * randomMinus1To1(),
                                    c.endColor.g + c.endColorVariance.g * randomMinus1To1(),
                                    c.endColor.b + c.endColorVariance.b * randomMinus1To1(),
                                    c.endColor.a + c.endColorVariance.a * randomMinus1To1()});
    p.color = start;
    p.colorDelta = {(end.r - start.r) / lifeDivisor, (end.g - start.g) / lifeDivisor,
                    (end.b - start.b) / lifeDivisor, (end.a - start.a) / lifeDivisor};

    const float startSize = std::max(0.0f, c.startSize + c.startSizeVariance * randomMinus1To1());
    // A negative end size keeps the start size and also skips one random draw, which shifts the
    // draws that follow.
    const float endSize = c.endSize < 0 ? startSize : std::max(0.0f, c.endSize + c.endSizeVariance * randomMinus1To1());
    p.size = startSize;
    p.sizeDelta = (endSize - startSize) / lifeDivisor;

    const float startSpin = c.startSpin + c.startSpinVariance * randomMinus1To1();
    const float endSpin = c.endSpin + c.endSpinVariance * randomMinus1To1();
    p.rotation = startSpin;
    p.rotationDelta = (endSpin - startSpin) / lifeDivisor;

    const float radians = (c.angle + c.angleVariance * randomMinus1To1()) * std::numbers::pi_v<float> / 180.0f;
    const float speed = c.speed + c.speedVariance * randomMinus1To1();
    p.velocity = {std::cos(radians) * speed, std::sin(radians) * speed};
    p.radialAcceleration = c.radialAcceleration + c.radialAccelerationVariance * randomMinus1To1();
    p.tangentialAcceleration = c.tangentialAcceleration + c.tangentialAccelerationVariance * randomMinus1To1();
    _particles.push_back(p);
}

void ParticleSystem::update(float dt) {
    if (dt < 0) {
        dt = 0;
    }
    if (_active) {
        const AffineTransform nodeToWorld = getNodeToWorldTransform();
        if (_config.emissionRate > 0) {
            const float interval = 1.0f / _config.emissionRate;
            _emitCounter += dt;
            const size_t max = static_cast<size_t>(_config.maxParticles);
            // With a rate of 10 and dt 0.25, the counter goes 0.25, 0.15, 0.05: two births, and
            // 0.05 is carried into the next update.
            while (_particles.size() < max && _emitCounter > interval) {
                emitParticle(nodeToWorld);
                _emitCounter -= interval;
            }
            // A full system does not save up births for later.
            if (_particles.size() >= max) {
                // With an interval of 0.1, a counter of 5 is cut to 0.1, so a freed place does not
                // set off a burst of fifty births.
                _emitCounter = std::min(_emitCounter, interval);
            }
        }
        _elapsed += dt;
        // A negative duration never ends. The test follows the emission, so the update that passes
        // the end still emits its share.
        if (_config.duration >= 0 && _elapsed > _config.duration) {
            stopSystem();
        }
    }

    for (size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // Order does not matter for additive sparkles; swap-remove keeps the step linear.
            p = _particles.back();
            _particles.pop_back();
            // The index stays put because the particle just moved into this slot has not been aged
            // yet.
            continue;
        }
        Vec2 radial;
        const float length = p.position.length();
        // At the emission point there is no outward direction; radial stays zero and gravity alone
        // accelerates the particle.
        if (length > 1e-6f) {
            radial = p.position / length;
        }
        // This is the radial direction turned a quarter anticlockwise: (1, 0) with an acceleration
        // of 5 gives (0, 5).
        const Vec2 tangential{-radial.y * p.tangentialAcceleration, radial.x * p.tangentialAcceleration};
        const Vec2 acceleration = radial * p.radialAcceleration + tangential + _config.gravity;
        p.velocity += acceleration * dt;
        p.position += p.velocity * dt;
        p.color = clampColor({p.color.r + p.colorDelta.r * dt, p.color.g + p.colorDelta.g * dt,
                              p.color.b + p.colorDelta.b * dt, p.color.a + p.colorDelta.a * dt});
        p.size = std::max(0.0f, p.size + p.sizeDelta * dt);
        p.rotation += p.rotationDelta * dt;
        ++i;
    }
    if (!_particles.empty() || _active) {
        markSceneDirty();
    }

    if (!_active && _particles.empty() && _autoRemoveOnFinish && getParent()) {
        _autoRemoveOnFinish = false;
        unscheduleUpdate();
        // Removal may drop the last reference while we are still in our own update.
        retain();
        autorelease();
        removeFromParentAndCleanup(true);
    }
}

// For a free system the stored world point is mapped back through the node's present transform,
// which cancels later movement. Born with the node at x = 100 and drawn with it at 130, a particle
// with offset 5 gets -30 + 5 = -25, which is still 105 in the world.
Vec2 ParticleSystem::drawPosition(const Particle& particle, const AffineTransform& worldToNode) const {
    if (_config.positionType == ParticleSystemConfig::PositionType::GROUPED) {
        return particle.position;
    }
    return worldToNode.apply(particle.emittedAt) + particle.position;
}

} // namespace vq
