/*
 * Walks a node tree and gathers the text that visible nodes show, for tests to look through.
 * shownTexts starts collect at the root, and collect appends to one shared vector before it goes
 * down to the children, so a parent's text comes before those of its subtree. worldRect supplies
 * the place of each entry. hasJapanese stands apart from the tree and works on the bytes of one
 * UTF-8 string.
 */
#include "support/ScreenTexts.h"

#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"

#include <algorithm>
#include <cmath>

namespace vqtest {

namespace {

void collect(const vq::Node* node, std::vector<ShownText>& out) {
    // The return comes before the walk over the children, so a hidden node hides its whole
    // subtree.
    if (!node || !node->isVisible()) {
        return;
    }
    std::string text;
    if (const auto* field = dynamic_cast<const vq::ui::TextInput*>(node)) {
        // An empty field shows its placeholder.
        text = field->getString().empty() ? field->getPlaceHolder() : field->getString();
    } else if (const auto* widget = dynamic_cast<const vq::ui::Text*>(node)) {
        text = widget->getString();
    } else if (const auto* label = dynamic_cast<const vq::Label*>(node)) {
        text = label->getString();
    } else if (const auto* button = dynamic_cast<const vq::ui::Button*>(node)) {
        text = button->getTitleText();
    }
    if (!text.empty()) {
        out.push_back({node->getName(), text, worldRect(node)});
    }
    for (const vq::Node* child : node->getChildren()) {
        collect(child, out);
    }
}

} // namespace

std::vector<ShownText> shownTexts(const vq::Node* root) {
    std::vector<ShownText> out;
    collect(root, out);
    return out;
}

bool hasJapanese(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
        // The ranges below lie within what three bytes encode, and the bound keeps a sequence cut
        // off at the end from being read past it. For example E3 81 82 gives 0x3000 + 0x40 + 0x02
        // = 0x3042, which is kana.
        if (length == 3 && i + 2 < text.size()) {
            const char32_t c = (static_cast<char32_t>(lead & 0x0f) << 12) |
                               (static_cast<char32_t>(static_cast<unsigned char>(text[i + 1]) & 0x3f) << 6) |
                               static_cast<char32_t>(static_cast<unsigned char>(text[i + 2]) & 0x3f);
            // Punctuation, kana, kanji and the full-width forms.
            if ((c >= 0x3000 && c <= 0x30ff) || (c >= 0x4e00 && c <= 0x9fff) || (c >= 0xff00 && c <= 0xffef)) {
                return true;
            }
        }
        i += length;
    }
    return false;
}

vq::Rect worldRect(const vq::Node* node) {
    const vq::Size size = node->getContentSize();
    const vq::Vec2 a = node->convertToWorldSpace(vq::Vec2(0, 0));
    const vq::Vec2 b = node->convertToWorldSpace(vq::Vec2(size.width, size.height));
    // A negative scale can swap the two corners; min and abs keep the size from going negative.
    return vq::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

} // namespace vqtest
