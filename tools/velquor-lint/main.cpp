// velquor-lint: checks the content of the game (scene scripts, master data,
// layouts, pictures and sounds) before a player meets a fault in it.
// See docs/velquor-lint.md.

#include "Lint.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/text/FontCache.h"
#include "foundation/GameManager.h"
#include "story/script/ScriptManager.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Help that was asked for goes to stdout, where it can be piped; after a wrong call it goes to
// stderr, so it never mixes with findings on stdout.
void printUsage(bool toError) {
    std::fputs("usage: velquor-lint [--text] [--no-summary] [FOLDER]\n"
               "\n"
               "Checks the content folder FOLDER (default: assets) and prints what it finds as\n"
               "JSON: every error and warning with its file, line, column, event and reason,\n"
               "then a summary per chapter and route.\n"
               "  --text        one line per finding (file:line:column: error: reason) instead\n"
               "  --no-summary  leave the summary out\n"
               "\n"
               "Exit status: 0 no errors (warnings allowed), 1 errors, 2 usage error.\n",
               toError ? stderr : stdout);
}

// A null summary drops the per-part lines and the picture and sound totals; the line with the
// error and warning counts is printed either way.
void printText(const lint::Report& report, const lint::Summary* summary) {
    for (const lint::Finding& finding : report.getFindings()) {
        std::string where = finding.file;
        if (finding.line > 0) {
            where += ":" + std::to_string(finding.line) + ":" + std::to_string(finding.column);
        }
        std::printf("%s: %s: %s", where.c_str(), finding.severity == lint::Severity::ERROR ? "error" : "warning",
                    finding.message.c_str());
        // Event indexes start at 0, so the first event must pass this test; -1 marks a finding
        // tied to no event.
        if (finding.event >= 0) {
            std::printf(" (event %d)", finding.event);
        }
        std::printf("\n");
    }
    std::printf("%d errors, %d warnings\n", report.errorCount(), report.warningCount());
    if (!summary) {
        return;
    }
    for (const lint::PartSummary& part : summary->parts) {
        std::printf("%s: %zu scenes, %d messages, %lld characters, %d choices\n", part.name.c_str(),
                    part.scenes.size(), part.messages, part.characters, part.choices);
    }
    std::printf("%zu pictures and %zu sounds used\n", summary->pictures.size(), summary->sounds.size());
}

} // namespace

int main(int argc, char** argv) {
    bool text = false;
    bool withSummary = true;
    std::vector<std::string> folders;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Arguments are handled left to right and this returns at once: "--help --bad" prints the
        // help and exits clean, while "--bad --help" is a usage error.
        if (arg == "--help" || arg == "-h") {
            printUsage(false);
            return lint::kExitClean;
        }
        if (arg == "--text") {
            text = true;
        } else if (arg == "--no-summary") {
            withSummary = false;
        } else if (arg.size() > 1 && arg[0] == '-') {
            // A lone "-" is one character long, so it misses this branch and counts as a folder.
            std::fprintf(stderr, "velquor-lint: unknown option \"%s\"\n", arg.c_str());
            printUsage(true);
            return lint::kExitUsage;
        } else {
            folders.push_back(arg);
        }
    }
    if (folders.size() > 1) {
        std::fputs("velquor-lint: give one content folder\n", stderr);
        printUsage(true);
        return lint::kExitUsage;
    }
    const std::string folder = folders.empty() ? "assets" : folders[0];

    // The game's readers log what they meet; the checker turns that into findings.
    vq::setLogQuiet(true);
    // Declared before content, so the pool is destroyed after it.
    vq::AutoreleasePool::Scope pool;
    lint::Content content;
    lint::Report report;
    lint::Summary summary;
    // If loading fails, the checks are skipped and summary keeps its initial state, but the report
    // is still sorted, printed and used for the exit status.
    if (lint::loadContent(folder, content, report)) {
        // Must run before checkTranslations, which walks the catalogs stored here and does nothing
        // when there are none.
        lint::loadTranslations(content, report);
        lint::checkScripts(content, report);
        lint::checkStoryState(content, report);
        lint::checkResumeConditions(content, report);
        lint::checkChapterTable(content, report);
        lint::checkStageFiles(content, report);
        lint::checkAudio(content, report);
        lint::checkLayouts(content, report);
        lint::checkLayoutPictures(content, report);
        lint::checkMessageLengths(content, report);
        lint::checkStoryBounds(content, report);
        lint::checkStageSpeakers(content, report);
        lint::checkTranslations(content, report);
        summary = lint::summarize(content);
    }
    // Findings pile up check by check, so they are sorted once, after the last check and before
    // either printer reads the report.
    report.sort();
    if (text) {
        printText(report, withSummary ? &summary : nullptr);
    } else {
        const std::string json = lint::toJson(report, withSummary ? &summary : nullptr);
        std::fwrite(json.data(), 1, json.size(), stdout);
        std::fputc('\n', stdout);
    }
    // content lives until main returns, so its scenes are let go by hand here; otherwise they
    // would outlive ScriptManager.
    content.scenes.clear();
    ScriptManager::deleteInstance();
    GameManager::deleteInstance();
    vq::FontCache::deleteInstance();
    return report.errorCount() > 0 ? lint::kExitErrors : lint::kExitClean;
}
