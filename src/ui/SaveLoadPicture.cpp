/*
 * Turns a drawn frame into the small JPEG of a save slot, and such a JPEG back into a sprite. take
 * asks the renderer for a capture, shrinks it with makeThumbnail while the pixels are at hand, and
 * hands the result over through the scheduler. Failures travel as an empty string, which
 * makeSprite answers with null, so a slot without a picture needs no special case.
 */
#include "ui/SaveLoadPicture.h"

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace SaveLoadPicture {

void take(std::function<void(const std::string& jpeg)> done) {
    vq::Director* director = vq::Director::getInstance();
    // Shared, because the callback passes from the capture handler to the queued step; both hold
    // the same function and only one path calls it.
    auto answer = std::make_shared<std::function<void(const std::string&)>>(std::move(done));
    vq::Renderer* renderer = director->getRenderer();
    if (!renderer) {
        // Even with no renderer the answer is queued, so done is not called from inside take.
        director->getScheduler()->runOnMainThread([answer] { (*answer)(std::string()); });
        return;
    }
    vq::Director::markSceneDirty();
    renderer->requestCapture([answer](bool ok, vq::Image& pixels) {
        std::string jpeg = ok ? makeThumbnail(pixels) : std::string();
        if (!ok) {
            vq::log("SaveLoadPicture: the frame could not be read; the slot is saved without a picture");
        }
        // Nodes may be made by the answer: not in the middle of drawing.
        vq::Director::getInstance()->getScheduler()->runOnMainThread(
            [answer, jpeg = std::move(jpeg)] { (*answer)(jpeg); });
    });
}

std::string makeThumbnail(const vq::Image& frame) {
    const int fw = frame.getWidth();
    const int fh = frame.getHeight();
    if (fw <= 0 || fh <= 0) {
        return {};
    }
    // A frame narrower than THUMB_WIDTH is not enlarged. The height keeps the proportions, rounded
    // down but at least 1: a 720 x 1280 frame gives 240 x 426, as 1280 * 240 / 720 is 426.67. The
    // wide type keeps the product from overflowing.
    const int tw = std::min(THUMB_WIDTH, fw);
    const int th = std::max(1, static_cast<int>(static_cast<long long>(fh) * tw / fw));
    vq::Image thumb;
    thumb.initWithRawData(tw, th);
    const std::vector<uint8_t>& src = frame.getData();
    std::vector<uint8_t>& dst = thumb.getData();
    // Box filter: each thumbnail pixel is the mean of the frame pixels under it.
    for (int y = 0; y < th; ++y) {
        // The end of one box is the start of the next, so no frame row is skipped or counted
        // twice. From 1280 rows to 426, row 0 covers frame rows 0 to 2 and row 425 covers 1276 to
        // 1279. The minimum of one row keeps the count below from being zero.
        const int y0 = static_cast<int>(static_cast<long long>(y) * fh / th);
        const int y1 = std::max(y0 + 1, static_cast<int>(static_cast<long long>(y + 1) * fh / th));
        for (int x = 0; x < tw; ++x) {
            const int x0 = static_cast<int>(static_cast<long long>(x) * fw / tw);
            const int x1 = std::max(x0 + 1, static_cast<int>(static_cast<long long>(x + 1) * fw / tw));
            unsigned sum[3] = {0, 0, 0};
            for (int sy = y0; sy < y1; ++sy) {
                const uint8_t* row = src.data() + (static_cast<size_t>(sy) * static_cast<size_t>(fw) + x0) * 4;
                for (int sx = x0; sx < x1; ++sx, row += 4) {
                    sum[0] += row[0];
                    sum[1] += row[1];
                    sum[2] += row[2];
                }
            }
            const unsigned count = static_cast<unsigned>((y1 - y0) * (x1 - x0));
            uint8_t* out = dst.data() + (static_cast<size_t>(y) * static_cast<size_t>(tw) + x) * 4;
            out[0] = static_cast<uint8_t>(sum[0] / count);
            out[1] = static_cast<uint8_t>(sum[1] / count);
            out[2] = static_cast<uint8_t>(sum[2] / count);
            // Alpha is not averaged; the thumbnail is opaque.
            out[3] = 255;
        }
    }
    std::string jpeg;
    if (!thumb.encode(true, jpeg, JPEG_QUALITY, "slot picture")) {
        return {};
    }
    return jpeg;
}

vq::Sprite* makeSprite(const std::string& jpeg, const vq::Size& box) {
    if (jpeg.empty()) {
        return nullptr;
    }
    vq::Image image;
    if (!image.initWithImageData(reinterpret_cast<const uint8_t*>(jpeg.data()), jpeg.size(), "slot picture")) {
        return nullptr;
    }
    vq::Texture2D* texture = vq::Texture2D::createWithImage(image);
    vq::Sprite* sprite = texture ? vq::Sprite::createWithTexture(texture) : nullptr;
    if (!sprite) {
        return nullptr;
    }
    const vq::Size size = sprite->getContentSize();
    if (size.width > 0 && size.height > 0) {
        // The smaller ratio fits the whole picture without distorting it: 240 x 426 in a box of
        // 120 x 200 takes min(0.5, 0.469), so the height fills the box and the width leaves a
        // margin.
        sprite->setScale(std::min(box.width / size.width, box.height / size.height));
    }
    return sprite;
}

} // namespace SaveLoadPicture
