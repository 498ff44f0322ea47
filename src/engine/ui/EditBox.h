#pragma once

#include "engine/ui/TextInput.h"
#include "engine/ui/WidgetImage.h"

namespace vq::ui {

// A single-line input box with a background picture: a tap starts editing,
// Return (or a tap on another field) ends it. IME-composed text (Japanese)
// shows while it is being composed and joins the text when committed.
class EditBox : public TextInput {
public:
    enum class EventType { EDITING_DID_BEGIN, TEXT_CHANGED, EDITING_DID_END, RETURN };
    using EditBoxCallback = std::function<void(EditBox* sender, EventType type)>;

    // size: the box; background: a sprite-frame name or picture file ("" for none).
    static EditBox* create(const Size& size, const std::string& background = "");
    bool init() override;
    bool init(const Size& size, const std::string& background);

    virtual void setText(const std::string& text) { setString(text); }
    virtual const std::string& getText() const { return getString(); }
    virtual void setFontColor(const Color4B& color) { setTextColor(color); }
    virtual void setPlaceholderFontColor(const Color4B& color) { setPlaceHolderColor(color); }
    // The placeholder's own font and size; "" (or a size of 0 or less) goes
    // back to the text's.
    virtual void setPlaceholderFontName(const std::string& fontFile);
    virtual const std::string& getPlaceholderFontName() const { return _placeholderFontName; }
    virtual void setPlaceholderFontSize(float size);
    virtual float getPlaceholderFontSize() const { return _placeholderFontSize; }
    virtual void setBackground(const std::string& image);
    virtual void setBackgroundCapInsets(const Rect& insets) { _background.setCapInsets(insets); }
    // Room between the box's edges and the text.
    void setTextPadding(float padding) { _padding = padding; }
    void setTextHorizontalAlignment(TextHAlignment alignment) { _alignment = alignment; }

    void addEventListener(EditBoxCallback callback) { _boxCallback = std::move(callback); }
    // Starts or ends editing from code.
    void openKeyboard() { attachWithIME(); }
    void closeKeyboard() { detachWithIME(); }

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;
    void refreshPictures() override;

protected:
    EditBox() = default;
    void onAttached() override { send(EventType::EDITING_DID_BEGIN); }
    void onDetached() override { send(EventType::EDITING_DID_END); }
    void onTextChanged() override { send(EventType::TEXT_CHANGED); }
    void onReturn() override;
    void send(EventType type);

    WidgetImage _background;
    float _padding = 8;
    TextHAlignment _alignment = TextHAlignment::LEFT;
    EditBoxCallback _boxCallback;
};

} // namespace vq::ui
