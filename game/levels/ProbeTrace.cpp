/*
 * Records debug points in two rings and passes each on to the listener, if one is set.
 */
#include "game/levels/ProbeTrace.h"

#include "game/tuning/TuningValues.h"

namespace {
ProbeTrace* g_probeTrace = nullptr;
ProbeTraceListener* g_listener = nullptr;
}  // namespace

void PointRing::Add(float x, float y) {
    // From 127 the first step wraps to 0, where the first point is appended; the 129th point wraps
    // to 0 again and overwrites it.
    head = (head + 1) % size;
    if (count == size) {
        points[head] = DebugPoint{x, y};
        return;
    }
    points.Append(DebugPoint{x, y});
    ++count;
}

void ProbeTrace::AddProbePoint(float x, float y) {
    probePoints.Add(x, y);
    if (g_listener != nullptr) g_listener->OnProbePoint(x, y);
}

void ProbeTrace::AddTrajectoryPoint(float x, float y) {
    trajectoryPoints.Add(x, y);
    if (g_listener != nullptr) g_listener->OnTrajectoryPoint(x, y);
}

ProbeTrace* GetProbeTrace() {
    // The result is null while debugging is off and no trace was made earlier; callers must test
    // it.
    if (g_probeTrace == nullptr && Tuning::DebugEnable) g_probeTrace = new ProbeTrace();
    return g_probeTrace;
}

void DestroyProbeTrace() {
    delete g_probeTrace;
    g_probeTrace = nullptr;
}

void SetProbeTraceListener(ProbeTraceListener* listener) { g_listener = listener; }

ProbeTraceListener* GetProbeTraceListener() { return g_listener; }
