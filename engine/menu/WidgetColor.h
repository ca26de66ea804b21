#pragma once
// Colours of widgets: four floats r, g, b, a, read from and packed into the
// files' packed form (red in the lowest byte, alpha in the highest; a byte is
// value / 255, and a value becomes a byte times 255, truncated and clamped).

#include <cstdint>

struct WidgetColor {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
};

inline WidgetColor UnpackWidgetColor(uint32_t packed) {
    WidgetColor c;
    c.r = static_cast<float>(packed & 0xFFu) / 255.0f;
    c.g = static_cast<float>((packed >> 8) & 0xFFu) / 255.0f;
    c.b = static_cast<float>((packed >> 16) & 0xFFu) / 255.0f;
    c.a = static_cast<float>(packed >> 24) / 255.0f;
    return c;
}

inline uint32_t ColorByte(float value) {
    float scaled = value * 255.0f;
    // NaN and negatives give 0.
    if (!(scaled > 0.0f)) return 0;
    if (scaled >= 255.0f) return 255;
    return static_cast<uint32_t>(scaled);
}

inline uint32_t PackWidgetColor(float r, float g, float b, float a) {
    return ColorByte(r) | ColorByte(g) << 8 | ColorByte(b) << 16 | ColorByte(a) << 24;
}

// The colour with its alpha times alpha.
inline uint32_t PackWidgetColor(const WidgetColor& c, float alpha) {
    return PackWidgetColor(c.r, c.g, c.b, c.a * alpha);
}
