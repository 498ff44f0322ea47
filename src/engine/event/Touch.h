#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace vq {

// One finger (or the mouse) from the moment it goes down until it lifts.
// Locations are in design points, origin bottom left.
class Touch : public Ref {
public:
    static Touch* create(int id, const Vec2& location);

    int getId() const { return _id; }
    Vec2 getLocation() const { return _location; }
    Vec2 getPreviousLocation() const { return _previousLocation; }
    Vec2 getStartLocation() const { return _startLocation; }
    Vec2 getDelta() const { return _location - _previousLocation; }

    // Starts the touch at a point (previous and start locations there too).
    void setTouchInfo(int id, const Vec2& location);
    // Moves it on; the old location becomes the previous one.
    void moveTo(const Vec2& location);

    bool init(int id, const Vec2& location);

protected:
    Touch() = default;

private:
    int _id = 0;
    Vec2 _location, _previousLocation, _startLocation;
};

} // namespace vq
