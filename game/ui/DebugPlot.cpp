#include "game/ui/DebugPlot.h"

#include "game/zavuzi/PhysicsTuning.h"

namespace {
DebugPlot* g_debugPlot = nullptr;
}

void PointRing::Add(float x, float y) {
    head = (head + 1) % size;
    if (count == size) {
        points[head] = DebugPoint{x, y};
        return;
    }
    points.Append(DebugPoint{x, y});
    ++count;
}

DebugPlot* GetDebugPlot() {
    if (g_debugPlot == nullptr && GetPhysicsTuning().debugEnable) g_debugPlot = new DebugPlot();
    return g_debugPlot;
}

void DestroyDebugPlot() {
    delete g_debugPlot;
    g_debugPlot = nullptr;
}
