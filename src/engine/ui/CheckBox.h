/*
 * Declares a tappable widget that draws from five separately loaded pictures and one selected
 * flag. Touch handling, drawing and picture refreshing are overridden from the widget base, and
 * listeners hear about a change as SELECTED or UNSELECTED.
 */
#pragma once

#include "engine/ui/Widget.h"
#include "engine/ui/WidgetImage.h"

namespace vq::ui {

// A box with a check mark ("cross") that a tap turns on or off.
class CheckBox : public Widget {
public:
    enum class EventType { SELECTED, UNSELECTED };
    using CheckBoxCallback = std::function<void(Ref* sender, EventType type)>;

    static CheckBox* create();
    static CheckBox* create(const std::string& background, const std::string& cross);
    bool init() override;

    virtual void loadTextures(const std::string& background, const std::string& backgroundSelected,
                              const std::string& cross, const std::string& backgroundDisabled,
                              const std::string& crossDisabled);
    virtual void loadTextureBackGround(const std::string& image);
    virtual void loadTextureBackGroundSelected(const std::string& image);
    virtual void loadTextureFrontCross(const std::string& image);
    virtual void loadTextureBackGroundDisabled(const std::string& image);
    virtual void loadTextureFrontCrossDisabled(const std::string& image);

    // Sends no event (the program sets it).
    virtual void setSelected(bool selected) { _selected = selected; }
    virtual bool isSelected() const { return _selected; }
    // Holds one callback: a second call replaces the first.
    void addEventListener(CheckBoxCallback callback) { _checkCallback = std::move(callback); }

    void onTouchEnded(Touch* touch, Event* event) override;

    // The natural size is the normal background's alone, so a larger cross or a different
    // background for another state does not change it.
    Size getVirtualRendererSize() const override { return _background.getSize(); }
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;
    void refreshPictures() override;

protected:
    CheckBox() = default;

    // The selected and disabled pictures are kept beside the normal ones, so a change of state
    // needs no loading.
    WidgetImage _background, _backgroundSelected, _cross, _backgroundDisabled, _crossDisabled;
    bool _selected = false;
    CheckBoxCallback _checkCallback;
};

} // namespace vq::ui
