#pragma once

#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>

namespace vq {

// The textures of picture files, kept under their full paths so that every
// sprite of a picture shares one texture.
//
// Threads: textures are made and released on the main thread. preloadImage
// may be called from any thread: it reads and decodes there and hands the
// pixels to the main thread's queue, where the texture joins the cache.
// The main thread is the one that made the renderer (or, before that, the
// first user of the cache).
class TextureCache {
public:
    static TextureCache* getInstance();
    static void deleteInstance();

    // Main thread. The texture of a picture file (PNG or JPEG), read and
    // decoded on first use. A missing or broken picture logs one line and
    // gives nullptr. A picture that was there but could not be decoded (or
    // was over the pixel budget) is not read again: later asks give nullptr
    // without a line, so that a list of a hundred items says it once.
    Texture2D* addImage(const std::string& path);
    // Main thread. Keeps pixels made in memory under a key of the caller's choice
    // (an existing texture of that key is replaced).
    Texture2D* addImage(const Image& image, const std::string& key);
    // Any thread. Reads and decodes the picture on the calling thread; the
    // texture joins the cache on the main thread (at once when called there).
    // `done`, when given, runs on the main thread with the texture or nullptr.
    // False when the picture could not be read (done still runs, with nullptr).
    bool preloadImage(const std::string& path, std::function<void(Texture2D*)> done = nullptr);

    // The cached texture of a picture path (as given or full) or of a memory key; nullptr when none.
    Texture2D* getTextureForKey(const std::string& key) const;
    // Forgets the texture (sprites that hold it keep drawing it), or that the
    // picture was refused; the next addImage of the path reads the file again.
    void removeTextureForKey(const std::string& key);
    void removeTexture(Texture2D* texture);
    // Forgets the textures that nothing but the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();
    size_t getTextureCount() const;

    // A small opaque white texture for plain colour drawing (tinted by the colour).
    Texture2D* getWhiteTexture();

    // --- threads ---
    static bool isMainThread();
    // The renderer calls this when it is made.
    static void setMainThread(std::thread::id id);

    // Adds a texture the caller made; main thread (used by the preloading paths).
    void insertTexture(const std::string& key, Texture2D* texture);

private:
    TextureCache() = default;
    ~TextureCache() = default;
    std::string resolveKey(const std::string& key) const;

    static TextureCache* _instance;

    mutable std::mutex _mutex;
    std::unordered_map<std::string, RefPtr<Texture2D>> _textures;
    // Full paths of pictures that were read and could not be decoded.
    std::unordered_set<std::string> _refused;
    RefPtr<Texture2D> _white;
};

} // namespace vq
