#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <string>

namespace vq {

enum class ResolutionPolicy {
    SHOW_ALL,  // the whole design area is visible, letterboxed
    NO_BORDER, // the screen is filled, the overflow cropped
};

// Attributes of the rendering context, requested before the view exists.
struct ContextAttributes {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8, depthBits = 24, stencilBits = 8;
};

// The surface the game draws on: a window on the desktop or an offscreen
// frame in headless runs. This class holds the design-resolution mapping;
// the back-ends derive from it.
class View : public Ref {
public:
    // Makes the view the running application asks for (window or headless),
    // with its configured frame size. Implemented by the platform back-end.
    static View* create(const std::string& title);

    static void setContextAttributes(const ContextAttributes& attributes);
    static ContextAttributes getContextAttributes();

    ~View() override;

    const std::string& getViewName() const { return _viewName; }
    virtual void setViewName(const std::string& name) { _viewName = name; }

    // Size of the drawable area in pixels.
    Size getFrameSize() const { return _frameSize; }
    virtual void setFrameSize(float width, float height);

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return _designSize; }
    ResolutionPolicy getResolutionPolicy() const { return _policy; }

    // Pixels per design point.
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    // Where the design area lands in the frame, in pixels from the top-left corner.
    Rect getViewportRect() const { return _viewport; }
    // The part of the design area that is on screen, in design points.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    // A frame point (pixels, origin top left, y down) to design points (origin bottom left, y up).
    Vec2 convertFramePointToDesign(const Vec2& framePoint) const;

    // Whether the view is a real window (false for the headless offscreen view).
    virtual bool isWindowed() const { return false; }
    // Shows or hides the on-screen keyboard / starts or stops text input.
    virtual void setIMEKeyboardState(bool open) { _imeOpen = open; }
    bool isIMEKeyboardOpen() const { return _imeOpen; }
    // Whether the player types on a keyboard that is always there (a
    // desktop's), so that a field may take the keys without being tapped. A
    // phone's keyboard opens for a tap on the field, and covers the screen.
    virtual bool hasKeyboardAtHand() const { return true; }
    virtual void end() {}

protected:
    View() = default;
    void updateDesignResolution();
    // Set by a window the player has reshaped: whatever fit the game asks for,
    // the whole design shows, letterboxed.
    void setShowsWholeDesign(bool value) { _showsWholeDesign = value; }

private:
    std::string _viewName;
    Size _frameSize{640, 1136};
    Size _designSize{640, 1136};
    ResolutionPolicy _policy = ResolutionPolicy::SHOW_ALL;
    float _scaleX = 1, _scaleY = 1;
    Rect _viewport{0, 0, 640, 1136};
    bool _imeOpen = false;
    bool _showsWholeDesign = false;
};

} // namespace vq
