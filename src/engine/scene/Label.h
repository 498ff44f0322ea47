#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/text/Font.h"
#include "engine/text/TextLayout.h"

#include <string>
#include <vector>

namespace vq {

class Sprite;

// A text in a TrueType font. Every letter is a sprite of its own, a child of
// the label, reachable by its index counted in UTF-16 units of the text, so
// that letters can be faded in one by one and take actions like any node.
// A line feed, a carriage return, the second unit of a surrogate pair and a
// letter that no font has a glyph for have no sprite at their index
// (getLetter gives nullptr); a blank has an empty sprite (width 0).
//
// The label cascades its opacity and colour to the letters. The text colour
// is each letter's own colour (and opacity); letters that a caller recoloured
// keep that until the text or the text colour changes.
//
// Lines break at line feeds and, when a width is set (dimensions or the
// maximum line width), wrap within it the way Japanese text wraps.
class Label : public Node {
public:
    static Label* create();
    // fontFile: a content font name (see FontAliases); fontSize in points.
    // dimensions: (0, 0) sizes the label to its text; a width wraps lines
    // within it; a height places the text inside by the vertical alignment.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO, TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);

    bool init() override;
    bool initWithTTF(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
                     TextHAlignment hAlignment, TextVAlignment vAlignment);

    // --- text ---
    // New letter sprites replace the old ones (actions on old letters end with them).
    virtual void setString(const std::string& text);
    virtual const std::string& getString() const { return _text; }
    // Length in UTF-16 units (the range of letter indices).
    virtual int getStringLength() const { return static_cast<int>(_letters.size()); }
    virtual int getStringNumLines() const { return _lineCount; }
    // The letter sprite at a UTF-16 index; nullptr where there is none or out of range.
    virtual Sprite* getLetter(int index) const;

    // --- font ---
    virtual void setFontName(const std::string& fontFile);
    virtual const std::string& getFontName() const { return _fontName; }
    virtual void setFontSize(float size);
    virtual float getFontSize() const { return _fontSize; }
    // The file actually opened ("" when no font could be opened at all).
    std::string getResolvedFontFile() const;

    // --- looks ---
    virtual void setTextColor(const Color4B& color);
    virtual const Color4B& getTextColor() const { return _textColor; }
    // A copy of every letter drawn behind it, offset in points (y up).
    virtual void enableShadow(const Color4B& color = Color4B(0, 0, 0, 128), const Size& offset = Size(2, -2));
    virtual void disableShadow();
    virtual bool isShadowEnabled() const { return _shadowEnabled; }
    virtual const Color4B& getShadowColor() const { return _shadowColor; }
    virtual const Size& getShadowOffset() const { return _shadowOffset; }

    // --- layout ---
    // Distance from one line's top to the next; 0 means the font's own.
    virtual void setLineHeight(float height);
    virtual float getLineHeight() const;
    // Extra room between lines (may be negative), on top of the line height.
    virtual void setLineSpacing(float spacing);
    virtual float getLineSpacing() const { return _lineSpacing; }
    virtual void setAlignment(TextHAlignment hAlignment);
    virtual void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    virtual void setHorizontalAlignment(TextHAlignment hAlignment) { setAlignment(hAlignment, _vAlignment); }
    virtual void setVerticalAlignment(TextVAlignment vAlignment) { setAlignment(_hAlignment, vAlignment); }
    virtual TextHAlignment getHorizontalAlignment() const { return _hAlignment; }
    virtual TextVAlignment getVerticalAlignment() const { return _vAlignment; }
    virtual void setDimensions(float width, float height);
    virtual const Size& getDimensions() const { return _dimensions; }
    virtual void setWidth(float width) { setDimensions(width, _dimensions.height); }
    virtual void setHeight(float height) { setDimensions(_dimensions.width, height); }
    // Wraps lines at this width when the dimensions have none; 0: no wrapping.
    virtual void setMaxLineWidth(float width);
    virtual float getMaxLineWidth() const { return _maxLineWidth; }

    // The size the laid-out text needs (the widest line, all lines' height),
    // whatever the dimensions are.
    Size getTextSize() const { return _textSize; }

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

protected:
    Label() = default;
    ~Label() override;

private:
    struct LetterSlot {
        TextLetter letter;
        Glyph glyph;      // empty when the letter has none
        bool hasGlyph = false;
        RefPtr<Sprite> sprite;
    };

    void openFont();
    void rebuildLetters();
    void layoutLetters();
    void applyTextColor();

    std::string _text;
    std::string _fontName;
    float _fontSize = 24;
    RefPtr<Font> _font;
    std::vector<LetterSlot> _slots;     // one per letter
    std::vector<Sprite*> _letters;      // one per UTF-16 unit (held through _slots)
    Size _dimensions;
    TextHAlignment _hAlignment = TextHAlignment::LEFT;
    TextVAlignment _vAlignment = TextVAlignment::TOP;
    Color4B _textColor = Color4B::WHITE;
    bool _shadowEnabled = false;
    Color4B _shadowColor{0, 0, 0, 128};
    Size _shadowOffset{2, -2};
    float _lineHeight = 0;
    float _lineSpacing = 0;
    float _maxLineWidth = 0;
    int _lineCount = 0;
    Size _textSize;
};

} // namespace vq
