#pragma once

#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

#include <vector>

namespace vq {

class Sprite;

// Shows part of a sprite by a percentage: a radial gauge that sweeps from
// twelve o'clock (clockwise, or anticlockwise in reverse) around the
// midpoint, or a bar that grows from the midpoint along the axes of the
// bar change rate. The sprite is not a child; its texture, rectangle, colour
// and opacity are drawn, times the timer's own displayed opacity and colour.
class ProgressTimer : public Node {
public:
    enum class Type { RADIAL, BAR };

    // A radial timer at 0 %; nullptr for a null sprite.
    static ProgressTimer* create(Sprite* sprite);
    using Node::init;
    bool init(Sprite* sprite);

    virtual void setSprite(Sprite* sprite);
    virtual Sprite* getSprite() const { return _sprite.get(); }
    // Its sprite is no child of it: it is refreshed from here.
    void refreshPictures() override;
    virtual void setType(Type type);
    virtual Type getType() const { return _type; }
    // Clamped to 0..100.
    virtual void setPercentage(float percentage);
    virtual float getPercentage() const { return _percentage; }
    // Radial only: anticlockwise instead of clockwise.
    virtual void setReverseDirection(bool reverse);
    virtual bool isReverseDirection() const { return _reverse; }
    // Fractions of the sprite's rectangle: the radial centre, or where a bar starts
    // (0 one edge, 1 the other, 0.5 grows both ways). Default (0.5, 0.5).
    virtual void setMidpoint(const Vec2& midpoint);
    virtual const Vec2& getMidpoint() const { return _midpoint; }
    // Bar only: 1 on an axis grows the bar along it, 0 keeps it whole. Default (1, 0).
    virtual void setBarChangeRate(const Vec2& rate);
    virtual const Vec2& getBarChangeRate() const { return _barChangeRate; }

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

    ~ProgressTimer() override;

protected:
    ProgressTimer() = default;

private:
    void drawRadial(Renderer* renderer, const AffineTransform& nodeToWorld, const Color4B& color);
    void drawBar(Renderer* renderer, const AffineTransform& nodeToWorld, const Color4B& color);
    Vertex2D makeVertex(const Vec2& nodePoint, const AffineTransform& nodeToWorld, const Color4B& color) const;

    RefPtr<Sprite> _sprite;
    Type _type = Type::RADIAL;
    float _percentage = 0;
    bool _reverse = false;
    Vec2 _midpoint{0.5f, 0.5f};
    Vec2 _barChangeRate{1, 0};
    std::vector<Vertex2D> _vertices;
    std::vector<int> _indices;
};

} // namespace vq
