#pragma once

#include "engine/platform/View.h"

namespace vq {

// The view of a headless run: an offscreen frame of a fixed pixel size, no
// window, no video subsystem. Text input is only recorded (scripted input
// types into the focused field directly).
class HeadlessView : public View {
public:
    // Autoreleased.
    static HeadlessView* create(const std::string& title, const Size& frameSize);

    bool init(const std::string& title, const Size& frameSize);
    bool isWindowed() const override { return false; }

    // The default frame: the portrait design size, one pixel a point.
    static constexpr Size kDefaultFrameSize{640, 1136};
};

} // namespace vq
