#pragma once
// The points the trajectory probes pass through, kept for the debug plot to
// draw; made on first use while debugging is on.

#include "engine/core/DynArray.h"

struct DebugPoint {
    float x;
    float y;
};

struct PointRing {
    void Add(float x, float y);

    DynArray<DebugPoint> points;
    int count = 0;
    int capacity = 128;
    int head = 127;
    int size = 128;
};

class ProbeTrace {
public:
    void AddProbePoint(float x, float y) { probePoints.Add(x, y); }

    PointRing probePoints;
};

ProbeTrace* GetProbeTrace();
void DestroyProbeTrace();
