// The endings: every ending of every chapter, in the chapters' order, with
// the chapter it belongs to and the label the chapter select marks it with;
// those not reached yet show as unknown.

#include "scenes/ExtrasPages.h"

#include "engine/scene/Node.h"
#include "engine/text/Translation.h"
#include "engine/ui/Text.h"
#include "foundation/GameManager.h"

#include <cstdio>
#include <string>

namespace {

using namespace extraspages;

constexpr float kRowStep = 76;

} // namespace

std::vector<extraspages::EndingRow> extraspages::endingRows(const std::map<int, vq::RefPtr<ChapterData>>& chapters,
                                                            const std::map<int, int>& opened) {
    std::vector<EndingRow> rows;
    for (const auto& [key, chapter] : chapters) {
        if (!chapter) {
            continue;
        }
        for (size_t j = 0; j < chapter->_endNoList.size(); ++j) {
            const int endNo = chapter->_endNoList[j];
            char label[32];
            // As the chapter select numbers them: the chapter's key, then the ending's place.
            std::snprintf(label, sizeof label, "END%d-%d", key, static_cast<int>(j) + 1);
            rows.push_back({chapter->getName(), chapter->getTitle(), label, endNo != 0 && opened.count(endNo) != 0});
        }
    }
    return rows;
}

void extraspages::buildEndings(vq::Node* content) {
    GameManager* game = GameManager::getInstance();
    const std::vector<EndingRow> rows = endingRows(game->_chapterList, game->_chapterUnlockedList);
    const vq::Size area = content->getContentSize();
    int reached = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const EndingRow& row = rows[i];
        reached += row.reached ? 1 : 0;
        const float y = area.height - 40 - static_cast<float>(i) * kRowStep;
        const std::string n = std::to_string(i);
        addText(content, ("TextEndingChapter" + n).c_str(), vq::tr(row.chapterName) + vq::tr("　") + vq::tr(row.chapterTitle), 24,
                row.reached ? kInk : kNote, vq::Vec2(50, y), vq::Vec2(0, 0.5f));
        addText(content, ("TextEnding" + n).c_str(), row.reached ? row.label : kUnknown, 26,
                row.reached ? kGold : kNote, vq::Vec2(area.width - 50, y), vq::Vec2(1, 0.5f));
    }
    addText(content, "TextEndingCount", std::to_string(reached) + " / " + std::to_string(rows.size()), 22, kNote,
            vq::Vec2(area.width / 2, 10));
}
