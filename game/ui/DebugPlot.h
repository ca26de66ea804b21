#pragma once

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

class DebugPlot {
public:
    void AddProbePoint(float x, float y) { probePoints.Add(x, y); }

    PointRing probePoints;
};

DebugPlot* GetDebugPlot();
void DestroyDebugPlot();
