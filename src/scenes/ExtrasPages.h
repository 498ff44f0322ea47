#pragma once

// The three pages of the extras (ExtrasLayer), each built into an empty
// content node of the panel's inner size. Shared by the extras files only.

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "foundation/ChapterData.h"
#include "scenes/ExtrasCatalog.h"

#include <map>
#include <string>
#include <vector>

namespace vq {
class Node;
namespace ui {
class Button;
class Text;
} // namespace ui
} // namespace vq

namespace extraspages {

constexpr const char* kFont = "fonts/GenJyuuGothic-Regular.ttf";
const vq::Color3B kInk(0xff, 0xf6, 0xe6);
const vq::Color3B kNote(0xb8, 0xb0, 0xd8);
const vq::Color3B kGold(0xff, 0xd5, 0x8a);
// What an unseen picture, an unheard track and an unreached ending show.
constexpr const char* kUnknown = "？？？";

// Texts and captions are originals, shown in the player's language.
vq::ui::Text* addText(vq::Node* parent, const char* name, const std::string& text, float size,
                      const vq::Color3B& color, const vq::Vec2& at, const vq::Vec2& anchor = vq::Vec2(0.5f, 0.5f));
// A button of the dialog theme's picture, stretched to size, with a caption.
vq::ui::Button* addButton(vq::Node* parent, const char* name, const std::string& caption, const vq::Size& size,
                          const vq::Vec2& at);

void buildGallery(vq::Node* content, const ExtrasCatalog& catalog);
void buildMusicRoom(vq::Node* content, const ExtrasCatalog& catalog);
void buildEndings(vq::Node* content);

// One ending of the list: its chapter's name and title, the label the chapter
// select marks it with ("END1-1"), whether it was reached.
struct EndingRow {
    std::string chapterName;
    std::string chapterTitle;
    std::string label;
    bool reached = false;
};
// Every ending of the chapters in their order; reached when its number is
// opened in the release list.
std::vector<EndingRow> endingRows(const std::map<int, vq::RefPtr<ChapterData>>& chapters,
                                  const std::map<int, int>& opened);

} // namespace extraspages
