/*
 * Fills a Content from a content folder by running the game's own readers over its files and
 * turning what they log into findings in a Report. loadContent settles the root and the search
 * paths, then reads the master data, the audio list and the numbered scenes. A bad file costs a
 * finding and the load goes on; just a folder with neither scenes/ nor data/ stops it. The master
 * data lands in the GameManager singleton rather than in Content, so getChapterParts has chapters
 * to list only after loadContent has run. findAsset needs nothing but the root.
 */
#include "Lint.h"

#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "foundation/GameManager.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace lint {

namespace {

// False means the file could not be opened, and text is then left as it was. Binary mode keeps the
// bytes unchanged, so a parser's error offset still points at the right place in the file.
bool readText(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

// Runs a reader of the game and keeps what it logs, so that each complaint of
// the reader becomes a finding instead of a line on standard error.
template <typename Reader>
std::vector<std::string> captureLog(Reader read) {
    std::vector<std::string> lines;
    // The sink holds a reference to the local lines, so the previous sink must be back in place
    // before this function returns.
    vq::LogSink previous = vq::setLogSink([&lines](const std::string& line) { lines.push_back(line); });
    read();
    vq::setLogSink(previous);
    return lines;
}

// Reads a JSON data file of the content into doc; false (with a finding: what
// a missing file means, or the syntax error at its line and column) when it is unusable.
bool readDataFile(const Content& content, const std::string& file, const std::string& whenMissing,
                  rapidjson::Document& doc, Report& report) {
    // Plain concatenation: it relies on loadContent having ended the root with a slash.
    std::string text;
    if (!readText(content.root + file, text)) {
        report.error(file, -1, {}, whenMissing);
        return false;
    }
    if (vq::json::parse(text, doc)) {
        return true;
    }
    report.error(file, -1, ScriptSourceMap::positionOf(text, doc.GetErrorOffset()),
                 std::string("not valid JSON: ") + rapidjson::GetParseError_En(doc.GetParseError()));
    return false;
}

// What a reader logged, as findings on file: the reader's own words, less the file name it starts with.
void reportLogged(const std::vector<std::string>& logged, const std::string& file, Report& report) {
    for (const std::string& line : logged) {
        std::string reason = line;
        // At most one prefix is cut. For data/audio.json, a logged "data/audio.json: no key"
        // becomes "no key"; a line with neither prefix is kept whole.
        for (const std::string& prefix : {file + ": ", file + " "}) {
            if (line.rfind(prefix, 0) == 0) {
                reason = line.substr(prefix.size());
                break;
            }
        }
        report.error(file, -1, {}, reason);
    }
}

void readScene(const Content& content, const std::string& name, int no, SceneScript& scene, Report& report) {
    scene.no = no;
    scene.file = "scenes/" + name;
    std::string text;
    if (!readText(content.root + scene.file, text)) {
        report.error(scene.file, -1, {}, "cannot be read");
        return;
    }
    // The source map parses the text first because it can give the position of a syntax error;
    // SceneData then gets the same text.
    if (!scene.source.read(text)) {
        report.error(scene.file, -1, scene.source.errorPosition(), "not valid JSON: " + scene.source.errorReason());
        return;
    }
    const std::vector<std::string> logged = captureLog([&] {
        SceneData::setIsEchoLog(false);
        scene.data = SceneData::createWithText(text, scene.file);
    });
    // Valid JSON is not enough: the game's reader must also have produced a scene. forEachEvent
    // skips scenes where this is false, which is what makes its use of data sound.
    scene.readable = scene.data != nullptr;
    reportLogged(logged, scene.file, report);
    if (scene.readable && scene.data->getSceneNo() != no) {
        report.warning(scene.file, -1, {},
                       "\"SceneNo\" is " + std::to_string(scene.data->getSceneNo()) + " but the file name says " +
                           std::to_string(no) + " (the game goes by the file name)");
    }
}

void readAudioList(Content& content, Report& report) {
    const std::string file = "data/audio.json";
    rapidjson::Document doc;
    if (!readDataFile(content, file, "the audio list is missing: every sound key will be taken as a file name", doc,
                      report)) {
        return;
    }
    reportLogged(captureLog([&] {
                     AudioList::readTable(doc, "BGM", file, content.bgm);
                     AudioList::readTable(doc, "SE", file, content.se);
                 }),
                 file, report);
    // Stays false when the file is missing or not valid JSON, but complaints logged by readTable
    // do not prevent it from being set.
    content.audioListRead = true;
}

// The characters, the chapter table and the awards, through the game manager's own readers.
void readMasterData(const Content& content, Report& report) {
    for (const std::string file : {"data/characters.json", "data/settings.json", "data/awards.json"}) {
        rapidjson::Document doc;
        // The readers below take no document, so this parse serves to report a missing file or a
        // syntax error with its position, and to skip the reader in that case.
        if (!readDataFile(content, file, "is missing", doc, report)) {
            continue;
        }
        GameManager* game = GameManager::getInstance();
        reportLogged(captureLog([&] {
                         if (file == "data/characters.json") {
                             game->readCharactersFile();
                         } else if (file == "data/settings.json") {
                             game->readSettingsFile();
                         } else {
                             game->readAwardsFile();
                         }
                     }),
                     file, report);
    }
}

} // namespace

bool loadContent(const std::string& root, Content& content, Report& report) {
    content.root = root;
    // An empty root stays empty and so means the current folder; adding a slash would turn it into
    // the root of the file system.
    if (!content.root.empty() && content.root.back() != '/') {
        content.root.push_back('/');
    }
    std::error_code error;
    if (!fs::is_directory(content.root + "scenes", error) && !fs::is_directory(content.root + "data", error)) {
        report.error(root, -1, {}, "is not a content folder: it has neither scenes/ nor data/");
        return false;
    }
    // Must come before readMasterData, whose readers are given no path.
    vq::FileUtils::getInstance()->setSearchPaths({content.root});
    readMasterData(content, report);
    readAudioList(content, report);

    static const std::regex sceneName(R"(scene(\d+)\.json)");
    std::vector<std::pair<int, std::string>> names;
    // If scenes/ cannot be opened, error is set and the loop does not run, so a folder with just
    // data/ loads with no scenes.
    for (fs::directory_iterator it(content.root + "scenes", error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::smatch match;
        if (it->is_regular_file(error) && std::regex_match(name, match, sceneName)) {
            const int no = std::atoi(match[1].str().c_str());
            // The game opens scene N as scene%03d.json: scene07.json or scene0101.json is never opened.
            if (SceneData::getFileName(no) != "scenes/" + name) {
                report.error("scenes/" + name, -1, {},
                             "the game never opens this file: scene " + std::to_string(no) + " is read from " +
                                 SceneData::getFileName(no));
                continue;
            }
            names.emplace_back(no, name);
        }
    }
    // Directory order is unspecified; sorting by number makes the findings come in the same order
    // on each run.
    std::sort(names.begin(), names.end());
    for (const auto& [no, name] : names) {
        // The file name test above lets one name through per number, so no entry is read twice. A
        // scene that fails to load keeps its entry, with readable false.
        readScene(content, name, no, content.scenes[no], report);
    }
    return true;
}

std::vector<ChapterPart> getChapterParts() {
    std::vector<ChapterPart> parts;
    for (const auto& [key, chapter] : GameManager::getInstance()->_chapterList) {
        const ChapterPart all[] = {{key, "FirstSceneNo", "first half", chapter->firstSceneNo},
                                   {key, "SecondSceneNo", "second half", chapter->secondSceneNo},
                                   {key, "First2SceneNo", "first half, route B", chapter->first2SceneNo},
                                   {key, "Second2SceneNo", "second half, route B", chapter->second2SceneNo}};
        for (const ChapterPart& part : all) {
            // Zero stands for no scene: a chapter with scene numbers 101, 102, 0 and 0 gives two
            // parts.
            if (part.sceneNo != 0) {
                parts.push_back(part);
            }
        }
    }
    return parts;
}

bool findAsset(const Content& content, const std::string& file, std::string& missing) {
    // The game looks in the folder of its screen shape first, then images/, then the content folder.
    missing.clear();
    std::error_code error;
    for (const char* shape : {"16-9", "4-3"}) {
        const bool found = fs::is_regular_file(content.root + "images/" + shape + "/" + file, error) ||
                           fs::is_regular_file(content.root + "images/" + file, error) ||
                           fs::is_regular_file(content.root + file, error);
        // A picture found just in images/16-9/ gives "4:3"; one found nowhere gives "tall (16:9)
        // and 4:3". A copy in images/ or the root serves both shapes.
        if (!found) {
            missing += missing.empty() ? "" : " and ";
            missing += std::string(shape) == "16-9" ? "tall (16:9)" : "4:3";
        }
    }
    return missing.empty();
}

} // namespace lint
