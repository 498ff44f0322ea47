#include "story/ScenePictures.h"

#include "engine/base/Log.h"
#include "engine/platform/BackgroundWork.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/LayoutLoader.h"

#include <cstdio>
#include <fstream>
#include <unordered_set>

namespace ScenePictures {

namespace {

// The figure layout charset builds (the same name it asks the loader for).
std::string figureLayout(const EventData& event) {
    char file[64];
    std::snprintf(file, sizeof file, "characters/char%02d/char%02d_%02d.csb", std::atoi(event.getArgs(1).c_str()),
                  std::atoi(event.getArgs(1).c_str()), std::atoi(event.getArgs(2).c_str()));
    return file;
}

void addLayoutPictures(const vq::ui::LayoutNodeDesc& node, std::vector<std::string>& out) {
    const std::string image = node.getString("image");
    if (!image.empty()) {
        out.push_back(image);
    }
    for (const auto& child : node.children) {
        addLayoutPictures(child, out);
    }
}

void addFigurePictures(const std::string& layout, std::vector<std::string>& out) {
    // A layout that is missing or broken is logged by the loader (and again
    // by charset when shown): the preparation only skips it.
    vq::ui::LayoutDataPtr data = vq::ui::LayoutLoader::loadData(layout);
    if (!data) {
        return;
    }
    addLayoutPictures(data->root, out);
    for (const auto& track : data->timeline.tracks) {
        if (track.property != vq::ui::TrackProperty::IMAGE) {
            continue;
        }
        for (const auto& key : track.keys) {
            if (!key.image.empty()) {
                out.push_back(key.image);
            }
        }
    }
}

} // namespace

std::vector<std::string> namedPictures(const std::string& initBg, const EventDataList& events) {
    std::vector<std::string> named;
    if (!initBg.empty()) {
        named.push_back("bg/" + initBg);
    }
    std::unordered_set<std::string> layouts;
    for (const auto& event : events) {
        if (!event) {
            continue;
        }
        const std::string& command = event->getCommand();
        if (command == "bgset" && !event->getArgs(1).empty()) {
            named.push_back("bg/" + event->getArgs(1));
        } else if (command == "picset" && !event->getArgs(2).empty()) {
            named.push_back("pictures/" + event->getArgs(2));
        } else if (command == "charset") {
            const std::string layout = figureLayout(*event);
            if (layouts.insert(layout).second) {
                addFigurePictures(layout, named);
            }
        }
    }
    std::vector<std::string> once;
    std::unordered_set<std::string> seen;
    for (auto& name : named) {
        if (seen.insert(name).second) {
            once.push_back(std::move(name));
        }
    }
    return once;
}

size_t decodedBytes(const std::string& picture) {
    const std::string full = vq::FileUtils::getInstance()->fullPathForFilename(picture);
    if (full.empty()) {
        return 0;
    }
    // The signature (8 bytes), the IHDR chunk's length and type (8), then
    // its width and height, big-endian.
    unsigned char head[24] = {};
    std::ifstream in(full, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) {
        return 0;
    }
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (size_t i = 0; i < 8; ++i) {
        if (head[i] != kSignature[i]) {
            return 0;
        }
    }
    auto word = [&head](size_t at) {
        return (size_t{head[at]} << 24) | (size_t{head[at + 1]} << 16) | (size_t{head[at + 2]} << 8) | head[at + 3];
    };
    return word(16) * word(20) * 4;
}

std::vector<std::string> preload(const std::vector<std::string>& pictures, size_t budgetBytes) {
    std::vector<std::string> asked;
    size_t spent = 0;
    for (const auto& picture : pictures) {
        const size_t bytes = decodedBytes(picture);
        if (bytes == 0) {
            continue; // not a PNG we can size, or not there: shown (and logged) when the script gets to it
        }
        if (bytes > budgetBytes - spent) {
            vq::log("story preparation: %zu pictures past the %zu MiB preload budget are decoded when shown",
                    pictures.size() - asked.size(), budgetBytes / (1024 * 1024));
            break;
        }
        spent += bytes;
        asked.push_back(picture);
        // In a page one picture a frame, so that no loading frame piles them up.
        vq::runSlice([picture] { vq::TextureCache::getInstance()->preloadImage(picture); });
    }
    return asked;
}

bool preloadsHere() { return vq::isInBackgroundWork() && vq::TextureCache::isMainThread(); }

void prepare(const std::string& initBg, const EventDataList& events) {
    if (preloadsHere()) {
        preload(namedPictures(initBg, events));
    }
}

} // namespace ScenePictures
