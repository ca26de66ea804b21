#pragma once
// A named piece of animation in an AnimResource: what it drives is given by
// its clip type (AnimClipType), which says which one of the data pointers
// below is set. Players hold their reference on the owning resource.

#include <cstdint>

#include "engine/anim/AnimCurve.h"
#include "engine/anim/AnimFormat.h"
#include "engine/core/DynArray.h"

class AnimQuatCurve;
class AnimResource;
class AnimSkeletonPose;
struct AnimSampledTrack;
struct AnimTransformTrack;

struct AnimClip {
    AnimClip() = default;
    // Deletes the data the clip owns; a type 1 curve belongs to the resource.
    ~AnimClip();
    AnimClip(const AnimClip&) = delete;
    AnimClip& operator=(const AnimClip&) = delete;

    // Frames to seconds at the clip's rate; 0 when the rate is 0, so that a
    // clip without a rate never divides by it.
    float FramesToSeconds(float frames) const;
    // The length in seconds, by FramesToSeconds.
    float GetDurationSeconds() const { return FramesToSeconds(static_cast<float>(length)); }

    char name[kAnimClipNameSize] = {};
    uint32_t clipType = 0;
    uint32_t flags = 0;  // AnimClipFlags
    uint32_t tag = 0;    // stored for the game, never read here
    int32_t length = 0;  // frames
    float framesPerSecond = 0.0f;
    AnimResource* owner = nullptr;

    // Exactly one is set, by clip type.
    AnimCurve* curve = nullptr;                    // 1; not owned
    AnimVectorCurve* vector = nullptr;             // 2 and 9; owned
    AnimTransformTrack* track = nullptr;           // 3; owned
    DynArray<AnimVectorCurve>* vectors = nullptr;  // 4; owned
    AnimSkeletonPose* pose = nullptr;              // 5; owned with its bones
    AnimSampledTrack* sampled = nullptr;           // 6; owned
};
