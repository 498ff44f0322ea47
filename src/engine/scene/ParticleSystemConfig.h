#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Value.h"

#include <string>

namespace vq {

// What a particle description file says: a gravity emitter. The keys are
// listed in docs/particle-format.md. Angles in degrees (anticlockwise from
// the +x axis for the emission angle, clockwise for the spin), times in
// seconds, sizes in points, colours 0..1.
struct ParticleSystemConfig {
    // The largest number that may be alive at once; also caps a file's request.
    static constexpr int kMaxParticlesLimit = 10000;

    enum class PositionType {
        FREE,    // particles stay where they were emitted when the emitter moves
        GROUPED, // particles move with the emitter
    };

    int maxParticles = 0;
    float duration = -1;     // seconds of emission; negative: for ever
    float emissionRate = 0;  // particles per second
    float life = 1, lifeVariance = 0;
    float speed = 0, speedVariance = 0;
    float angle = 90, angleVariance = 0;
    Vec2 gravity;
    float radialAcceleration = 0, radialAccelerationVariance = 0;
    float tangentialAcceleration = 0, tangentialAccelerationVariance = 0;
    Color4F startColor{1, 1, 1, 1}, startColorVariance{0, 0, 0, 0};
    Color4F endColor{1, 1, 1, 1}, endColorVariance{0, 0, 0, 0};
    float startSize = 8, startSizeVariance = 0;
    float endSize = -1, endSizeVariance = 0; // endSize -1: keep the start size
    Vec2 positionVariance;
    float startSpin = 0, startSpinVariance = 0;
    float endSpin = 0, endSpinVariance = 0;
    bool additive = false;
    PositionType positionType = PositionType::FREE;
    std::string texturePath; // full path; "" draws plain squares

    // Reads a description; `sourcePath` (full path of the file) names it in log
    // lines and locates the texture beside it. A description that is malformed
    // in any part (a wrong type, a value out of range, an emitter kind other
    // than gravity) is refused with a log line; a missing texture only logs.
    static bool fromValueMap(const ValueMap& dict, const std::string& sourcePath, ParticleSystemConfig& out);
    // Reads the file through FileUtils and Plist.
    static bool fromFile(const std::string& filename, ParticleSystemConfig& out);
};

} // namespace vq
