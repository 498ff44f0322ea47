#pragma once

#include "engine/platform/IMEDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/ui/Widget.h"

namespace vq::ui {

// What text fields and edit boxes share: one line of text typed through the
// IME dispatcher (keyboard letters and input-method compositions alike), a
// placeholder while empty, a maximum length in letters, an optional password
// look. A tap on the widget gives it the keyboard focus.
class TextInput : public Widget, public IMEDelegate {
public:
    ~TextInput() override;

    virtual void setString(const std::string& text);
    virtual const std::string& getString() const { return _text; }
    // Letters (code points), the unit the maximum length counts in.
    int getStringLength() const;
    virtual void setPlaceHolder(const std::string& text);
    virtual const std::string& getPlaceHolder() const { return _placeholder; }
    virtual void setPlaceHolderColor(const Color4B& color);
    virtual const Color4B& getPlaceHolderColor() const { return _placeholderColor; }
    virtual void setTextColor(const Color4B& color);
    virtual const Color4B& getTextColor() const { return _textColor; }
    virtual void setFontName(const std::string& fontFile);
    virtual const std::string& getFontName() const { return _fontName; }
    virtual void setFontSize(float size);
    virtual float getFontSize() const { return _fontSize; }
    // 0 (the default) for no limit; a longer text is cut to the limit.
    virtual void setMaxLength(int letters);
    virtual int getMaxLength() const { return _maxLength; }
    void setMaxLengthEnabled(bool enabled) { _maxLengthEnabled = enabled; }
    bool isMaxLengthEnabled() const { return _maxLengthEnabled; }
    virtual void setPasswordEnabled(bool enabled);
    bool isPasswordEnabled() const { return _password; }
    virtual void setPasswordStyleText(const std::string& letter);
    // The text an input method is composing, shown after the text.
    const std::string& getCompositionText() const { return _composition; }

    // Takes or gives up the keyboard focus.
    virtual void attachWithIME();
    virtual void detachWithIME();
    bool isAttached() const { return _attached; }

    // IMEDelegate
    void insertText(const std::string& text) override;
    void deleteBackward() override;
    void setCompositionText(const std::string& text, int cursor) override;
    void didReturn() override;
    void didDetach() override;
    Rect getInputRect() const override;

    void onTouchEnded(Touch* touch, Event* event) override;
    Label* getVirtualRenderer() const { return _label.get(); }

protected:
    TextInput();
    bool initTextInput();
    // What the subclasses report.
    virtual void onAttached() {}
    virtual void onDetached() {}
    virtual void onTextInserted() {}
    virtual void onTextDeleted() {}
    virtual void onReturn() { detachWithIME(); }
    virtual void onTextChanged() {}
    void refreshLabel();
    // Draws the label inside `area` (node space), with a caret while attached.
    void drawText(Renderer* renderer, const AffineTransform& nodeToWorld, const Rect& area,
                  TextHAlignment alignment);

    // While attached: hears every touch first, so that a tap elsewhere ends editing.
    void watchOutsideTaps(bool watch);
    RefPtr<EventListenerTouchOneByOne> _outsideListener;

    RefPtr<Label> _label;
    std::string _text, _composition, _placeholder;
    std::string _passwordLetter = "●";
    std::string _fontName;
    float _fontSize = 24;
    // The placeholder's own font and size ("" and 0: the text's).
    std::string _placeholderFontName;
    float _placeholderFontSize = 0;
    Color4B _textColor = Color4B::WHITE;
    Color4B _placeholderColor{166, 166, 166, 255};
    int _maxLength = 0;
    bool _maxLengthEnabled = true;
    bool _password = false;
    bool _attached = false;
    bool _destroying = false;
};

} // namespace vq::ui
