// The pictures, particle files and nested layouts that every layout file of
// the content names: a missing one leaves its node blank on screen.

#include "Lint.h"

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/LayoutData.h"
#include "engine/ui/LayoutParser.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <unordered_set>

namespace fs = std::filesystem;

namespace lint {

namespace {

// The properties of the node types that name a picture (a sprite-sheet frame or a file).
const std::set<std::string>& pictureKeys() {
    // The keys are matched whatever the type of the node, so a property with one of these names is
    // taken as a picture on any node.
    static const std::set<std::string> keys{"image",         "normal",   "pressed",     "disabled",
                                            "bar",           "progress", "ball",        "ballPressed",
                                            "ballDisabled",  "background", "backgroundSelected",
                                            "backgroundDisabled", "cross", "crossDisabled", "backgroundImage"};
    return keys;
}

// A file that cannot be opened gives an empty string, just as an empty file does.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every frame name of the sprite sheets of the content (a plist that is not a sheet is passed over).
std::unordered_set<std::string> sheetFrames(const Content& content) {
    std::unordered_set<std::string> frames;
    std::error_code error;
    // Parsing a plist of another kind may log a complaint, which is of no interest here, so log
    // lines are dropped until the walk is over.
    vq::LogSink previous = vq::setLogSink([](const std::string&) {});
    for (fs::recursive_directory_iterator it(content.root + "images", error), end; !error && it != end;
         it.increment(error)) {
        if (it->path().extension() != ".plist") {
            continue;
        }
        vq::SpriteFrameCache::Sheet sheet;
        if (vq::SpriteFrameCache::parseSheet(readText(it->path()), it->path().string(), sheet)) {
            for (const auto& frame : sheet.frames) {
                // Frames from all folders below images/ go into one set. A name found in any sheet
                // therefore counts as present, without regard to the screen shape its sheet
                // belongs to.
                frames.insert(frame.name);
            }
        }
    }
    vq::setLogSink(previous);
    return frames;
}

// Carries what the checks of one layout need while node goes down its tree. It holds references
// only, so the content, frames, file name and report must outlive it.
struct LayoutWalk {
    const Content& content;
    const std::unordered_set<std::string>& frames;
    const std::string& file;
    Report& report;

    void picture(const std::string& node, const std::string& what, const std::string& name) {
        std::string missing;
        // An empty name means no picture and is passed over. The frame set is asked before
        // findAsset, which saves the disk lookups for names that come from a sheet.
        if (name.empty() || frames.count(name) || findAsset(content, name, missing)) {
            return;
        }
        report.error(file, -1, {},
                     "node " + quote(node) + " names the " + what + " picture " + quote(name) +
                         ", which is neither a sprite-sheet frame nor a file for " + missing + " screens");
    }

    // Checks the properties of one node, then calls itself for the children, so the findings of a
    // parent come before those of the nodes below it.
    void node(const vq::ui::LayoutNodeDesc& desc) {
        for (const auto& [key, property] : desc.properties) {
            if (property.kind != vq::ui::LayoutProperty::Kind::STRING || property.text.empty()) {
                continue;
            }
            std::error_code error;
            if (pictureKeys().count(key)) {
                // The property key goes into the message, so the finding says which picture of the
                // node is meant, such as "pressed" or "disabled".
                picture(desc.name, key, property.text);
            } else if (key == "file" && desc.type == "Particle") {
                std::string missing;
                // A particle file is looked up like a picture, per screen shape and with the
                // fallback folders. A nested layout, in the branch below, must be at its exact
                // path below the content folder.
                if (!findAsset(content, property.text, missing)) {
                    report.error(file, -1, {},
                                 "node " + quote(desc.name) + " names the particle file " + quote(property.text) +
                                     ", which is missing");
                }
            } else if (key == "file" && !fs::is_regular_file(content.root + property.text, error)) {
                // The included layout is not opened from here. The caller lists all .csb files of
                // the content and walks each by itself, so layouts that include each other cannot
                // cause endless recursion.
                report.error(file, -1, {},
                             "node " + quote(desc.name) + " includes the layout " + quote(property.text) +
                                 ", which is missing");
            }
        }
        for (const vq::ui::LayoutNodeDesc& child : desc.children) {
            node(child);
        }
    }

    static std::string quote(const std::string& text) { return "\"" + text + "\""; }
};

} // namespace

void checkLayoutPictures(const Content& content, Report& report) {
    // The frames are gathered once, before the loop, because that means parsing each sheet below
    // images/.
    const std::unordered_set<std::string> frames = sheetFrames(content);
    std::error_code error;
    std::vector<fs::path> layouts;
    for (fs::recursive_directory_iterator it(content.root, error), end; !error && it != end; it.increment(error)) {
        if (it->path().extension() == ".csb") {
            layouts.push_back(it->path());
        }
    }
    // The walk gives the files in no fixed order; sorting keeps the order of the findings the same
    // from run to run.
    std::sort(layouts.begin(), layouts.end());
    for (const fs::path& path : layouts) {
        // The path below the content folder, with forward slashes on every platform, is the form
        // that findings use for their file.
        const std::string file = fs::relative(path, content.root, error).generic_string();
        vq::ui::LayoutData data;
        vq::LogSink previous = vq::setLogSink([](const std::string&) {});
        const bool parsed = vq::ui::LayoutParser::parse(readText(path), file, data);
        // The log is put back before the result is looked at, so that the continue below cannot
        // leave it silenced.
        vq::setLogSink(previous);
        if (!parsed) {
            // A layout the code loads by a fixed name is reported by the contract check;
            // one named by a script by the stage check.
            continue;
        }
        LayoutWalk walk{content, frames, file, report};
        walk.node(data.root);
        // Animation can swap the picture of a node, and those names stand in the key frames and
        // not in the node's properties. Only tracks of the IMAGE kind are read; a key with an
        // empty image is passed over by picture.
        for (const vq::ui::TimelineTrack& track : data.timeline.tracks) {
            if (track.property == vq::ui::TrackProperty::IMAGE) {
                for (const vq::ui::KeyFrame& key : track.keys) {
                    walk.picture(track.node, "timeline", key.image);
                }
            }
        }
    }
}

} // namespace lint
