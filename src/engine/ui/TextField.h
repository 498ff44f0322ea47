#pragma once

#include "engine/ui/TextInput.h"

namespace vq::ui {

// A text field of a layout: typed text or its placeholder, in an area of the
// widget's size (its text's size until a size is set).
class TextField : public TextInput {
public:
    enum class EventType { ATTACH_WITH_IME, DETACH_WITH_IME, INSERT_TEXT, DELETE_BACKWARD };
    using TextFieldCallback = std::function<void(Ref* sender, EventType type)>;

    static TextField* create();
    static TextField* create(const std::string& placeholder, const std::string& fontFile, float fontSize);
    bool init() override;

    void addEventListener(TextFieldCallback callback) { _fieldCallback = std::move(callback); }
    void setTextHorizontalAlignment(TextHAlignment alignment) { _alignment = alignment; }
    TextHAlignment getTextHorizontalAlignment() const { return _alignment; }

    Size getVirtualRendererSize() const override;
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

protected:
    TextField() = default;
    void onAttached() override { send(EventType::ATTACH_WITH_IME); }
    void onDetached() override { send(EventType::DETACH_WITH_IME); }
    void onTextInserted() override { send(EventType::INSERT_TEXT); }
    void onTextDeleted() override { send(EventType::DELETE_BACKWARD); }
    void onTextChanged() override;
    void send(EventType type);

    TextFieldCallback _fieldCallback;
    TextHAlignment _alignment = TextHAlignment::LEFT;
};

} // namespace vq::ui
