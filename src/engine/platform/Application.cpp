/*
 * Holds the shared application pointer, derives the language from environment variables and turns
 * platform notices into background and foreground callbacks.
 */
#include "engine/platform/Application.h"

#include <cstdlib>
#include <cstring>

namespace vq {

namespace {
Application* sharedApplication = nullptr;

const char* languageEnvironment() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // An empty variable counts as unset, so the next name is tried.
        if (value && *value) {
            return value;
        }
    }
    return "";
}
} // namespace

Application::Application() { sharedApplication = this; }

Application::~Application() {
    // If a newer object has taken over the pointer, destroying an older one leaves it alone.
    if (sharedApplication == this) {
        sharedApplication = nullptr;
    }
}

Application* Application::getInstance() { return sharedApplication; }

Application::LanguageType Application::getCurrentLanguage() const {
    return std::strncmp(languageEnvironment(), "ja", 2) == 0 ? LanguageType::JAPANESE : LanguageType::ENGLISH;
}

std::string Application::getCurrentLanguageCode() const {
    const char* value = languageEnvironment();
    if (std::strlen(value) >= 2 && std::strcmp(value, "C") != 0 && std::strncmp(value, "POSIX", 5) != 0) {
        // For example, "ja_JP.UTF-8" gives "ja".
        return std::string(value, 2);
    }
    return "en";
}

void Application::notifyEnterBackground() {
    if (!_inBackground) {
        // Set before the callback, so isInBackground is already true inside it and a repeated
        // notice does nothing.
        _inBackground = true;
        applicationDidEnterBackground();
    }
}

void Application::notifyEnterForeground() {
    if (_inBackground) {
        _inBackground = false;
        applicationWillEnterForeground();
    }
}

} // namespace vq
