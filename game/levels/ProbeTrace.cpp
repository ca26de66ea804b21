#include "game/levels/ProbeTrace.h"

#include "game/tuning/TuningValues.h"

namespace {
ProbeTrace* g_probeTrace = nullptr;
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

ProbeTrace* GetProbeTrace() {
    if (g_probeTrace == nullptr && Tuning::DebugEnable) g_probeTrace = new ProbeTrace();
    return g_probeTrace;
}

void DestroyProbeTrace() {
    delete g_probeTrace;
    g_probeTrace = nullptr;
}
