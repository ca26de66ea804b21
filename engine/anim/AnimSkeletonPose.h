#pragma once
// A skeleton's animation: one transform track per bone, parents before their
// children. The pose evaluates its tracks only when the frame changes.
// Evaluation is main-thread only and not reentrant (it keeps scratch state).

#include <cstdint>

#include "engine/anim/AnimTransformTrack.h"
#include "engine/core/DynArray.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Transform.h"

struct AnimBone {
    AnimTransformTrack track;
    int32_t parent = -1;  // index of the parent bone, always below this bone's; -1 for a root
    uint32_t flags = 0;   // AnimBoneFlags
    Transform local;      // the last evaluation of the track
};

class AnimSkeletonPose {
public:
    // Every bone's track at frame into its local transform, unless the pose
    // was last evaluated at the same frame.
    void EvaluateTracks(float frame);
    // One matrix per bone, in bone order, into out (emptied first): the
    // bone's local transform under its parent's result, root bones under
    // root. A scale-compensated bone is placed by its parent's scaled matrix
    // but its axes carry only its own scale.
    void EvaluateMatrices(DynArray<Matrix4>& out, float frame, const Matrix4& root);
    // The same walk on transforms.
    void EvaluateTransforms(DynArray<Transform>& out, float frame, const Transform& root);

    bool HasAnyScale() const;
    bool BoneHasScale(int bone) const { return bones[bone].track.HasScale(); }
    int GetBoneCount() const { return bones.Num(); }

    DynArray<AnimBone> bones;
    float cachedFrame = -1.0f;
    // Until the first evaluation no frame counts as cached, not even the
    // initial -1.
    bool evaluated = false;
};
