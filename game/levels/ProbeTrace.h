#pragma once
// The points the trajectory probes pass through and the predicted fall's
// points, kept for the debug plot to draw; made on first use while
// debugging is on. A listener (the debug plot, while it exists) hears each
// point as it is added.

#include "engine/core/DynArray.h"

struct DebugPoint {
    float x;
    float y;
};

// The last 128 points. head is the newest; while the ring fills it is
// count - 1, then each new point overwrites the oldest.
struct PointRing {
    void Add(float x, float y);

    DynArray<DebugPoint> points;
    int count = 0;
    int capacity = 128;
    int head = 127;
    int size = 128;
};

class ProbeTraceListener {
public:
    virtual ~ProbeTraceListener() = default;
    virtual void OnProbePoint(float x, float y) = 0;
    virtual void OnTrajectoryPoint(float x, float y) = 0;
};

class ProbeTrace {
public:
    // Along a probe's cast segments.
    void AddProbePoint(float x, float y);
    // The ends of the predicted fall's segments.
    void AddTrajectoryPoint(float x, float y);

    PointRing probePoints;
    PointRing trajectoryPoints;
};

ProbeTrace* GetProbeTrace();
void DestroyProbeTrace();
// Not owned; null removes it.
void SetProbeTraceListener(ProbeTraceListener* listener);
ProbeTraceListener* GetProbeTraceListener();
