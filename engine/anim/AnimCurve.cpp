/*
 * Turns a frame into a value by finding the key at or before it and blending towards the next one
 * as the curve type says. Before the first key and after the last, the nearest key's value holds.
 * The last result is cached in the curve, so AnimVectorCurve::Evaluate, though const, still
 * changes the curves it points to.
 */
#include "engine/anim/AnimCurve.h"

#include <algorithm>
#include <cfloat>

#include "engine/anim/AnimFormat.h"
#include "engine/math/FloatCompare.h"
#include "engine/platform/os/FatalError.h"

uint32_t AnimKey::Mode() const { return outWord & kAnimModeMask; }

bool IsSameAnimFrame(float a, float b) { return NearlyEqual(a, b); }

AnimCurve::AnimCurve(uint32_t type, AnimKey* curveKeys, int32_t count, float start, float end)
    : keys(curveKeys),
      keyCount(count),
      startFrame(start),
      endFrame(end),
      curveType(type),
      cachedFrame(FLT_MAX),
      cachedValue(-1.0f) {}

AnimCurve::~AnimCurve() { delete[] keys; }

namespace {

// At u = 0.5 the weights are 0.5 for each value and 0.125 and -0.125 for the tangents. Tangents
// count per segment, not per frame, as nothing here scales them by its length.
float Hermite(float u, float value0, float tangent0, float tangent1, float value1) {
    float u2 = u * u;
    float u3 = u2 * u;
    float h00 = 2.0f * u3 - 3.0f * u2 + 1.0f;
    float h10 = u3 - 2.0f * u2 + u;
    float h11 = u3 - u2;
    float h01 = -2.0f * u3 + 3.0f * u2;
    return h00 * value0 + h10 * tangent0 + h11 * tangent1 + h01 * value1;
}

}  // namespace

float AnimCurve::Evaluate(float frame) {
    float t = std::min(endFrame, std::max(startFrame, frame));
    // The clamped frame is compared, so frames past the end share one cached result. Code that
    // changes the keys must also reset cachedFrame.
    if (IsSameAnimFrame(t, cachedFrame)) return cachedValue;

    int i = FindAnimKey(keyCount, t, [this](int32_t k) { return keys[k].frame; });
    float result;
    if (i < 0) {
        result = keys[0].value;
    } else {
        int j = std::min(i + 1, keyCount - 1);
        const AnimKey& a = keys[i];
        const AnimKey& b = keys[j];
        if (i == j) {
            result = a.value;
        } else {
            // Keys at frames 10 and 20 with values 2 and 6 give u = 0.25 at frame 12.5, and a
            // linear result of 3.
            float span = static_cast<float>(b.frame) - static_cast<float>(a.frame);
            // Ascending whole frames never give 0; frames beyond float precision might.
            float u = span > 0.0f ? (t - static_cast<float>(a.frame)) / span : 0.0f;
            switch (curveType) {
                case kAnimCurveStep:
                    result = a.value;
                    break;
                case kAnimCurveLinear:
                    result = (1.0f - u) * a.value + u * b.value;
                    break;
                case kAnimCurveHermite:
                case kAnimCurveHermiteInOut:
                    result = Hermite(u, a.value, a.OutTangent(), b.inTangent, b.value);
                    break;
                case kAnimCurveMixed: {
                    // The earlier key's mode governs the whole segment up to the next key.
                    uint32_t mode = a.Mode();
                    if (mode == kAnimModeStep)
                        result = a.value;
                    else if (mode == kAnimModeHermite || mode == kAnimModeHermiteToo)
                        result = Hermite(u, a.value, a.OutTangent(), b.inTangent, b.value);
                    else
                        result = (1.0f - u) * a.value + u * b.value;
                    break;
                }
                default:
                    FatalError("anim: invalid curve type %d", static_cast<int>(curveType));
            }
        }
    }
    cachedFrame = t;
    cachedValue = result;
    return result;
}

Vector4 AnimVectorCurve::Evaluate(float frame) const {
    float out[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // The first count pointers must be set. Each curve clamps the frame to its own range.
    for (int32_t i = 0; i < count && i < 4; ++i) out[i] = curves[i]->Evaluate(frame);
    return Vector4(out[0], out[1], out[2], out[3]);
}
