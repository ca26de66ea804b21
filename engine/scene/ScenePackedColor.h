#pragma once
// Packed colours of scene files: red in bits 0 to 7, then green, blue and
// alpha; each byte counts as byte / 255.

#include <cstdint>

struct ScenePackedColor {
    explicit ScenePackedColor(uint32_t packed)
        : r(static_cast<float>(packed & 0xFFu) / 255.0f),
          g(static_cast<float>((packed >> 8) & 0xFFu) / 255.0f),
          b(static_cast<float>((packed >> 16) & 0xFFu) / 255.0f),
          a(static_cast<float>((packed >> 24) & 0xFFu) / 255.0f) {}

    float r;
    float g;
    float b;
    float a;
};
