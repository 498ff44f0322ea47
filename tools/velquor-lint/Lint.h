#pragma once

// velquor-lint: the content checker. See docs/velquor-lint.md.

#include "engine/base/RefPtr.h"
#include "engine/text/Translation.h"
#include "services/AudioList.h"
#include "story/ScriptSourceMap.h"
#include "story/SceneData.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace lint {

constexpr int kExitClean = 0;
constexpr int kExitErrors = 1;
constexpr int kExitUsage = 2;

enum class Severity { ERROR, WARNING };

struct Finding {
    Severity severity = Severity::ERROR;
    std::string file;  // below the content folder, e.g. "scenes/scene101.json"
    int line = 0;      // 1-based; 0 for the file as a whole
    int column = 0;
    int event = -1;    // the event index as the game numbers it; -1 when not about an event
    std::string message;
};

// One scene script as the game reads it, with where its events stand.
struct SceneScript {
    int no = 0;             // from the file name
    std::string file;       // "scenes/scene101.json"
    bool readable = false;  // valid JSON
    vq::RefPtr<SceneData> data;
    ScriptSourceMap source;
};

// Everything read from the content folder, through the game's own readers.
struct Content {
    std::string root;                 // the content folder, ending in '/'
    std::map<int, SceneScript> scenes; // by scene number
    AudioList::Table bgm;
    AudioList::Table se;
    bool audioListRead = false;
    // lang/<code>/: each language's catalog (every .po file below it), by code.
    std::map<std::string, vq::TranslationCatalog> translations;
};

class Report {
public:
    void error(const std::string& file, int event, const SourcePosition& at, const std::string& message);
    void warning(const std::string& file, int event, const SourcePosition& at, const std::string& message);
    // About an event of a scene script: its position comes from the script's source map.
    void eventError(const SceneScript& scene, int event, const std::string& message);
    void eventWarning(const SceneScript& scene, int event, const std::string& message);

    const std::vector<Finding>& getFindings() const { return _findings; }
    int errorCount() const;
    int warningCount() const;
    // The findings in file, line and event order.
    void sort();

private:
    std::vector<Finding> _findings;
};

// What a writer wants to know of the content.
struct PartSummary {
    std::string name; // "chapter 1 first half", "other scenes"
    std::set<int> scenes;
    int messages = 0;
    long long characters = 0; // letters shown, markup left out
    int choices = 0;
};
struct Summary {
    std::vector<PartSummary> parts;
    std::set<std::string> pictures;
    std::set<std::string> sounds;
};

// Calls visit(scene, index, event) for every event of every readable scene script.
template <typename Visit>
void forEachEvent(const Content& content, Visit visit) {
    for (const auto& [no, scene] : content.scenes) {
        if (!scene.readable) {
            continue;
        }
        const EventDataList& events = scene.data->getEvents();
        for (size_t i = 0; i < events.size(); ++i) {
            visit(scene, static_cast<int>(i), *events[i]);
        }
    }
}

// The parts of the chapter table that open a story part: the settings key,
// its field, a name for writers and the scene number (parts without a scene are left out).
struct ChapterPart {
    int chapter = 0;
    const char* field = "";
    const char* name = "";
    int sceneNo = 0;
};
std::vector<ChapterPart> getChapterParts();

// Reads the content folder. False (with a finding) when it is not a content folder at all.
bool loadContent(const std::string& root, Content& content, Report& report);

// The checks, each adding its findings.
void checkScripts(const Content& content, Report& report);
void checkStoryState(const Content& content, Report& report);
// Conditions a resume replays on variables set on the way to the save point.
void checkResumeConditions(const Content& content, Report& report);
void checkChapterTable(const Content& content, Report& report);
void checkStageFiles(const Content& content, Report& report);
void checkAudio(const Content& content, Report& report);
void checkLayouts(const Content& content, Report& report);
void checkLayoutPictures(const Content& content, Report& report);
void checkMessageLengths(const Content& content, Report& report);
// Reads lang/<code>/ of the content into content.translations; a faulty PO entry is a finding.
void loadTranslations(Content& content, Report& report);
// Messages a translation lacks, and translations of messages no scene has any more.
void checkTranslations(const Content& content, Report& report);
// The texts of a scene script that a translation holds: messages, literal speakers and choice captions.
std::set<std::string> translatableTexts(const SceneScript& scene);
void checkStoryBounds(const Content& content, Report& report);
void checkStageSpeakers(const Content& content, Report& report);

// For each event of a scene, the events that can follow it (jumps and the next one).
std::vector<std::vector<int>> eventSuccessors(const EventDataList& events);

Summary summarize(const Content& content);

// The JSON document the tool prints.
std::string toJson(const Report& report, const Summary* summary);

// True when file (below the content folder) exists for every screen shape the
// game picks pictures for; missing names the shapes that lack it ("4:3").
bool findAsset(const Content& content, const std::string& file, std::string& missing);

} // namespace lint
