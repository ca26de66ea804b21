#pragma once
// Fifteen opaque colours for debug drawing and the title screen's cycling
// colours, and the cycler that steps through nine of them. Main thread only.

#include <cstdint>

#include "engine/core/Color.h"
#include "engine/core/CountdownTimer.h"

constexpr int kDebugPaletteSize = 15;

// Index 0..14; another index gives opaque black.
Color GetPaletteColor(int index);
// An index drawn from the game's random source.
Color GetRandomPaletteColor();
// ColorToBytes of the palette colour.
uint32_t GetPaletteColorBytes(int index);

// A step 0..8 that moves on once a period, carrying the overshoot of a long
// frame into the next period.
class ColorCycler {
public:
    // Step 0, a timer of no duration: nothing moves until a period is set.
    void Init();
    // Seconds per step; the timer starts.
    void SetPeriod(float seconds);
    // Step 0, the timer started again with its period.
    void Restart();
    int32_t GetStep() const { return m_step; }
    // Only while the timer has time left.
    void Update(float dt);

private:
    int32_t m_step = 0;
    CountdownTimer m_timer;
};
