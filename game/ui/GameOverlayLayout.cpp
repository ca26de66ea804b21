/*
 * Answers layout questions for the overlay from constant tables and keeps no state, so calls may
 * come in any order. Positions are logical pixels, and colours leave either as three components or
 * packed into one opaque word. Inputs outside a table are clamped, wrapped or answered with a
 * default.
 */
#include "game/ui/GameOverlayLayout.h"

#include <algorithm>

namespace {
constexpr float kMarkerLeft = 160.0f;
constexpr float kMarkerSpan = 960.0f;
constexpr float kLevelSpan = 640.0f;
constexpr int kKeyBits = 7;

constexpr int kMarkerColors[kMaxOverlayPlayers][3] = {{255, 255, 255}, {251, 218, 3}, {43, 166, 170}, {220, 108, 167}};
constexpr int kKeyOuter[kKeyBits][3] = {{114, 105, 27}, {112, 82, 37},   {29, 86, 90}, {97, 58, 79},
                                        {38, 42, 89},   {255, 255, 255}, {0, 0, 0}};
constexpr int kKeyInner[kKeyBits][3] = {{251, 218, 3}, {255, 166, 40}, {43, 166, 170}, {220, 108, 167},
                                        {44, 43, 121}, {0, 0, 0},      {255, 255, 255}};

uint32_t Pack(const int rgb[3]) {
    // {251, 218, 3} packs to 0xFF03DAFB. Components must stay within 0 to 255, or their bits would
    // spill into the next one.
    return static_cast<uint32_t>(rgb[0]) | static_cast<uint32_t>(rgb[1]) << 8 | static_cast<uint32_t>(rgb[2]) << 16 |
           0xFF000000u;
}

// Two pixels high, from 359 to 361, and so centred on the middle line at 360.
constexpr OverlayRect kAcross = {0.0f, 359.0f, 1280.0f, 2.0f};
}  // namespace

SplitScreenLayout GetSplitScreenLayout(int activePlayers) {
    SplitScreenLayout layout{};
    switch (activePlayers) {
        case 1:
            layout = {1, {{1024.0f, 72.0f}}, 1.0f, 0, {}};
            break;
        case 2:
            layout = {2, {{689.7778f, 36.0f}, {974.2222f, 396.0f}}, 0.75f, 1, {kAcross}};
            break;
        case 3:
            // The lower view is alone, so the vertical separator stops at 360 instead of cutting
            // through it.
            layout = {3,
                      {{512.0f, 36.0f}, {1152.0f, 36.0f}, {832.0f, 396.0f}},
                      0.75f,
                      2,
                      {kAcross, {639.0f, 0.0f, 2.0f, 360.0f}}};
            break;
        case 4:
            layout = {4,
                      {{512.0f, 36.0f}, {1152.0f, 36.0f}, {512.0f, 396.0f}, {1152.0f, 396.0f}},
                      0.75f,
                      2,
                      {kAcross, {639.0f, 0.0f, 2.0f, 720.0f}}};
            break;
        default:
            break;
    }
    return layout;
}

float RaceMarkerX(float playerX) {
    const float x = std::min(std::max(playerX, 0.0f), kLevelSpan);
    // Halfway, x 320 gives 160 + 960 * 320 / 640 = 640, the screen's centre.
    return kMarkerLeft + kMarkerSpan * x / kLevelSpan;
}

void GetRaceMarkerColor(int player, int rgb[3]) {
    // C++ % keeps the sign: -1 % 4 is -1, and adding 4 makes it 3, the last colour.
    const int index = ((player % kMaxOverlayPlayers) + kMaxOverlayPlayers) % kMaxOverlayPlayers;
    for (int c = 0; c < 3; ++c) rgb[c] = kMarkerColors[index][c];
}

uint32_t GetKeySquareOuterColor(int bit) { return bit >= 0 && bit < kKeyBits ? Pack(kKeyOuter[bit]) : 0xFF000000u; }

uint32_t GetKeySquareInnerColor(int bit) { return bit >= 0 && bit < kKeyBits ? Pack(kKeyInner[bit]) : 0xFF000000u; }
