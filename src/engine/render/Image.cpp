#include "engine/render/Image.h"

#include "engine/base/Log.h"
#include "engine/base/NoFollowFile.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/PictureHeader.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>

namespace vq {

namespace {

// Larger pictures are refused rather than allocated: no texture of the game
// comes near it, and a hostile header must not claim gigabytes.
constexpr int kMaxSide = 16384;

// The most pixels a decoded picture may have (docs/picture-budget.md): the
// largest sprite sheet of a phone game stays well below it, and at 64 MB of
// RGBA it is still a picture a phone can hold.
constexpr uint64_t kPixelBudget = uint64_t{4096} * 4096;

// Refuses, before any decoder runs, what is not a PNG or JPEG or what claims
// more pixels than the budget: decoders allocate the whole picture from the
// header's word before they find out the data behind it is missing.
bool headerAllowsDecoding(const PictureHeader& header, const std::string& sourceName) {
    if (header.kind == PictureHeader::Kind::UNKNOWN) {
        log("picture %s could not be decoded: it is neither PNG nor JPEG", sourceName.c_str());
        return false;
    }
    if (header.width == 0 || header.height == 0) {
        log("picture %s could not be decoded: its header gives no size", sourceName.c_str());
        return false;
    }
    if (header.width > static_cast<uint32_t>(kMaxSide) || header.height > static_cast<uint32_t>(kMaxSide) ||
        uint64_t{header.width} * header.height > kPixelBudget) {
        logWarning("picture %s refused: %ux%u is over the pixel budget of %llu pixels (4096x4096)",
                   sourceName.c_str(), header.width, header.height, static_cast<unsigned long long>(kPixelBudget));
        return false;
    }
    return true;
}

std::string lowerExtension(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return "";
    }
    std::string ext = path.substr(dot);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

} // namespace

bool Image::initWithImageData(const uint8_t* data, size_t size, const std::string& sourceName) {
    clear();
    if (!data || size == 0 || size > static_cast<size_t>(std::numeric_limits<int>::max())) {
        log("picture %s is empty or too large to decode", sourceName.c_str());
        return false;
    }
    const PictureHeader header = PictureHeader::read(data, size);
    if (!headerAllowsDecoding(header, sourceName)) {
        return false;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!stream) {
        log("picture %s could not be opened: %s", sourceName.c_str(), SDL_GetError());
        return false;
    }
    // Only the decoder of the kind the header gave: SDL_image's own guess
    // would hand a "JPEG" that merely contains "<svg" to its vector
    // renderer, which draws at whatever size the drawing asks for.
    SDL_Surface* decoded = header.kind == PictureHeader::Kind::PNG ? IMG_LoadPNG_RW(stream) : IMG_LoadJPG_RW(stream);
    SDL_RWclose(stream);
    if (!decoded) {
        log("picture %s could not be decoded: %s", sourceName.c_str(), IMG_GetError());
        return false;
    }
    if (decoded->w <= 0 || decoded->h <= 0 || decoded->w > kMaxSide || decoded->h > kMaxSide ||
        uint64_t(decoded->w) * uint64_t(decoded->h) > kPixelBudget) {
        log("picture %s has an unsupported size %dx%d", sourceName.c_str(), decoded->w, decoded->h);
        SDL_FreeSurface(decoded);
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (!rgba) {
        log("picture %s could not be converted: %s", sourceName.c_str(), SDL_GetError());
        return false;
    }
    _width = rgba->w;
    _height = rgba->h;
    const size_t rowBytes = static_cast<size_t>(_width) * 4;
    _pixels.resize(rowBytes * static_cast<size_t>(_height));
    SDL_LockSurface(rgba);
    for (int y = 0; y < _height; ++y) {
        std::memcpy(_pixels.data() + rowBytes * static_cast<size_t>(y),
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(rgba->pitch) * static_cast<size_t>(y),
                    rowBytes);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

bool Image::initWithImageFile(const std::string& filename) {
    clear();
    std::vector<uint8_t> bytes;
    if (filename.empty() || !FileUtils::getInstance()->getContents(filename, bytes)) {
        log("picture %s is not found.", filename.c_str());
        return false;
    }
    return initWithImageData(bytes.data(), bytes.size(), filename);
}

bool Image::initWithRawData(int width, int height, const uint8_t* pixels) {
    clear();
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        log("image of size %dx%d refused", width, height);
        return false;
    }
    _width = width;
    _height = height;
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    if (pixels) {
        _pixels.assign(pixels, pixels + bytes);
    } else {
        _pixels.assign(bytes, 0);
    }
    return true;
}

Color4B Image::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        return Color4B::TRANSPARENT;
    }
    const uint8_t* p = _pixels.data() + (static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
}

void Image::setPixel(int x, int y, const Color4B& color) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        return;
    }
    uint8_t* p = _pixels.data() + (static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) * 4;
    p[0] = color.r;
    p[1] = color.g;
    p[2] = color.b;
    p[3] = color.a;
}

namespace {

// An SDL stream that grows a string: the encoded picture is written to the
// file in one piece afterwards, through a rename, so that a link planted at
// the file's name is never written through (SDL would open the name itself).
struct GrowingStream {
    std::string bytes;
    size_t at = 0;

    static GrowingStream& of(SDL_RWops* rw) { return *static_cast<GrowingStream*>(rw->hidden.unknown.data1); }
    static Sint64 size(SDL_RWops* rw) { return static_cast<Sint64>(of(rw).bytes.size()); }
    static Sint64 seek(SDL_RWops* rw, Sint64 offset, int whence) {
        GrowingStream& s = of(rw);
        const Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? static_cast<Sint64>(s.at)
                                                                               : static_cast<Sint64>(s.bytes.size());
        if (base + offset < 0) {
            return -1;
        }
        s.at = static_cast<size_t>(base + offset);
        return static_cast<Sint64>(s.at);
    }
    static size_t read(SDL_RWops*, void*, size_t, size_t) { return 0; }
    static size_t write(SDL_RWops* rw, const void* data, size_t size, size_t count) {
        GrowingStream& s = of(rw);
        const size_t total = size * count;
        if (s.bytes.size() < s.at + total) {
            s.bytes.resize(s.at + total);
        }
        std::memcpy(s.bytes.data() + s.at, data, total);
        s.at += total;
        return count;
    }
    static int close(SDL_RWops* rw) {
        SDL_FreeRW(rw);
        return 0;
    }
};

SDL_RWops* openGrowingStream(GrowingStream& stream) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        return nullptr;
    }
    rw->size = &GrowingStream::size;
    rw->seek = &GrowingStream::seek;
    rw->read = &GrowingStream::read;
    rw->write = &GrowingStream::write;
    rw->close = &GrowingStream::close;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &stream;
    return rw;
}

} // namespace

bool Image::encode(bool jpeg, std::string& out, int jpegQuality, const std::string& sourceName) const {
    out.clear();
    if (isEmpty()) {
        log("image save %s: nothing to save", sourceName.c_str());
        return false;
    }
    // SDL only reads through the pointer while saving.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(_pixels.data()), _width, _height,
                                                              32, _width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        log("image save %s: %s", sourceName.c_str(), SDL_GetError());
        return false;
    }
    GrowingStream encoded;
    SDL_RWops* stream = openGrowingStream(encoded);
    const int rc = !stream ? -1
                   : jpeg  ? IMG_SaveJPG_RW(surface, stream, 1, std::clamp(jpegQuality, 1, 100))
                           : IMG_SavePNG_RW(surface, stream, 1);
    SDL_FreeSurface(surface);
    if (rc != 0) {
        log("image save %s failed: %s", sourceName.c_str(), stream ? IMG_GetError() : SDL_GetError());
        return false;
    }
    out = std::move(encoded.bytes);
    return true;
}

bool Image::saveToFile(const std::string& fullPath, int jpegQuality) const {
    const std::string ext = lowerExtension(fullPath);
    const bool jpeg = ext == ".jpg" || ext == ".jpeg";
    if (!jpeg && ext != ".png") {
        log("image save %s: unknown picture type (use .png or .jpg)", fullPath.c_str());
        return false;
    }
    std::string encoded;
    if (!encode(jpeg, encoded, jpegQuality, fullPath)) {
        return false;
    }
    int error = 0;
    if (!NoFollowFile::writeWhole(fullPath, encoded, &error)) {
        log("image save %s failed: %s", fullPath.c_str(), std::strerror(error));
        return false;
    }
    return true;
}

void Image::clear() {
    _width = 0;
    _height = 0;
    _pixels.clear();
    _pixels.shrink_to_fit();
}

} // namespace vq
