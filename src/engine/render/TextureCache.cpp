/*
 * Shares one texture per resolved picture path and remembers the paths that failed to decode. A
 * lookup takes the lock briefly, decoding runs without it, and the result goes into the map under
 * the lock again. Off the main thread only the pixels are prepared; a task queued on the scheduler
 * turns them into a texture. The map holds one reference to a texture, so the pointers handed out
 * are borrowed and a caller that keeps one must retain it. The removing methods move references
 * out of the map and let them go after unlocking.
 */
#include "engine/render/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

#include <memory>
#include <vector>

namespace vq {

TextureCache* TextureCache::_instance = nullptr;

namespace {

std::mutex& instanceMutex() {
    static std::mutex mutex;
    return mutex;
}

std::mutex& threadMutex() {
    static std::mutex mutex;
    return mutex;
}

// A default id means that no main thread has been recorded yet. Callers hold threadMutex while
// they use the slot.
std::thread::id& mainThreadSlot() {
    static std::thread::id id;
    return id;
}

} // namespace

TextureCache* TextureCache::getInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    if (!_instance) {
        _instance = new TextureCache();
        std::lock_guard<std::mutex> threadLock(threadMutex());
        // The first user counts as the main thread only when setMainThread has not named one
        // already.
        if (mainThreadSlot() == std::thread::id()) {
            mainThreadSlot() = std::this_thread::get_id();
        }
    }
    return _instance;
}

// The recorded main thread outlives the instance, so a cache made later keeps it.
void TextureCache::deleteInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    delete _instance;
    _instance = nullptr;
}

bool TextureCache::isMainThread() {
    std::lock_guard<std::mutex> lock(threadMutex());
    // Until a thread is recorded, whichever thread asks is taken for the main one.
    return mainThreadSlot() == std::thread::id() || mainThreadSlot() == std::this_thread::get_id();
}

void TextureCache::setMainThread(std::thread::id id) {
    std::lock_guard<std::mutex> lock(threadMutex());
    mainThreadSlot() = id;
}

// Falls back to the key itself when no file matches, so memory keys pass through unchanged.
std::string TextureCache::resolveKey(const std::string& key) const {
    if (key.empty()) {
        return key;
    }
    const std::string full = FileUtils::getInstance()->fullPathForFilename(key);
    return full.empty() ? key : full;
}

Texture2D* TextureCache::addImage(const std::string& path) {
    if (path.empty()) {
        log("texture: no picture name given");
        return nullptr;
    }
    const std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // A name without a file is looked up as given, which finds a texture stored under a memory
        // key.
        auto it = _textures.find(full.empty() ? path : full);
        if (it != _textures.end()) {
            return it->second.get();
        }
        if (!full.empty() && _refused.count(full) != 0) {
            return nullptr; // said when it was read
        }
    }
    if (full.empty()) {
        log("picture %s is not found.", path.c_str());
        return nullptr;
    }
    if (!isMainThread()) {
        // Textures belong to the main thread; a texture made here would race its reference count.
        log("texture %s asked for off the main thread; use preloadImage", path.c_str());
        preloadImage(path);
        return nullptr;
    }
    // Decoded without the lock, so other threads can use the cache during the slow part.
    Image image;
    if (!image.initWithImageFile(full)) {
        std::lock_guard<std::mutex> lock(_mutex);
        _refused.insert(full);
        return nullptr;
    }
    auto* texture = new Texture2D();
    texture->initWithImage(std::move(image), full);
    insertTexture(full, texture);
    texture->release(); // the cache holds it now
    return texture;
}

Texture2D* TextureCache::addImage(const Image& image, const std::string& key) {
    if (key.empty() || image.isEmpty()) {
        log("texture: an empty image or key cannot be cached");
        return nullptr;
    }
    auto* texture = new Texture2D();
    // The empty path marks the pixels as having no file behind them, so the texture keeps them
    // after the upload.
    if (!texture->initWithImage(image, "")) {
        delete texture;
        return nullptr;
    }
    insertTexture(key, texture);
    // Drops the creator's reference: the count went from 1 to 2 on insertion and returns to 1, the
    // cache's own.
    texture->release();
    return texture;
}

void TextureCache::insertTexture(const std::string& key, Texture2D* texture) {
    std::lock_guard<std::mutex> lock(_mutex);
    _textures[key] = texture;
}

// On the main thread `done` runs before this returns; elsewhere it runs later from the queue, also
// after a failure.
bool TextureCache::preloadImage(const std::string& path, std::function<void(Texture2D*)> done) {
    if (isMainThread()) {
        Texture2D* texture = addImage(path);
        if (done) {
            done(texture);
        }
        return texture != nullptr;
    }
    const std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    // Shared because the queued function must be copyable and the pixels must outlive this call.
    auto pixels = std::make_shared<Image>();
    bool cached = false, refused = false;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        cached = !full.empty() && _textures.count(full) > 0;
        refused = !full.empty() && _refused.count(full) > 0;
    }
    bool ok = cached;
    if (!cached && !refused) {
        if (full.empty()) {
            log("picture %s is not found.", path.c_str());
        } else if (!(ok = pixels->initWithImageFile(full))) {
            std::lock_guard<std::mutex> lock(_mutex);
            _refused.insert(full);
        }
    }
    Director::getInstance()->getScheduler()->runOnMainThread([full, pixels, ok, done]() {
        // Fetched anew instead of capturing `this`, since the cache may have been deleted before
        // the task runs.
        TextureCache* cache = getInstance();
        Texture2D* texture = nullptr;
        if (ok) {
            // Looked up again because another preload of the same picture may have finished first;
            // its texture then stays and these pixels are dropped.
            texture = cache->getTextureForKey(full);
            // The pixels are empty when the picture was already cached at the check above. If it
            // has been removed since, `done` gets nullptr.
            if (!texture && !pixels->isEmpty()) {
                texture = new Texture2D();
                texture->initWithImage(std::move(*pixels), full);
                cache->insertTexture(full, texture);
                texture->release();
            }
        }
        if (done) {
            done(texture);
        }
    });
    return ok;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    std::lock_guard<std::mutex> lock(_mutex);
    auto it = _textures.find(key);
    // The key as given is tried first, which spares full paths and memory keys the file lookup.
    if (it == _textures.end()) {
        const std::string full = resolveKey(key);
        it = _textures.find(full);
    }
    return it == _textures.end() ? nullptr : it->second.get();
}

void TextureCache::removeTextureForKey(const std::string& key) {
    // Let go outside the lock: a texture's last release may reach back into the renderer.
    RefPtr<Texture2D> dropped;
    // Declared after `dropped`, so it is destroyed first and the mutex is free when the texture is
    // released. Swapping the two declarations would release it under the lock.
    std::lock_guard<std::mutex> lock(_mutex);
    auto it = _textures.find(key);
    if (it == _textures.end()) {
        it = _textures.find(resolveKey(key));
    }
    if (it != _textures.end()) {
        dropped = std::move(it->second);
        _textures.erase(it);
    }
    // Refusals are stored under full paths, so the resolved form is erased as well as the key as
    // given.
    _refused.erase(key);
    _refused.erase(resolveKey(key));
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) {
        return;
    }
    std::vector<RefPtr<Texture2D>> dropped;
    std::lock_guard<std::mutex> lock(_mutex);
    // The whole map is scanned because one texture may have been inserted under several keys.
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second.get() == texture) {
            dropped.push_back(std::move(it->second));
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeUnusedTextures() {
    std::vector<RefPtr<Texture2D>> dropped;
    std::lock_guard<std::mutex> lock(_mutex);
    for (auto it = _textures.begin(); it != _textures.end();) {
        // A count of 1 is the cache's own reference. A texture that a sprite also retains has 2
        // and stays, as does one cached under two keys.
        if (it->second->getReferenceCount() == 1) {
            dropped.push_back(std::move(it->second));
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    std::unordered_map<std::string, RefPtr<Texture2D>> dropped;
    std::lock_guard<std::mutex> lock(_mutex);
    // Swapping empties the map at once and leaves the releases to `dropped`, after the unlock. The
    // white texture is held apart from the map and survives.
    dropped.swap(_textures);
    _refused.clear();
}

size_t TextureCache::getTextureCount() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _textures.size();
}

Texture2D* TextureCache::getWhiteTexture() {
    if (!_white) {
        Image white;
        // Given no pixels, this makes 2 * 2 * 4 = 16 zero bytes, which the loop raises to 255 for
        // opaque white.
        white.initWithRawData(2, 2);
        for (auto& byte : white.getData()) {
            byte = 255;
        }
        auto* texture = new Texture2D();
        texture->initWithImage(std::move(white), "");
        // Stretched and turned, a smoothed white square would fade at its edges.
        texture->setAliasTexParameters();
        // Takes over the creator's reference, so no release follows here, unlike after
        // insertTexture.
        _white = adoptRef(texture);
    }
    return _white.get();
}

} // namespace vq
