/*
 * Turns Bezier-style handles into the points and tangents of the base spline, appending one
 * tangent with each point so that the two arrays stay paired.
 */
#include "engine/math/TwoPointSpline.h"

#include "engine/math/Vector3Ops.h"

TwoPointSpline::TwoPointSpline(const Vector4& start, const Vector4& startHandle, const Vector4& endHandle,
                               const Vector4& end) {
    points.Append(start);
    points.Append(end);
    tangents.Append(Scale3(Sub3(startHandle, start), 0.25f));
    tangents.Append(Scale3(Sub3(end, endHandle), 0.25f));
}

void TwoPointSpline::AddSegment(const Vector4& outHandle, const Vector4& inHandle, const Vector4& end) {
    int last = points.Num() - 1;
    if (last >= 0 && last < tangents.Num()) {
        Vector4 outgoing = Scale3(Sub3(outHandle, points[last]), 0.25f);
        // An incoming tangent of 1 and an outgoing one of 3 meet as 2.
        tangents[last] = Scale3(Add3(outgoing, tangents[last]), 0.5f);
    }
    points.Append(end);
    tangents.Append(Scale3(Sub3(end, inHandle), 0.25f));
}
