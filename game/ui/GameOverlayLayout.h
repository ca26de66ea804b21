#pragma once
// Where the in-game screen's 2D overlay puts things on the 1280 x 720
// logical screen by the number of active players: each player's developer
// read-out, the black separators between the split-screen views, and the
// race markers along the line between the top and the bottom views.

#include <cstdint>

constexpr int kMaxOverlayPlayers = 4;

struct OverlayRect {
    float x, y, width, height;
};

struct SplitScreenLayout {
    int infoCount;
    float info[kMaxOverlayPlayers][2];  // x, y of each active player's read-out, in order
    float infoSize;
    int separatorCount;
    OverlayRect separators[2];
};

// For 1 to 4 active players; none (all counts 0) for any other number.
SplitScreenLayout GetSplitScreenLayout(int activePlayers);

// The x of a race marker: 160 at the start of the level (x 0 or less) to
// 1120 at x 640 or more.
float RaceMarkerX(float playerX);
// Player 0 white, then yellow, teal and pink; opaque. The index is taken
// modulo 4.
void GetRaceMarkerColor(int player, int rgb[3]);
// Frame and fill of the developer read-out's key squares, bits 0 to 6;
// packed with red in the lowest byte, opaque.
uint32_t GetKeySquareOuterColor(int bit);
uint32_t GetKeySquareInnerColor(int bit);
