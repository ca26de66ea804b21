#pragma once
// A path built from Bezier-style handles: a start point, its handle, the end
// point's handle and the end point, extended segment by segment.

#include "engine/math/Spline.h"

class TwoPointSpline : public PathSpline {
public:
    // Points start and end; tangents (startHandle - start)·0.25 and
    // (end - endHandle)·0.25, w 0.
    TwoPointSpline(const Vector4& start, const Vector4& startHandle, const Vector4& endHandle, const Vector4& end);

    // Appends end. The joint's tangent becomes the average of its incoming
    // tangent and (outHandle - joint)·0.25; end gets (end - inHandle)·0.25.
    // On an empty spline end is simply the first point.
    void AddSegment(const Vector4& outHandle, const Vector4& inHandle, const Vector4& end);
};
