#pragma once

#include "engine/base/RefPtr.h"
#include "engine/platform/View.h"
#include "engine/render/PixelRect.h"
#include "engine/render/Renderer.h"
#include "engine/render/sdl/DrawList.h"
#include "engine/render/sdl/TriangleLayers.h"

#include <memory>
#include <thread>
#include <unordered_set>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;
struct SDL_Vertex;

namespace vq {

class SdlTextureHandle;

// The renderer on SDL's 2D rendering API, for a window or for an offscreen
// frame in memory (SDL's software renderer on a surface). Both draw through
// the same calls, so a headless run shows exactly what a window shows, and the
// offscreen kind needs neither a display nor SDL's video subsystem.
//
// Design points are mapped to pixels through the view (scale, viewport,
// y up to y down); without a view one point is one pixel. Drawing is clipped
// to the view's viewport, so a letterboxed frame keeps clean bars.
//
// A frame's draws are recorded first and handed to SDL in endFrame. Where
// the frame keeps its pixels from one frame to the next (the offscreen frame,
// and a window drawn in software), only the rectangles where this frame's
// draws differ from the last one's are drawn again, from a copy of the frame
// taken below the first draw that changes, and only those rectangles are
// shown. The picture is the same as a full redraw's, pixel for pixel.
//
// A window draws with SDL's OpenGL renderer only when the machine has a GPU;
// where OpenGL would be Mesa's software rasteriser (no GPU device, a virtual
// display), SDL's software renderer draws into the window's own pixels: the
// same picture for a fraction of the memory and threads.
//
// Made, used and destroyed on the main thread. Destroying it lets go of every
// texture copy it made; the textures upload again to the next renderer.
class SdlRenderer : public Renderer {
public:
    static constexpr uint32_t kOffscreenFormat = 0x16362004u; // SDL_PIXELFORMAT_ARGB8888
    // nullptr (with a log line) when SDL cannot make a renderer for the window.
    // VELQUOR_RENDERER=software or =accelerated overrides the choice.
    static std::unique_ptr<SdlRenderer> createForWindow(SDL_Window* window, View* view, bool vsync = true);
    // A width x height frame in memory. nullptr (with a log line) for a bad size.
    // Its pixels are ARGB8888, or, to stand for a window's surface in tests,
    // SDL_PIXELFORMAT_RGB888 (XRGB).
    static std::unique_ptr<SdlRenderer> createOffscreen(int width, int height, View* view,
                                                        uint32_t pixelFormat = kOffscreenFormat);

    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void beginFrame(const Color4B& clearColor) override;
    void endFrame() override;
    void drawTexture(Texture2D* texture, const Rect& textureRect, const AffineTransform& nodeToWorld,
                     const Size& size, const Color4B& color, BlendMode blend = BlendMode::ALPHA) override;
    void drawSolidRect(const AffineTransform& nodeToWorld, const Size& size, const Color4B& color) override;
    void drawTriangles(Texture2D* texture, const Vertex2D* vertices, int vertexCount, const int* indices,
                       int indexCount, BlendMode blend = BlendMode::ALPHA) override;
    void pushClipRect(const Rect& worldRect) override;
    void popClipRect() override;
    bool isClippedAway() const override { return currentClip().isEmpty(); }
    void pushOpacity(float factor) override;
    void popOpacity() override;
    Size getFrameSize() const override;
    bool readPixels(Image& out) override;

    View* getView() const { return _view.get(); }
    void setView(View* view);
    bool isOffscreen() const { return _surface != nullptr; }
    // The offscreen frame's pixels (null for a window).
    const SDL_Surface* getOffscreenSurface() const { return _surface; }
    // Draws with SDL's software renderer (always true offscreen).
    bool isSoftware() const { return _software; }
    SDL_Renderer* getSdlRenderer() const { return _renderer; }
    // Draw calls handed to SDL by the last endFrame.
    int getDrawCallCount() const { return _drawCalls; }

    // Blend round gauges that stand still from layers of their own (on by
    // default; off, SDL fills their triangles every time, which the tests compare against).
    void setOwnTriangles(bool enabled) { _ownTriangles = enabled; }
    // How many such layers the renderer keeps now.
    size_t getTriangleLayerCount() const { return _triangleLayers.size(); }

    // Redraw only what changed where the frame keeps its pixels (on by default).
    void setPartialRedraw(bool enabled);
    bool isPartialRedraw() const { return _partialRedraw; }
    // The next frame is drawn and shown whole (the window was uncovered or resized).
    void invalidateFrame() { _invalidated = true; }
    // What the last endFrame drew again.
    const RedrawPlan& getLastRedraw() const { return _lastPlan; }
    // How many texture copies this renderer holds.
    size_t getUploadedTextureCount() const { return _handles.size(); }

    // Uploads now instead of on the first draw (e.g. behind a loading screen).
    bool prepareTexture(Texture2D* texture);

private:
    friend class SdlTextureHandle;

    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface, SDL_Window* window, bool software, View* view);
    void updateMapping();
    SdlTextureHandle* nativeTexture(Texture2D* texture);
    void forgetHandle(SdlTextureHandle* handle);
    const PixelRect& currentClip() const { return _clips.empty() ? _baseClip : _clips.back(); }
    uint8_t scaledAlpha(uint8_t alpha) const;
    Vec2 toPixels(const Vec2& designPoint) const;
    // Logs the first refusal of non-finite geometry; false.
    bool refuseGeometry(const char* what);
    void drawTexturePart(Texture2D* texture, const Rect& textureRect, const AffineTransform& nodeToWorld,
                         const Size& size, const Color4B& color, BlendMode blend, bool mayCrop);
    // A quad whose outline spans more than kHugeFrames frames of pixels.
    bool isHugeOnScreen(const AffineTransform& toPixel, const Size& size) const;
    // Draws only the texture pixels of the quad that reach into the clip.
    void drawVisiblePart(Texture2D* texture, const Rect& textureRect, const AffineTransform& nodeToWorld,
                         const AffineTransform& toPixel, const Size& size, const Color4B& color, BlendMode blend);
    void recordQuadGeometry(Texture2D* source, SdlTextureHandle* texture, const AffineTransform& toPixel,
                            const Size& size, const Rect& uvRect, const Color4B& color, int blendMode);
    void record(DrawCommand& command);
    // Records two triangles over the four vertices from firstVertex; false when nothing of them shows.
    bool recordQuad(DrawCommand& command, uint32_t firstVertex);

    // Hands the recorded frame to SDL, whole or in part, and shows it.
    void renderFrame();
    void execute(const DrawCommand& command, const PixelRect& clip);
    // Blends a copy (unscaled, or from its kept stretch; tinted or not) straight
    // into the frame's pixels, as SDL would; false where SDL must draw it.
    bool blendOver(const DrawCommand& command, const PixelRect& clip);
    // Blends a translucent plain rectangle into the frame's pixels, as SDL would; false where SDL must.
    bool fillOver(const DrawCommand& command, const PixelRect& clip);
    // Triangles this renderer may blend from a layer of their own (TriangleLayers).
    bool mayLayerTriangles(const DrawCommand& command) const;
    // Blends triangles that stood still from their layer; false where SDL must fill them.
    bool blendTriangles(const DrawCommand& command, const PixelRect& clip);
    // A smoothly scaled copy that SDL would stretch whole (the same pixels under any narrower clip).
    bool stretchesWhole(const DrawCommand& command) const;
    // The frame's pixels where the renderer's own blending may write them (32-bit ARGB or XRGB), else null.
    SDL_Surface* blendableTarget() const;
    struct StretchKey {
        uint64_t textureId;
        PixelRect src;
        int w, h;
        PixelRect window; // the part of the stretched picture kept, from its top left
        bool operator==(const StretchKey&) const = default;
    };
    struct StretchedCopy {
        StretchKey key;
        std::vector<uint32_t> pixels;
        bool used;
    };
    // The picture part of a scaled draw stretched to its drawn size (all of it,
    // or what `area` shows of a huge one), kept while drawn every frame.
    const StretchedCopy* stretchedCopy(const DrawCommand& command, const PixelRect& area, void* pixels, int pitch);
    // What SDL stretches of a smoothly scaled copy that its own clip cuts into, kept likewise.
    const StretchedCopy* clippedStretchedCopy(const DrawCommand& command, void* pixels, int pitch, int texW, int texH);
    void dropUnusedStretchedCopies();
    void setClip(const PixelRect* clip);
    // The pixels the frame keeps (null for a window drawn through OpenGL).
    SDL_Surface* targetSurface() const;
    void saveFrame();
    void restoreFrame(const PixelRect& wanted);
    void destroyDeadTextures();

    SDL_Renderer* _renderer = nullptr;
    SDL_Surface* _surface = nullptr; // the offscreen frame, owned; null for a window
    SDL_Window* _window = nullptr;   // the window drawn into, not owned
    bool _software = true;
    bool _blendsLikeSdl = false; // blendOver gives SDL's pixels with the SDL we run on
    RefPtr<View> _view;
    std::thread::id _thread;

    // Design points to pixels: x' = _scaleX * x + _originX, y' = _originY - _scaleY * y.
    AffineTransform _designToPixel;
    int _frameWidth = 0;
    int _frameHeight = 0;
    PixelRect _baseClip;
    std::vector<PixelRect> _clips;
    std::vector<float> _opacities;
    float _opacity = 1.0f;

    std::unordered_set<SdlTextureHandle*> _handles;
    std::vector<SDL_Texture*> _deadTextures; // let go during a frame whose draws still use them
    std::vector<uint32_t> _uploadBuffer;
    int _drawCalls = 0;
    bool _badIndicesLogged = false;
    bool _badGeometryLogged = false;
    // Beyond this many frames of pixels a picture is cut to what the frame
    // shows before it is drawn (bounds the memory of a huge zoom).
    static constexpr double kHugeFrames = 4.0;

    DrawList _frame;    // this frame's draws
    DrawList _previous; // what the frame shows
    RedrawPlan _lastPlan;
    bool _inFrame = false;
    bool _partialRedraw = true;
    bool _invalidated = true;
    PixelRect _appliedClip{-1, -1, -1, -1};
    std::vector<StretchedCopy> _stretched;
    TriangleLayers _triangleLayers;
    bool _ownTriangles = true;
    std::vector<uint8_t> _saved; // the frame after its first _savedIndex draws
    size_t _savedIndex = 0;
    int _savedPitch = 0;
};

} // namespace vq
