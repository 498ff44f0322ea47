#include "engine/render/sdl/SdlRenderer.h"

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vq {

// One texture as this renderer holds it.
class SdlTextureHandle final : public TextureHandle {
public:
    SdlTextureHandle(SdlRenderer* owner, SDL_Texture* texture, bool opaque)
        : _owner(owner), _texture(texture), _opaque(opaque) {}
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

SDL_BlendMode toSdl(BlendMode blend) {
    return blend == BlendMode::ADDITIVE ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

SDL_ScaleMode toSdl(Texture2D::Filter filter) {
    return filter == Texture2D::Filter::NEAREST ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
}

int roundToInt(float v) { return static_cast<int>(std::lround(v)); }

// The pixels an axis-aligned transform covers with the node rectangle (0, 0, size).
// Edges are rounded on their own so that neighbouring tiles never leave a gap.
bool pixelRect(const AffineTransform& m, const Size& size, SDL_Rect& out) {
    const float xa = m.tx;
    const float xb = m.a * size.width + m.tx;
    const float ya = m.ty;                     // node y = 0 (bottom)
    const float yb = m.d * size.height + m.ty; // node y = height (top)
    const int x0 = roundToInt(std::min(xa, xb));
    const int x1 = roundToInt(std::max(xa, xb));
    const int y0 = roundToInt(std::min(ya, yb));
    const int y1 = roundToInt(std::max(ya, yb));
    out = {x0, y0, x1 - x0, y1 - y0};
    return x1 > x0 && y1 > y0;
}

} // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(SDL_Window* window, View* view, bool vsync) {
    if (!window) {
        log("renderer: no window to draw into");
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
    if (!renderer) {
        log("renderer: no accelerated renderer (%s), drawing in software", SDL_GetError());
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        log("renderer: SDL could not make a renderer for the window: %s", SDL_GetError());
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, nullptr, view));
}

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int width, int height, View* view) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        log("renderer: offscreen frame of %dx%d refused", width, height);
        return nullptr;
    }
    // ARGB8888 is the software blitter's fastest format; textures use it too.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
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
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, surface, view));
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface, View* view)
    : _renderer(renderer), _surface(surface), _view(view), _thread(std::this_thread::get_id()) {
    TextureCache::setMainThread(_thread);
    updateMapping();
}

SdlRenderer::~SdlRenderer() {
    failCaptureRequests();
    // The textures outlive us; their handles must not reach back into a dead renderer.
    for (SdlTextureHandle* handle : _handles) {
        if (handle->_texture) {
            SDL_DestroyTexture(handle->_texture);
        }
        handle->_texture = nullptr;
        handle->_owner = nullptr;
    }
    _handles.clear();
    SDL_DestroyRenderer(_renderer);
    if (_surface) {
        SDL_FreeSurface(_surface);
    }
}

void SdlRenderer::setView(View* view) {
    _view = view;
    updateMapping();
}

Size SdlRenderer::getFrameSize() const {
    return {static_cast<float>(_frameWidth), static_cast<float>(_frameHeight)};
}

void SdlRenderer::updateMapping() {
    int w = 0;
    int h = 0;
    if (_surface) {
        w = _surface->w;
        h = _surface->h;
    } else if (SDL_GetRendererOutputSize(_renderer, &w, &h) != 0) {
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
        const float densityX = frame.width > 0 ? static_cast<float>(_frameWidth) / frame.width : 1.0f;
        const float densityY = frame.height > 0 ? static_cast<float>(_frameHeight) / frame.height : 1.0f;
        const Rect vp = _view->getViewportRect();
        scaleX = _view->getScaleX() * densityX;
        scaleY = _view->getScaleY() * densityY;
        originX = vp.origin.x * densityX;
        originY = vp.origin.y * densityY;
        designHeight = _view->getDesignResolutionSize().height;
        const int x0 = std::max(0, roundToInt(originX));
        const int y0 = std::max(0, roundToInt(originY));
        const int x1 = std::min(_frameWidth, roundToInt(originX + vp.size.width * densityX));
        const int y1 = std::min(_frameHeight, roundToInt(originY + vp.size.height * densityY));
        viewport = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    _designToPixel = {scaleX, 0, 0, -scaleY, originX, originY + designHeight * scaleY};
    _baseClip = viewport;
}

Vec2 SdlRenderer::toPixels(const Vec2& designPoint) const { return _designToPixel.apply(designPoint); }

uint8_t SdlRenderer::scaledAlpha(uint8_t alpha) const {
    if (_opacity >= 1.0f) {
        return alpha;
    }
    return static_cast<uint8_t>(std::lround(static_cast<float>(alpha) * _opacity));
}

void SdlRenderer::beginFrame(const Color4B& clearColor) {
    updateMapping();
    _drawCalls = 0;
    _clips.clear();
    _opacities.clear();
    _opacity = 1.0f;
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    SDL_RenderClear(_renderer);
    applyClip();
}

void SdlRenderer::endFrame() {
    SDL_RenderFlush(_renderer);
    runCaptureRequests();
    if (!_surface) {
        SDL_RenderPresent(_renderer);
    }
}

SdlTextureHandle* SdlRenderer::nativeTexture(Texture2D* texture) {
    TextureHandle* current = texture->getHandle();
    SdlTextureHandle* handle = nullptr;
    if (current && current->getOwner() == this) {
        handle = static_cast<SdlTextureHandle*>(current);
    } else {
        const Image* pixels = texture->acquirePixels();
        SDL_Texture* native = nullptr;
        bool opaque = false;
        if (pixels) {
            const int w = pixels->getWidth();
            const int h = pixels->getHeight();
            native = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
            if (!native) {
                log("texture %s (%dx%d) could not be uploaded: %s",
                    texture->getPath().empty() ? "<memory>" : texture->getPath().c_str(), w, h, SDL_GetError());
            } else {
                _uploadBuffer.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
                SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, pixels->getData().data(), w * 4,
                                  SDL_PIXELFORMAT_ARGB8888, _uploadBuffer.data(), w * 4);
                SDL_UpdateTexture(native, nullptr, _uploadBuffer.data(), w * 4);
                opaque = std::all_of(_uploadBuffer.begin(), _uploadBuffer.end(),
                                     [](uint32_t argb) { return (argb >> 24) == 0xFF; });
                SDL_SetTextureBlendMode(native, SDL_BLENDMODE_BLEND);
                if (_uploadBuffer.size() > (1u << 20)) {
                    // Keep the scratch buffer small between uploads of big pictures.
                    std::vector<uint32_t>().swap(_uploadBuffer);
                }
            }
        }
        auto fresh = std::make_unique<SdlTextureHandle>(this, native, opaque);
        handle = fresh.get();
        _handles.insert(handle);
        if (native) {
            fresh->_filter = texture->getFilter();
            SDL_SetTextureScaleMode(native, toSdl(fresh->_filter));
        }
        texture->setHandle(std::move(fresh));
        if (native) {
            texture->releasePixelsAfterUpload();
        }
    }
    if (handle->_texture && handle->_filter != texture->getFilter()) {
        handle->_filter = texture->getFilter();
        SDL_SetTextureScaleMode(handle->_texture, toSdl(handle->_filter));
    }
    return handle;
}

void SdlRenderer::forgetHandle(SdlTextureHandle* handle) {
    if (handle->_texture) {
        SDL_DestroyTexture(handle->_texture);
        handle->_texture = nullptr;
    }
    _handles.erase(handle);
}

bool SdlRenderer::prepareTexture(Texture2D* texture) {
    return texture && nativeTexture(texture)->_texture != nullptr;
}

void SdlRenderer::applyClip() {
    const PixelRect& clip = _clips.empty() ? _baseClip : _clips.back();
    SDL_Rect rect{clip.x, clip.y, clip.w, clip.h};
    SDL_RenderSetClipRect(_renderer, &rect);
}

void SdlRenderer::pushClipRect(const Rect& worldRect) {
    const Vec2 a = toPixels({worldRect.getMinX(), worldRect.getMinY()});
    const Vec2 b = toPixels({worldRect.getMaxX(), worldRect.getMaxY()});
    const int x0 = roundToInt(std::min(a.x, b.x));
    const int x1 = roundToInt(std::max(a.x, b.x));
    const int y0 = roundToInt(std::min(a.y, b.y));
    const int y1 = roundToInt(std::max(a.y, b.y));
    const PixelRect& outer = _clips.empty() ? _baseClip : _clips.back();
    const int ix0 = std::max(x0, outer.x);
    const int iy0 = std::max(y0, outer.y);
    const int ix1 = std::min(x1, outer.x + outer.w);
    const int iy1 = std::min(y1, outer.y + outer.h);
    _clips.push_back({ix0, iy0, std::max(0, ix1 - ix0), std::max(0, iy1 - iy0)});
    applyClip();
}

void SdlRenderer::popClipRect() {
    if (_clips.empty()) {
        log("renderer: popClipRect without a matching push");
        return;
    }
    _clips.pop_back();
    applyClip();
}

void SdlRenderer::pushOpacity(float factor) {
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

void SdlRenderer::drawTexture(Texture2D* texture, const Rect& textureRect, const AffineTransform& nodeToWorld,
                              const Size& size, const Color4B& color, BlendMode blend) {
    if (!texture || size.width <= 0 || size.height <= 0 || textureRect.size.width <= 0 ||
        textureRect.size.height <= 0) {
        return;
    }
    const uint8_t alpha = scaledAlpha(color.a);
    if (alpha == 0 || (!_clips.empty() && (_clips.back().w == 0 || _clips.back().h == 0))) {
        return;
    }
    SdlTextureHandle* handle = nativeTexture(texture);
    SDL_Texture* native = handle->_texture;
    if (!native) {
        return;
    }
    const AffineTransform m = _designToPixel * nodeToWorld;
    const SDL_Rect src{roundToInt(textureRect.origin.x), roundToInt(textureRect.origin.y),
                       roundToInt(textureRect.size.width), roundToInt(textureRect.size.height)};

    if (std::fabs(m.b) < kAxisEpsilon && std::fabs(m.c) < kAxisEpsilon) {
        // Axis-aligned, possibly mirrored: the common case, a plain (scaled) copy.
        SDL_Rect dst;
        if (!pixelRect(m, size, dst)) {
            return;
        }
        int flip = SDL_FLIP_NONE;
        if (m.a < 0) {
            flip |= SDL_FLIP_HORIZONTAL;
        }
        if (m.d > 0) {
            flip |= SDL_FLIP_VERTICAL;
        }
        SDL_SetTextureColorMod(native, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(native, alpha);
        // An opaque picture drawn fully opaque replaces what is below: a copy, not a blend.
        const bool plainCopy = blend == BlendMode::ALPHA && alpha == 255 && handle->_opaque;
        SDL_SetTextureBlendMode(native, plainCopy ? SDL_BLENDMODE_NONE : toSdl(blend));
        if (flip == SDL_FLIP_NONE) {
            SDL_RenderCopy(_renderer, native, &src, &dst);
        } else {
            SDL_RenderCopyEx(_renderer, native, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
        }
        ++_drawCalls;
        return;
    }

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
        const SDL_FRect dst{centre.x - w / 2, centre.y - h / 2, w, h};
        const double angle = std::atan2(m.b, m.a) * 180.0 / std::numbers::pi;
        // Unmirrored, the node's y axis points a quarter turn anticlockwise on screen from its x axis.
        const bool mirrored = (m.c * m.b - m.d * m.a) < 0;
        SDL_SetTextureColorMod(native, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(native, alpha);
        SDL_SetTextureBlendMode(native, toSdl(blend));
        SDL_RenderCopyExF(_renderer, native, &src, &dst, angle, nullptr,
                          mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
        ++_drawCalls;
        return;
    }

    // Skewed: two textured triangles.
    const float tw = static_cast<float>(texture->getPixelsWide());
    const float th = static_cast<float>(texture->getPixelsHigh());
    const Rect uv{textureRect.origin.x / tw, textureRect.origin.y / th, textureRect.size.width / tw,
                  textureRect.size.height / th};
    drawQuadGeometry(native, m, size, uv, {color.r, color.g, color.b, alpha}, toSdl(blend));
}

void SdlRenderer::drawQuadGeometry(SDL_Texture* texture, const AffineTransform& toPixel, const Size& size,
                                   const Rect& uvRect, const Color4B& color, int blendMode) {
    const SDL_Color c{color.r, color.g, color.b, color.a};
    const Vec2 corners[4] = {{0, 0}, {size.width, 0}, {0, size.height}, {size.width, size.height}};
    // Texture rows run from the top, node y from the bottom.
    const float u0 = uvRect.getMinX();
    const float u1 = uvRect.getMaxX();
    const float vTop = uvRect.getMinY();
    const float vBottom = uvRect.getMaxY();
    const SDL_FPoint uv[4] = {{u0, vBottom}, {u1, vBottom}, {u0, vTop}, {u1, vTop}};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = toPixel.apply(corners[i]);
        vertices[i] = {{p.x, p.y}, c, uv[i]};
    }
    static const int indices[6] = {0, 1, 2, 2, 1, 3};
    if (texture) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        SDL_SetTextureBlendMode(texture, static_cast<SDL_BlendMode>(blendMode));
    }
    SDL_SetRenderDrawBlendMode(_renderer, static_cast<SDL_BlendMode>(blendMode));
    SDL_RenderGeometry(_renderer, texture, vertices, 4, indices, 6);
    ++_drawCalls;
}

void SdlRenderer::drawSolidRect(const AffineTransform& nodeToWorld, const Size& size, const Color4B& color) {
    if (size.width <= 0 || size.height <= 0) {
        return;
    }
    const uint8_t alpha = scaledAlpha(color.a);
    if (alpha == 0) {
        return;
    }
    const AffineTransform m = _designToPixel * nodeToWorld;
    if (std::fabs(m.b) < kAxisEpsilon && std::fabs(m.c) < kAxisEpsilon) {
        SDL_Rect rect;
        if (!pixelRect(m, size, rect)) {
            return;
        }
        SDL_SetRenderDrawBlendMode(_renderer, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(_renderer, color.r, color.g, color.b, alpha);
        SDL_RenderFillRect(_renderer, &rect);
        ++_drawCalls;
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
    // Plain colour triangles are drawn with the white texture: SDL's software
    // triangle filler knows no additive blending, its textured path does.
    SDL_Texture* native = nativeTexture(texture ? texture : TextureCache::getInstance()->getWhiteTexture())->_texture;
    if (!native) {
        return;
    }
    _vertexBuffer.resize(static_cast<size_t>(vertexCount));
    bool anyVisible = false;
    for (int i = 0; i < vertexCount; ++i) {
        const Vertex2D& v = vertices[i];
        const Vec2 p = toPixels(v.position);
        const uint8_t alpha = scaledAlpha(v.color.a);
        anyVisible = anyVisible || alpha > 0;
        _vertexBuffer[static_cast<size_t>(i)] = {{p.x, p.y}, {v.color.r, v.color.g, v.color.b, alpha},
                                                 {v.texCoord.x, v.texCoord.y}};
    }
    if (!anyVisible) {
        return;
    }
    if (!texture) {
        // Spread the white texture over the triangles' bounds: SDL's software path
        // turns quads into copies and mishandles blending when all texture
        // coordinates coincide.
        float minX = _vertexBuffer[0].position.x, maxX = minX;
        float minY = _vertexBuffer[0].position.y, maxY = minY;
        for (const SDL_Vertex& v : _vertexBuffer) {
            minX = std::min(minX, v.position.x);
            maxX = std::max(maxX, v.position.x);
            minY = std::min(minY, v.position.y);
            maxY = std::max(maxY, v.position.y);
        }
        const float w = std::max(maxX - minX, 1e-3f);
        const float h = std::max(maxY - minY, 1e-3f);
        for (SDL_Vertex& v : _vertexBuffer) {
            v.tex_coord = {0.25f + 0.5f * (v.position.x - minX) / w, 0.25f + 0.5f * (v.position.y - minY) / h};
        }
    }
    SDL_SetTextureColorMod(native, 255, 255, 255);
    SDL_SetTextureAlphaMod(native, 255);
    SDL_SetTextureBlendMode(native, toSdl(blend));
    // SDL may turn a quad of one colour into a plain fill, which blends by the draw mode.
    SDL_SetRenderDrawBlendMode(_renderer, toSdl(blend));
    SDL_RenderGeometry(_renderer, native, _vertexBuffer.data(), vertexCount, indices, indices ? indexCount : 0);
    ++_drawCalls;
}

bool SdlRenderer::readPixels(Image& out) {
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
    for (size_t i = 3; i < bytes.size(); i += 4) {
        bytes[i] = 255;
    }
    return true;
}

} // namespace vq
