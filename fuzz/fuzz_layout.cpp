// Feeds arbitrary bytes to the layout file reader (text to layout data,
// timeline included) and samples every track it accepts. Only the data step
// runs: no nodes, no textures, no files, so it needs no renderer.
//
// Besides "no crash, no leak, no undefined behaviour", the checks below hold
// the reader to what the format promises its users: a refused file leaves
// empty data, every node has a known type, clamped values stay in range, key
// frames and events come out sorted, and sampling never reads past a track.

#include "engine/base/Log.h"
#include "engine/ui/LayoutData.h"
#include "engine/ui/LayoutParser.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace vq::ui;

void check(bool ok) {
    if (!ok) {
        __builtin_trap();
    }
}

// Iterative, so that the checker itself cannot be the one to exhaust the stack.
void checkTree(const LayoutNodeDesc& root) {
    struct Item {
        const LayoutNodeDesc* node;
        int depth;
    };
    std::vector<Item> stack{{&root, 0}};
    while (!stack.empty()) {
        const Item item = stack.back();
        stack.pop_back();
        const LayoutNodeDesc& node = *item.node;
        // The reader refuses trees nested deeper than 64 levels below the root.
        check(item.depth <= 64);
        check(LayoutParser::isKnownType(node.type));
        check(node.opacity >= 0 && node.opacity <= 255);
        if (node.hasSize) {
            check(!(node.size.width < 0) && !(node.size.height < 0));
        }
        for (const auto& [key, property] : node.properties) {
            check(!key.empty());
            check(node.find(key) == &property);
            // The typed reads accept only the kind the file gave, and fall back otherwise.
            (void)node.getBool(key, false);
            (void)node.getFloat(key, 0);
            (void)node.getInt(key, 0);
            (void)node.getString(key);
            (void)node.getVec2(key, vq::Vec2());
            (void)node.getColor(key, vq::Color3B::WHITE);
            (void)node.getRect(key, vq::Rect());
        }
        for (const auto& child : node.children) {
            stack.push_back({&child, item.depth + 1});
        }
    }
}

void checkTrack(const TimelineTrack& track, int duration) {
    check(!track.keys.empty());
    for (size_t i = 0; i < track.keys.size(); ++i) {
        check(track.keys[i].frame >= 0);
        if (i > 0) {
            check(track.keys[i - 1].frame < track.keys[i].frame);
        }
    }
    const int last = static_cast<int>(track.keys.size()) - 1;
    std::vector<float> frames = {-1.0f, 0.0f, 0.5f, static_cast<float>(duration), 1e9f};
    for (const auto& key : track.keys) {
        frames.push_back(static_cast<float>(key.frame));
        frames.push_back(static_cast<float>(key.frame) + 0.5f);
        frames.push_back(static_cast<float>(key.frame) - 0.25f);
    }
    for (float frame : frames) {
        float out[3] = {0, 0, 0};
        const int index = sampleTrack(track, frame, out);
        check(index >= 0 && index <= last);
        (void)applyEase(track.keys[static_cast<size_t>(index)].ease, frame / 60.0f);
    }
}

void checkTimeline(const TimelineDesc& timeline) {
    check(timeline.duration >= 0);
    check(timeline.speed > 0);
    for (const auto& track : timeline.tracks) {
        checkTrack(track, timeline.duration);
    }
    for (const auto& animation : timeline.animations) {
        check(animation.start >= 0 && animation.start <= animation.end);
    }
    for (size_t i = 0; i < timeline.events.size(); ++i) {
        check(timeline.events[i].frame >= 0);
        if (i > 0) {
            check(timeline.events[i - 1].frame <= timeline.events[i].frame);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (vq::setLogSink([](const std::string&) {}), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    LayoutData layout;
    if (!LayoutParser::parse(text, "fuzz.csb", layout)) {
        // A refused file must not hand half a tree to the loader.
        check(layout.root.children.empty() && layout.root.properties.empty());
        check(!layout.hasTimeline && layout.timeline.tracks.empty());
        return 0;
    }
    checkTree(layout.root);
    if (layout.hasTimeline) {
        checkTimeline(layout.timeline);
    } else {
        check(layout.timeline.tracks.empty() && layout.timeline.events.empty());
    }
    return 0;
}
