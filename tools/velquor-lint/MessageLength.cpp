// Messages measured with the engine's own line breaker at the message font,
// against the lines the message window holds.

#include "Lint.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/text/FontCache.h"
#include "engine/text/TextLayout.h"
#include "story/MessageWindowMetrics.h"
#include "story/NovelScene.h"
#include "story/script/ScriptManager.h"

#include <unordered_map>

namespace lint {

void checkMessageLengths(const Content& content, Report& report) {
    vq::FontCache* fonts = vq::FontCache::getInstance();
    vq::Font* font = fonts->getFont(NovelScene::MESSAGE_FONT, static_cast<int>(MessageWindowMetrics::kFontSize));
    if (!font) {
        report.warning(NovelScene::MESSAGE_FONT, -1, {}, "the message font cannot be opened: message lengths are not checked");
        return;
    }
    std::unordered_map<char32_t, float> advances;
    auto advanceOf = [&](char32_t c) {
        const auto it = advances.find(c);
        if (it != advances.end()) {
            return it->second;
        }
        const vq::Glyph* glyph = fonts->findGlyph(font, c);
        const float advance = glyph ? glyph->advance : 0.0f;
        advances.emplace(c, advance);
        return advance;
    };
    ScriptManager* parser = ScriptManager::getInstance();
    forEachEvent(content, [&](const SceneScript& scene, int index, const EventData& event) {
        if (event.getCommand() != "talk") {
            return;
        }
        vq::AutoreleasePool::Scope pool;
        const bool speaker = !parser->setTextScript(event.getArgs(1), true).empty();
        const std::string shown = parser->setTextScript(event.getArgs(2), true);
        const vq::TextLines lines = vq::breakLines(vq::splitLetters(shown), advanceOf, MessageWindowMetrics::kWrapWidth);
        const int room = speaker ? MessageWindowMetrics::kLinesWithSpeaker : MessageWindowMetrics::kLinesWithoutSpeaker;
        if (lines.lineCount() > room) {
            report.eventError(scene, index,
                              "the message takes " + std::to_string(lines.lineCount()) + " lines; the window holds " +
                                  std::to_string(room) + (speaker ? " under a speaker's name" : " without a speaker") +
                                  " (split it with a new talk)");
        }
    });
}

} // namespace lint
