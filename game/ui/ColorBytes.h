#pragma once
// A Color packed for the renderer: r in the lowest byte, then g, b and a.

#include <cstdint>

class Color;

// Each channel clamped to 0..255 first: channels may hold values stored
// unclamped (an alpha above 255 packs as opaque, one below 0 as clear).
uint32_t ColorToBytes(const Color& color);
