#pragma once
// The colours in which a beat's physics box is drawn in the collision view
// ("Debug - CollisionDraw"), by beat type id: the fill and the border, as
// packed colours (red in the lowest byte).

#include <cstdint>

constexpr uint32_t kDefaultCollisionFill = 0xFFFFFFFFu;
constexpr uint32_t kDefaultCollisionBorder = 0xFF000000u;

// The type's colours; a type without its own takes the default.
void GetCollisionFillColor(uint32_t& out, int beatType);
void GetCollisionBorderColor(uint32_t& out, int beatType);
