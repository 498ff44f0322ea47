#pragma once

namespace vq {

class Renderer;

// A texture's pixels as one renderer holds them. Each back-end derives its own;
// a texture keeps one handle and asks for a new one when another renderer draws it.
class TextureHandle {
public:
    virtual ~TextureHandle() = default;
    // The renderer that made the handle; nullptr once that renderer is gone.
    virtual Renderer* getOwner() const = 0;
};

} // namespace vq
