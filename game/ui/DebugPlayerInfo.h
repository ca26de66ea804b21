#pragma once
// A player's developer read-out over its split-screen view while "Debug -
// Enable" is set: a gold "O" for a treasure already found, a coloured
// square per key held, the gold collected of the level's gold, and the
// score. Main thread only.

#include <cstdint>

#include "game/ui/GameOverlayLayout.h"

constexpr int kKeySquareBits = 7;

struct KeySquare {
    OverlayRect rect;
    uint32_t color;  // packed, red in the lowest byte
};

// The squares of the key bits for a read-out at (x, y): per set bit, in bit
// order, its frame and then its fill, each key 16 pixels right of the last.
// Returns how many were written (at most 2 x kKeySquareBits).
int CollectKeySquares(uint8_t keyBits, float x, float y, KeySquare out[2 * kKeySquareBits]);

// Inside the overlay's 2D scene: the read-out at (x, y) in the default font
// at size pixels; nothing without "Debug - Enable".
void DrawDebugPlayerInfo(int player, float x, float y, float size);
