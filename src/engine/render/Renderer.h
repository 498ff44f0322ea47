#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

#include <functional>
#include <vector>

namespace vq {

class Image;
class Texture2D;

enum class BlendMode {
    ALPHA,    // ordinary "over" blending (non-premultiplied colours)
    ADDITIVE, // light adds up: sparkles and bursts
};

struct Vertex2D {
    Vec2 position; // design points
    Vec2 texCoord; // 0..1 across the texture
    Color4B color; // modulates the texture; alpha is opacity
};

// What nodes draw with. Coordinates handed in are design points (origin
// bottom left, y up); the renderer maps them to pixels through the view.
// One implementation draws into a window or an offscreen frame.
class Renderer {
public:
    virtual ~Renderer() = default;

    virtual void beginFrame(const Color4B& clearColor) = 0;
    virtual void endFrame() = 0;

    // A textured quad: the node-space rectangle (0, 0, size) placed by
    // nodeToWorld, showing textureRect (pixels of the texture, origin top left).
    virtual void drawTexture(Texture2D* texture, const Rect& textureRect, const AffineTransform& nodeToWorld,
                             const Size& size, const Color4B& color, BlendMode blend = BlendMode::ALPHA) = 0;
    // A plain colour quad (0, 0, size) placed by nodeToWorld.
    virtual void drawSolidRect(const AffineTransform& nodeToWorld, const Size& size, const Color4B& color) = 0;
    // Indexed triangles in design points; texture may be null for plain colour.
    virtual void drawTriangles(Texture2D* texture, const Vertex2D* vertices, int vertexCount, const int* indices,
                               int indexCount, BlendMode blend = BlendMode::ALPHA) = 0;

    // Clips everything drawn until the pop to a world rectangle (intersected with the current clip).
    virtual void pushClipRect(const Rect& worldRect) = 0;
    virtual void popClipRect() = 0;

    // True while everything drawn would be clipped away (an empty clip): a
    // subtree visited now can be skipped.
    virtual bool isClippedAway() const { return false; }

    // Multiplies the opacity of everything drawn until the pop (transitions between scenes).
    virtual void pushOpacity(float factor) = 0;
    virtual void popOpacity() = 0;

    // --- reading the frame back (screenshots, tests) ---

    // Size of the frame in pixels.
    virtual Size getFrameSize() const { return Size::ZERO; }
    // Copies what has been drawn so far into an RGBA image of the frame size, top row
    // first. An offscreen frame can be read at any time, also after endFrame; a
    // window's frame only before endFrame shows it, so captures use requestCapture.
    virtual bool readPixels(Image& out);

    // Runs once at the end of the next frame, when everything is drawn and before it
    // is shown, with that frame's pixels (ok false and an empty image when reading
    // failed). Main thread only.
    using CaptureCallback = std::function<void(bool ok, Image& pixels)>;
    void requestCapture(CaptureCallback callback);
    bool hasCaptureRequests() const { return !_captureRequests.empty(); }

protected:
    // Back-ends call this in endFrame before the frame is shown.
    void runCaptureRequests();
    // Back-ends call this when they go away: every waiting capture hears that it failed.
    void failCaptureRequests();

private:
    std::vector<CaptureCallback> _captureRequests;
};

} // namespace vq
