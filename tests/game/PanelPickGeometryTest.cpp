// The rectangle-circle test the drag picks member panels with.
#include "engine/base/Geometry.h"

#include <gtest/gtest.h>

namespace {

// The panel spans 100 to 280 across and 100 to 275 up. For the centre (70, 70) the nearest point
// is the corner (100, 100), about 42.4 away, so radius 40 misses; from (80, 80) it is about 28.3,
// within 30. A distance equal to the radius meets, a negative radius does not.
TEST(RectIntersectsCircle, NearestPointOfTheRectangleDecides) {
    const vq::Rect panel(100, 100, 180, 175);
    struct Case {
        const char* what;
        vq::Vec2 centre;
        float radius;
        bool meets;
    } cases[] = {
        {"centre inside", {150, 150}, 1, true},
        {"left of the edge within reach", {60, 150}, 48, true},
        {"left of the edge out of reach", {51, 150}, 48, false},
        {"touching the edge counts", {52, 150}, 48, true},
        {"diagonal off the corner: the box would meet, the disc does not", {70, 70}, 40, false},
        {"diagonal off the corner within reach", {80, 80}, 30, true},
        {"above the top", {200, 320}, 48, true},
        {"zero radius on the edge", {280, 200}, 0, true},
        {"negative radius", {150, 150}, -1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vq::rectIntersectsCircle(panel, c.centre, c.radius), c.meets) << c.what;
    }
}

} // namespace
