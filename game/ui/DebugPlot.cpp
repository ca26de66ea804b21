/*
 * Makes the single debug plot on demand and deletes it; one already made is still returned after
 * the tuning flag is cleared.
 */
#include "game/ui/DebugPlot.h"

#include "game/tuning/TuningValues.h"

namespace {
constexpr float kRumbleIndicatorSeconds = 0.36666667f;

DebugPlot* g_debugPlot = nullptr;
}  // namespace

void DebugPlot::MarkRumble() { m_rumble.Start(kRumbleIndicatorSeconds); }

DebugPlot* GetDebugPlot() {
    if (g_debugPlot == nullptr && Tuning::DebugEnable) g_debugPlot = new DebugPlot();
    return g_debugPlot;
}

void DestroyDebugPlot() {
    delete g_debugPlot;
    g_debugPlot = nullptr;
}
