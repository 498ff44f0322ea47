/*
 * Turns a particle description, a dictionary of named values, into a ParticleSystemConfig. Reading
 * from a file resolves the name, parses the property list and passes the dictionary on with the
 * full path. One Reader then fetches the numeric keys and remembers any refusal, so the reads run
 * in a row and are judged once, before derived values and the texture are worked out. The result
 * is built in a local and copied out last, so a refused description leaves the caller's config as
 * it was.
 */
#include "engine/scene/ParticleSystemConfig.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Plist.h"

#include <cmath>

namespace vq {

namespace {

// Typed reads of one description: a key that is present must hold a finite
// number within its range, or the whole description is refused.
class Reader {
public:
    // Keeps references, not copies: the dictionary and the path must outlive the reader.
    Reader(const ValueMap& dict, const std::string& path) : _dict(dict), _path(path) {}

    bool ok() const { return _ok; }

    // An absent optional key leaves `out` alone, so whatever the caller put there beforehand is
    // the default. Both bounds are inclusive.
    void number(const char* key, float& out, float lo = -1e9f, float hi = 1e9f, bool required = false) {
        auto it = _dict.find(key);
        if (it == _dict.end()) {
            if (required) {
                refuse(key, "is missing");
            }
            return;
        }
        if (!it->second.isNumber()) {
            refuse(key, "is not a number");
            return;
        }
        const double value = it->second.asDouble();
        // NaN compares false with both bounds and would slip through without the finite test.
        if (!std::isfinite(value) || value < lo || value > hi) {
            refuse(key, "is out of range");
            return;
        }
        out = static_cast<float>(value);
    }

    // Each channel is its own optional key: the prefix "startColor" reads "startColorRed",
    // "startColorGreen" and so on, and a missing one keeps the value already in `out`.
    void color(const char* prefix, Color4F& out) {
        const std::string p = prefix;
        number((p + "Red").c_str(), out.r);
        number((p + "Green").c_str(), out.g);
        number((p + "Blue").c_str(), out.b);
        number((p + "Alpha").c_str(), out.a);
    }

    bool has(const char* key) const { return _dict.count(key) > 0; }

    // Only the first refusal is logged; later ones find `_ok` already false. Nothing sets it back
    // to true.
    void refuse(const char* key, const char* why) {
        if (_ok) {
            log("particle file %s refused: \"%s\" %s", _path.c_str(), key, why);
        }
        _ok = false;
    }

private:
    const ValueMap& _dict;
    const std::string& _path;
    bool _ok = true;
};

// Keeps the trailing slash so that a file name can be appended directly: "fx/fire.plist" gives
// "fx/", a bare "fire.plist" gives "".
std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

} // namespace

bool ParticleSystemConfig::fromValueMap(const ValueMap& dict, const std::string& sourcePath,
                                        ParticleSystemConfig& out) {
    ParticleSystemConfig c;
    Reader r(dict, sourcePath);

    float emitterType = 0;
    r.number("emitterType", emitterType);
    if (r.ok() && emitterType != 0) {
        r.refuse("emitterType", "names an emitter other than gravity (0)");
    }
    // Read through a float because the reader fills only floats. The cast drops a fraction (150.7
    // becomes 150), and the lower bound of 1 still leaves at least one particle.
    float maxParticles = 0;
    r.number("maxParticles", maxParticles, 1, static_cast<float>(kMaxParticlesLimit), true);
    c.maxParticles = static_cast<int>(maxParticles);
    r.number("duration", c.duration);
    r.number("particleLifespan", c.life, 0, 1e6f, true);
    r.number("particleLifespanVariance", c.lifeVariance, 0, 1e6f);
    r.number("emissionRate", c.emissionRate, 0, 1e7f);
    r.number("speed", c.speed);
    r.number("speedVariance", c.speedVariance);
    r.number("angle", c.angle);
    r.number("angleVariance", c.angleVariance);
    r.number("gravityx", c.gravity.x);
    r.number("gravityy", c.gravity.y);
    r.number("radialAcceleration", c.radialAcceleration);
    r.number("radialAccelVariance", c.radialAccelerationVariance);
    r.number("tangentialAcceleration", c.tangentialAcceleration);
    r.number("tangentialAccelVariance", c.tangentialAccelerationVariance);
    r.color("startColor", c.startColor);
    r.color("startColorVariance", c.startColorVariance);
    // An end colour left out keeps the start colour.
    c.endColor = c.startColor;
    // Must follow the start colour's read. The fallback works per channel: a file giving only
    // "finishColorAlpha" as 0 fades out in its start colour.
    r.color("finishColor", c.endColor);
    r.color("finishColorVariance", c.endColorVariance);
    r.number("startParticleSize", c.startSize, 0, 1e5f);
    r.number("startParticleSizeVariance", c.startSizeVariance, 0, 1e5f);
    // The lower bound is -1, not 0, to let the "keep the start size" marker through.
    r.number("finishParticleSize", c.endSize, -1, 1e5f);
    r.number("finishParticleSizeVariance", c.endSizeVariance, 0, 1e5f);
    r.number("sourcePositionVariancex", c.positionVariance.x);
    r.number("sourcePositionVariancey", c.positionVariance.y);
    r.number("rotationStart", c.startSpin);
    r.number("rotationStartVariance", c.startSpinVariance);
    r.number("rotationEnd", c.endSpin);
    r.number("rotationEndVariance", c.endSpinVariance);

    float positionType = 0;
    r.number("positionType", positionType, 0, 2);
    // Only exactly 2 means GROUPED; an absent key or any other accepted number means FREE.
    c.positionType = positionType == 2 ? PositionType::GROUPED : PositionType::FREE;

    float destination = 771; // one minus source alpha
    r.number("blendFuncDestination", destination);
    c.additive = destination == 1;
    // Takes precedence over the blend destination read above. The type is checked strictly, so a
    // number 1 in place of true refuses the description.
    if (r.has("blendAdditive")) {
        auto it = dict.find("blendAdditive");
        if (it->second.getType() != Value::Type::BOOLEAN) {
            r.refuse("blendAdditive", "is not true or false");
        } else {
            c.additive = it->second.asBool();
        }
    }
    if (!r.ok()) {
        return false;
    }
    // Tests for the key, not the value, so an explicit rate of 0 stays 0. The derived rate keeps
    // the system about full: 100 particles living 2 s give 50 per second. A life of 0 is legal,
    // hence the guard against dividing by it.
    if (!dict.count("emissionRate")) {
        c.emissionRate = c.life > 0 ? static_cast<float>(c.maxParticles) / c.life : static_cast<float>(c.maxParticles);
    }

    auto textureIt = dict.find("textureFileName");
    if (textureIt != dict.end()) {
        if (textureIt->second.getType() != Value::Type::STRING) {
            log("particle file %s refused: \"textureFileName\" is not a file name", sourcePath.c_str());
            return false;
        }
        const std::string name = textureIt->second.asString();
        if (!name.empty()) {
            FileUtils* files = FileUtils::getInstance();
            const std::string beside = folderOf(sourcePath) + name;
            // A relative name is tried beside the description first, so "spark.png" in
            // "fx/fire.plist" means "fx/spark.png" if that exists. Otherwise, and for absolute
            // names, FileUtils resolves it.
            c.texturePath = !FileUtils::isAbsolutePath(name) && files->isFileExist(beside)
                                ? beside
                                : files->fullPathForFilename(name);
            if (c.texturePath.empty()) {
                logWarning("particle file %s: its texture %s is not found; plain squares are drawn", sourcePath.c_str(),
                           name.c_str());
            }
        }
    }
    out = c;
    return true;
}

bool ParticleSystemConfig::fromFile(const std::string& filename, ParticleSystemConfig& out) {
    const std::string full = FileUtils::getInstance()->fullPathForFilename(filename);
    if (full.empty()) {
        logWarning("particle file %s is not found.", filename.c_str());
        return false;
    }
    ValueMap dict;
    if (!Plist::readFile(full, dict)) {
        log("particle file %s refused: not a property list", filename.c_str());
        return false;
    }
    // Passes the resolved path, not the name asked for, because the texture lookup takes its
    // folder from it.
    return fromValueMap(dict, full, out);
}

} // namespace vq
