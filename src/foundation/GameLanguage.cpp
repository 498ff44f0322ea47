#include "foundation/GameLanguage.h"

#include "engine/base/Log.h"
#include "engine/base/LogText.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Translation.h"
#include "engine/ui/Retranslate.h"
#include "foundation/GameManager.h"

#include <cctype>
#include <cstdlib>

namespace GameLanguage {

namespace {

constexpr const char* kEnglish = "en";

// The folders a catalog may be in: lang/<code> under the assets root and each search path.
std::string catalogFolder(const std::string& code) {
    vq::FileUtils* files = vq::FileUtils::getInstance();
    const std::string root = files->getDefaultResourceRootPath();
    std::vector<std::string> bases{root};
    for (const std::string& path : files->getSearchPaths()) {
        bases.push_back(vq::FileUtils::isAbsolutePath(path) ? path : root + path);
    }
    for (std::string base : bases) {
        if (!base.empty() && base.back() != '/') {
            base.push_back('/');
        }
        const std::string folder = base + "lang/" + code;
        if (vq::FileUtils::isDirectoryExist(folder)) {
            return folder;
        }
    }
    return root + "lang/" + code;
}

} // namespace

std::string pictureFolder(const std::string& code) {
    return code == vq::Translation::kOriginalLanguage ? "" : "lang/" + code + "/";
}

void usePictures(const std::string& code) {
    // The overlay mirrors the assets root, so lang/en/images/title/x.png
    // stands in for images/title/x.png wherever the game names the latter.
    // Textures are cached by the file found, so what is loaded after this is
    // the new language's; apply() has what is on screen follow.
    vq::FileUtils::getInstance()->setOverlayPath(pictureFolder(code));
}

std::string normalize(const std::string& code) {
    std::string lower;
    for (const char c : code.substr(0, 2)) {
        lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    const bool whole = code.size() == 2 || (code.size() > 2 && (code[2] == '_' || code[2] == '-' || code[2] == '.'));
    if (!whole) {
        return "";
    }
    return lower == "en" || lower == "ja" ? lower : "";
}

std::string fromLocale(const std::string& locale) {
    if (locale.empty() || locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0) {
        return vq::Translation::kOriginalLanguage;
    }
    std::string lower;
    for (const char c : locale.substr(0, 2)) {
        lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return lower == "ja" ? vq::Translation::kOriginalLanguage : kEnglish;
}

std::string systemLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) {
            return value;
        }
    }
    return "";
}

std::string choose(const std::string& commandLine, const std::string& saved, const std::string& locale) {
    if (const std::string given = normalize(commandLine); !given.empty()) {
        return given;
    }
    if (const std::string chosen = normalize(saved); !chosen.empty()) {
        return chosen;
    }
    return fromLocale(locale);
}

std::string apply(const std::string& code) {
    std::string language = normalize(code);
    if (language.empty()) {
        vq::logWarning("language '%s' is not one the game has; Japanese is shown", vq::printableText(code, 40).c_str());
        language = vq::Translation::kOriginalLanguage;
    }
    vq::TranslationCatalog catalog;
    if (language != vq::Translation::kOriginalLanguage) {
        const int translated = catalog.addFolder(catalogFolder(language));
        vq::log("language %s: %d translated texts", language.c_str(), translated);
    }
    vq::Translation::install(language, std::move(catalog));
    usePictures(language);
    GameManager::getInstance()->useTextLanguage(language);
    // What is on screen follows at once: the pictures with words and the
    // texts built from originals, then whatever a scene shows of its own (the
    // story's message, its choices) on the event.
    vq::Director* director = vq::Director::getInstance();
    director->refreshPictures();
    vq::ui::retranslateTree(director->getRunningScene());
    vq::ui::retranslateTree(director->getNotificationNode());
    director->getEventDispatcher()->dispatchCustomEvent(vq::Translation::EVENT_CHANGED);
    return language;
}

} // namespace GameLanguage
