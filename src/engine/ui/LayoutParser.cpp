#include "engine/ui/LayoutParser.h"

#include "engine/base/Json.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace vq::ui {

namespace {

using Kind = LayoutProperty::Kind;
using KeyTable = std::map<std::string, Kind>;

// Deeper trees than this are refused rather than walked: no screen needs them
// and a hostile file must not exhaust the stack.
constexpr int kMaxDepth = 64;

// Keys that readNode handles itself for every node type. The property loop skips them before it
// looks in the type's own table, so a common key added to readNode must be added here too, or it
// is logged as unknown although it was read. "comment" is accepted and stored nowhere.
const std::set<std::string>& commonKeys() {
    static const std::set<std::string> keys = {
        "type",  "name",    "tag",    "position", "anchor",       "size",           "scale",         "rotation",
        "opacity", "color", "visible", "zOrder",  "touchEnabled", "cascadeOpacity", "cascadeColor", "children",
        "comment"};
    return keys;
}

// Returned by value, so scrollKeys can extend its own copy without changing what plain panels
// accept.
KeyTable panelKeys() {
    return {{"clipping", Kind::BOOL},
            {"backgroundColor", Kind::COLOR},
            {"backgroundOpacity", Kind::NUMBER},
            {"backgroundImage", Kind::STRING},
            {"capInsets", Kind::RECT}};
}

// A scrolling type takes all panel keys plus these. insert leaves existing entries alone, so a
// name already in panelKeys would keep its panel kind.
KeyTable scrollKeys() {
    KeyTable keys = panelKeys();
    keys.insert({{"direction", Kind::STRING},
                 {"innerSize", Kind::VEC2},
                 {"bounce", Kind::BOOL},
                 {"inertia", Kind::BOOL},
                 {"scrollBar", Kind::BOOL},
                 {"itemMargin", Kind::NUMBER},
                 {"gravity", Kind::STRING}});
    return keys;
}

// Both the list of known types and the schema of their own keys, built once on first use. An empty
// table means the type takes common keys only. The "Node" entry must stay: readNode falls back to
// it and uses the result of that lookup unchecked.
const std::map<std::string, KeyTable>& typeKeys() {
    static const std::map<std::string, KeyTable> table = {
        {"Node", {}},
        {"Layer", {}},
        {"Sprite", {{"image", Kind::STRING}, {"flipX", Kind::BOOL}, {"flipY", Kind::BOOL}, {"blend", Kind::STRING},
                    {"nearest", Kind::BOOL}}},
        {"ImageView", {{"image", Kind::STRING}, {"capInsets", Kind::RECT}}},
        {"Panel", panelKeys()},
        {"Button",
         {{"normal", Kind::STRING}, {"pressed", Kind::STRING}, {"disabled", Kind::STRING}, {"title", Kind::STRING},
          {"titleColor", Kind::COLOR}, {"titleFont", Kind::STRING}, {"titleFontSize", Kind::NUMBER},
          {"enabled", Kind::BOOL}, {"bright", Kind::BOOL}, {"pressedZoom", Kind::NUMBER}, {"capInsets", Kind::RECT}}},
        {"Text",
         {{"text", Kind::STRING}, {"font", Kind::STRING}, {"fontSize", Kind::NUMBER}, {"textColor", Kind::COLOR},
          {"hAlign", Kind::STRING}, {"vAlign", Kind::STRING}, {"areaSize", Kind::VEC2}, {"lineHeight", Kind::NUMBER},
          {"shadowColor", Kind::COLOR}, {"shadowOffset", Kind::VEC2}}},
        {"Slider",
         {{"bar", Kind::STRING}, {"progress", Kind::STRING}, {"ball", Kind::STRING}, {"ballPressed", Kind::STRING},
          {"ballDisabled", Kind::STRING}, {"percent", Kind::NUMBER}, {"enabled", Kind::BOOL}}},
        {"CheckBox",
         {{"background", Kind::STRING}, {"backgroundSelected", Kind::STRING}, {"backgroundDisabled", Kind::STRING},
          {"cross", Kind::STRING}, {"crossDisabled", Kind::STRING}, {"selected", Kind::BOOL},
          {"enabled", Kind::BOOL}}},
        {"ListView", scrollKeys()},
        {"ScrollView", scrollKeys()},
        {"PageView", panelKeys()},
        {"LoadingBar", {{"image", Kind::STRING}, {"percent", Kind::NUMBER}, {"direction", Kind::STRING}}},
        {"TextField",
         {{"text", Kind::STRING}, {"placeholder", Kind::STRING}, {"placeholderColor", Kind::COLOR},
          {"font", Kind::STRING}, {"fontSize", Kind::NUMBER}, {"textColor", Kind::COLOR},
          {"maxLength", Kind::NUMBER}, {"password", Kind::BOOL}, {"passwordChar", Kind::STRING},
          {"hAlign", Kind::STRING}}},
        {"EditBox",
         {{"text", Kind::STRING}, {"placeholder", Kind::STRING}, {"placeholderColor", Kind::COLOR},
          {"font", Kind::STRING}, {"fontSize", Kind::NUMBER}, {"textColor", Kind::COLOR},
          {"maxLength", Kind::NUMBER}, {"password", Kind::BOOL}, {"background", Kind::STRING},
          {"placeholderFont", Kind::STRING}, {"placeholderFontSize", Kind::NUMBER}}},
        {"ProjectNode", {{"file", Kind::STRING}, {"play", Kind::BOOL}, {"loop", Kind::BOOL}}},
        {"Particle", {{"file", Kind::STRING}}},
    };
    return table;
}

// Each phrase is worded to follow "is not" in a log line, as in: "capInsets" is not four numbers.
const char* kindName(Kind kind) {
    switch (kind) {
    case Kind::BOOL: return "a boolean";
    case Kind::NUMBER: return "a number";
    case Kind::STRING: return "a string";
    case Kind::VEC2: return "a pair of numbers";
    case Kind::COLOR: return "a colour (\"#rrggbb\" or [r, g, b])";
    case Kind::RECT: return "four numbers";
    }
    return "?";
}

// Takes an array of exactly `count` numbers, whole or fractional. On failure `out` may be half
// written: [1, "x"] stores the 1 and then returns false. Callers therefore read into scratch
// values or drop the result.
bool readNumbers(const rapidjson::Value& value, float* out, unsigned count) {
    if (!value.IsArray() || value.Size() != count) {
        return false;
    }
    for (unsigned i = 0; i < count; ++i) {
        if (!value[i].IsNumber()) {
            return false;
        }
        out[i] = static_cast<float>(value[i].GetDouble());
    }
    return true;
}

// Value of one hex digit in either case, or -1 for any other character: 'b' gives 1 + 10 = 11.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Accepts "#rrggbb" or an array of three numbers from 0 to 255. `out` is written only once the
// whole value has proved good, so a node keeps its default colour after a bad one.
bool readColor(const rapidjson::Value& value, Color3B& out) {
    if (value.IsString()) {
        const char* s = value.GetString();
        // The exact length is tested before the digits are indexed. Short forms such as "#fff" are
        // refused.
        if (value.GetStringLength() != 7 || s[0] != '#') {
            return false;
        }
        int v[6];
        for (int i = 0; i < 6; ++i) {
            v[i] = hexDigit(s[i + 1]);
            if (v[i] < 0) {
                return false;
            }
        }
        // Two digits make one byte: "#ff8000" gives 15*16+15 = 255, 8*16+0 = 128 and 0.
        out = Color3B(static_cast<uint8_t>(v[0] * 16 + v[1]), static_cast<uint8_t>(v[2] * 16 + v[3]),
                      static_cast<uint8_t>(v[4] * 16 + v[5]));
        return true;
    }
    float c[3];
    if (!readNumbers(value, c, 3)) {
        return false;
    }
    // Clamped before the cast, because converting a float outside the range of uint8_t is
    // undefined. 300 becomes 255, -5 becomes 0, and 127.9 is cut to 127.
    auto clampByte = [](float f) { return static_cast<uint8_t>(std::clamp(f, 0.0f, 255.0f)); };
    out = Color3B(clampByte(c[0]), clampByte(c[1]), clampByte(c[2]));
    return true;
}

// Fills only the field that belongs to `kind`, so whoever reads the property must go by its kind.
// The kind is set before the value is checked; after a false result the property must be dropped.
bool readProperty(const rapidjson::Value& value, Kind kind, LayoutProperty& out) {
    out.kind = kind;
    switch (kind) {
    case Kind::BOOL:
        if (!value.IsBool()) return false;
        out.boolean = value.GetBool();
        return true;
    case Kind::NUMBER:
        if (!value.IsNumber()) return false;
        out.number = value.GetDouble();
        return true;
    case Kind::STRING:
        if (!value.IsString()) return false;
        out.text.assign(value.GetString(), value.GetStringLength());
        return true;
    case Kind::VEC2: return readNumbers(value, out.values, 2);
    case Kind::RECT: return readNumbers(value, out.values, 4);
    case Kind::COLOR: {
        Color3B c;
        if (!readColor(value, c)) return false;
        // Colours share the float array with the pairs and rectangles and stay in the 0 to 255
        // range, not 0 to 1.
        out.values[0] = c.r;
        out.values[1] = c.g;
        out.values[2] = c.b;
        return true;
    }
    }
    return false;
}

class Reader {
public:
    explicit Reader(const std::string& context) : _context(context) {}

    bool readNode(const rapidjson::Value& obj, LayoutNodeDesc& node, int depth) {
        if (depth > kMaxDepth) {
            vq::log("%s: nodes nested deeper than %d levels", _context.c_str(), kMaxDepth);
            return false;
        }
        const char* ctx = _context.c_str();
        std::string type = "Node";
        json::readString(obj, "type", type, ctx);
        json::readString(obj, "name", node.name, ctx);
        const auto& types = typeKeys();
        auto typeIt = types.find(type);
        if (typeIt == types.end()) {
            vq::logWarning("%s: node \"%s\" has the unknown type \"%s\"; made a plain node", ctx, node.name.c_str(),
                           type.c_str());
            type = "Node";
            typeIt = types.find(type);
        }
        node.type = type;
        json::readInt(obj, "tag", node.tag, ctx);
        readVec2(obj, "position", node.position);
        node.hasAnchor = readVec2(obj, "anchor", node.anchor);
        Vec2 size;
        if (readVec2(obj, "size", size)) {
            node.size = Size(std::max(0.0f, size.x), std::max(0.0f, size.y));
            node.hasSize = true;
        }
        if (const auto* scale = json::member(obj, "scale")) {
            if (scale->IsNumber()) {
                node.scale = Vec2(scale->GetFloat(), scale->GetFloat());
            } else if (!readVec2(obj, "scale", node.scale)) {
                // readVec2 logged it
            }
        }
        json::readFloat(obj, "rotation", node.rotation, ctx);
        if (json::readInt(obj, "opacity", node.opacity, ctx)) {
            node.opacity = std::clamp(node.opacity, 0, 255);
        }
        if (const auto* color = json::member(obj, "color")) {
            if (!readColor(*color, node.color)) {
                vq::log("%s: node \"%s\": \"color\" is not %s", ctx, node.name.c_str(), kindName(Kind::COLOR));
            }
        }
        json::readBool(obj, "visible", node.visible, ctx);
        json::readInt(obj, "zOrder", node.zOrder, ctx);
        node.hasTouchEnabled = json::readBool(obj, "touchEnabled", node.touchEnabled, ctx);
        json::readBool(obj, "cascadeOpacity", node.cascadeOpacity, ctx);
        json::readBool(obj, "cascadeColor", node.cascadeColor, ctx);

        const KeyTable& keys = typeIt->second;
        for (const auto& member : obj.GetObject()) {
            std::string key(member.name.GetString(), member.name.GetStringLength());
            if (commonKeys().count(key)) {
                continue;
            }
            auto keyIt = keys.find(key);
            if (keyIt == keys.end()) {
                vq::logWarning("%s: node \"%s\" (%s): unknown key \"%s\" skipped", ctx, node.name.c_str(), type.c_str(),
                               key.c_str());
                continue;
            }
            LayoutProperty property;
            if (!readProperty(member.value, keyIt->second, property)) {
                vq::log("%s: node \"%s\": \"%s\" is not %s", ctx, node.name.c_str(), key.c_str(),
                        kindName(keyIt->second));
                continue;
            }
            node.properties[key] = std::move(property);
        }

        if (const auto* children = json::readArray(obj, "children", ctx)) {
            for (const auto& child : children->GetArray()) {
                if (!child.IsObject()) {
                    vq::log("%s: a child of \"%s\" is not an object", ctx, node.name.c_str());
                    continue;
                }
                LayoutNodeDesc childDesc;
                if (!readNode(child, childDesc, depth + 1)) {
                    return false;
                }
                node.children.push_back(std::move(childDesc));
            }
        }
        return true;
    }

    void readTimeline(const rapidjson::Value& obj, TimelineDesc& timeline) {
        const char* ctx = _context.c_str();
        json::readInt(obj, "duration", timeline.duration, ctx);
        timeline.duration = std::max(0, timeline.duration);
        if (json::readFloat(obj, "speed", timeline.speed, ctx) && !(timeline.speed > 0)) {
            vq::log("%s: timeline speed %f is not positive; 1 is used", ctx, static_cast<double>(timeline.speed));
            timeline.speed = 1;
        }
        if (const auto* tracks = json::readArray(obj, "tracks", ctx)) {
            for (const auto& track : tracks->GetArray()) {
                TimelineTrack parsed;
                if (readTrack(track, parsed)) {
                    timeline.tracks.push_back(std::move(parsed));
                }
            }
        }
        if (const auto* animations = json::readArray(obj, "animations", ctx)) {
            for (const auto& anim : animations->GetArray()) {
                TimelineAnimation a;
                if (!anim.IsObject() || !json::readString(anim, "name", a.name, ctx) ||
                    !json::readInt(anim, "start", a.start, ctx) || !json::readInt(anim, "end", a.end, ctx) ||
                    a.start < 0 || a.end < a.start) {
                    vq::logWarning("%s: an animation range needs a name and frames 0 <= start <= end; skipped", ctx);
                    continue;
                }
                timeline.animations.push_back(std::move(a));
            }
        }
        if (const auto* events = json::readArray(obj, "events", ctx)) {
            for (const auto& event : events->GetArray()) {
                TimelineEvent e;
                if (!event.IsObject() || !json::readInt(event, "frame", e.frame, ctx) ||
                    !json::readString(event, "name", e.name, ctx) || e.frame < 0) {
                    vq::logWarning("%s: a frame event needs a frame and a name; skipped", ctx);
                    continue;
                }
                timeline.events.push_back(std::move(e));
            }
            std::stable_sort(timeline.events.begin(), timeline.events.end(),
                             [](const TimelineEvent& a, const TimelineEvent& b) { return a.frame < b.frame; });
        }
    }

private:
    // True only when the key is present and holds two numbers. A missing key is silent and a
    // malformed one is logged; either way `out` keeps its value, because the numbers go through a
    // local array first.
    bool readVec2(const rapidjson::Value& obj, const char* key, Vec2& out) {
        const auto* value = json::member(obj, key);
        if (!value) {
            return false;
        }
        float v[2];
        if (!readNumbers(*value, v, 2)) {
            vq::log("%s: \"%s\" is not %s", _context.c_str(), key, kindName(Kind::VEC2));
            return false;
        }
        out = Vec2(v[0], v[1]);
        return true;
    }

    bool readTrack(const rapidjson::Value& obj, TimelineTrack& track) {
        const char* ctx = _context.c_str();
        std::string property;
        if (!obj.IsObject() || !json::readString(obj, "property", property, ctx)) {
            vq::logWarning("%s: a timeline track needs a \"property\"; skipped", ctx);
            return false;
        }
        if (!trackPropertyFromName(property, track.property)) {
            vq::logWarning("%s: unknown track property \"%s\"; skipped", ctx, property.c_str());
            return false;
        }
        json::readString(obj, "node", track.node, ctx);
        const auto* keys = json::readArray(obj, "keys", ctx);
        if (!keys) {
            vq::logWarning("%s: track %s of \"%s\" has no \"keys\"; skipped", ctx, property.c_str(),
                           track.node.c_str());
            return false;
        }
        for (const auto& key : keys->GetArray()) {
            KeyFrame frame;
            if (!key.IsObject() || !json::readInt(key, "frame", frame.frame, ctx) || frame.frame < 0) {
                vq::logWarning("%s: a key frame of %s/%s has no frame number; skipped", ctx, track.node.c_str(),
                               property.c_str());
                continue;
            }
            const auto* value = json::member(key, "value");
            bool ok = value != nullptr;
            if (ok) {
                switch (track.property) {
                case TrackProperty::POSITION:
                    ok = readNumbers(*value, frame.values, 2);
                    break;
                case TrackProperty::SCALE:
                    if (value->IsNumber()) {
                        frame.values[0] = frame.values[1] = value->GetFloat();
                    } else {
                        ok = readNumbers(*value, frame.values, 2);
                    }
                    break;
                case TrackProperty::ROTATION:
                case TrackProperty::OPACITY:
                    ok = value->IsNumber();
                    if (ok) frame.values[0] = value->GetFloat();
                    break;
                case TrackProperty::COLOR: {
                    Color3B c;
                    ok = readColor(*value, c);
                    frame.values[0] = c.r;
                    frame.values[1] = c.g;
                    frame.values[2] = c.b;
                    break;
                }
                case TrackProperty::VISIBLE:
                    ok = value->IsBool();
                    if (ok) frame.values[0] = value->GetBool() ? 1.0f : 0.0f;
                    break;
                case TrackProperty::IMAGE:
                    ok = value->IsString();
                    if (ok) frame.image.assign(value->GetString(), value->GetStringLength());
                    break;
                }
            }
            if (!ok) {
                vq::logWarning("%s: key frame %d of %s/%s has a bad value; skipped", ctx, frame.frame,
                               track.node.c_str(), property.c_str());
                continue;
            }
            std::string ease;
            if (json::readString(key, "ease", ease, ctx) && !easeFromName(ease, frame.ease)) {
                vq::logWarning("%s: unknown ease \"%s\"; linear is used", ctx, ease.c_str());
            }
            track.keys.push_back(std::move(frame));
        }
        std::stable_sort(track.keys.begin(), track.keys.end(),
                         [](const KeyFrame& a, const KeyFrame& b) { return a.frame < b.frame; });
        // Two keys on one frame: the later one in the file wins. One pass, so a
        // file full of duplicates costs no more than its length.
        size_t kept = 0;
        for (size_t i = 0; i < track.keys.size(); ++i) {
            if (kept > 0 && track.keys[i].frame == track.keys[kept - 1].frame) {
                vq::log("%s: two key frames at %d in %s/%s; the later one is kept", ctx, track.keys[i].frame,
                        track.node.c_str(), property.c_str());
                track.keys[kept - 1] = std::move(track.keys[i]);
            } else {
                if (kept != i) {
                    track.keys[kept] = std::move(track.keys[i]);
                }
                ++kept;
            }
        }
        track.keys.resize(kept);
        if (track.keys.empty()) {
            vq::logWarning("%s: track %s of \"%s\" has no usable key frame; skipped", ctx, property.c_str(),
                           track.node.c_str());
            return false;
        }
        return true;
    }

    // An own copy. The `ctx` pointers in the methods point into it, so it must not change while
    // they run.
    std::string _context;
};

} // namespace

// An exact, case-sensitive match. parse does not refuse a file over an unknown type; it makes a
// plain node of it.
bool LayoutParser::isKnownType(const std::string& type) { return typeKeys().count(type) != 0; }

bool LayoutParser::parse(const std::string& text, const std::string& context, LayoutData& out) {
    out = LayoutData();
    rapidjson::Document doc;
    if (!json::parse(text, doc)) {
        vq::logWarning("%s: not a layout file (JSON error %u at offset %zu: %s)", context.c_str(),
                       static_cast<unsigned>(doc.GetParseError()), doc.GetErrorOffset(),
                       rapidjson::GetParseError_En(doc.GetParseError()));
        return false;
    }
    if (!doc.IsObject()) {
        vq::log("%s: not a layout file (the top level is not an object)", context.c_str());
        return false;
    }
    std::string format;
    if (json::readString(doc, "format", format, context.c_str()) && format != "velquor-layout") {
        vq::log("%s: not a layout file (format \"%s\")", context.c_str(), format.c_str());
        return false;
    }
    int version = 1;
    if (json::readInt(doc, "version", version, context.c_str()) && version > 1) {
        vq::log("%s: layout version %d is newer than this build reads (1); reading what it knows", context.c_str(),
                version);
    }
    const auto* root = json::readObject(doc, "root", context.c_str());
    if (!root) {
        vq::log("%s: not a layout file (no \"root\" node)", context.c_str());
        return false;
    }
    Reader reader(context);
    if (!reader.readNode(*root, out.root, 0)) {
        out = LayoutData();
        return false;
    }
    if (const auto* timeline = json::readObject(doc, "timeline", context.c_str())) {
        out.hasTimeline = true;
        reader.readTimeline(*timeline, out.timeline);
    }
    const rapidjson::Value& top = doc; // const iteration: clang rejects the mutable iterators' !=
    for (const auto& member : top.GetObject()) {
        const char* key = member.name.GetString();
        if (std::strcmp(key, "format") && std::strcmp(key, "version") && std::strcmp(key, "root") &&
            std::strcmp(key, "timeline") && std::strcmp(key, "comment")) {
            vq::logWarning("%s: unknown key \"%s\" skipped", context.c_str(), key);
        }
    }
    return true;
}

} // namespace vq::ui
