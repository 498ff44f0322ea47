// Messages measured with the engine's own line breaker at the message font,
// against the lines the message window holds.

#include "Lint.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/text/FontCache.h"
#include "engine/text/TextLayout.h"
#include "story/MessagePages.h"
#include "story/MessageWindowMetrics.h"
#include "story/NovelScene.h"
#include "story/script/ScriptManager.h"

#include <cstdlib>

namespace lint {

void checkMessageLengths(const Content& content, Report& report) {
    vq::FontCache* fonts = vq::FontCache::getInstance();
    vq::Font* font = fonts->getFont(NovelScene::MESSAGE_FONT, static_cast<int>(MessageWindowMetrics::kFontSize));
    if (!font) {
        report.warning(NovelScene::MESSAGE_FONT, -1, {}, "the message font cannot be opened: message lengths are not checked");
        return;
    }
    ScriptManager* parser = ScriptManager::getInstance();
    for (const auto& [no, scene] : content.scenes) {
        if (!scene.readable) {
            continue;
        }
        // The window picture is shown when the scene opens and talkwin changes it;
        // the window a message meets is taken from the talkwin before it in the file.
        bool windowPicture = true;
        const EventDataList& events = scene.data->getEvents();
        for (size_t i = 0; i < events.size(); ++i) {
            const EventData& event = *events[i];
            if (event.getCommand() == "talkwin") {
                // Read as the game reads it: anything not a number is type 0; types past 2 change nothing.
                const int type = std::atoi(event.getArgs(2).c_str());
                if (type >= 0 && type <= 2) {
                    windowPicture = type == 0;
                }
                continue;
            }
            if (event.getCommand() != "talk") {
                continue;
            }
            vq::AutoreleasePool::Scope pool;
            auto linesOf = [&](const std::string& markup) {
                const std::string shown = parser->setTextScript(markup, true);
                return MessagePages::measure(shown, MessageWindowMetrics::kFontSize, MessageWindowMetrics::kWrapWidth)
                    .value_or(vq::TextLines{})
                    .lineCount();
            };
            const int room = windowPicture ? MessageWindowMetrics::kLinesWithWindowPicture
                                           : MessageWindowMetrics::kLinesWithoutWindowPicture;
            const std::string window = std::to_string(room) + (windowPicture ? " (with its picture, talkwin type 0)"
                                                                             : " (without its picture, talkwin type 1 or 2)");
            if (const int lines = linesOf(event.getArgs(2)); lines > room) {
                report.eventError(scene, static_cast<int>(i),
                                  "the message takes " + std::to_string(lines) + " lines; the window holds " + window +
                                      ": split it with a new talk");
            }
            // Each translation is laid out the same way, in the window this message meets.
            for (const auto& [code, catalog] : content.translations) {
                const vq::TranslationCatalog::Entry* entry = catalog.findEntry(event.getArgs(2), {}, no);
                if (!entry) {
                    continue;
                }
                if (const int lines = linesOf(entry->translation); lines > room) {
                    const std::string file = entry->file.rfind(content.root, 0) == 0
                                                 ? entry->file.substr(content.root.size())
                                                 : entry->file;
                    report.error(file, -1, {entry->line, 1},
                                 "the " + code + " translation of " + scene.file + " event " + std::to_string(i) +
                                     " takes " + std::to_string(lines) + " lines; the window holds " + window +
                                     ": shorten it (a translation cannot split a talk)");
                }
            }
        }
    }
}

} // namespace lint
