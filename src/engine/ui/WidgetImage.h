#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"

#include <initializer_list>
#include <string>

namespace vq {
class Renderer;
}

namespace vq::ui {

struct Picture;

// One picture a widget draws (a button state, a bar, a background): a frame
// of the sprite-frame cache by that name, else a picture file. Drawn
// stretched to any rectangle, or 9-sliced when cap insets are set, so that
// a frame picture can back a dialog of any size.
class WidgetImage {
public:
    // Loads the picture; "" clears it. A name that is neither a frame nor a
    // file is logged ("<owner>: picture <name> not found") and leaves the
    // image empty (nothing drawn). Returns whether a picture was found.
    bool load(const std::string& name, const char* owner);
    void clear();
    // Looks the name up again (the file lookup changed): true when it is
    // found as another picture now, which is then the one drawn. The size
    // the widget took from it stays: a translated picture has its original's.
    bool refresh();
    // refresh() on each; true when any of them changed.
    static bool refreshAll(std::initializer_list<WidgetImage*> images);

    bool isEmpty() const { return !_texture; }
    const std::string& getName() const { return _name; }
    // The picture's size in points (the frame's untrimmed size).
    Size getSize() const { return _originalSize; }
    Texture2D* getTexture() const { return _texture.get(); }

    // The stretchable middle of the picture (x, y from its top-left corner,
    // width, height, in picture points); the corners keep their size and the
    // edges stretch one way. An empty rectangle turns 9-slicing off.
    void setCapInsets(const Rect& insets) { _capInsets = insets; }
    const Rect& getCapInsets() const { return _capInsets; }

    // Draws the picture over the node-space rectangle dest.
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld, const Rect& dest, const Color4B& color) const;
    // Draws only the part of the picture from fraction `from` to `to` of its
    // width (loading bars), unstretched over dest's width share.
    void drawHorizontalPart(Renderer* renderer, const AffineTransform& nodeToWorld, const Rect& dest, float from,
                            float to, const Color4B& color) const;

private:
    void show(const Picture& picture);
    void drawRegion(Renderer* renderer, const AffineTransform& nodeToWorld, const Rect& dest, const Rect& source,
                    const Color4B& color) const;

    RefPtr<Texture2D> _texture;
    Rect _rect;          // the picture inside the texture, texture pixels, origin top left
    Size _originalSize;  // the untrimmed frame size
    Vec2 _trimOffset;    // the trimmed rect's centre from the untrimmed centre
    Rect _capInsets;
    std::string _name;
};

// The name a widget's log lines go by: its node name, else its kind.
inline const char* ownerName(const std::string& nodeName, const char* kind) {
    return nodeName.empty() ? kind : nodeName.c_str();
}

// Converts a colour and a displayed opacity for the renderer.
inline Color4B toColor4B(const Color3B& color, uint8_t opacity) { return Color4B(color, opacity); }

} // namespace vq::ui
