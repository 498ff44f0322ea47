/*
 * Turns a font name into the path of a file to open. resolve tries the assets first, then the
 * alias table, then the fallback list, and yields an empty string when all three fail. The table
 * and the list are shared state of the single instance, and the setters replace entries for later
 * calls.
 */
#include "engine/text/FontAliases.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace vq {

FontAliases* FontAliases::_instance = nullptr;

namespace {
// Debian's fonts-ipaexfont-gothic (and the alternatives link it installs).
const std::vector<std::string> kGothicFiles = {
    "/usr/share/fonts/opentype/ipaexfont-gothic/ipaexg.ttf",
    "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf",
};
// Debian's fonts-dotgothic16: a pixel-style font with the Japanese letters the game screen needs.
const std::vector<std::string> kPixelFiles = {
    "/usr/share/fonts/truetype/dotgothic16/DotGothic16-Regular.ttf",
};
} // namespace

FontAliases* FontAliases::getInstance() {
    if (!_instance) {
        _instance = new FontAliases();
    }
    return _instance;
}

void FontAliases::deleteInstance() {
    delete _instance;
    _instance = nullptr;
}

// Both lists are copied: a new fallback list leaves the first alias as it was, and an instance
// made after deleteInstance starts from these defaults again.
FontAliases::FontAliases() : _fallback(kGothicFiles) {
    _aliases[keyOf("fonts/GenJyuuGothic-Regular.ttf")] = kGothicFiles;
    _aliases[keyOf("fonts/PixelMplus12-Regular.ttf")] = kPixelFiles;
}

std::string FontAliases::keyOf(const std::string& fontName) {
    const size_t slash = fontName.find_last_of('/');
    return slash == std::string::npos ? fontName : fontName.substr(slash + 1);
}

std::string FontAliases::firstExisting(const std::vector<std::string>& candidates) {
    for (const std::string& file : candidates) {
        // An absolute path must name a file with a size above 0, so an empty file is passed over;
        // other paths go through the FileUtils lookup.
        if (FileUtils::isAbsolutePath(file) ? FileUtils::getFileSize(file) > 0 : FileUtils::getInstance()->isFileExist(file)) {
            return FileUtils::isAbsolutePath(file) ? file : FileUtils::getInstance()->fullPathForFilename(file);
        }
    }
    return "";
}

std::string FontAliases::getFallbackFile() const { return firstExisting(_fallback); }

void FontAliases::setAlias(const std::string& fontName, const std::vector<std::string>& candidates) {
    _aliases[keyOf(fontName)] = candidates;
}

void FontAliases::setFallbackCandidates(const std::vector<std::string>& candidates) { _fallback = candidates; }

std::string FontAliases::resolve(const std::string& fontName) {
    // An empty name goes straight to the fallback.
    if (!fontName.empty()) {
        const std::string inAssets = FileUtils::getInstance()->fullPathForFilename(fontName);
        if (!inAssets.empty()) {
            return inAssets;
        }
        if (auto it = _aliases.find(keyOf(fontName)); it != _aliases.end()) {
            // When no candidate of the alias exists, control falls through to the fallback below.
            if (std::string file = firstExisting(it->second); !file.empty()) {
                return file;
            }
        }
    }
    const std::string fallback = getFallbackFile();
    // insert reports true only for a name not yet in the set, which limits the log to one line per
    // name.
    if (_reported.insert(fontName).second) {
        vq::logWarning("font %s is not found, using %s instead.", fontName.c_str(),
                       fallback.empty() ? "nothing (no Japanese gothic installed)" : fallback.c_str());
    }
    return fallback;
}

} // namespace vq
