// Feeds arbitrary bytes to the picture decoder, the first reader of any
// picture file. Besides "no crash, no leak, no undefined behaviour", a
// picture that decodes must be the size its header gave (the budget is
// checked on the header, so the two must agree) and within the budget.
// The fuzzing run's memory limit catches a header that slips past the
// budget and makes the decoder allocate.

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/PictureHeader.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void check(bool ok) {
    if (!ok) {
        __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (vq::setLogSink([](const std::string&) {}), true);
    (void)quiet;
    const vq::PictureHeader header = vq::PictureHeader::read(data, size);
    vq::Image image;
    if (!image.initWithImageData(data, size, "fuzz")) {
        check(image.isEmpty());
        return 0;
    }
    check(header.kind != vq::PictureHeader::Kind::UNKNOWN);
    check(static_cast<uint32_t>(image.getWidth()) == header.width);
    check(static_cast<uint32_t>(image.getHeight()) == header.height);
    check(uint64_t(header.width) * header.height <= uint64_t{4096} * 4096);
    check(image.getData().size() == size_t(header.width) * header.height * 4);
    return 0;
}
