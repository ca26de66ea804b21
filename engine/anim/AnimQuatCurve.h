#pragma once
// Rotation keyframe curves: keys of four 16-bit components, blended with
// Nlerp. The curve remembers its last evaluation and its decoded current
// segment. Main thread only.

#include <cstdint>

#include "engine/math/Quaternion.h"

struct AnimQuatKey {
    int32_t frame;
    int16_t x, y, z, w;  // component * 32767
};
static_assert(sizeof(AnimQuatKey) == 12, "a key is held as the file stores it");

class AnimQuatCurve {
public:
    // Takes keys (allocated with new[], at least one).
    AnimQuatCurve(AnimQuatKey* keys, int32_t keyCount, float startFrame, float endFrame);
    ~AnimQuatCurve();
    AnimQuatCurve(const AnimQuatCurve&) = delete;
    AnimQuatCurve& operator=(const AnimQuatCurve&) = delete;

    // The rotation at frame clamped to the start and end frames.
    Quaternion Evaluate(float frame);

    // Components / 32767, normalised (a length below 0.0001 is scaled by
    // 10000, so a zero key stays zero).
    static Quaternion Decode(const AnimQuatKey& key);

    AnimQuatKey* keys;  // owned
    int32_t keyCount;
    float startFrame;
    float endFrame;
    float cachedFrame;  // the largest finite float until the first evaluation
    Quaternion cachedValue;
    int32_t cachedSegment;  // key index of the decoded segment; -1 for none
    Quaternion segmentStart;
    Quaternion segmentEnd;
};
