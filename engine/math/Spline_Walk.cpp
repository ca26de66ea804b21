// Walking, measuring and searching along a Spline by arc length.
#include <algorithm>

#include "engine/math/Spline.h"
#include "engine/math/Vector3Ops.h"

namespace {
// Parameter step for one chord: about the remaining distance at the current
// speed, between 0.01 and 0.5.
float WalkStep(float remaining, float speed) {
    // The lower limit on speed avoids dividing by zero on a zero tangent. Remaining 1 at speed 4
    // gives 0.25; at speed 0 it gives 10, cut to 0.5.
    return std::min(0.5f, std::max(0.01f, remaining / std::max(0.1f, speed)));
}
}  // namespace

// Steps t forward and subtracts each chord's length from left, since equal steps in t do not cover
// equal distances. The chord cuts corners, so the result is approximate.
float Spline::Advance(float t, float distance, float tolerance, float* remaining) const {
    const float end = std::max(0.0f, static_cast<float>(points.Num() - 1));
    Vector4 p = Evaluate(t);
    float left = distance;
    auto finish = [remaining](float rest, float result) {
        if (remaining != nullptr) *remaining = rest;
        return result;
    };
    // A distance within tolerance, negative ones included, does not move t, but t is still clamped
    // to the end.
    if (left <= tolerance) return finish(left, std::min(t, end));
    for (;;) {
        if (t >= end) return finish(left, std::min(t, end));
        float step = WalkStep(left, Length3(EvaluateTangent(t)));
        float next = t + step;
        // A step lost to rounding (or a NaN t) would never get anywhere.
        if (!(next > t)) return finish(left, std::min(t, end));
        // The position is clamped while next may pass the end; only the real length up to the last
        // point is subtracted, and the next check clamps t and reports the rest.
        Vector4 q = Evaluate(std::min(end, next));
        float d = Distance3(q, p);
        // The chord overshoots, so the step is shortened in proportion: left 0.3, chord 0.6 and
        // step 0.2 add 0.1 to t.
        if (d > left) return finish(0.0f, std::min(t + (left / d) * step, end));
        left -= d;
        p = q;
        t = next;
        if (left <= tolerance) return finish(left, std::min(t, end));
    }
}

// Mirror of Advance with 0 as the limit. The starting t is not clamped to the last point, and any
// distance left on reaching 0 is not reported.
float Spline::Retreat(float t, float distance, float tolerance) const {
    if (distance <= tolerance || t <= 0.0f) return std::max(0.0f, t);
    Vector4 p = Evaluate(t);
    float left = distance;
    for (;;) {
        float step = WalkStep(left, Length3(EvaluateTangent(t)));
        float next = t - step;
        if (!(next < t)) return std::max(0.0f, t);
        Vector4 q = Evaluate(std::max(0.0f, next));
        float d = Distance3(q, p);
        if (d > left) return std::max(0.0f, t - (left / d) * step);
        left -= d;
        p = q;
        if (left <= tolerance || next <= 0.0f) return std::max(0.0f, next);
        t = next;
    }
}

float Spline::GetLength(float t0, float t1) const {
    const float last = std::min(t1, std::max(0.0f, static_cast<float>(points.Num() - 1)));
    const float stop = last - 0.001f;
    if (!(stop > t0)) return 0.0f;
    Vector4 p = Evaluate(t0);
    float length = 0.0f;
    float t = t0;
    for (;;) {
        // The step is a thousandth of the speed within its limits: speeds up to 10 use 0.01, and
        // speed 100 uses 0.1.
        float step = std::min(0.5f, std::max(0.01f, Length3(EvaluateTangent(t)) * 0.001f));
        float next = std::min(t + step, last);
        Vector4 q = Evaluate(next);
        length += Distance3(p, q);
        p = q;
        // Stopping 0.001 short of last avoids one more sliver of a step; the second test ends the
        // loop if rounding swallows the step.
        if (next >= stop || !(next > t)) return length;
        t = next;
    }
}

Vector4 Spline::ClosestPoint(const Vector4& point, float* outT, float* outDistance) const {
    const float end = std::max(0.0f, static_cast<float>(points.Num() - 1));
    float best = 1000.0f;
    float bestT = -1.0f;
    if (points.Num() < 2) {
        // No segment to sample along: the single sample is the start.
        bestT = 0.0f;
        best = Distance3(point, Evaluate(0.0f));
    }
    for (float t = 0.0f; t < end;) {
        float d = Distance3(point, Evaluate(t));
        // The -1 marker makes the sample at t = 0 count even when it is more than 1000 away, so
        // bestT is valid after the loop.
        if (bestT == -1.0f || d < best) {
            best = d;
            bestT = t;
        }
        // A walk of 1 with tolerance 0.1 may stop up to 0.1 early, so samples can lie slightly
        // closer than one unit.
        float next = Advance(t, 1.0f, 0.1f, nullptr);
        if (!(next > t)) break;
        t = next;
    }
    if (outT != nullptr) *outT = bestT;
    if (outDistance != nullptr) *outDistance = best;
    return Evaluate(bestT);
}
