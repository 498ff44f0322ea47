// The translations under lang/<code>/ (see docs/translation.md) against the
// scene scripts: what a translation lacks, what it holds that no scene has any
// more, and (in MessageLength.cpp) translated messages too long for the window.

#include "Lint.h"

#include "engine/base/Log.h"
#include "services/Converter.h"
#include "story/script/ScriptManager.h"

#include <filesystem>
#include <regex>

namespace fs = std::filesystem;

namespace lint {

namespace {

// "scenes/scene101.po" below lang/<code>/ -> 101; 0 for every other file.
int sceneOfFile(const std::string& file) {
    static const std::regex pattern(R"re(scenes/scene(\d{3,5})\.po$)re");
    std::smatch match;
    return std::regex_search(file, match, pattern) ? std::stoi(match[1]) : 0;
}

// The file below the content folder, for a finding.
std::string below(const Content& content, const std::string& path) {
    return path.rfind(content.root, 0) == 0 ? path.substr(content.root.size()) : path;
}

} // namespace

std::set<std::string> translatableTexts(const SceneScript& scene) {
    std::set<std::string> texts;
    if (!scene.readable) {
        return texts;
    }
    for (const auto& event : scene.data->getEvents()) {
        if (event->getCommand() == "talk") {
            texts.insert(event->getArgs(2));
            // A speaker written as a name command shows the character's name, which data.po holds.
            const std::string speaker = event->getArgs(1);
            if (!speaker.empty() && speaker.front() != '[') {
                texts.insert(speaker);
            }
        } else if (event->getCommand() == "bonus_view") {
            // The reward dialog's three lines.
            for (int i = 1; i <= 3; ++i) {
                if (!event->getArgs(i).empty()) {
                    texts.insert(event->getArgs(i));
                }
            }
        } else if (event->getCommand() == "select") {
            for (int i = 1; i < 5; ++i) {
                const std::vector<std::string> fields = Converter::split(event->getArgs(i), ':');
                if (fields.size() == 3) {
                    texts.insert(fields[0]);
                }
            }
        }
    }
    return texts;
}

void loadTranslations(Content& content, Report& report) {
    std::error_code error;
    const fs::path languages = fs::path(content.root) / "lang";
    if (!fs::is_directory(languages, error)) {
        return;
    }
    for (const fs::directory_entry& language : fs::directory_iterator(languages, error)) {
        if (!language.is_directory(error)) {
            continue;
        }
        const std::string code = language.path().filename().string();
        vq::TranslationCatalog catalog;
        // The reader's warnings (a broken string, an entry twice) become findings of their file.
        static const std::regex where(R"re(^(?:WARNING: )?translation (.+?):(\d+): (.*)$)re");
        vq::LogSink previous = vq::setLogSink([&](const std::string& line) {
            std::smatch match;
            if (std::regex_search(line, match, where)) {
                report.error(below(content, match[1]), -1, {std::stoi(match[2]), 1}, match[3]);
            }
        });
        catalog.addFolder(language.path().string());
        vq::setLogSink(previous);
        content.translations.emplace(code, std::move(catalog));
    }
}

void checkTranslations(const Content& content, Report& report) {
    for (const auto& [code, catalog] : content.translations) {
        std::map<int, std::set<std::string>> scenesTexts;
        for (const auto& [no, scene] : content.scenes) {
            scenesTexts[no] = translatableTexts(scene);
        }
        // Stale entries: a scene's file translating what that scene no longer says.
        std::set<int> started;
        for (const vq::TranslationCatalog::Entry& entry : catalog.entries()) {
            const int sceneNo = sceneOfFile(entry.file);
            if (sceneNo == 0 || entry.obsolete) {
                continue;
            }
            started.insert(sceneNo);
            const auto texts = scenesTexts.find(sceneNo);
            if (texts == scenesTexts.end() || texts->second.count(entry.original) == 0) {
                report.warning(below(content, entry.file), -1, {entry.line, 1},
                               "translates \"" + entry.original.substr(0, 60) + "\", which scene " +
                                   std::to_string(sceneNo) +
                                   " no longer has: the text changed or went (mark it #~ or remove it)");
            }
        }
        // Missing ones: every message of a started scene, one line for a scene not started.
        for (const auto& [no, scene] : content.scenes) {
            if (!scene.readable) {
                continue;
            }
            int missing = 0;
            const EventDataList& events = scene.data->getEvents();
            for (size_t i = 0; i < events.size(); ++i) {
                const EventData& event = *events[i];
                if (event.getCommand() != "talk" || event.getArgs(2).empty() || catalog.find(event.getArgs(2), {}, no)) {
                    continue;
                }
                ++missing;
                if (started.count(no)) {
                    report.eventWarning(scene, static_cast<int>(i),
                                        "the message has no " + code +
                                            " translation: players in that language see the original");
                }
            }
            if (missing > 0 && !started.count(no)) {
                report.warning(scene.file, -1, {},
                               "no message of the scene is translated into " + code + " (" + std::to_string(missing) +
                                   " messages; lang/" + code + "/scenes/scene" + scene.file.substr(12, scene.file.size() - 17) +
                                   ".po is missing)");
            }
        }
    }
}

} // namespace lint
