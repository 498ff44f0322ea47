/*
 * Compares the draws of two frames and works out which pixels must be painted again. planRedraw
 * first finds the leading and trailing draws both lists share, collects the bounds of what lies
 * between, and then grows those rectangles until draws that cannot be cut by a clip fit wholly
 * inside. makeDisjoint runs after each change to the rectangles, so the area sum and the later
 * replay count a pixel once. Equality rests on sameCommand, which looks at recorded values and
 * leaves out the texture pointer.
 */
#include "engine/render/sdl/DrawList.h"

#include <cstring>

namespace vq {

namespace {

// Beyond this many changed draws the damage is taken as one rectangle: a
// scrolled list changes everything it shows, and merging is quadratic.
constexpr size_t kMaxLooseRects = 64;

bool sameColor(const Color4B& a, const Color4B& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

long long totalArea(const std::vector<PixelRect>& rects) {
    long long area = 0;
    for (const PixelRect& r : rects) {
        area += r.area();
    }
    return area;
}

PixelRect boundingBox(const std::vector<PixelRect>& rects) {
    PixelRect all;
    for (const PixelRect& r : rects) {
        all = all.united(r);
    }
    return all;
}

// Merges overlapping rectangles until none overlap (a pixel in two would be drawn twice).
void makeDisjoint(std::vector<PixelRect>& rects, size_t maxRects) {
    if (rects.size() > kMaxLooseRects) {
        rects = {boundingBox(rects)};
        return;
    }
    // The search starts over after each merge, because the grown rectangle i may now overlap one
    // already passed. Each merge removes a rectangle, so the loop ends.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < rects.size() && !merged; ++i) {
            for (size_t j = i + 1; j < rects.size(); ++j) {
                if (rects[i].intersects(rects[j])) {
                    rects[i] = rects[i].united(rects[j]);
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                    break;
                }
            }
        }
    }
    if (rects.size() > maxRects) {
        rects = {boundingBox(rects)};
    }
}

} // namespace

void DrawList::clear(const Color4B& clear, int width, int height) {
    commands.clear();
    vertices.clear();
    indices.clear();
    clearColor = clear;
    frameWidth = width;
    frameHeight = height;
}

bool DrawList::sameCommand(size_t i, const DrawList& other, size_t j) const {
    const DrawCommand& a = commands[i];
    const DrawCommand& b = other.commands[j];
    if (a.kind != b.kind || a.blend != b.blend || a.textureId != b.textureId || a.filter != b.filter || !sameColor(a.color, b.color) ||
        !(a.clip == b.clip) || !(a.bounds == b.bounds)) {
        return false;
    }
    switch (a.kind) {
    case DrawCommand::Kind::COPY:
        return a.src == b.src && a.dst == b.dst;
    case DrawCommand::Kind::COPY_EX:
        return a.src == b.src && a.flip == b.flip && a.angle == b.angle && a.fdst.x == b.fdst.x &&
               a.fdst.y == b.fdst.y && a.fdst.w == b.fdst.w && a.fdst.h == b.fdst.h;
    case DrawCommand::Kind::FILL:
        return a.dst == b.dst;
    // Vertices are compared through each list's own offsets, so the same shape matches even when
    // it sits elsewhere in the vertex array. The indices count from the command's first vertex and
    // match likewise.
    case DrawCommand::Kind::GEOMETRY:
        return a.vertexCount == b.vertexCount && a.indexCount == b.indexCount &&
               std::memcmp(&vertices[a.firstVertex], &other.vertices[b.firstVertex],
                           a.vertexCount * sizeof(SDL_Vertex)) == 0 &&
               (a.indexCount == 0 || std::memcmp(&indices[a.firstIndex], &other.indices[b.firstIndex],
                                                 a.indexCount * sizeof(int)) == 0);
    }
    return false;
}

size_t commonPrefix(const DrawList& before, const DrawList& after) {
    const size_t limit = std::min(before.commands.size(), after.commands.size());
    size_t p = 0;
    while (p < limit && after.sameCommand(p, before, p)) {
        ++p;
    }
    return p;
}

RedrawPlan planRedraw(const DrawList& before, const DrawList& after, size_t savedIndex, size_t maxRects) {
    RedrawPlan plan;
    plan.prefix = commonPrefix(before, after);
    // A new size or clear colour touches pixels no draw may cover, so comparing draws is not
    // enough.
    if (before.frameWidth != after.frameWidth || before.frameHeight != after.frameHeight ||
        !sameColor(before.clearColor, after.clearColor)) {
        plan.full = true;
        return plan;
    }
    const size_t m = before.commands.size();
    const size_t n = after.commands.size();
    const size_t p = plan.prefix;
    if (p == n && p == m) {
        return plan;
    }
    // A copy taken after more draws than the lists share contains a changed draw, so the replay
    // then starts from the clear colour.
    const size_t base = savedIndex <= p ? savedIndex : 0;
    plan.base = base;
    size_t s = 0;
    // Stopping at n - p and m - p keeps the tail from overlapping the prefix. From A B C to A X B
    // C, p is 1 and s is 2, leaving just X.
    while (s < n - p && s < m - p && after.sameCommand(n - 1 - s, before, m - 1 - s)) {
        ++s;
    }
    std::vector<PixelRect>& rects = plan.rects;
    auto add = [&rects](const PixelRect& r) {
        if (!r.isEmpty()) {
            rects.push_back(r);
        }
    };
    if (m - s - p == n - s - p) {
        // Draw for draw: only the pairs that differ matter.
        for (size_t i = p; i < n - s; ++i) {
            // From A B C D to A X C Y the pairs B/X and D/Y add bounds, while the unchanged C adds
            // none. The old bounds count too, since the old draw must vanish there.
            if (!after.sameCommand(i, before, i)) {
                add(before.commands[i].bounds);
                add(after.commands[i].bounds);
            }
        }
    } else {
        for (size_t i = p; i < m - s; ++i) {
            add(before.commands[i].bounds);
        }
        for (size_t i = p; i < n - s; ++i) {
            add(after.commands[i].bounds);
        }
    }
    const long long half = static_cast<long long>(after.frameWidth) * after.frameHeight / 2;
    makeDisjoint(rects, maxRects);
    // Growing one rectangle can make it cut another draw, so the passes repeat until none grows or
    // the area passes half the frame.
    for (bool grew = !rects.empty(); grew;) {
        if (totalArea(rects) > half) {
            plan.full = true;
            plan.rects.clear();
            return plan;
        }
        grew = false;
        for (size_t i = base; i < n; ++i) {
            const DrawCommand& c = after.commands[i];
            if (c.exactUnderClip) {
                continue;
            }
            for (PixelRect& r : rects) {
                // A rectangle that already contains the draw, or misses it, stays as it is.
                if (r.intersects(c.bounds) && !r.contains(c.bounds)) {
                    r = r.united(c.bounds);
                    grew = true;
                }
            }
        }
        if (grew) {
            makeDisjoint(rects, maxRects);
        }
    }
    return plan;
}

} // namespace vq
