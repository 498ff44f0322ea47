/*
 * Reads typed values out of parsed node descriptions and computes timeline values between key
 * frames. The getters go through find and fall back when a key is absent or has another kind.
 * sampleTrack picks the two keys around a frame, turns the position between them into progress,
 * bends it with applyEase and blends as many components as trackComponents reports. Nothing here
 * changes the descriptions, so one parsed layout can serve many readers.
 */
#include "engine/ui/LayoutData.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace vq::ui {

// The pointer leads into the properties map, so it is good only while that entry and the
// description exist.
const LayoutProperty* LayoutNodeDesc::find(const std::string& key) const {
    auto it = properties.find(key);
    return it == properties.end() ? nullptr : &it->second;
}

// A value of another kind counts as missing: the string "true" yields the fallback, not true.
bool LayoutNodeDesc::getBool(const std::string& key, bool fallback) const {
    const auto* p = find(key);
    return p && p->kind == LayoutProperty::Kind::BOOL ? p->boolean : fallback;
}

float LayoutNodeDesc::getFloat(const std::string& key, float fallback) const {
    const auto* p = find(key);
    return p && p->kind == LayoutProperty::Kind::NUMBER ? static_cast<float>(p->number) : fallback;
}

int LayoutNodeDesc::getInt(const std::string& key, int fallback) const {
    const auto* p = find(key);
    if (!p || p->kind != LayoutProperty::Kind::NUMBER) {
        return fallback;
    }
    // Converting a double outside int's range is undefined, so it is clamped first: 3000000000
    // becomes 2147483647. Fractions are cut towards zero, 2.9 to 2.
    return static_cast<int>(std::clamp(p->number, -2147483648.0, 2147483647.0));
}

std::string LayoutNodeDesc::getString(const std::string& key, const std::string& fallback) const {
    const auto* p = find(key);
    return p && p->kind == LayoutProperty::Kind::STRING ? p->text : fallback;
}

Vec2 LayoutNodeDesc::getVec2(const std::string& key, const Vec2& fallback) const {
    const auto* p = find(key);
    return p && p->kind == LayoutProperty::Kind::VEC2 ? Vec2(p->values[0], p->values[1]) : fallback;
}

Color3B LayoutNodeDesc::getColor(const std::string& key, const Color3B& fallback) const {
    const auto* p = find(key);
    if (!p || p->kind != LayoutProperty::Kind::COLOR) {
        return fallback;
    }
    // The casts do not clamp, so the components must already lie in 0..255.
    return Color3B(static_cast<uint8_t>(p->values[0]), static_cast<uint8_t>(p->values[1]),
                   static_cast<uint8_t>(p->values[2]));
}

Rect LayoutNodeDesc::getRect(const std::string& key, const Rect& fallback) const {
    const auto* p = find(key);
    return p && p->kind == LayoutProperty::Kind::RECT ? Rect(p->values[0], p->values[1], p->values[2], p->values[3])
                                                      : fallback;
}

namespace {

constexpr float kBack = 1.70158f;

// Runs backwards before going forward: at t = 0.42 the result is about -0.1, yet t = 0 and t = 1
// still give 0 and 1.
float backIn(float t) { return t * t * ((kBack + 1) * t - kBack); }

// Names match exactly, upper and lower case included. A new curve needs an entry here as well as a
// case in applyEase, or easeFromName cannot find it.
const std::pair<const char*, EaseType> kEaseNames[] = {
    {"linear", EaseType::LINEAR},         {"constant", EaseType::CONSTANT},
    {"quadIn", EaseType::QUAD_IN},        {"quadOut", EaseType::QUAD_OUT},
    {"quadInOut", EaseType::QUAD_IN_OUT}, {"cubicIn", EaseType::CUBIC_IN},
    {"cubicOut", EaseType::CUBIC_OUT},    {"cubicInOut", EaseType::CUBIC_IN_OUT},
    {"sineIn", EaseType::SINE_IN},        {"sineOut", EaseType::SINE_OUT},
    {"sineInOut", EaseType::SINE_IN_OUT}, {"backIn", EaseType::BACK_IN},
    {"backOut", EaseType::BACK_OUT},      {"backInOut", EaseType::BACK_IN_OUT},
};

const std::pair<const char*, TrackProperty> kTrackNames[] = {
    {"position", TrackProperty::POSITION}, {"scale", TrackProperty::SCALE},     {"rotation", TrackProperty::ROTATION},
    {"opacity", TrackProperty::OPACITY},   {"color", TrackProperty::COLOR},     {"visible", TrackProperty::VISIBLE},
    {"image", TrackProperty::IMAGE},
};

} // namespace

float applyEase(EaseType ease, float t) {
    // Progress outside 0..1 gives the end values, although back curves may still leave that range
    // in between.
    t = std::clamp(t, 0.0f, 1.0f);
    constexpr float pi = std::numbers::pi_v<float>;
    switch (ease) {
    case EaseType::LINEAR: return t;
    case EaseType::CONSTANT: return t < 1 ? 0.0f : 1.0f;
    case EaseType::QUAD_IN: return t * t;
    case EaseType::QUAD_OUT: return t * (2 - t);
    case EaseType::QUAD_IN_OUT: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case EaseType::CUBIC_IN: return t * t * t;
    case EaseType::CUBIC_OUT: {
        float u = 1 - t;
        return 1 - u * u * u;
    }
    case EaseType::CUBIC_IN_OUT: {
        if (t < 0.5f) return 4 * t * t * t;
        float u = 1 - t;
        return 1 - 4 * u * u * u;
    }
    case EaseType::SINE_IN: return 1 - std::cos(t * pi / 2);
    case EaseType::SINE_OUT: return std::sin(t * pi / 2);
    case EaseType::SINE_IN_OUT: return 0.5f * (1 - std::cos(t * pi));
    case EaseType::BACK_IN: return backIn(t);
    // The in curve turned half around: at t = 0.58 it gives 1 - backIn(0.42), about 1.1, an
    // overshoot before settling at 1.
    case EaseType::BACK_OUT: return 1 - backIn(1 - t);
    // Each half runs a full back curve at half height, so the halves meet at 0.5.
    case EaseType::BACK_IN_OUT: return t < 0.5f ? backIn(2 * t) / 2 : 1 - backIn(2 - 2 * t) / 2;
    }
    return t;
}

// On an unknown name out keeps its old value, so a caller can preset a default.
bool easeFromName(const std::string& name, EaseType& out) {
    for (const auto& [n, e] : kEaseNames) {
        if (name == n) {
            out = e;
            return true;
        }
    }
    return false;
}

int trackComponents(TrackProperty property) {
    switch (property) {
    case TrackProperty::POSITION:
    case TrackProperty::SCALE: return 2;
    case TrackProperty::COLOR: return 3;
    case TrackProperty::IMAGE: return 0;
    default: return 1;
    }
}

bool trackPropertyFromName(const std::string& name, TrackProperty& out) {
    for (const auto& [n, p] : kTrackNames) {
        if (name == n) {
            out = p;
            return true;
        }
    }
    return false;
}

// Needs keys sorted by frame, as the binary search depends on it. With no keys it returns -1 and
// leaves out untouched; otherwise it fills all three floats.
int sampleTrack(const TimelineTrack& track, float frame, float out[3]) {
    const auto& keys = track.keys;
    if (keys.empty()) {
        return -1;
    }
    // The last key at or before the frame.
    auto after = std::upper_bound(keys.begin(), keys.end(), frame,
                                  [](float f, const KeyFrame& k) { return f < static_cast<float>(k.frame); });
    // With keys at 0, 10 and 20, frame 10 finds the key at 20 and gives index 1; frame -1 finds
    // the first key and gives -1.
    int index = static_cast<int>(after - keys.begin()) - 1;
    const int components = trackComponents(track.property);
    if (index < 0) {
        std::copy_n(keys.front().values, 3, out);
        return 0;
    }
    const KeyFrame& from = keys[static_cast<size_t>(index)];
    // These two cannot be blended; for IMAGE the caller takes the name from the key at the
    // returned index.
    const bool steps = track.property == TrackProperty::VISIBLE || track.property == TrackProperty::IMAGE;
    if (after == keys.end() || steps) {
        std::copy_n(from.values, 3, out);
        return index;
    }
    const KeyFrame& to = *after;
    // No two keys share a frame, so the divisor is above 0. From frame 10 to 20, frame 15 gives t
    // = 0.5; QUAD_IN makes that 0.25, so a value going from 0 to 100 is at 25.
    float t = (frame - static_cast<float>(from.frame)) / static_cast<float>(to.frame - from.frame);
    float e = applyEase(from.ease, t);
    for (int i = 0; i < 3; ++i) {
        out[i] = i < components ? from.values[i] + (to.values[i] - from.values[i]) * e : from.values[i];
    }
    return index;
}

} // namespace vq::ui
