#pragma once
// The debug overlay's record of recent events, one global made on first use
// while "Debug - Enable" is set. Until the overlay draws it, it holds only
// the rumble indicator and the player path. Main thread only.

#include "engine/core/CountdownTimer.h"
#include "game/zavuzi/ProbeTrace.h"

class DebugPlot {
public:
    // Restarts the rumble indicator (0.36666667 s).
    void MarkRumble();
    // Seconds the rumble indicator still shows.
    float GetRumbleIndicator() const { return m_rumble.GetRemaining(); }
    // The runner's path: the last 128 points, then the oldest is overwritten.
    void AddPlayerPoint(float x, float y) { playerPath.Add(x, y); }

    PointRing playerPath;

private:
    CountdownTimer m_rumble;
};

// The plot; made here while "Debug - Enable" is set, else null until then.
DebugPlot* GetDebugPlot();
void DestroyDebugPlot();
