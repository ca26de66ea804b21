/*
 * Evaluates a rotation curve by finding the key at or before a frame and blending its decoded
 * rotation with the next key's. Two caches live in the curve: the last result, and the two decoded
 * ends of the current segment, so evaluating changes the object. Keys edited after an evaluation
 * would leave both caches stale.
 */
#include "engine/anim/AnimQuatCurve.h"

#include <algorithm>
#include <cfloat>

#include "engine/anim/AnimCurve.h"

AnimQuatCurve::AnimQuatCurve(AnimQuatKey* curveKeys, int32_t count, float start, float end)
    : keys(curveKeys), keyCount(count), startFrame(start), endFrame(end), cachedFrame(FLT_MAX), cachedSegment(-1) {}

AnimQuatCurve::~AnimQuatCurve() { delete[] keys; }

Quaternion AnimQuatCurve::Decode(const AnimQuatKey& key) {
    constexpr float kScale = 1.0f / 32767.0f;
    Quaternion q(key.x * kScale, key.y * kScale, key.z * kScale, key.w * kScale);
    q.Normalize();
    return q;
}

Quaternion AnimQuatCurve::Evaluate(float frame) {
    float t = std::min(endFrame, std::max(startFrame, frame));
    if (IsSameAnimFrame(t, cachedFrame)) return cachedValue;

    int i = FindAnimKey(keyCount, t, [this](int32_t k) { return keys[k].frame; });
    Quaternion result;
    if (i < 0) {
        result = Decode(keys[0]);
    } else {
        // On the last key j equals i, so its rotation is held and no key past the array is read.
        int j = std::min(i + 1, keyCount - 1);
        if (i != cachedSegment) {
            segmentStart = Decode(keys[i]);
            segmentEnd = Decode(keys[j]);
            cachedSegment = i;
        }
        if (i == j) {
            result = segmentStart;
        } else {
            float span = static_cast<float>(keys[j].frame) - static_cast<float>(keys[i].frame);
            // Keys at 10 and 20 with t = 15 give u = 0.5; two keys on the same frame give 0
            // instead of a division by zero.
            float u = span > 0.0f ? (t - static_cast<float>(keys[i].frame)) / span : 0.0f;
            Quaternion::Nlerp(result, segmentStart, segmentEnd, u);
        }
    }
    cachedFrame = t;
    cachedValue = result;
    return result;
}
