#pragma once

// The parsed form of a layout file: a tree of node descriptions and an
// optional timeline. Pure data, so that the file format can be read, checked
// and cached without touching the scene graph (docs/layout-format.md).

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vq::ui {

// A per-type property as written in the file, already checked against the
// kind the type expects.
struct LayoutProperty {
    enum class Kind { BOOL, NUMBER, STRING, VEC2, COLOR, RECT };
    Kind kind = Kind::NUMBER;
    bool boolean = false;
    double number = 0;
    std::string text;
    float values[4] = {0, 0, 0, 0}; // VEC2 (x, y), COLOR (r, g, b), RECT (x, y, w, h)
};

struct LayoutNodeDesc {
    std::string type = "Node";
    std::string name;
    int tag = -1;
    Vec2 position;
    Vec2 anchor;
    bool hasAnchor = false; // otherwise the type's own default
    Size size;
    bool hasSize = false;
    Vec2 scale{1, 1};
    float rotation = 0;
    int opacity = 255;
    Color3B color = Color3B::WHITE;
    bool visible = true;
    int zOrder = 0;
    bool touchEnabled = false;
    bool hasTouchEnabled = false;
    bool cascadeOpacity = true;
    bool cascadeColor = false;
    std::map<std::string, LayoutProperty> properties;
    std::vector<LayoutNodeDesc> children;

    const LayoutProperty* find(const std::string& key) const;
    bool getBool(const std::string& key, bool fallback) const;
    float getFloat(const std::string& key, float fallback) const;
    int getInt(const std::string& key, int fallback) const;
    std::string getString(const std::string& key, const std::string& fallback = "") const;
    Vec2 getVec2(const std::string& key, const Vec2& fallback) const;
    Color3B getColor(const std::string& key, const Color3B& fallback) const;
    Rect getRect(const std::string& key, const Rect& fallback) const;
};

// How a key frame moves on to the next one.
enum class EaseType {
    LINEAR,
    CONSTANT, // holds the value until the next key frame
    QUAD_IN,
    QUAD_OUT,
    QUAD_IN_OUT,
    CUBIC_IN,
    CUBIC_OUT,
    CUBIC_IN_OUT,
    SINE_IN,
    SINE_OUT,
    SINE_IN_OUT,
    BACK_IN,
    BACK_OUT,
    BACK_IN_OUT,
};

// Maps progress 0..1 through the curve (back curves overshoot).
float applyEase(EaseType ease, float t);
// "linear", "quadOut", ...; false for an unknown name.
bool easeFromName(const std::string& name, EaseType& out);

enum class TrackProperty { POSITION, SCALE, ROTATION, OPACITY, COLOR, VISIBLE, IMAGE };

// Number of float components of a property's value (IMAGE has none: it is a name).
int trackComponents(TrackProperty property);
bool trackPropertyFromName(const std::string& name, TrackProperty& out);

struct KeyFrame {
    int frame = 0;
    float values[3] = {0, 0, 0};
    std::string image; // IMAGE tracks
    EaseType ease = EaseType::LINEAR;
};

struct TimelineTrack {
    std::string node; // a name, or a path of names "PanelA/SpriteB"; "" is the root
    TrackProperty property = TrackProperty::POSITION;
    std::vector<KeyFrame> keys; // sorted by frame, no two on one frame
};

// The value of a track at a (fractional) frame: before the first key the first
// key's value, after the last the last one's, in between eased from one key to
// the next. VISIBLE and IMAGE always step. Returns the index of the key in force.
int sampleTrack(const TimelineTrack& track, float frame, float out[3]);

struct TimelineAnimation {
    std::string name;
    int start = 0;
    int end = 0;
};

struct TimelineEvent {
    int frame = 0;
    std::string name;
};

struct TimelineDesc {
    int duration = 0; // the last frame; frames run at 60 per second
    float speed = 1;
    std::vector<TimelineTrack> tracks;
    std::vector<TimelineAnimation> animations;
    std::vector<TimelineEvent> events; // sorted by frame
};

struct LayoutData {
    LayoutNodeDesc root;
    bool hasTimeline = false;
    TimelineDesc timeline;
};

using LayoutDataPtr = std::shared_ptr<const LayoutData>;

} // namespace vq::ui
