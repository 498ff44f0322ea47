/*
 * Turns a text into child sprites, one for each letter with a glyph, and places them line by line.
 * A new text, font or font size goes through rebuildLetters(), which replaces all the sprites;
 * alignment, dimension and spacing changes only call layoutLetters(), which moves the existing
 * ones. _slots holds one entry per letter in text order and feeds layout, colour and shadow.
 * _letters points to the same sprites by UTF-16 index and relies on _slots to hold them, so the
 * two must be rebuilt together.
 */
#include "engine/scene/Label.h"

#include "engine/base/Log.h"
#include "engine/base/StringUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "engine/text/FontCache.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace vq {

Label* Label::create() {
    return createWithTTF("", "fonts/GenJyuuGothic-Regular.ttf", 24, Size::ZERO, TextHAlignment::LEFT,
                         TextVAlignment::TOP);
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    auto* label = new Label();
    if (label->initWithTTF(text, fontFile, fontSize, dimensions, hAlignment, vAlignment)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

// Defined here, where Sprite is a full type: destroying the slots releases their sprites, and the
// header only forward-declares the class.
Label::~Label() = default;

bool Label::init() { return initWithTTF("", "fonts/GenJyuuGothic-Regular.ttf", 24, Size::ZERO, TextHAlignment::LEFT, TextVAlignment::TOP); }

bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
                        TextHAlignment hAlignment, TextVAlignment vAlignment) {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    _fontName = fontFile;
    // Zero or less falls back to 24 here, while setFontSize() ignores such a size and keeps the
    // current one.
    _fontSize = fontSize > 0 ? fontSize : 24;
    _dimensions = {std::max(0.0f, dimensions.width), std::max(0.0f, dimensions.height)};
    _hAlignment = hAlignment;
    _vAlignment = vAlignment;
    _text = text;
    // The members above are set directly rather than through the setters, so the letters are built
    // just once, after the font is there to look up glyphs.
    openFont();
    rebuildLetters();
    return true;
}

void Label::openFont() {
    // The font is opened at a whole size while _fontSize keeps the exact one: 23.5 opens the font
    // at 24, and getFontSize() still returns 23.5.
    _font = FontCache::getInstance()->getFont(_fontName, static_cast<int>(std::lround(_fontSize)));
    if (!_font) {
        vq::log("label: no font for %s; its text is not shown.", _fontName.c_str());
    }
}

std::string Label::getResolvedFontFile() const { return _font ? _font->getFile() : std::string(); }

Sprite* Label::getLetter(int index) const {
    if (index < 0 || index >= static_cast<int>(_letters.size())) {
        return nullptr;
    }
    return _letters[static_cast<size_t>(index)];
}

void Label::setString(const std::string& text) {
    if (text == _text) {
        return;
    }
    _text = text;
    rebuildLetters();
}

void Label::setFontName(const std::string& fontFile) {
    if (fontFile == _fontName) {
        return;
    }
    _fontName = fontFile;
    openFont();
    rebuildLetters();
}

void Label::setFontSize(float size) {
    if (size <= 0 || size == _fontSize) {
        return;
    }
    _fontSize = size;
    openFont();
    rebuildLetters();
}

void Label::rebuildLetters() {
    for (LetterSlot& slot : _slots) {
        if (slot.sprite) {
            slot.sprite->removeFromParentAndCleanup(true);
        }
    }
    _slots.clear();
    // Each UTF-16 unit starts as null and only the index of a letter with a sprite is filled in.
    // An "A", a line feed and a letter outside the 16-bit range make four entries: sprite, null,
    // sprite, null, if the font has both glyphs.
    _letters.assign(StringUtils::utf16Length(_text), nullptr);

    FontCache* fonts = FontCache::getInstance();
    for (const TextLetter& letter : splitLetters(_text)) {
        LetterSlot slot;
        slot.letter = letter;
        // Line breaks get no glyph but keep their slot, because layoutLetters() needs them to
        // break the lines.
        const bool placeholder = letter.codePoint == U'\n' || letter.codePoint == U'\r';
        if (const Glyph* glyph = placeholder ? nullptr : fonts->findGlyph(_font.get(), letter.codePoint)) {
            slot.glyph = *glyph;
            slot.hasGlyph = true;
            Sprite* sprite = glyph->texture
                                 ? Sprite::createWithTexture(glyph->texture.get(), Rect(Vec2::ZERO, glyph->size))
                                 : Sprite::create();
            if (sprite) {
                // A glyph without a picture still gets a sprite, so its index can be reached; the
                // size has to be set by hand as there is no texture rectangle to give it.
                if (!glyph->texture) {
                    sprite->setContentSize(glyph->size);
                }
                sprite->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
                addChild(sprite);
                slot.sprite = sprite;
                _letters[static_cast<size_t>(letter.index)] = sprite;
            }
        }
        _slots.push_back(std::move(slot));
    }
    // The sprites are new, so the text colour has to be put on them again.
    applyTextColor();
    layoutLetters();
}

void Label::layoutLetters() {
    const float cellHeight = _font ? _font->getCellHeight() : _fontSize;
    const float ascent = _font ? _font->getAscent() : _fontSize;
    // A set line height gives both the box and the step; otherwise the box is the font's cell
    // height and the step its line skip. Spacing changes only the step: height 30 and spacing 4
    // give a box of 30 and a step of 34. The minimum step of 1 keeps a large negative spacing from
    // reversing the lines.
    const float lineBox = _lineHeight > 0 ? _lineHeight : cellHeight;
    const float lineStep = std::max(1.0f, (_lineHeight > 0 ? _lineHeight : (_font ? _font->getLineSkip() : _fontSize)) + _lineSpacing);

    // Advances by code point for the line breaker (the same letter has the same glyph).
    std::unordered_map<char32_t, float> advances;
    std::vector<TextLetter> letters;
    letters.reserve(_slots.size());
    for (const LetterSlot& slot : _slots) {
        letters.push_back(slot.letter);
        // Letters without a glyph, line breaks included, take no width.
        advances[slot.letter.codePoint] = slot.hasGlyph ? slot.glyph.advance : 0.0f;
    }
    const float wrapWidth = _dimensions.width > 0 ? _dimensions.width : _maxLineWidth;
    const TextLines lines = breakLines(
        letters, [&advances](char32_t c) { return advances[c]; }, wrapWidth);

    _lineCount = lines.lineCount();
    float textWidth = 0;
    for (float w : lines.widths) {
        textWidth = std::max(textWidth, w);
    }
    // The last line counts with its box, not its step: three lines with step 34 and box 30 need 2
    // * 34 + 30 = 98. An empty text has height 0.
    const float textHeight = _text.empty() ? 0 : static_cast<float>(_lineCount - 1) * lineStep + lineBox;
    _textSize = {textWidth, textHeight};
    const Size size{_dimensions.width > 0 ? _dimensions.width : textWidth,
                    _dimensions.height > 0 ? _dimensions.height : textHeight};

    // y points up, so top is the upper edge of the first line. For a text height of 98 in a label
    // 200 high it is 200 at the top, 149 centred and 98 at the bottom.
    float top = size.height;
    if (_vAlignment == TextVAlignment::CENTER) {
        top = (size.height + textHeight) / 2;
    } else if (_vAlignment == TextVAlignment::BOTTOM) {
        top = textHeight;
    }

    for (size_t i = 0; i < _slots.size(); ++i) {
        const LetterSlot& slot = _slots[i];
        if (!slot.sprite) {
            continue;
        }
        // The breaker was given one letter per slot in the same order, so index i fits both lists,
        // also for slots without a sprite.
        const PlacedLetter& placed = lines.letters[i];
        const float lineWidth = lines.widths[static_cast<size_t>(placed.line)];
        // Each line is aligned by its own width: a line of 60 in a width of 100 starts at 0, 20 or
        // 40 for left, centre or right.
        float x0 = 0;
        if (_hAlignment == TextHAlignment::CENTER) {
            x0 = (size.width - lineWidth) / 2;
        } else if (_hAlignment == TextHAlignment::RIGHT) {
            x0 = size.width - lineWidth;
        }
        const float boxTop = top - static_cast<float>(placed.line) * lineStep;
        // Centres the font's cell in the line box. With box 30, cell 24 and ascent 18 the baseline
        // lies 3 + 18 = 21 below the box top.
        const float baseline = boxTop - (lineBox - cellHeight) / 2 - ascent;
        const float pictureTop = baseline + slot.glyph.ascent;
        const Size& glyphSize = slot.glyph.size;
        // The sprites are anchored in the middle, hence the half sizes. Every layout sets the
        // position anew, so a letter that an action has moved goes back to its place.
        slot.sprite->setPosition(x0 + placed.x + slot.glyph.offsetX + glyphSize.width / 2, pictureTop - glyphSize.height / 2);
    }
    setContentSize(size);
}

void Label::applyTextColor() {
    const Color3B rgb{_textColor.r, _textColor.g, _textColor.b};
    for (const LetterSlot& slot : _slots) {
        if (slot.sprite) {
            slot.sprite->setColor(rgb);
            // Alpha becomes the letter's own opacity, so setting the text colour also overrides a
            // fade in progress on a single letter.
            slot.sprite->setOpacity(_textColor.a);
        }
    }
}

void Label::setTextColor(const Color4B& color) {
    _textColor = color;
    applyTextColor();
}

void Label::enableShadow(const Color4B& color, const Size& offset) {
    _shadowEnabled = true;
    _shadowColor = color;
    _shadowOffset = offset;
    // The shadow is painted in draw() and changes no child or size, so the redraw has to be asked
    // for here.
    markSceneDirty();
}

void Label::disableShadow() {
    if (_shadowEnabled) {
        _shadowEnabled = false;
        markSceneDirty();
    }
}

void Label::setLineHeight(float height) {
    _lineHeight = std::max(0.0f, height);
    layoutLetters();
}

float Label::getLineHeight() const {
    if (_lineHeight > 0) {
        return _lineHeight;
    }
    // The same fallback as the line step in layoutLetters(), but without the line spacing.
    return _font ? _font->getLineSkip() : _fontSize;
}

void Label::setLineSpacing(float spacing) {
    _lineSpacing = spacing;
    layoutLetters();
}

void Label::setAlignment(TextHAlignment hAlignment) { setAlignment(hAlignment, _vAlignment); }

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
    if (hAlignment == _hAlignment && vAlignment == _vAlignment) {
        return;
    }
    _hAlignment = hAlignment;
    _vAlignment = vAlignment;
    layoutLetters();
}

void Label::setDimensions(float width, float height) {
    // Clamped before the comparison, so a negative size on a label that already has 0 counts as no
    // change.
    const Size dimensions{std::max(0.0f, width), std::max(0.0f, height)};
    if (dimensions == _dimensions) {
        return;
    }
    _dimensions = dimensions;
    layoutLetters();
}

void Label::setMaxLineWidth(float width) {
    width = std::max(0.0f, width);
    if (width == _maxLineWidth) {
        return;
    }
    _maxLineWidth = width;
    layoutLetters();
}

void Label::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    if (!_shadowEnabled || !renderer || _shadowColor.a == 0) {
        return;
    }
    // The shadows of all letters go below all letters (which draw after this
    // as children), and follow each letter's own movement, scale and fading.
    const AffineTransform shifted = nodeToWorld * AffineTransform::translation(_shadowOffset.width, _shadowOffset.height);
    for (const LetterSlot& slot : _slots) {
        Sprite* sprite = slot.sprite.get();
        // A letter that was removed or given another parent is passed over, since its transform no
        // longer relates to this label. Blanks have no texture to draw.
        if (!sprite || !slot.glyph.texture || !sprite->isVisible() || sprite->getParent() != this) {
            continue;
        }
        // The shadow fades with its letter: shadow alpha 128 at a displayed opacity of 128 gives
        // 128 * 128 / 255 = 64.
        const uint8_t alpha = static_cast<uint8_t>(_shadowColor.a * sprite->getDisplayedOpacity() / 255);
        if (alpha == 0) {
            continue;
        }
        const Color4B color{_shadowColor.r, _shadowColor.g, _shadowColor.b, alpha};
        renderer->drawTexture(slot.glyph.texture.get(), Rect(Vec2::ZERO, slot.glyph.size),
                              shifted * sprite->getNodeToParentTransform(), slot.glyph.size, color);
    }
}

} // namespace vq
