#pragma once
// The bones that skin a scene model node: rest transforms with parent
// indices, parents before their children. A bone animation (anim type 11)
// replaces the rest pose while it has a clip. Main thread only.

#include <cstdint>

#include "engine/core/DynArray.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Transform.h"
#include "engine/scene/SceneObject.h"

class AnimSkeletonPose;

// The parent index of a root bone.
constexpr uint32_t kSceneBoneNoParent = 0xFFFFFFFFu;

struct SceneBone {
    Transform rest;
    uint32_t parent;  // an earlier bone, or kSceneBoneNoParent
};

class SceneSkeleton : public SceneObject {
public:
    // No bones yet, storage for boneCapacity of them.
    SceneSkeleton(const char* name, int boneCapacity);
    // The bones and animations of a scene's skeleton record. The caller owns
    // the returned reference.
    static SceneSkeleton* CreateFromRecord(SceneResource* scene, const uint8_t* record);

    uint32_t GetObjectType() const override { return kSceneObjectSkeleton; }
    // Bone animations only.
    bool SupportsAnimType(uint32_t animType) const override;
    // The same name, capacity and bones, with clones of the bindings.
    SceneSkeleton* Clone() const override;

    // Appends a bone. False, and nothing added, when parent is neither
    // kSceneBoneNoParent nor the index of an earlier bone.
    bool AddBone(const Transform& rest, uint32_t parent);

    // One matrix per bone into out (emptied first), each under its parent's
    // matrix and root bones under root. With a bone animation the clip's pose
    // at the player's time gives them; a pose whose bone count differs from
    // the skeleton's is not used (logged once): the rest pose is drawn then,
    // so that out always holds GetBoneCount matrices.
    void ComputeBoneMatrices(DynArray<Matrix4>& out, const Matrix4& root);
    // The same bone count and, bone for bone, the same parent.
    bool MatchesPose(const AnimSkeletonPose& pose) const;

    int GetBoneCount() const { return bones.Num(); }
    int GetBoneCapacity() const { return m_capacity; }

    DynArray<SceneBone> bones;

private:
    void ComputeRestMatrices(DynArray<Matrix4>& out, const Matrix4& root) const;

    int m_capacity;
    bool m_reportedPoseMismatch = false;
};
