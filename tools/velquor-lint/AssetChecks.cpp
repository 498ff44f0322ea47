// The files the scripts, the chapter table and the code name: scene
// scripts, pictures, particles, character and emotion layouts, sounds and
// the layout nodes the code looks up.

#include "Lint.h"
#include "Markup.h"

#include "engine/base/Log.h"
#include "engine/ui/LayoutData.h"
#include "engine/ui/LayoutParser.h"
#include "foundation/GameManager.h"
#include "foundation/LayoutContract.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace lint {

namespace {

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// Text that is not a number becomes 0, so a bad character number ends up as a missing char00 file
// in the report.
int toInt(const std::string& text) { return std::atoi(text.c_str()); }

// A picture or other stage file an event names, looked up as the game does.
void checkStageFile(const Content& content, const SceneScript& scene, int event, const std::string& what,
                    const std::string& file, Report& report) {
    // findAsset fills this with the kind of screen that lacks the file, and the message is built
    // around it.
    std::string missing;
    if (!findAsset(content, file, missing)) {
        report.eventError(scene, event, what + " " + quoted(file) + " is missing for " + missing + " screens");
    }
}

// A layout file an event names: it must be there and be a layout the loader takes.
void checkLayoutFile(const Content& content, const SceneScript& scene, int event, const std::string& what,
                     const std::string& file, Report& report) {
    // Root and file are joined without a separator, so root has to end with one.
    std::ifstream in(content.root + file, std::ios::binary);
    if (!in) {
        report.eventError(scene, event, what + " " + quoted(file) + " is missing");
        return;
    }
    std::ostringstream text;
    text << in.rdbuf();
    vq::ui::LayoutData data;
    // The parser's own log lines are dropped here, because the event gets a single error of its
    // own below. The previous sink goes back right after parsing so that later logging is not
    // swallowed.
    vq::LogSink previous = vq::setLogSink([](const std::string&) {});
    const bool parsed = vq::ui::LayoutParser::parse(text.str(), file, data);
    vq::setLogSink(previous);
    if (!parsed) {
        report.eventError(scene, event, what + " " + quoted(file) + " is not a layout the game can read");
    }
}

// Builds the path the same way make-story-art writes it: character 2 in pose 1 is
// characters/char02/char02_01.csb.
std::string characterLayout(int no, int pose) {
    char file[64];
    std::snprintf(file, sizeof file, "characters/char%02d/char%02d_%02d.csb", no, no, pose);
    return file;
}

// Searches depth first, a node before its children, and stops at the first match, so when a name
// occurs twice the later node is not looked at. The result points into the caller's tree and is
// valid only as long as that tree; it stays untouched when nothing matches.
bool findNode(const vq::ui::LayoutNodeDesc& node, const std::string& name, const vq::ui::LayoutNodeDesc*& found) {
    if (node.name == name) {
        found = &node;
        return true;
    }
    for (const vq::ui::LayoutNodeDesc& child : node.children) {
        if (findNode(child, name, found)) {
            return true;
        }
    }
    return false;
}

} // namespace

void checkChapterTable(const Content& content, Report& report) {
    for (const ChapterPart& part : getChapterParts()) {
        // Asks only whether the scene number is in the map, not whether its script could be read.
        if (content.scenes.count(part.sceneNo) == 0) {
            char name[16];
            std::snprintf(name, sizeof name, "Chapter%02d", part.chapter);
            report.error("data/settings.json", -1, {},
                         std::string(name) + " " + part.field + " is scene " + std::to_string(part.sceneNo) +
                             ", which has no script (" + SceneData::getFileName(part.sceneNo) + " is missing)");
        }
    }
}

// Works in two passes: first the opening background that belongs to a scene as a whole, then the
// files named by single events.
void checkStageFiles(const Content& content, Report& report) {
    for (const auto& [no, scene] : content.scenes) {
        if (!scene.readable) {
            continue;
        }
        // An empty opening background is accepted and not looked up.
        if (!scene.data->getInitBg().empty()) {
            std::string missing;
            if (!findAsset(content, "bg/" + scene.data->getInitBg(), missing)) {
                report.error(scene.file, -1, {},
                             "the opening background \"bg/" + scene.data->getInitBg() + "\" is missing for " +
                                 missing + " screens");
            }
        }
    }
    forEachEvent(content, [&](const SceneScript& scene, int index, const EventData& event) {
        // The argument that holds the file differs by command: bgset and bgeffect_set use argument
        // 1, picset argument 2, and charset takes the character from 1 and the pose from 2.
        // Pictures and particles go through findAsset, which looks per kind of screen, while
        // layouts are opened directly below root and also parsed.
        const std::string& command = event.getCommand();
        if (command == "bgset") {
            checkStageFile(content, scene, index, "the background", "bg/" + event.getArgs(1), report);
        } else if (command == "picset") {
            checkStageFile(content, scene, index, "the picture", "pictures/" + event.getArgs(2), report);
        } else if (command == "bgeffect_set") {
            checkStageFile(content, scene, index, "the particle file", "images/anime/effects/" + event.getArgs(1),
                           report);
        } else if (command == "charset") {
            checkLayoutFile(content, scene, index, "the character layout",
                            characterLayout(toInt(event.getArgs(1)), toInt(event.getArgs(2))), report);
        } else if (command == "emotion") {
            checkLayoutFile(content, scene, index, "the emotion layout",
                            "characters/emotion/emo_" + event.getArgs(1) + ".csb", report);
        }
    });
}

void checkAudio(const Content& content, Report& report) {
    // Without the list its tables cannot be relied on, and the checks below would report key after
    // key as lacking.
    if (!content.audioListRead) {
        return;
    }
    const char* listFile = "data/audio.json";
    // Passing an error code makes is_regular_file return false instead of throwing, so an
    // unreachable path counts as missing.
    std::error_code error;
    // Walks the two tables by address, so that the message can tell from the pointer which one an
    // entry came from.
    for (const auto* table : {&content.bgm, &content.se}) {
        for (const auto& [key, file] : *table) {
            if (!std::filesystem::is_regular_file(content.root + file, error)) {
                report.error(listFile, -1, {},
                             std::string(table == &content.bgm ? "BGM" : "SE") + " " + quoted(key) + " names " +
                                 quoted(file) + ", which is missing");
            }
        }
    }
    for (const AudioList::CodeKey& key : AudioList::getCodeKeys()) {
        // Any table name other than BGM is treated as SE.
        const auto& table = std::string(key.table) == "BGM" ? content.bgm : content.se;
        if (table.count(key.key) == 0) {
            report.error(listFile, -1, {},
                         std::string(key.table) + " lacks " + quoted(key.key) + ", which the program plays in " +
                             key.where);
        }
    }
    // Characters come from the GameManager instance and not from content, so they have to be
    // loaded before this check; with an empty list no voice is checked.
    for (const auto& [no, character] : GameManager::getInstance()->_characterList) {
        const std::string voice = character->getVoice();
        if (!voice.empty() && content.se.count(voice) == 0) {
            report.error("data/characters.json", -1, {},
                         "character " + std::to_string(no) + " speaks with the voice " + quoted(voice) +
                             ", which the audio list's SE lacks");
        }
    }
    forEachEvent(content, [&](const SceneScript& scene, int index, const EventData& event) {
        const std::string& command = event.getCommand();
        // Reports a key the given table lacks. An empty key passes without a message, so events
        // that leave the argument out are accepted.
        auto need = [&](const AudioList::Table& table, const char* tableName, const std::string& key,
                        const std::string& what) {
            if (!key.empty() && table.count(key) == 0) {
                report.eventError(scene, index, what + " " + quoted(key) + " is not in the audio list's " + tableName);
            }
        };
        if (command == "playbgm") {
            need(content.bgm, "BGM", event.getArgs(1), "the music");
        } else if (command == "playse") {
            need(content.se, "SE", event.getArgs(1), "the sound");
        } else if (command == "talk" && event.getArgs(3) != "-") {
            // "-" silences the speaker's own voice.
            need(content.se, "SE", event.getArgs(3), "the voice");
        }
        // Runs for each event whatever its command, since sounds can also be named inside text.
        // One talk event can therefore yield an error for its voice and more for the sounds in its
        // markup.
        for (const std::string& text : markupArguments(event)) {
            for (const std::string& key : markupSoundKeys(text)) {
                need(content.se, "SE", key, "[se name=" + key + "]: the sound");
            }
        }
    });
}

void checkLayouts(const Content& content, Report& report) {
    // Grouping the requirements by file lets each layout be read and parsed once, however many
    // nodes the code needs from it.
    std::map<std::string, std::vector<const LayoutNodeRequirement*>> byFile;
    for (const LayoutNodeRequirement& requirement : getLayoutContract()) {
        byFile[requirement.file].push_back(&requirement);
    }
    for (const auto& [file, requirements] : byFile) {
        std::ifstream in(content.root + file, std::ios::binary);
        if (!in) {
            report.error(file, -1, {}, "the layout is missing: the code loads it");
            continue;
        }
        std::ostringstream text;
        text << in.rdbuf();
        vq::ui::LayoutData data;
        std::vector<std::string> logged;
        // Here the parser's log lines are kept, unlike in checkLayoutFile, and become warnings
        // even when parsing succeeds. The sink holds a reference to the local list, so it must be
        // replaced again before the list goes away.
        vq::LogSink previous = vq::setLogSink([&logged](const std::string& line) { logged.push_back(line); });
        const bool parsed = vq::ui::LayoutParser::parse(text.str(), file, data);
        vq::setLogSink(previous);
        for (const std::string& line : logged) {
            // The report already names the file, so a leading file name is cut off: "a.csb: text"
            // becomes "text". Calling rfind with position 0 tests only the start of the line, and
            // the 2 skips the colon and the space.
            report.warning(file, -1, {}, line.rfind(file + ": ", 0) == 0 ? line.substr(file.size() + 2) : line);
        }
        if (!parsed) {
            // One error stands for the whole file; going on would report its nodes one by one as
            // absent.
            report.error(file, -1, {}, "the layout cannot be read, so none of its nodes are there");
            continue;
        }
        for (const LayoutNodeRequirement* requirement : requirements) {
            const vq::ui::LayoutNodeDesc* node = nullptr;
            // A node that is absent gets one error, and one that is found is then compared by
            // type. An empty type in the requirement accepts any node of that name.
            if (!findNode(data.root, requirement->node, node)) {
                report.error(file, -1, {},
                             std::string("has no node ") + quoted(requirement->node) + ", which the code looks up");
            } else if (*requirement->type && node->type != requirement->type) {
                report.error(file, -1, {},
                             std::string("node ") + quoted(requirement->node) + " is a " + node->type +
                                 "; the code needs a " + requirement->type);
            }
        }
    }
}

} // namespace lint
