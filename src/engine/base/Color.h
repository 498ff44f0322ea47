/*
 * Colour values with byte or float channels that compare channel by channel; a Color3B gains its
 * opacity through a Color4B constructor, and nothing here converts between bytes and floats.
 */
#pragma once

#include <cstdint>

namespace vq {

// RGB bytes; opacity travels apart from it, as on every node.
struct Color3B {
    uint8_t r = 255, g = 255, b = 255;

    constexpr Color3B() = default;
    constexpr Color3B(uint8_t red, uint8_t green, uint8_t blue) : r(red), g(green), b(blue) {}
    constexpr bool operator==(const Color3B&) const = default;

    // Declared but not defined here, because the type is still incomplete inside its own body; the
    // inline constexpr definitions follow below the structs.
    static const Color3B WHITE, BLACK, RED, GREEN, BLUE, YELLOW, GRAY;
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;

    constexpr Color4B() = default;
    constexpr Color4B(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) : r(red), g(green), b(blue), a(alpha) {}
    constexpr Color4B(const Color3B& c, uint8_t alpha) : r(c.r), g(c.g), b(c.b), a(alpha) {}
    constexpr bool operator==(const Color4B&) const = default;

    static const Color4B WHITE, BLACK, TRANSPARENT;
};

// Float channels that default to 1, opaque white like the 255s of Color4B. The constructor does
// not clamp, so a value outside 0 to 1 is kept as given.
struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color4F() = default;
    constexpr Color4F(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}
    constexpr bool operator==(const Color4F&) const = default;
};

inline constexpr Color3B Color3B::WHITE{255, 255, 255};
inline constexpr Color3B Color3B::BLACK{0, 0, 0};
inline constexpr Color3B Color3B::RED{255, 0, 0};
inline constexpr Color3B Color3B::GREEN{0, 255, 0};
inline constexpr Color3B Color3B::BLUE{0, 0, 255};
inline constexpr Color3B Color3B::YELLOW{255, 255, 0};
inline constexpr Color3B Color3B::GRAY{166, 166, 166};
inline constexpr Color4B Color4B::WHITE{255, 255, 255, 255};
inline constexpr Color4B Color4B::BLACK{0, 0, 0, 255};
// Differs from BLACK in alpha alone.
inline constexpr Color4B Color4B::TRANSPARENT{0, 0, 0, 0};

} // namespace vq
