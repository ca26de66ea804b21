#pragma once
// The debug overlay's record of recent events, one global made on first use
// while "Debug - Enable" is set. Until the overlay draws it, it holds only
// the rumble indicator. Main thread only.

#include "engine/core/CountdownTimer.h"

class DebugPlot {
public:
    // Restarts the rumble indicator (0.36666667 s).
    void MarkRumble();
    // Seconds the rumble indicator still shows.
    float GetRumbleIndicator() const { return m_rumble.GetRemaining(); }

private:
    CountdownTimer m_rumble;
};

// The plot; made here while "Debug - Enable" is set, else null until then.
DebugPlot* GetDebugPlot();
void DestroyDebugPlot();
