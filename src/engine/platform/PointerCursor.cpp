/*
 * Keeps the last requested hidden state and passes each change to one handler. A newly installed
 * handler gets the current state at once, so earlier requests still reach it.
 */
#include "engine/platform/PointerCursor.h"

#include <utility>

namespace vq::PointerCursor {

namespace {
bool s_hidden = false;
std::function<void(bool)>& handler() {
    static std::function<void(bool)> h;
    return h;
}
} // namespace

void setHidden(bool hidden) {
    if (hidden == s_hidden) {
        return;
    }
    s_hidden = hidden;
    if (handler()) {
        handler()(hidden);
    }
}

bool isHidden() { return s_hidden; }

void setHandler(std::function<void(bool hidden)> h) {
    handler() = std::move(h);
    if (handler()) {
        handler()(s_hidden);
    }
}

} // namespace vq::PointerCursor
