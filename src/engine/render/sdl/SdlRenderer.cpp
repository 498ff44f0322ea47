#include "engine/render/sdl/SdlRenderer.h"

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/render/sdl/PixelBlend.h"
#include "engine/render/sdl/RendererChoice.h"
#include "engine/render/sdl/StretchWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>

namespace vq {

static_assert(SdlRenderer::kOffscreenFormat == SDL_PIXELFORMAT_ARGB8888);

// One texture as this renderer holds it.
class SdlTextureHandle final : public TextureHandle {
public:
    SdlTextureHandle(SdlRenderer* owner, SDL_Texture* texture, bool opaque)
        : _owner(owner), _texture(texture), _opaque(opaque) {}
    // A renderer that dies first sets _owner to null, so a handle that outlives it skips this
    // call.
    ~SdlTextureHandle() override {
        if (_owner) {
            _owner->forgetHandle(this);
        }
    }
    Renderer* getOwner() const override { return _owner; }

    SdlRenderer* _owner;
    SDL_Texture* _texture; // null when the upload failed: the texture then draws nothing
    bool _opaque;          // no pixel with alpha below 255: plain copies need no blending
    Texture2D::Filter _filter = Texture2D::Filter::LINEAR;
};

namespace {

constexpr float kAxisEpsilon = 1e-5f;
// SDL's turned copies and triangles may reach a pixel past their exact outline.
constexpr int kSampledMargin = 2;

SDL_BlendMode toSdl(BlendMode blend) {
    return blend == BlendMode::ADDITIVE ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

SDL_ScaleMode toSdl(Texture2D::Filter filter) {
    return filter == Texture2D::Filter::NEAREST ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
}

// Far beyond any frame (and exact in a float), so that sums of pixel edges stay inside an int.
constexpr float kPixelLimit = 1.0e8f;

// Rounds to the nearest pixel, saturating: a point far off the frame stays far off it.
int roundToInt(float v) {
    if (std::isnan(v)) {
        return 0;
    }
    return static_cast<int>(std::lround(std::clamp(v, -kPixelLimit, kPixelLimit)));
}

bool isFinite(const AffineTransform& m) {
    return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
           std::isfinite(m.tx) && std::isfinite(m.ty);
}

bool isFinite(const Size& size) { return std::isfinite(size.width) && std::isfinite(size.height); }

SDL_Rect toSdl(const PixelRect& r) { return {r.x, r.y, r.w, r.h}; }

// SDL's smooth stretch of an ARGB picture (or of its part) into an ARGB buffer of outW x outH.
bool stretchLinear(const void* pixels, int w, int h, int pitch, const SDL_Rect* part, uint32_t* out, int outW,
                   int outH) {
    SDL_Surface* from =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<void*>(pixels), w, h, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormatFrom(out, outW, outH, 32, outW * 4, SDL_PIXELFORMAT_ARGB8888);
    const bool ok = from && to && SDL_SoftStretchLinear(from, part, to, nullptr) == 0;
    SDL_FreeSurface(from);
    SDL_FreeSurface(to);
    return ok;
}

// The pixels an axis-aligned transform covers with the node rectangle (0, 0, size).
// Edges are rounded on their own so that neighbouring tiles never leave a gap.
bool pixelRect(const AffineTransform& m, const Size& size, PixelRect& out) {
    // Takes m.b and m.c as zero; callers test that first. Under a mirrored transform xb may be
    // less than xa, hence the sorting below.
    const float xa = m.tx;
    const float xb = m.a * size.width + m.tx;
    const float ya = m.ty;                     // node y = 0 (bottom)
    const float yb = m.d * size.height + m.ty; // node y = height (top)
    // Two tiles spanning 0 to 10.4 and 10.4 to 20.8 become 0 to 10 and 10 to 21: the shared edge
    // rounds to the same pixel and the widths absorb the difference.
    const int x0 = roundToInt(std::min(xa, xb));
    const int x1 = roundToInt(std::max(xa, xb));
    const int y0 = roundToInt(std::min(ya, yb));
    const int y1 = roundToInt(std::max(ya, yb));
    out = {x0, y0, x1 - x0, y1 - y0};
    // A sliver from 10.1 to 10.4 rounds to no width and counts as not visible.
    return x1 > x0 && y1 > y0;
}

// The whole pixels around a set of points, with a margin for sampling.
PixelRect outline(const SDL_Vertex* vertices, size_t count) {
    float minX = vertices[0].position.x, maxX = minX;
    float minY = vertices[0].position.y, maxY = minY;
    for (size_t i = 1; i < count; ++i) {
        minX = std::min(minX, vertices[i].position.x);
        maxX = std::max(maxX, vertices[i].position.x);
        minY = std::min(minY, vertices[i].position.y);
        maxY = std::max(maxY, vertices[i].position.y);
    }
    // Callers refuse non-finite points; far outside the frame the float to int step must not overflow.
    const int x0 = roundToInt(std::floor(minX));
    const int y0 = roundToInt(std::floor(minY));
    const int x1 = roundToInt(std::ceil(maxX));
    const int y1 = roundToInt(std::ceil(maxY));
    return PixelRect{x0, y0, x1 - x0, y1 - y0}.grown(kSampledMargin);
}

// Indices of quads one after the other, each its four vertices as two triangles (0 1 2, 2 1 3).
bool isQuadList(const int* indices, int indexCount, int vertexCount) {
    if (!indices || vertexCount < 8 || vertexCount % 4 != 0 || indexCount != vertexCount / 4 * 6) {
        return false;
    }
    for (int q = 0; q < vertexCount / 4; ++q) {
        const int* i = indices + 6 * q;
        const int v = 4 * q;
        if (i[0] != v || i[1] != v + 1 || i[2] != v + 2 || i[3] != v + 2 || i[4] != v + 1 || i[5] != v + 3) {
            return false;
        }
    }
    return true;
}

} // namespace

// Tries the accelerated renderer if the choice allows it and falls back to the software one,
// replacing the choice along with its reason so that the log line and the _software flag describe
// the renderer really in use. Returns null when neither can be made.
std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(SDL_Window* window, View* view, bool vsync) {
    if (!window) {
        log("renderer: no window to draw into");
        return nullptr;
    }
    RendererChoice choice = chooseWindowRenderer();
    SDL_Renderer* renderer = nullptr;
    if (!choice.software) {
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        const Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        renderer = SDL_CreateRenderer(window, -1, flags);
        if (!renderer) {
            choice = {true, std::string("no accelerated renderer: ") + SDL_GetError()};
        } else if (std::string gl = choice.checkGl ? softwareGlName(renderer) : ""; !gl.empty()) {
            // Rarely reached (a GPU device, yet no driver for it): the rasteriser
            // stays loaded, but at least draws nothing.
            SDL_DestroyRenderer(renderer);
            // A null renderer here sends control into the software branch below.
            renderer = nullptr;
            choice = {true, "OpenGL is " + gl + ", a software rasteriser"};
        }
    }
    if (!renderer) {
        // The window's pixels in memory, shown with shared-memory X images; never
        // through an OpenGL texture, which would bring the software rasteriser back.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        log("renderer: SDL could not make a renderer for the window: %s", SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    log("renderer: the window draws with SDL's %s renderer (%s)", info.name ? info.name : "?", choice.reason.c_str());
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, nullptr, window, choice.software, view));
}

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int width, int height, View* view, uint32_t pixelFormat) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384 ||
        (pixelFormat != SDL_PIXELFORMAT_ARGB8888 && pixelFormat != SDL_PIXELFORMAT_RGB888)) {
        log("renderer: offscreen frame of %dx%d refused", width, height);
        return nullptr;
    }
    // ARGB8888 is the software blitter's fastest format; textures use it too.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, pixelFormat);
    if (!surface) {
        log("renderer: no offscreen frame of %dx%d: %s", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        log("renderer: no software renderer: %s", SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, surface, nullptr, true, view));
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface, SDL_Window* window, bool software,
                         View* view)
    : _renderer(renderer), _surface(surface), _window(window), _software(software), _view(view),
      _thread(std::this_thread::get_id()) {
    TextureCache::setMainThread(_thread);
    updateMapping();
    // The sums below are those of SDL 2.26's blitters; another SDL may blend
    // with others, and then draws by itself.
    SDL_version linked{};
    SDL_GetVersion(&linked);
    _blendsLikeSdl = kHasExactBlendRows && linked.major == 2 && linked.minor == 26;
    // VELQUOR_OWN_TRIANGLES=0 leaves every triangle to SDL's filler (to compare screenshots).
    if (const char* own = std::getenv("VELQUOR_OWN_TRIANGLES"); own && std::strcmp(own, "0") == 0) {
        _ownTriangles = false;
    }
}

SdlRenderer::~SdlRenderer() {
    failCaptureRequests();
    // The textures outlive us; their handles must not reach back into a dead renderer.
    for (SdlTextureHandle* handle : _handles) {
        // Textures go before the renderer, since SDL_DestroyRenderer frees those still attached
        // and their pointers would then dangle. A failed upload left null here.
        if (handle->_texture) {
            SDL_DestroyTexture(handle->_texture);
        }
        handle->_texture = nullptr;
        handle->_owner = nullptr;
    }
    _handles.clear();
    destroyDeadTextures();
    // The surface is the renderer's target and must be freed after it.
    SDL_DestroyRenderer(_renderer);
    if (_surface) {
        SDL_FreeSurface(_surface);
    }
}

void SdlRenderer::setPartialRedraw(bool enabled) {
    _partialRedraw = enabled;
    // Forces one whole frame, so the first frame after the switch does not build on what the
    // target held.
    _invalidated = true;
}

void SdlRenderer::setView(View* view) {
    _view = view;
    updateMapping();
}

Size SdlRenderer::getFrameSize() const {
    return {static_cast<float>(_frameWidth), static_cast<float>(_frameHeight)};
}

// Works out the frame size in pixels, the transform from design space to pixels and the clip that
// draws start from. It runs at each beginFrame, so a resized window is picked up there and not in
// the middle of a frame.
void SdlRenderer::updateMapping() {
    int w = 0;
    int h = 0;
    if (_surface) {
        w = _surface->w;
        h = _surface->h;
    } else if (SDL_GetRendererOutputSize(_renderer, &w, &h) != 0) {
        // If the size cannot be read, the frame is empty and its viewport clip has no pixels.
        w = h = 0;
    }
    _frameWidth = std::max(w, 0);
    _frameHeight = std::max(h, 0);

    float scaleX = 1, scaleY = 1, originX = 0, originY = 0;
    float designHeight = static_cast<float>(_frameHeight);
    PixelRect viewport{0, 0, _frameWidth, _frameHeight};
    if (_view) {
        // A high-density window has more pixels than the view's frame has points.
        const Size frame = _view->getFrameSize();
        // A view of 1280 points on a window 2560 pixels wide has density 2. A zero-sized view
        // falls back to 1 instead of dividing by zero.
        const float densityX = frame.width > 0 ? static_cast<float>(_frameWidth) / frame.width : 1.0f;
        const float densityY = frame.height > 0 ? static_cast<float>(_frameHeight) / frame.height : 1.0f;
        const Rect vp = _view->getViewportRect();
        scaleX = _view->getScaleX() * densityX;
        scaleY = _view->getScaleY() * densityY;
        originX = vp.origin.x * densityX;
        originY = vp.origin.y * densityY;
        designHeight = _view->getDesignResolutionSize().height;
        // The viewport is cut to the frame, so an origin left of or above it gives a clip starting
        // at 0, and one wholly outside gives size 0.
        const int x0 = std::max(0, roundToInt(originX));
        const int y0 = std::max(0, roundToInt(originY));
        const int x1 = std::min(_frameWidth, roundToInt(originX + vp.size.width * densityX));
        const int y1 = std::min(_frameHeight, roundToInt(originY + vp.size.height * densityY));
        viewport = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    // Design y runs up and pixel y runs down, hence the negative scale and the shifted origin.
    // With scale 2, origin 0 and design height 720, y = 0 maps to pixel 1440 and y = 720 to pixel
    // 0.
    _designToPixel = {scaleX, 0, 0, -scaleY, originX, originY + designHeight * scaleY};
    _baseClip = viewport;
}

Vec2 SdlRenderer::toPixels(const Vec2& designPoint) const { return _designToPixel.apply(designPoint); }

uint8_t SdlRenderer::scaledAlpha(uint8_t alpha) const {
    if (_opacity >= 1.0f) {
        return alpha;
    }
    // Alpha 200 under opacity 0.5 becomes 100. Small values can round to 0, and the callers drop
    // such draws.
    return static_cast<uint8_t>(std::lround(static_cast<float>(alpha) * _opacity));
}

void SdlRenderer::beginFrame(const Color4B& clearColor) {
    // The mapping comes first because the list stores the frame size, which planRedraw compares to
    // notice a resize.
    updateMapping();
    // Clips and opacities left over from an unbalanced frame are dropped here and do not leak into
    // the next one.
    _clips.clear();
    _opacities.clear();
    _opacity = 1.0f;
    _frame.clear(clearColor, _frameWidth, _frameHeight);
    _inFrame = true;
}

// Paints the recorded frame, shows it and turns it into the reference for the next one. The order
// matters: captures come before the present, because SDL treats the back buffer as invalid
// afterwards, and the dead textures are freed once no command will be painted from them.
void SdlRenderer::endFrame() {
    if (!_inFrame) {
        return;
    }
    renderFrame();
    runCaptureRequests();
    if (!_surface) {
        // A software window that was partly repainted sends just the changed rectangles to the
        // screen. With an empty plan it sends nothing, as the window already shows the frame.
        if (!_software || _lastPlan.full) {
            SDL_RenderPresent(_renderer);
        } else if (!_lastPlan.rects.empty()) {
            std::vector<SDL_Rect> rects;
            for (const PixelRect& r : _lastPlan.rects) {
                rects.push_back(toSdl(r));
            }
            SDL_UpdateWindowSurfaceRects(_window, rects.data(), static_cast<int>(rects.size()));
        }
    }
    // The swap keeps the vectors' storage in use: beginFrame clears the older list and fills it
    // again. _previous still holds texture pointers, but they are not drawn from, and comparison
    // goes by content id.
    std::swap(_previous, _frame);
    destroyDeadTextures();
    dropUnusedStretchedCopies();
}

// The memory SDL's software renderer paints into, or null for an accelerated window, where the
// pixels cannot be reached and each frame is drawn whole.
SDL_Surface* SdlRenderer::targetSurface() const {
    if (_surface) {
        return _surface;
    }
    return _software && _window ? SDL_GetWindowSurface(_window) : nullptr;
}

void SdlRenderer::renderFrame() {
    _inFrame = false;
    _drawCalls = 0;
    SDL_Surface* target = targetSurface();
    const bool keepsPixels = _partialRedraw && target && target->format->BytesPerPixel == 4 &&
                             target->w == _frameWidth && target->h == _frameHeight;
    if (keepsPixels && !_invalidated) {
        _lastPlan = planRedraw(_previous, _frame, _savedIndex);
    } else {
        _lastPlan = RedrawPlan{};
        _lastPlan.full = true;
        // Where the next frames will likely change, to keep a copy below it.
        _lastPlan.prefix = keepsPixels ? commonPrefix(_previous, _frame) : 0;
    }
    _invalidated = false;
    if (_lastPlan.prefix < _savedIndex) {
        // A draw below the kept copy changed: the copy no longer shows what they draw.
        _savedIndex = 0;
    }
    const std::vector<DrawCommand>& commands = _frame.commands;
    const Color4B& clear = _frame.clearColor;
    if (_lastPlan.full) {
        setClip(nullptr);
        // A first draw that paints every pixel of the frame (an opaque
        // background) makes the clear redundant.
        const PixelRect frame{0, 0, _frameWidth, _frameHeight};
        const bool covered = !commands.empty() && commands[0].blend == SDL_BLENDMODE_NONE &&
                             (commands[0].kind == DrawCommand::Kind::COPY || commands[0].kind == DrawCommand::Kind::FILL) &&
                             commands[0].clip == frame && commands[0].dst.contains(frame);
        if (!covered) {
            SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(_renderer, clear.r, clear.g, clear.b, clear.a);
            SDL_RenderClear(_renderer);
        }
        // Keep the frame as it is below the first draw that changed: the next
        // frames most likely change from there on too.
        const size_t saveAt = keepsPixels && _lastPlan.prefix < commands.size() ? _lastPlan.prefix : 0;
        _savedIndex = 0;
        for (size_t i = 0; i < commands.size(); ++i) {
            if (i == saveAt && saveAt > 0) {
                saveFrame();
            }
            execute(commands[i], commands[i].clip);
        }
        SDL_RenderFlush(_renderer);
        return;
    }
    for (const PixelRect& rect : _lastPlan.rects) {
        if (_lastPlan.base > 0) {
            restoreFrame(rect);
        } else {
            setClip(&rect);
            SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(_renderer, clear.r, clear.g, clear.b, clear.a);
            const SDL_Rect fill = toSdl(rect);
            SDL_RenderFillRect(_renderer, &fill);
        }
        for (size_t i = _lastPlan.base; i < commands.size(); ++i) {
            const DrawCommand& command = commands[i];
            if (command.bounds.intersects(rect)) {
                execute(command, command.clip.intersection(rect));
            }
        }
    }
    SDL_RenderFlush(_renderer);
}

// Copies the whole target while renderFrame is part way through its commands. The flush brings the
// draws issued so far into the pixels, without which the copy would lack some of them.
void SdlRenderer::saveFrame() {
    SDL_RenderFlush(_renderer);
    SDL_Surface* target = targetSurface();
    if (!target || SDL_LockSurface(target) != 0) {
        return;
    }
    _savedPitch = target->pitch;
    const size_t bytes = static_cast<size_t>(target->pitch) * static_cast<size_t>(target->h);
    _saved.resize(bytes);
    std::memcpy(_saved.data(), target->pixels, bytes);
    SDL_UnlockSurface(target);
    // Set last, so that a failed lock leaves the index at 0 and later plans start from the clear
    // colour.
    _savedIndex = _lastPlan.prefix;
}

void SdlRenderer::restoreFrame(const PixelRect& wanted) {
    SDL_RenderFlush(_renderer);
    SDL_Surface* target = targetSurface();
    const PixelRect rect = wanted.intersection({0, 0, target ? target->w : 0, target ? target->h : 0});
    if (!target || rect.isEmpty() || target->pitch != _savedPitch ||
        _saved.size() < static_cast<size_t>(target->pitch) * static_cast<size_t>(target->h) ||
        SDL_LockSurface(target) != 0) {
        return;
    }
    const size_t rowBytes = static_cast<size_t>(rect.w) * 4;
    for (int y = rect.y; y < rect.bottom(); ++y) {
        const size_t offset = static_cast<size_t>(y) * static_cast<size_t>(_savedPitch) + static_cast<size_t>(rect.x) * 4;
        std::memcpy(static_cast<uint8_t*>(target->pixels) + offset, _saved.data() + offset, rowBytes);
    }
    SDL_UnlockSurface(target);
}

// Remembers the clip last given to SDL and skips the call when it is unchanged. Setting SDL's clip
// anywhere else would make that memory wrong.
void SdlRenderer::setClip(const PixelRect* clip) {
    if (!clip) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        // A rectangle of negative size stands for no clip, so the next real one is passed on.
        _appliedClip = {-1, -1, -1, -1};
        return;
    }
    if (*clip == _appliedClip) {
        return;
    }
    const SDL_Rect rect = toSdl(*clip);
    SDL_RenderSetClipRect(_renderer, &rect);
    _appliedClip = *clip;
}

void SdlRenderer::execute(const DrawCommand& c, const PixelRect& clip) {
    setClip(&clip);
    const auto blend = static_cast<SDL_BlendMode>(c.blend);
    switch (c.kind) {
    case DrawCommand::Kind::COPY:
    case DrawCommand::Kind::COPY_EX: {
        SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
        SDL_SetTextureAlphaMod(c.texture, c.color.a);
        SDL_SetTextureBlendMode(c.texture, blend);
        if (c.kind == DrawCommand::Kind::COPY && blendOver(c, clip)) {
            break;
        }
        const SDL_Rect src = toSdl(c.src);
        if (c.kind == DrawCommand::Kind::COPY) {
            const SDL_Rect dst = toSdl(c.dst);
            SDL_RenderCopy(_renderer, c.texture, &src, &dst);
        } else {
            SDL_RenderCopyExF(_renderer, c.texture, &src, &c.fdst, c.angle, nullptr,
                              static_cast<SDL_RendererFlip>(c.flip));
        }
        break;
    }
    case DrawCommand::Kind::FILL: {
        if (c.blend == SDL_BLENDMODE_BLEND && fillOver(c, clip)) {
            break;
        }
        SDL_SetRenderDrawBlendMode(_renderer, blend);
        SDL_SetRenderDrawColor(_renderer, c.color.r, c.color.g, c.color.b, c.color.a);
        const SDL_Rect dst = toSdl(c.dst);
        SDL_RenderFillRect(_renderer, &dst);
        break;
    }
    case DrawCommand::Kind::GEOMETRY:
        if (blendTriangles(c, clip)) {
            break;
        }
        SDL_SetTextureColorMod(c.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(c.texture, 255);
        SDL_SetTextureBlendMode(c.texture, blend);
        // SDL may turn a quad of one colour into a plain fill, which blends by the draw mode.
        SDL_SetRenderDrawBlendMode(_renderer, blend);
        SDL_RenderGeometry(_renderer, c.texture, &_frame.vertices[c.firstVertex], static_cast<int>(c.vertexCount),
                           c.indexCount > 0 ? &_frame.indices[c.firstIndex] : nullptr,
                           static_cast<int>(c.indexCount));
        break;
    }
    ++_drawCalls;
}

SDL_Surface* SdlRenderer::blendableTarget() const {
    SDL_Surface* target = targetSurface();
    // A window's surface is XRGB where the screen has no alpha: the same
    // layout, and SDL blends into it with the same sums.
    if (!target || SDL_MUSTLOCK(target) ||
        (target->format->format != SDL_PIXELFORMAT_ARGB8888 && target->format->format != SDL_PIXELFORMAT_RGB888)) {
        return nullptr;
    }
    return target;
}

bool SdlRenderer::stretchesWhole(const DrawCommand& c) const {
    // Scaled smoothly, SDL stretches the picture into a scratch copy of the
    // drawn size and blends that unscaled; a copy kept from the last frames
    // gives the same pixels. It does so when the picture reaches past the
    // frame's edge (then clipping the unscaled blend) or lies wholly inside
    // its clip; clipped inside the frame, SDL stretches only a part,
    // differently. Only the draw's own clip counts: a redraw's narrower one
    // blends a part of the same copy.
    const PixelRect frame{0, 0, _frameWidth, _frameHeight};
    return c.filter == static_cast<uint8_t>(Texture2D::Filter::LINEAR) &&
           (c.dst.intersection(frame) != c.dst || c.dst.intersection(c.clip) == c.dst);
}

bool SdlRenderer::mayLayerTriangles(const DrawCommand& c) const {
    // Whole inside their clip: SDL fills them unclipped, as the layer does.
    return _ownTriangles && _software && _blendsLikeSdl && c.kind == DrawCommand::Kind::GEOMETRY &&
           c.blend == SDL_BLENDMODE_BLEND && c.indexCount >= 3 &&
           c.clip.contains(outline(&_frame.vertices[c.firstVertex], c.vertexCount)) &&
           TriangleLayers::layersNeeded(&_frame.vertices[c.firstVertex], c.vertexCount,
                                        &_frame.indices[c.firstIndex], c.indexCount) > 0 &&
           blendableTarget() != nullptr;
}

bool SdlRenderer::blendTriangles(const DrawCommand& c, const PixelRect& clip) {
    if (c.kind != DrawCommand::Kind::GEOMETRY || !c.exactUnderClip) {
        return false; // not fit for a layer, or new in this frame
    }
    SDL_Surface* target = blendableTarget();
    if (!target) {
        return false;
    }
    const TriangleLayers::Layer* layer = _triangleLayers.layer(
        _renderer, c.texture, c.textureId, c.filter, &_frame.vertices[c.firstVertex], c.vertexCount,
        &_frame.indices[c.firstIndex], c.indexCount, static_cast<long long>(_frameWidth) * _frameHeight);
    // Drawing the layer moved SDL's clip.
    _appliedClip = {-1, -1, -1, -1};
    if (!layer) {
        return false;
    }
    const PixelRect area = layer->area.intersection(clip).intersection({0, 0, target->w, target->h});
    SDL_RenderFlush(_renderer);
    for (int row = 0; row < area.h; ++row) {
        auto* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) +
                                               static_cast<ptrdiff_t>(area.y + row) * target->pitch) +
                   area.x;
        const uint32_t* from = layer->pixels.data() +
                               static_cast<size_t>(area.y - layer->area.y + row) * static_cast<size_t>(layer->area.w) +
                               static_cast<size_t>(area.x - layer->area.x);
        // The layer holds SDL's tinted texels; the filler blends them as the generic blitter does.
        blendRowModulated(to, from, area.w, 255, 255, 255, 255);
        if (!layer->last.empty()) {
            blendRowModulated(to, from - layer->pixels.data() + layer->last.data(), area.w, 255, 255, 255, 255);
        }
    }
    return true;
}

bool SdlRenderer::fillOver(const DrawCommand& c, const PixelRect& clip) {
    // A translucent rectangle (a fade, a dialog's dimming): SDL fills it a
    // channel at a time with a division each; the same sums four pixels at a time.
    if (!_software || !_blendsLikeSdl) {
        return false;
    }
    SDL_Surface* target = blendableTarget();
    if (!target) {
        return false;
    }
    const PixelRect area = c.dst.intersection(clip).intersection({0, 0, target->w, target->h});
    if (area.isEmpty()) {
        return true;
    }
    SDL_RenderFlush(_renderer);
    const bool hasAlpha = target->format->format == SDL_PIXELFORMAT_ARGB8888;
    for (int row = 0; row < area.h; ++row) {
        auto* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) +
                                               static_cast<ptrdiff_t>(area.y + row) * target->pitch) +
                   area.x;
        blendFillRow(to, area.w, c.color.r, c.color.g, c.color.b, c.color.a, hasAlpha);
    }
    return true;
}

bool SdlRenderer::blendOver(const DrawCommand& c, const PixelRect& clip) {
    // The common draw of a story screen: a picture with soft edges (a character,
    // a window, a glyph, a tinted name plate) blended.
    const bool scaled = c.src.w != c.dst.w || c.src.h != c.dst.h;
    // Stretched past a frame's worth of pixels: only what is drawn now is
    // stretched, here, whatever the filter (a plain copy of an opaque picture
    // too), or SDL would stretch all of it first.
    const bool huge = scaled && c.dst.area() > static_cast<long long>(_frameWidth) * _frameHeight;
    // (_blendsLikeSdl holds only where the rows have SDL's exact sums.)
    // A plain copy of an opaque picture scaled (every picture of a window
    // whose size is not the design size) is SDL's stretch of the whole
    // picture into the frame, every frame; the kept stretched copy gives its
    // pixels (opaque: the over-blend copies them), as does the kept stretch of
    // the part that a clip cutting into it shows.
    const bool plainScaled = c.blend == SDL_BLENDMODE_NONE && scaled &&
                             (huge || c.filter == static_cast<uint8_t>(Texture2D::Filter::LINEAR));
    if (!_software || (!_blendsLikeSdl && !huge) || (c.blend != SDL_BLENDMODE_BLEND && !plainScaled)) {
        return false;
    }
    const bool modulated = c.color.r != 255 || c.color.g != 255 || c.color.b != 255 || c.color.a != 255;
    SDL_Surface* target = blendableTarget();
    if (!target) {
        return false;
    }
    const PixelRect frame{0, 0, target->w, target->h};
    // Clipped inside the frame, SDL stretches the part its clip shows: a
    // stretched copy of that part gives its pixels under any narrower clip.
    const bool clippedStretch = scaled && !huge && !stretchesWhole(c);
    if (clippedStretch && c.filter != static_cast<uint8_t>(Texture2D::Filter::LINEAR)) {
        return false;
    }
    Uint32 format = 0;
    int access = 0;
    int texW = 0;
    int texH = 0;
    if (SDL_QueryTexture(c.texture, &format, &access, &texW, &texH) != 0 || format != SDL_PIXELFORMAT_ARGB8888 ||
        access != SDL_TEXTUREACCESS_STREAMING || c.src.x < 0 || c.src.y < 0 || c.src.right() > texW ||
        c.src.bottom() > texH) {
        return false;
    }
    const PixelRect area = c.dst.intersection(clip).intersection(frame);
    if (area.isEmpty()) {
        return true;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(c.texture, nullptr, &pixels, &pitch) != 0) {
        return false;
    }
    int srcX = c.src.x + (area.x - c.dst.x);
    int srcY = c.src.y + (area.y - c.dst.y);
    if (scaled) {
        const StretchedCopy* stretched =
            clippedStretch ? clippedStretchedCopy(c, pixels, pitch, texW, texH) : stretchedCopy(c, area, pixels, pitch);
        SDL_UnlockTexture(c.texture);
        if (!stretched) {
            return false;
        }
        pixels = const_cast<uint32_t*>(stretched->pixels.data());
        pitch = stretched->key.window.w * 4;
        srcX = area.x - c.dst.x - stretched->key.window.x;
        srcY = area.y - c.dst.y - stretched->key.window.y;
    }
    // SDL may still hold earlier draws; they go below this one.
    SDL_RenderFlush(_renderer);
    for (int row = 0; row < area.h; ++row) {
        auto* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) +
                                               static_cast<ptrdiff_t>(area.y + row) * target->pitch) +
                   area.x;
        const auto* from = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(pixels) +
                                                             static_cast<ptrdiff_t>(srcY + row) * pitch) +
                           srcX;
        if (modulated) {
            blendRowModulated(to, from, area.w, c.color.r, c.color.g, c.color.b, c.color.a);
        } else {
            blendRowOver(to, from, area.w);
        }
    }
    if (!scaled) {
        SDL_UnlockTexture(c.texture);
    }
    return true;
}

const SdlRenderer::StretchedCopy* SdlRenderer::stretchedCopy(const DrawCommand& c, const PixelRect& area, void* pixels,
                                                             int pitch) {
    // Up to a frame's worth SDL's own stretch of the whole picture is kept, and
    // reused while the picture moves; beyond that only the part drawn now is
    // stretched, with the same sums, so memory never grows with the zoom.
    const PixelRect whole{0, 0, c.dst.w, c.dst.h};
    const bool smooth = c.filter == static_cast<uint8_t>(Texture2D::Filter::LINEAR);
    const bool partial = whole.area() > static_cast<long long>(_frameWidth) * _frameHeight;
    const PixelRect window = partial ? PixelRect{area.x - c.dst.x, area.y - c.dst.y, area.w, area.h} : whole;
    const StretchKey key{c.textureId, c.src, c.dst.w, c.dst.h, window};
    for (StretchedCopy& copy : _stretched) {
        if (copy.key == key) {
            copy.used = true;
            return &copy;
        }
    }
    StretchedCopy copy{key, std::vector<uint32_t>(static_cast<size_t>(window.w) * static_cast<size_t>(window.h)),
                       true};
    const auto* first = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(pixels) +
                                                          static_cast<ptrdiff_t>(c.src.y) * pitch) +
                        c.src.x;
    if (partial) {
        stretchWindow(first, c.src.w, c.src.h, pitch, c.dst.w, c.dst.h, window, smooth, copy.pixels.data());
    } else {
        if (!stretchLinear(first, c.src.w, c.src.h, pitch, nullptr, copy.pixels.data(), c.dst.w, c.dst.h)) {
            return nullptr;
        }
    }
    _stretched.push_back(std::move(copy));
    return &_stretched.back();
}

const SdlRenderer::StretchedCopy* SdlRenderer::clippedStretchedCopy(const DrawCommand& c, void* pixels, int pitch,
                                                                    int texW, int texH) {
    PixelRect part;
    PixelRect drawn;
    if (!clipScaledBlit(c.src, c.dst, texW, texH, c.clip, part, drawn)) {
        return nullptr;
    }
    // Its window: where the drawn part lies in the whole drawn rectangle.
    const StretchKey key{c.textureId, part, drawn.w, drawn.h,
                         PixelRect{drawn.x - c.dst.x, drawn.y - c.dst.y, drawn.w, drawn.h}};
    for (StretchedCopy& copy : _stretched) {
        if (copy.key == key) {
            copy.used = true;
            return &copy;
        }
    }
    StretchedCopy copy{key, std::vector<uint32_t>(static_cast<size_t>(drawn.w) * static_cast<size_t>(drawn.h)), true};
    const SDL_Rect fromRect = toSdl(part);
    if (!stretchLinear(pixels, texW, texH, pitch, &fromRect, copy.pixels.data(), drawn.w, drawn.h)) {
        return nullptr;
    }
    _stretched.push_back(std::move(copy));
    return &_stretched.back();
}

void SdlRenderer::dropUnusedStretchedCopies() {
    // A copy not drawn in a whole frame belongs to a picture that moved on.
    std::erase_if(_stretched, [](const StretchedCopy& copy) { return !copy.used; });
    for (StretchedCopy& copy : _stretched) {
        copy.used = false;
    }
    _triangleLayers.endFrame();
}

void SdlRenderer::record(DrawCommand& command) {
    // Outside the frame or its clip: nothing to draw, nothing to compare.
    // The clip lies inside the frame; keeping the bounds inside both keeps every
    // rectangle a redraw restores or fills on the frame's pixels.
    command.clip = currentClip().intersection({0, 0, _frameWidth, _frameHeight});
    command.bounds = command.bounds.intersection(command.clip);
    if (command.bounds.isEmpty()) {
        return;
    }
    if (command.kind == DrawCommand::Kind::COPY && !command.exactUnderClip && _software && _blendsLikeSdl &&
        (command.blend == SDL_BLENDMODE_BLEND || command.blend == SDL_BLENDMODE_NONE) && blendableTarget() &&
        command.filter == static_cast<uint8_t>(Texture2D::Filter::LINEAR)) {
        // Blended here from a stretched copy (of the whole picture, or of the
        // part SDL stretches under the draw's own clip): any narrower clip
        // shows the same pixels of it.
        command.exactUnderClip = true;
    }
    if (command.kind == DrawCommand::Kind::GEOMETRY && mayLayerTriangles(command)) {
        // Triangles that stood in the last frame too are blended from a layer
        // of their own, the same under any clip; a gauge that moves every
        // frame is left to SDL, a layer would cost more than it saves.
        const uint64_t key =
            TriangleLayers::key(command.textureId, command.filter, &_frame.vertices[command.firstVertex],
                                command.vertexCount, &_frame.indices[command.firstIndex], command.indexCount);
        _triangleLayers.noteDrawn(key);
        command.exactUnderClip = _triangleLayers.stoodLastFrame(key);
    }
    _frame.commands.push_back(command);
}

// Returns this renderer's handle for a texture, uploading the picture if there is none yet or if
// another renderer holds it. The result is not null, but its _texture is when the pixels were
// missing or the upload failed. That empty handle is kept too, so a broken picture is not tried
// again at each draw.
SdlTextureHandle* SdlRenderer::nativeTexture(Texture2D* texture) {
    TextureHandle* current = texture->getHandle();
    SdlTextureHandle* handle = nullptr;
    // The owner test also justifies the cast: handles with this owner are made in the branch
    // below.
    if (current && current->getOwner() == this) {
        handle = static_cast<SdlTextureHandle*>(current);
    } else {
        const Image* pixels = texture->acquirePixels();
        SDL_Texture* native = nullptr;
        bool opaque = false;
        if (pixels) {
            const int w = pixels->getWidth();
            const int h = pixels->getHeight();
            // In software the renderer reads a streaming texture's pixels in place to blend them itself.
            native = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888,
                                       _software ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, w, h);
            if (!native) {
                log("texture %s (%dx%d) could not be uploaded: %s",
                    texture->getPath().empty() ? "<memory>" : texture->getPath().c_str(), w, h, SDL_GetError());
            } else {
                _uploadBuffer.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
                // The picture holds bytes in the order R, G, B, A, while ARGB8888 is a packed
                // 32-bit value, so the channels are rearranged before the upload.
                SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, pixels->getData().data(), w * 4,
                                  SDL_PIXELFORMAT_ARGB8888, _uploadBuffer.data(), w * 4);
                SDL_UpdateTexture(native, nullptr, _uploadBuffer.data(), w * 4);
                // One pixel with alpha below 255 is enough to make the picture count as not
                // opaque.
                opaque = std::all_of(_uploadBuffer.begin(), _uploadBuffer.end(),
                                     [](uint32_t argb) { return (argb >> 24) == 0xFF; });
                SDL_SetTextureBlendMode(native, SDL_BLENDMODE_BLEND);
                // The limit is 1048576 pixels, or 4 MiB: a 1024x1024 picture keeps the buffer, a
                // 2048x1024 one releases it. Swapping with an empty vector returns the memory,
                // which clear() would not.
                if (_uploadBuffer.size() > (1u << 20)) {
                    // Keep the scratch buffer small between uploads of big pictures.
                    std::vector<uint32_t>().swap(_uploadBuffer);
                }
            }
        }
        auto fresh = std::make_unique<SdlTextureHandle>(this, native, opaque);
        handle = fresh.get();
        // The raw pointer is listed so the destructor can detach the handle; the texture owns it
        // from setHandle on.
        _handles.insert(handle);
        if (native) {
            fresh->_filter = texture->getFilter();
            SDL_SetTextureScaleMode(native, toSdl(fresh->_filter));
        }
        texture->setHandle(std::move(fresh));
        // After a failed upload the pixels are not released.
        if (native) {
            texture->releasePixelsAfterUpload();
        }
    }
    // A filter changed after the upload is caught here at the next draw, without a new upload.
    if (handle->_texture && handle->_filter != texture->getFilter()) {
        handle->_filter = texture->getFilter();
        SDL_SetTextureScaleMode(handle->_texture, toSdl(handle->_filter));
    }
    return handle;
}

// Called by a handle's destructor while this renderer lives. In the middle of a frame the recorded
// commands may still point at the SDL texture, so it is set aside until endFrame; otherwise it is
// destroyed at once.
void SdlRenderer::forgetHandle(SdlTextureHandle* handle) {
    if (handle->_texture) {
        if (_inFrame) {
            _deadTextures.push_back(handle->_texture);
        } else {
            SDL_DestroyTexture(handle->_texture);
        }
        handle->_texture = nullptr;
    }
    _handles.erase(handle);
}

void SdlRenderer::destroyDeadTextures() {
    for (SDL_Texture* texture : _deadTextures) {
        SDL_DestroyTexture(texture);
    }
    _deadTextures.clear();
}

// Uploads a texture ahead of its first draw and tells whether it can be drawn; null gives false.
bool SdlRenderer::prepareTexture(Texture2D* texture) {
    return texture && nativeTexture(texture)->_texture != nullptr;
}

void SdlRenderer::pushClipRect(const Rect& worldRect) {
    if (!std::isfinite(worldRect.origin.x) || !std::isfinite(worldRect.origin.y) ||
        !isFinite(worldRect.size)) {
        // Nothing shows through an undefined clip; the push still pairs with its pop.
        refuseGeometry("clip rectangle");
        _clips.push_back({});
        return;
    }
    const Vec2 a = toPixels({worldRect.getMinX(), worldRect.getMinY()});
    const Vec2 b = toPixels({worldRect.getMaxX(), worldRect.getMaxY()});
    const int x0 = roundToInt(std::min(a.x, b.x));
    const int x1 = roundToInt(std::max(a.x, b.x));
    const int y0 = roundToInt(std::min(a.y, b.y));
    const int y1 = roundToInt(std::max(a.y, b.y));
    _clips.push_back(PixelRect{x0, y0, x1 - x0, y1 - y0}.intersection(currentClip()));
}

void SdlRenderer::popClipRect() {
    if (_clips.empty()) {
        log("renderer: popClipRect without a matching push");
        return;
    }
    _clips.pop_back();
}

void SdlRenderer::pushOpacity(float factor) {
    // The product so far is saved before multiplying, and popOpacity puts it back. Dividing by the
    // factor would fail for 0 and gather rounding errors. Two nested factors of 0.5 give 0.25.
    _opacities.push_back(_opacity);
    _opacity *= std::clamp(factor, 0.0f, 1.0f);
}

void SdlRenderer::popOpacity() {
    if (_opacities.empty()) {
        log("renderer: popOpacity without a matching push");
        return;
    }
    _opacity = _opacities.back();
    _opacities.pop_back();
}

bool SdlRenderer::refuseGeometry(const char* what) {
    // Once per renderer: a node sent to nan by a script is drawn (and refused) every frame.
    if (!_badGeometryLogged) {
        log("renderer: a %s with a non-finite position or size is not drawn (further ones are not logged)", what);
        _badGeometryLogged = true;
    }
    return false;
}

void SdlRenderer::drawTexture(Texture2D* texture, const Rect& textureRect, const AffineTransform& nodeToWorld,
                              const Size& size, const Color4B& color, BlendMode blend) {
    drawTexturePart(texture, textureRect, nodeToWorld, size, color, blend, true);
}

bool SdlRenderer::isHugeOnScreen(const AffineTransform& m, const Size& size) const {
    // The pixels the quad's outline spans, against a few frames' worth.
    const double w = std::fabs(m.a) * size.width + std::fabs(m.c) * size.height;
    const double h = std::fabs(m.b) * size.width + std::fabs(m.d) * size.height;
    const double frame = static_cast<double>(_frameWidth) * static_cast<double>(_frameHeight);
    return w * h > kHugeFrames * frame;
}

void SdlRenderer::drawVisiblePart(Texture2D* texture, const Rect& textureRect, const AffineTransform& nodeToWorld,
                                  const AffineTransform& toPixel, const Size& size, const Color4B& color,
                                  BlendMode blend) {
    const AffineTransform toNode = toPixel.inverse();
    if (!isFinite(toNode)) {
        return; // flat: it covers no pixel
    }
    // The clip's corners in node space bound what the frame shows of the quad.
    const PixelRect& clip = currentClip();
    const float cx0 = static_cast<float>(clip.x);
    const float cy0 = static_cast<float>(clip.y);
    const float cx1 = static_cast<float>(clip.right());
    const float cy1 = static_cast<float>(clip.bottom());
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (const Vec2 corner : {Vec2{cx0, cy0}, Vec2{cx1, cy0}, Vec2{cx0, cy1}, Vec2{cx1, cy1}}) {
        const Vec2 p = toNode.apply(corner);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    minX = std::max(minX, 0.0f);
    minY = std::max(minY, 0.0f);
    maxX = std::min(maxX, size.width);
    maxY = std::min(maxY, size.height);
    if (!(maxX > minX && maxY > minY)) {
        return;
    }
    // Whole texture pixels around that part (rows run down from the top, node y up),
    // one more each way for the smooth filter's neighbours.
    const float kx = textureRect.size.width / size.width;
    const float ky = textureRect.size.height / size.height;
    const float left = textureRect.getMinX();
    const float top = textureRect.getMinY();
    const float tx0 = std::max(left, std::floor(left + minX * kx) - 1);
    const float tx1 = std::min(textureRect.getMaxX(), std::ceil(left + maxX * kx) + 1);
    const float ty0 = std::max(top, std::floor(top + (size.height - maxY) * ky) - 1);
    const float ty1 = std::min(textureRect.getMaxY(), std::ceil(top + (size.height - minY) * ky) + 1);
    const float nx0 = (tx0 - left) / kx;
    const float nx1 = (tx1 - left) / kx;
    const float ny0 = size.height - (ty1 - top) / ky;
    const float ny1 = size.height - (ty0 - top) / ky;
    drawTexturePart(texture, Rect(tx0, ty0, tx1 - tx0, ty1 - ty0),
                    nodeToWorld * AffineTransform::translation(nx0, ny0), Size(nx1 - nx0, ny1 - ny0), color, blend,
                    false);
}

void SdlRenderer::drawTexturePart(Texture2D* texture, const Rect& textureRect, const AffineTransform& nodeToWorld,
                                  const Size& size, const Color4B& color, BlendMode blend, bool mayCrop) {
    if (!texture || !(size.width > 0) || !(size.height > 0) || !(textureRect.size.width > 0) ||
        !(textureRect.size.height > 0)) {
        return;
    }
    const uint8_t alpha = scaledAlpha(color.a);
    if (alpha == 0 || currentClip().isEmpty()) {
        return;
    }
    const AffineTransform m = _designToPixel * nodeToWorld;
    if (!isFinite(m) || !isFinite(size) || !std::isfinite(textureRect.origin.x) ||
        !std::isfinite(textureRect.origin.y) || !isFinite(textureRect.size)) {
        refuseGeometry("picture");
        return;
    }
    if (mayCrop && isHugeOnScreen(m, size)) {
        // Scaled far past the frame (a zoom of a thousand): only the part the
        // frame shows is drawn, or SDL would stretch the whole picture first.
        drawVisiblePart(texture, textureRect, nodeToWorld, m, size, color, blend);
        return;
    }
    DrawCommand command;
    command.color = {color.r, color.g, color.b, alpha};
    command.src = {roundToInt(textureRect.origin.x), roundToInt(textureRect.origin.y),
                   roundToInt(textureRect.size.width), roundToInt(textureRect.size.height)};

    if (std::fabs(m.b) < kAxisEpsilon && std::fabs(m.c) < kAxisEpsilon) {
        // Axis-aligned, possibly mirrored: the common case, a plain (scaled) copy.
        PixelRect dst;
        if (!pixelRect(m, size, dst) || !dst.intersects(currentClip())) {
            return; // off screen or clipped away: not even the upload is needed yet
        }
        SdlTextureHandle* handle = nativeTexture(texture);
        if (!handle->_texture) {
            return;
        }
        int flip = SDL_FLIP_NONE;
        if (m.a < 0) {
            flip |= SDL_FLIP_HORIZONTAL;
        }
        if (m.d > 0) {
            flip |= SDL_FLIP_VERTICAL;
        }
        command.texture = handle->_texture;
        command.textureId = texture->getContentId();
        command.filter = static_cast<uint8_t>(texture->getFilter());
        // An opaque picture drawn fully opaque replaces what is below: a copy, not a blend.
        const bool plainCopy = blend == BlendMode::ALPHA && alpha == 255 && handle->_opaque;
        command.blend = static_cast<uint8_t>(plainCopy ? SDL_BLENDMODE_NONE : toSdl(blend));
        command.dst = dst;
        command.bounds = dst;
        if (flip == SDL_FLIP_NONE) {
            command.kind = DrawCommand::Kind::COPY;
            command.exactUnderClip = command.src.w == dst.w && command.src.h == dst.h;
        } else {
            command.kind = DrawCommand::Kind::COPY_EX;
            command.flip = static_cast<uint8_t>(flip);
            command.fdst = {static_cast<float>(dst.x), static_cast<float>(dst.y), static_cast<float>(dst.w),
                            static_cast<float>(dst.h)};
            command.bounds = dst.grown(kSampledMargin);
        }
        record(command);
        return;
    }

    SdlTextureHandle* handle = nativeTexture(texture);
    if (!handle->_texture) {
        return;
    }
    command.texture = handle->_texture;
    command.textureId = texture->getContentId();
    command.filter = static_cast<uint8_t>(texture->getFilter());
    // Columns: where the node's x and y axes point in pixels.
    const float xLen = std::sqrt(m.a * m.a + m.b * m.b);
    const float yLen = std::sqrt(m.c * m.c + m.d * m.d);
    const float dot = m.a * m.c + m.b * m.d;
    if (xLen > 0 && yLen > 0 && std::fabs(dot) <= 1e-4f * xLen * yLen) {
        // Rotated (and scaled or mirrored) without skew: SDL turns the copy about its centre.
        // (Not triangles: SDL's software path takes a quad turned by a right angle
        // and mirrored for a mere flip.) In software the turn may sit a pixel off.
        const Vec2 centre = m.apply({size.width / 2, size.height / 2});
        const float w = xLen * size.width;
        const float h = yLen * size.height;
        command.kind = DrawCommand::Kind::COPY_EX;
        command.fdst = {centre.x - w / 2, centre.y - h / 2, w, h};
        command.angle = std::atan2(m.b, m.a) * 180.0 / std::numbers::pi;
        // Unmirrored, the node's y axis points a quarter turn anticlockwise on screen from its x axis.
        const bool mirrored = (m.c * m.b - m.d * m.a) < 0;
        command.flip = static_cast<uint8_t>(mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
        command.blend = static_cast<uint8_t>(toSdl(blend));
        const Vec2 corners[4] = {{0, 0}, {size.width, 0}, {0, size.height}, {size.width, size.height}};
        SDL_Vertex points[4]{};
        for (int i = 0; i < 4; ++i) {
            const Vec2 p = m.apply(corners[i]);
            points[i].position = {p.x, p.y};
        }
        command.bounds = outline(points, 4);
        record(command);
        return;
    }

    // Skewed: two textured triangles.
    const float tw = static_cast<float>(texture->getPixelsWide());
    const float th = static_cast<float>(texture->getPixelsHigh());
    const Rect uv{textureRect.origin.x / tw, textureRect.origin.y / th, textureRect.size.width / tw,
                  textureRect.size.height / th};
    recordQuadGeometry(texture, handle, m, size, uv, command.color, toSdl(blend));
}

void SdlRenderer::recordQuadGeometry(Texture2D* source, SdlTextureHandle* texture, const AffineTransform& toPixel,
                                     const Size& size, const Rect& uvRect, const Color4B& color, int blendMode) {
    const uint64_t contentId = source->getContentId();
    const auto filter = static_cast<uint8_t>(source->getFilter());
    const SDL_Color c{color.r, color.g, color.b, color.a};
    const Vec2 corners[4] = {{0, 0}, {size.width, 0}, {0, size.height}, {size.width, size.height}};
    // Texture rows run from the top, node y from the bottom.
    const float u0 = uvRect.getMinX();
    const float u1 = uvRect.getMaxX();
    const float vTop = uvRect.getMinY();
    const float vBottom = uvRect.getMaxY();
    const SDL_FPoint uv[4] = {{u0, vBottom}, {u1, vBottom}, {u0, vTop}, {u1, vTop}};
    DrawCommand command;
    command.kind = DrawCommand::Kind::GEOMETRY;
    command.texture = texture->_texture;
    command.textureId = contentId;
    command.filter = filter;
    command.blend = static_cast<uint8_t>(blendMode);
    const auto firstVertex = static_cast<uint32_t>(_frame.vertices.size());
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = toPixel.apply(corners[i]);
        _frame.vertices.push_back({{p.x, p.y}, c, uv[i]});
    }
    if (!recordQuad(command, firstVertex)) {
        _frame.vertices.resize(firstVertex);
    }
}

bool SdlRenderer::recordQuad(DrawCommand& command, uint32_t firstVertex) {
    command.firstVertex = firstVertex;
    command.vertexCount = 4;
    command.firstIndex = static_cast<uint32_t>(_frame.indices.size());
    command.indexCount = 6;
    for (int index : {0, 1, 2, 2, 1, 3}) {
        _frame.indices.push_back(index);
    }
    command.bounds = outline(&_frame.vertices[firstVertex], 4);
    const size_t before = _frame.commands.size();
    record(command);
    if (_frame.commands.size() == before) {
        _frame.indices.resize(command.firstIndex);
        return false;
    }
    return true;
}

void SdlRenderer::drawSolidRect(const AffineTransform& nodeToWorld, const Size& size, const Color4B& color) {
    if (!(size.width > 0) || !(size.height > 0)) {
        return;
    }
    const uint8_t alpha = scaledAlpha(color.a);
    if (alpha == 0) {
        return;
    }
    const AffineTransform m = _designToPixel * nodeToWorld;
    if (!isFinite(m) || !isFinite(size)) {
        refuseGeometry("rectangle");
        return;
    }
    if (std::fabs(m.b) < kAxisEpsilon && std::fabs(m.c) < kAxisEpsilon) {
        DrawCommand command;
        command.kind = DrawCommand::Kind::FILL;
        if (!pixelRect(m, size, command.dst)) {
            return;
        }
        command.blend = static_cast<uint8_t>(alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        command.color = {color.r, color.g, color.b, alpha};
        command.bounds = command.dst;
        command.exactUnderClip = true;
        record(command);
        return;
    }
    // Turned or skewed: the white texture takes the textured paths, whose edges
    // meet cleanly (SDL's software triangle filler leaves seams between the halves).
    drawTexture(TextureCache::getInstance()->getWhiteTexture(), Rect(0, 0, 2, 2), nodeToWorld, size, color);
}

void SdlRenderer::drawTriangles(Texture2D* texture, const Vertex2D* vertices, int vertexCount, const int* indices,
                                int indexCount, BlendMode blend) {
    if (!vertices || vertexCount < 3 || (indices && indexCount < 3)) {
        return;
    }
    if (indices) {
        for (int i = 0; i < indexCount; ++i) {
            if (indices[i] < 0 || indices[i] >= vertexCount) {
                if (!_badIndicesLogged) {
                    log("renderer: triangle index %d outside %d vertices; the triangles are skipped", indices[i],
                        vertexCount);
                    _badIndicesLogged = true;
                }
                return;
            }
        }
    }
    if (currentClip().isEmpty()) {
        return;
    }
    // Plain colour triangles are drawn with the white texture: SDL's software
    // triangle filler knows no additive blending, its textured path does.
    Texture2D* source = texture ? texture : TextureCache::getInstance()->getWhiteTexture();
    SdlTextureHandle* handle = nativeTexture(source);
    if (!handle->_texture) {
        return;
    }
    const size_t first = _frame.vertices.size();
    std::vector<SDL_Vertex>& out = _frame.vertices;
    bool anyVisible = false;
    for (int i = 0; i < vertexCount; ++i) {
        const Vertex2D& v = vertices[i];
        const Vec2 p = toPixels(v.position);
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(v.texCoord.x) ||
            !std::isfinite(v.texCoord.y)) {
            out.resize(first);
            refuseGeometry("triangle");
            return;
        }
        const uint8_t alpha = scaledAlpha(v.color.a);
        anyVisible = anyVisible || alpha > 0;
        out.push_back({{p.x, p.y}, {v.color.r, v.color.g, v.color.b, alpha}, {v.texCoord.x, v.texCoord.y}});
    }
    if (!anyVisible) {
        out.resize(first);
        return;
    }
    SDL_Vertex* mine = &out[first];
    const PixelRect bounds = outline(mine, static_cast<size_t>(vertexCount));
    if (!texture) {
        // Spread the white texture over the triangles' bounds: SDL's software path
        // turns quads into copies and mishandles blending when all texture
        // coordinates coincide.
        float minX = mine[0].position.x, maxX = minX;
        float minY = mine[0].position.y, maxY = minY;
        for (int i = 1; i < vertexCount; ++i) {
            minX = std::min(minX, mine[i].position.x);
            maxX = std::max(maxX, mine[i].position.x);
            minY = std::min(minY, mine[i].position.y);
            maxY = std::max(maxY, mine[i].position.y);
        }
        const float w = std::max(maxX - minX, 1e-3f);
        const float h = std::max(maxY - minY, 1e-3f);
        for (int i = 0; i < vertexCount; ++i) {
            mine[i].tex_coord = {0.25f + 0.5f * (mine[i].position.x - minX) / w,
                                 0.25f + 0.5f * (mine[i].position.y - minY) / h};
        }
    }
    DrawCommand command;
    command.kind = DrawCommand::Kind::GEOMETRY;
    command.texture = handle->_texture;
    command.textureId = source->getContentId();
    command.filter = static_cast<uint8_t>(source->getFilter());
    command.blend = static_cast<uint8_t>(toSdl(blend));
    if (texture && isQuadList(indices, indexCount, vertexCount)) {
        // Particles: one draw a quad, so that a redraw goes where the sparkles
        // moved rather than round all of them (SDL draws a batch of quads one
        // quad after the other all the same).
        for (int q = 0; q < vertexCount / 4; ++q) {
            DrawCommand quad = command;
            recordQuad(quad, static_cast<uint32_t>(first) + 4u * static_cast<uint32_t>(q));
        }
        return;
    }
    command.firstVertex = static_cast<uint32_t>(first);
    command.vertexCount = static_cast<uint32_t>(vertexCount);
    command.firstIndex = static_cast<uint32_t>(_frame.indices.size());
    command.indexCount = indices ? static_cast<uint32_t>(indexCount) : 0;
    if (indices) {
        _frame.indices.insert(_frame.indices.end(), indices, indices + indexCount);
    }
    command.bounds = bounds;
    const size_t before = _frame.commands.size();
    record(command);
    if (_frame.commands.size() == before) {
        out.resize(first);
        _frame.indices.resize(command.firstIndex);
    }
}

// Fills the image with the frame's pixels as opaque RGBA. Called during a frame it first paints
// what has been recorded; called between frames it reads what the target holds. On failure the
// image is cleared and false is returned.
bool SdlRenderer::readPixels(Image& out) {
    if (_inFrame) {
        // Read in the middle of a frame: what is recorded so far, drawn whole.
        renderFrame();
        _inFrame = true;
        // The target now shows a half-finished list that matches neither _previous nor the final
        // frame, so endFrame has to paint everything again.
        _invalidated = true;
    }
    if (_frameWidth <= 0 || _frameHeight <= 0 || !out.initWithRawData(_frameWidth, _frameHeight)) {
        out.clear();
        return false;
    }
    SDL_RenderFlush(_renderer);
    // Reading ignores the clip, but SDL reads the viewport, which we never narrow.
    if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.getData().data(), _frameWidth * 4) !=
        0) {
        log("renderer: the frame could not be read: %s", SDL_GetError());
        out.clear();
        return false;
    }
    // Blending leaves stray values in the frame's alpha; what is shown is opaque.
    std::vector<uint8_t>& bytes = out.getData();
    // In RGBA32 the alpha is the fourth byte of each pixel, hence the start at 3.
    for (size_t i = 3; i < bytes.size(); i += 4) {
        bytes[i] = 255;
    }
    return true;
}

} // namespace vq
