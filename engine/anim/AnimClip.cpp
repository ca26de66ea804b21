/*
 * Frees the data a clip owns, whichever pointer is set, and converts frames to seconds at the
 * clip's rate.
 */
#include "engine/anim/AnimClip.h"

#include "engine/anim/AnimSampledTrack.h"
#include "engine/anim/AnimSkeletonPose.h"
#include "engine/anim/AnimTransformTrack.h"

AnimClip::~AnimClip() {
    delete vector;
    delete track;
    delete vectors;
    delete pose;
    delete sampled;
}

float AnimClip::FramesToSeconds(float frames) const {
    if (framesPerSecond == 0.0f) return 0.0f;
    return frames / framesPerSecond;
}
