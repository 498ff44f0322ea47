/*
 * Keeps a touch's start, previous and current points, which coincide until moveTo is called.
 */
#include "engine/event/Touch.h"

#include "engine/base/Ref.h"

#include <new>

namespace vq {

Touch* Touch::create(int id, const Vec2& location) { return initAutoreleased(new (std::nothrow) Touch(), id, location); }

bool Touch::init(int id, const Vec2& location) {
    setTouchInfo(id, location);
    return true;
}

void Touch::setTouchInfo(int id, const Vec2& location) {
    _id = id;
    _location = _previousLocation = _startLocation = location;
}

void Touch::moveTo(const Vec2& location) {
    // Must come before the overwrite, or getDelta would be zero after every move.
    _previousLocation = _location;
    _location = location;
}

} // namespace vq
