#pragma once

#include "engine/base/RefPtr.h"
#include "engine/platform/View.h"
#include "engine/render/Renderer.h"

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
// Made, used and destroyed on the main thread. Destroying it lets go of every
// texture copy it made; the textures upload again to the next renderer.
class SdlRenderer : public Renderer {
public:
    // nullptr (with a log line) when SDL cannot make a renderer for the window.
    static std::unique_ptr<SdlRenderer> createForWindow(SDL_Window* window, View* view, bool vsync = true);
    // A width x height frame in memory. nullptr (with a log line) for a bad size.
    static std::unique_ptr<SdlRenderer> createOffscreen(int width, int height, View* view);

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
    void pushOpacity(float factor) override;
    void popOpacity() override;
    Size getFrameSize() const override;
    bool readPixels(Image& out) override;

    View* getView() const { return _view.get(); }
    void setView(View* view);
    bool isOffscreen() const { return _surface != nullptr; }
    SDL_Renderer* getSdlRenderer() const { return _renderer; }
    // Draw calls handed to SDL since the last beginFrame.
    int getDrawCallCount() const { return _drawCalls; }
    // How many texture copies this renderer holds.
    size_t getUploadedTextureCount() const { return _handles.size(); }

    // Uploads now instead of on the first draw (e.g. behind a loading screen).
    bool prepareTexture(Texture2D* texture);

private:
    friend class SdlTextureHandle;

    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface, View* view);
    void updateMapping();
    SdlTextureHandle* nativeTexture(Texture2D* texture);
    void forgetHandle(SdlTextureHandle* handle);
    void applyClip();
    uint8_t scaledAlpha(uint8_t alpha) const;
    Vec2 toPixels(const Vec2& designPoint) const;
    void drawQuadGeometry(SDL_Texture* texture, const AffineTransform& toPixel, const Size& size,
                          const Rect& uvRect, const Color4B& color, int blendMode);

    SDL_Renderer* _renderer = nullptr;
    SDL_Surface* _surface = nullptr; // the offscreen frame, owned; null for a window
    RefPtr<View> _view;
    std::thread::id _thread;

    // Design points to pixels: x' = _scaleX * x + _originX, y' = _originY - _scaleY * y.
    AffineTransform _designToPixel;
    int _frameWidth = 0;
    int _frameHeight = 0;
    struct PixelRect {
        int x = 0, y = 0, w = 0, h = 0;
    };
    PixelRect _baseClip;
    std::vector<PixelRect> _clips;
    std::vector<float> _opacities;
    float _opacity = 1.0f;

    std::unordered_set<SdlTextureHandle*> _handles;
    std::vector<uint32_t> _uploadBuffer;
    std::vector<SDL_Vertex> _vertexBuffer;
    int _drawCalls = 0;
    bool _badIndicesLogged = false;
};

} // namespace vq
