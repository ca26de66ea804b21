#pragma once
// Scalar keyframe curves and vectors of them. Frames are floating point;
// keys sit on whole frames, in strictly ascending order.
//
// A curve remembers its last evaluation and returns it when asked again for
// a frame within the engine's tolerance (NearlyEqual); the cache belongs to
// the curve and is shared by every clip that reads it. Main thread only.

#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/math/Vector4.h"

// One key in the form every curve type is read into. Types 1 and 2 use frame
// and value; type 3 has one tangent, stored as both in- and out-tangent.
struct AnimKey {
    int32_t frame;
    float value;
    float inTangent;
    // The out-tangent's bits. For type 5 the same word also carries the
    // segment's mode in its three lowest bits.
    uint32_t outWord;

    float OutTangent() const {
        float tangent;
        std::memcpy(&tangent, &outWord, sizeof tangent);
        return tangent;
    }
    uint32_t Mode() const;
};
static_assert(sizeof(AnimKey) == 16, "keys are stored back to back");

class AnimCurve {
public:
    // Takes keys (allocated with new[], at least one); curveType 1 to 5.
    AnimCurve(uint32_t curveType, AnimKey* keys, int32_t keyCount, float startFrame, float endFrame);
    ~AnimCurve();
    AnimCurve(const AnimCurve&) = delete;
    AnimCurve& operator=(const AnimCurve&) = delete;

    // The value at frame clamped to the start and end frames. Fatal "anim:
    // invalid curve type %d" for a type outside 1 to 5.
    float Evaluate(float frame);

    AnimKey* keys;  // owned
    int32_t keyCount;
    float startFrame;
    float endFrame;
    uint32_t curveType;
    float cachedFrame;  // the largest finite float until the first evaluation
    float cachedValue;
};

// Up to four curves of a resource's curve table as x, y, z, w.
struct AnimVectorCurve {
    AnimCurve* curves[4] = {nullptr, nullptr, nullptr, nullptr};  // not owned
    int32_t count = 0;                                            // 0 to 4

    // Components beyond the count are 0.
    Vector4 Evaluate(float frame) const;
};

// Index of the last of count ascending key frames at or before frame, or -1
// when frame lies before the first key (or there are none). frame is
// truncated towards zero first, in double, so that no frame overflows an
// integer cast. frameOf(i) gives key i's frame.
template <typename FrameOf>
int FindAnimKey(int32_t count, double frame, FrameOf frameOf) {
    double whole = std::trunc(frame);
    if (count <= 0 || whole < static_cast<double>(frameOf(0))) return -1;
    int32_t low = 0;
    int32_t high = count - 1;
    while (low < high) {
        int32_t mid = low + (high - low + 1) / 2;
        if (static_cast<double>(frameOf(mid)) <= whole)
            low = mid;
        else
            high = mid - 1;
    }
    return low;
}

// The engine's tolerance for "the same frame": the caches compare with it.
bool IsSameAnimFrame(float a, float b);
