#pragma once

#include "engine/scene/Label.h"
#include "engine/ui/Widget.h"

namespace vq::ui {

// A text widget around a TrueType label. Until a size is set (or while
// ignoreContentAdaptWithSize(true)) its size is the text's; with a size the
// text wraps inside that area and is aligned in it.
class Text : public Widget {
public:
    static Text* create();
    static Text* create(const std::string& text, const std::string& fontFile, float fontSize);
    bool init() override;
    ~Text() override;

    virtual void setString(const std::string& text);
    // Shows the translation of an original text of the game (vq::tr) and
    // keeps the original, so that retranslate() shows it in another language.
    // A later setString forgets it: that text is the caller's own.
    void setSourceString(const std::string& original);
    void retranslate();
    virtual const std::string& getString() const;
    // Letters, counted in UTF-16 units as the label counts them.
    virtual int getStringLength() const;
    virtual void setFontName(const std::string& fontFile);
    virtual const std::string& getFontName() const;
    virtual void setFontSize(float size);
    virtual float getFontSize() const;
    virtual void setTextColor(const Color4B& color);
    virtual const Color4B& getTextColor() const;
    virtual void setTextHorizontalAlignment(TextHAlignment alignment);
    virtual TextHAlignment getTextHorizontalAlignment() const;
    virtual void setTextVerticalAlignment(TextVAlignment alignment);
    virtual TextVAlignment getTextVerticalAlignment() const;
    // The area the text wraps in; (0, 0) for none. Also makes it the widget's size.
    virtual void setTextAreaSize(const Size& size);
    virtual Size getTextAreaSize() const;
    virtual void setLineHeight(float height);
    virtual void enableShadow(const Color4B& color = Color4B(0, 0, 0, 128), const Size& offset = Size(2, -2));
    virtual void disableShadow();

    // The size the text really takes (its lines), whatever the area.
    Size getAutoRenderSize() const;
    Size getVirtualRendererSize() const override;
    // The label that draws the text (its letters are reachable by index).
    Label* getVirtualRenderer() const { return _label.get(); }
    Sprite* getLetter(int index) const;

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

protected:
    Text() = default;
    void onSizeChanged() override;
    void fitSize();

    RefPtr<Label> _label;
    std::string _source;

private:
    void showString(const std::string& text);
};

} // namespace vq::ui
