// The particle effects of the development screen and their two pictures.
#include "GameArt.h"

#include <cstdio>
#include <sstream>

namespace gameart {

namespace {

// One particle effect as makeEffects lists it and plist writes it out. The table fills these
// fields by position, so adding or moving one means changing every row to match.
struct Emitter {
    const char* file;
    const char* texture;
    int maxParticles;
    // Each Var is the spread either side of the value before it: angle 90 with angleVar 50 covers
    // 40 to 140 degrees, and an angleVar of 180 covers the full circle. A duration of -1 marks an
    // emitter that runs until it is stopped.
    float duration, lifespan, lifeVar, speed, speedVar, angle, angleVar, gravityY;
    // Red, green, blue and alpha from 0 to 1, in the order of the channel names in plist.
    float start[4], finish[4];
    float startSize, startSizeVar, finishSize, sourceVarX, sourceVarY;
    bool additive;
};

// Fixed three decimals, so 0.35 becomes "0.350" and -120 becomes "-120.000".
std::string real(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", static_cast<double>(v));
    return buffer;
}

std::string plist(const Emitter& e) {
    std::ostringstream out;
    // Takes the value as finished text and tags it as a real. Integers, booleans and strings need
    // other tags, so they are written out separately. Nothing is escaped, so names must be free of
    // XML markup.
    auto key = [&out](const char* name, const std::string& value) {
        out << "  <key>" << name << "</key>\n  <real>" << value << "</real>\n";
    };
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        << "<plist version=\"1.0\">\n<dict>\n";
    out << "  <key>emitterType</key>\n  <integer>0</integer>\n";
    out << "  <key>maxParticles</key>\n  <integer>" << e.maxParticles << "</integer>\n";
    key("duration", real(e.duration));
    key("particleLifespan", real(e.lifespan));
    key("particleLifespanVariance", real(e.lifeVar));
    key("speed", real(e.speed));
    key("speedVariance", real(e.speedVar));
    key("angle", real(e.angle));
    key("angleVariance", real(e.angleVar));
    key("gravityx", "0.000");
    key("gravityy", real(e.gravityY));
    // The index ties the name to the colour array: i = 3 writes start[3] as startColorAlpha and
    // finish[3] as finishColorAlpha.
    const char* channels[] = {"Red", "Green", "Blue", "Alpha"};
    for (int i = 0; i < 4; ++i) {
        const std::string start = std::string("startColor") + channels[i];
        const std::string finish = std::string("finishColor") + channels[i];
        key(start.c_str(), real(e.start[i]));
        key(finish.c_str(), real(e.finish[i]));
    }
    key("startParticleSize", real(e.startSize));
    key("startParticleSizeVariance", real(e.startSizeVar));
    key("finishParticleSize", real(e.finishSize));
    key("sourcePositionVariancex", real(e.sourceVarX));
    key("sourcePositionVariancey", real(e.sourceVarY));
    key("rotationEnd", "180.000");
    key("rotationEndVariance", "90.000");
    // A property list boolean is an empty element of its own, not text inside a tag.
    out << "  <key>blendAdditive</key>\n  " << (e.additive ? "<true/>" : "<false/>") << "\n";
    out << "  <key>textureFileName</key>\n  <string>" << e.texture << "</string>\n";
    out << "</dict>\n</plist>\n";
    return out.str();
}

} // namespace

bool makeEffects(const std::filesystem::path& assets) {
    const std::filesystem::path folder = assets / "images/anime/effects";
    bool ok = true;
    {
        Canvas star(24, 24);
        // Four strokes through the centre, 45 degrees apart, give eight points. Even i draws the
        // level and upright strokes, wide and opaque; odd i draws the thinner, fainter diagonals.
        // Reaching 11 from the centre at 12 keeps the ends inside the 24 pixels.
        for (int i = 0; i < 4; ++i) {
            const float a = static_cast<float>(i) * 3.14159265f / 4;
            star.line(12 - 11 * std::cos(a), 12 - 11 * std::sin(a), 12 + 11 * std::cos(a), 12 + 11 * std::sin(a),
                      i % 2 ? 1.5f : 2.5f, hex(0xffffff, i % 2 ? 0.6f : 1.0f));
        }
        star.disc(12, 12, 4, hex(0xffffff), 2);
        ok &= star.save(folder / "particle_star.png");
        Canvas dot(16, 16);
        dot.disc(8, 8, 7, hex(0xffffff), 5);
        ok &= dot.save(folder / "particle_dot.png");
    }
    // The texture names must match the two pictures saved above.
    const Emitter emitters[] = {
        // Golden stars rising (level up, bonuses).
        {"LvUpParticle.plist", "particle_star.png", 60, 0.35f, 1.1f, 0.3f, 150, 60, 90, 50, -120,
         {1, 0.85f, 0.3f, 1}, {1, 0.6f, 0.2f, 0}, 22, 8, 6, 60, 10, true},
        // A small pop of sparks where a task is finished.
        {"TaskEndParticle.plist", "particle_dot.png", 30, 0.15f, 0.6f, 0.2f, 140, 40, 90, 180, -200,
         {1, 0.6f, 0.15f, 1}, {1, 0.95f, 0.6f, 0}, 14, 4, 2, 6, 6, true},
        // The clear button's announcement: a ring of light spreading out.
        {"ViewNextParticle.plist", "particle_star.png", 80, 0.25f, 0.9f, 0.2f, 220, 30, 90, 180, 0,
         {1, 1, 0.7f, 1}, {1, 0.5f, 0.8f, 0}, 26, 6, 4, 0, 0, true},
        // Bubbles over a task carrying a drink, for as long as it is carried.
        {"TaskDrinkParticle.plist", "particle_dot.png", 24, -1, 1.0f, 0.3f, 40, 15, 90, 30, 20,
         {0.3f, 1, 0.75f, 0.9f}, {0.9f, 1, 0.5f, 0}, 10, 4, 4, 24, 8, true},
        // The drink's burst of top form.
        {"DrinkBurstParticle.plist", "particle_star.png", 70, 0.2f, 0.8f, 0.25f, 260, 60, 90, 180, -150,
         {1, 0.48f, 0.67f, 1}, {1, 0.85f, 0.3f, 0}, 24, 8, 4, 10, 10, true},
    };
    for (const Emitter& e : emitters) {
        // The &= still runs the write after an earlier failure, so one bad file doesn't hold back
        // the rest but still makes the result false.
        ok &= writeText(folder / e.file, plist(e));
    }
    return ok;
}

} // namespace gameart
