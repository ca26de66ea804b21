/*
 * Turns the bones' animation tracks into one matrix or one transform per bone. Both walks first
 * bring the local transforms up to the asked frame, then go through the bones once in index order
 * and read each parent's result back from the output array, so a parent must come before its
 * children. The matrix walk also builds a second chain of matrices free of bone scale in a
 * file-level array, which every pose shares.
 */
#include "engine/anim/AnimSkeletonPose.h"

#include "engine/anim/AnimCurve.h"
#include "engine/anim/AnimFormat.h"

namespace {

// Each bone's matrix without the scales above it, kept between calls so
// that a frame of skinning allocates nothing.
DynArray<Matrix4> g_unscaled;

// Multiplies the three axis columns and leaves the translation in elements 12 to 14 alone, so the
// scale acts along the bone's own axes and does not move the bone.
void ScaleAxes(Matrix4& m, const Vector4& scale) {
    const float s[3] = {scale.x, scale.y, scale.z};
    for (int axis = 0; axis < 3; ++axis)
        for (int row = 0; row < 3; ++row) m.m[4 * axis + row] *= s[axis];
}

void MakeAffine(Matrix4& m) {
    m.m[3] = 0.0f;
    m.m[7] = 0.0f;
    m.m[11] = 0.0f;
    m.m[15] = 1.0f;
}

}  // namespace

void AnimSkeletonPose::EvaluateTracks(float frame) {
    // Code that edits a track after an evaluation must clear evaluated, or the same frame keeps
    // the old local transforms.
    if (evaluated && IsSameAnimFrame(frame, cachedFrame)) return;
    for (AnimBone& bone : bones) bone.track.Evaluate(bone.local, frame);
    cachedFrame = frame;
    evaluated = true;
}

bool AnimSkeletonPose::HasAnyScale() const {
    for (const AnimBone& bone : bones)
        if (bone.track.HasScale()) return true;
    return false;
}

void AnimSkeletonPose::EvaluateMatrices(DynArray<Matrix4>& out, float frame, const Matrix4& root) {
    EvaluateTracks(frame);
    int count = bones.Num();
    out.Empty();
    out.Reserve(count);
    g_unscaled.Empty();
    g_unscaled.Reserve(count);
    for (int i = 0; i < count; ++i) {
        const AnimBone& bone = bones[i];
        Matrix4 unscaled;
        bone.local.ToMatrixUnscaled(unscaled);
        Matrix4 scaled = unscaled;
        ScaleAxes(scaled, bone.local.scale);
        // Copies: the arrays grow below.
        Matrix4 parentUnscaled = bone.parent >= 0 ? g_unscaled[bone.parent] : root;
        Matrix4 parentOut = bone.parent >= 0 ? out[bone.parent] : root;

        Matrix4 chain;
        Matrix4 result;
        Matrix4::MultiplyAffine(chain, parentUnscaled, unscaled);
        if ((bone.flags & kAnimBoneScaleCompensation) == 0) {
            Matrix4::MultiplyAffine(result, parentOut, scaled);
        } else {
            // The offset goes through the parent's scaled matrix and replaces the translation from
            // the multiply above. Under an unrotated parent at the origin with x scale 2, a local
            // x of 3 lands at 6, while the axes stay unstretched.
            Vector4 local = unscaled.GetColumn(3);
            for (int row = 0; row < 3; ++row)
                chain.m[12 + row] = parentOut(row, 0) * local.x + parentOut(row, 1) * local.y +
                                    parentOut(row, 2) * local.z + parentOut(row, 3);
            // Copied before scaling, so that the chain handed to the children stays free of this
            // bone's scale.
            result = chain;
            ScaleAxes(result, bone.local.scale);
        }
        MakeAffine(chain);
        MakeAffine(result);
        g_unscaled.Append(chain);
        out.Append(result);
    }
}

void AnimSkeletonPose::EvaluateTransforms(DynArray<Transform>& out, float frame, const Transform& root) {
    EvaluateTracks(frame);
    int count = bones.Num();
    out.Empty();
    out.Reserve(count);
    for (int i = 0; i < count; ++i) {
        const AnimBone& bone = bones[i];
        Transform parent = bone.parent >= 0 ? out[bone.parent] : root;
        Transform result;
        if ((bone.flags & kAnimBoneScaleCompensation) == 0) {
            Transform::Combine(result, parent, bone.local);
        } else {
            Transform unscaledParent = parent;
            // Only the root's scale remains for the combine. That also places the bone without the
            // parent's scale, so the position is computed again afterwards from the full parent.
            unscaledParent.scale = root.scale;
            Transform::Combine(result, unscaledParent, bone.local);
            parent.TransformPoint(result.position, bone.local.position);
        }
        out.Append(result);
    }
}
