#pragma once

#include "engine/scene/Label.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetImage.h"

namespace vq::ui {

// A push button: a normal, a pressed and a disabled picture and an optional
// title. Pressed, it shows the pressed picture, or (without one) grows by
// the zoom scale; disabled, it shows the disabled picture, or the normal one
// dimmed. Its size is the normal picture's until a size is set; then the
// pictures stretch (9-sliced with cap insets). It plays no sound itself.
class Button : public Widget {
public:
    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "");
    bool init() override;
    ~Button() override;

    virtual void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled);
    virtual void loadTextureNormal(const std::string& image);
    virtual void loadTexturePressed(const std::string& image);
    virtual void loadTextureDisabled(const std::string& image);
    const std::string& getNormalTextureName() const { return _normal.getName(); }
    const std::string& getPressedTextureName() const { return _pressed.getName(); }
    const std::string& getDisabledTextureName() const { return _disabled.getName(); }
    virtual void setCapInsets(const Rect& insets);
    // Kept for callers that size buttons freely; the pictures stretch either way.
    virtual void setScale9Enabled(bool enabled) { _scale9 = enabled; }
    bool isScale9Enabled() const { return _scale9; }

    virtual void setTitleText(const std::string& text);
    // The title as a translated original (see Text::setSourceString).
    void setTitleSource(const std::string& original);
    void retranslate();
    virtual std::string getTitleText() const;
    virtual void setTitleColor(const Color3B& color);
    virtual Color3B getTitleColor() const;
    virtual void setTitleFontSize(float size);
    virtual float getTitleFontSize() const;
    virtual void setTitleFontName(const std::string& fontFile);
    virtual std::string getTitleFontName() const;
    // Created on first use.
    Label* getTitleRenderer();

    // The extra scale while pressed when there is no pressed picture (0.1 = 10 %).
    virtual void setZoomScale(float scale) { _zoomScale = scale; }
    virtual float getZoomScale() const { return _zoomScale; }
    virtual void setPressedActionEnabled(bool enabled) { _pressedActionEnabled = enabled; }
    bool isPressedActionEnabled() const { return _pressedActionEnabled; }

    Size getVirtualRendererSize() const override;
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;
    void refreshPictures() override;

protected:
    Button() = default;

    WidgetImage _normal, _pressed, _disabled;
    RefPtr<Label> _title;
    std::string _titleSource;
    std::string _titleFont;
    float _titleFontSize = 24;
    float _zoomScale = 0.1f;
    bool _pressedActionEnabled = true;
    bool _scale9 = false;
};

} // namespace vq::ui
