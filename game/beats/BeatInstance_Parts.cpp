// The part models of a beat instance: which one is current, where they are
// placed, and the forwards to their animation.
#include <cassert>

#include "engine/math/Matrix4.h"
#include "engine/scene/SceneModelNode.h"
#include "game/beats/BeatInstance.h"
#include "game/levels/AnimatedModel.h"

namespace {
// Pi divided by 180: 90 degrees become about 1.5708 radians.
constexpr float kRadiansPerDegree = 0.017453292f;
}

// Group 0 starts over at part 0, while the other groups keep the current index and need one that
// is not negative. When the new group has no part at that index, groups 1 and up leave everything
// as it was: with index 2, a switch to a group of two parts is ignored. Group 0 becomes current
// even when empty, and GetCurrentPart then gives null.
void BeatInstance::SetPartGroup(int group, bool looping) {
    if (group < 0 || group >= kBeatPartGroupCount) return;
    if (group == 0) {
        m_partIndex = 0;
    } else if (m_partIndex < 0) {
        return;
    }
    if (m_partIndex < m_parts[group].Num()) {
        AnimatedModel* part = m_parts[group][m_partIndex];
        if (looping) {
            part->SelectClipLooping(0);
        } else {
            part->SelectClip(0);
        }
        m_partGroup = group;
        // The part takes the beat's present position and rotation now, as its root may still hold
        // a matrix from an earlier placement.
        PlacePart(part);
    } else if (group == 0) {
        m_partGroup = 0;
    }
}

// Any index is stored, even -1 or one past the end; GetCurrentPart then gives null, so no part is
// current. Only an index that names a part of the current group leads to a placement.
void BeatInstance::SetPartIndex(int index) {
    if (index == m_partIndex) return;
    if (index >= 0 && index < m_parts[m_partGroup].Num()) PlacePart(m_parts[m_partGroup][index]);
    m_partIndex = index;
}

void BeatInstance::SelectLastPart(int group) {
    if (group < 0 || group >= kBeatPartGroupCount) return;
    int count = m_parts[group].Num();
    if (count == 0) return;
    // The smaller of the limit and the last index wins: with four parts, a limit of 1 gives 1 and
    // a limit of 9 gives 3. A negative limit passes through and leaves no part current.
    int index = m_partLimit < count - 1 ? m_partLimit : count - 1;
    if (index == m_partIndex) return;
    // The limit is counted in group's parts; the part shown is the current group's.
    if (index >= 0 && index < m_parts[m_partGroup].Num()) PlacePart(m_parts[m_partGroup][index]);
    m_partIndex = index;
}

// The range is tested on every call because the setters may store an index the group does not
// have. Callers must expect null.
AnimatedModel* BeatInstance::GetCurrentPart() const {
    const DynArray<AnimatedModel*>& group = m_parts[m_partGroup];
    return m_partIndex >= 0 && m_partIndex < group.Num() ? group[m_partIndex] : nullptr;
}

void BeatInstance::AddPart(int group, AnimatedModel* model) {
    // The assert is gone in builds with NDEBUG, so the caller has to pass a valid group.
    assert(group >= 0 && group < kBeatPartGroupCount);
    m_parts[group].Append(model);
}

int BeatInstance::GetPartCount(int group) const {
    return group >= 0 && group < kBeatPartGroupCount ? m_parts[group].Num() : 0;
}

AnimatedModel* BeatInstance::GetPart(int group, int index) const {
    // GetPartCount gives 0 for a bad group, so this one test covers both arguments.
    if (index < 0 || index >= GetPartCount(group)) return nullptr;
    return m_parts[group][index];
}

// Builds the root's whole local matrix from the beat's rotation and position. The translation goes
// into elements 12 to 14 after the rotation is built, so that building it cannot overwrite them.
// Scale is not part of this matrix; ApplyScaleToPart hands it to the root separately.
void BeatInstance::PlacePart(AnimatedModel* model) {
    SceneModelNode* root = model->GetRoot();
    if (root == nullptr) return;
    Matrix4 matrix;
    Matrix4::SetRotationXYZ(matrix, m_rotation.x * kRadiansPerDegree, m_rotation.y * kRadiansPerDegree,
                            m_rotation.z * kRadiansPerDegree);
    matrix.m[12] = m_position.x;
    matrix.m[13] = m_position.y;
    matrix.m[14] = m_position.z;
    root->SetLocalMatrix(matrix);
}

void BeatInstance::ApplyScaleToPart(AnimatedModel* model) {
    SceneModelNode* root = model->GetRoot();
    // Beats are scaled in x and y only: z is fixed at 1 here, and the 0 that SetScale stores for z
    // is not used.
    if (root != nullptr) root->SetScale(Vector4(m_scale.x, m_scale.y, 1.0f, 0.0f));
}

// Parts of every group are placed again, not just the current one, so a later change of part shows
// the new rotation.
void BeatInstance::SetRotation(const Vector4& degrees) {
    m_rotation = Vector4(degrees.x, degrees.y, degrees.z, 0.0f);
    for (DynArray<AnimatedModel*>& group : m_parts)
        for (AnimatedModel* part : group) PlacePart(part);
}

void BeatInstance::SetScale(const Vector4& scale) {
    m_scale = Vector4(scale.x, scale.y, 0.0f, 0.0f);
    for (DynArray<AnimatedModel*>& group : m_parts)
        for (AnimatedModel* part : group) ApplyScaleToPart(part);
}

void BeatInstance::SetAlpha(uint8_t alpha) {
    m_alpha = alpha;
    for (DynArray<AnimatedModel*>& group : m_parts)
        for (AnimatedModel* part : group) part->SetAlpha(alpha);
}

Color BeatInstance::GetPartColor(int materialIndex) const {
    AnimatedModel* part = GetCurrentPart();
    return part != nullptr ? part->GetMaterialColor(materialIndex) : Color();
}

uint32_t BeatInstance::GetPartClipCount(uint32_t channel, int group, int index) const {
    AnimatedModel* part = GetPart(group, index);
    return part != nullptr ? part->GetClipCount(channel) : 0;
}

int BeatInstance::FindCurrentPartClip(uint32_t channel, const char* name) const {
    AnimatedModel* part = GetCurrentPart();
    return part != nullptr ? part->FindClip(channel, name) : -1;
}

// Looks at the current index within the given group, which need not be the current group, and at
// clip 0, the one SetPartGroup selects.
bool BeatInstance::IsPartClipActive(uint32_t channel, int group) const {
    AnimatedModel* part = GetPart(group, m_partIndex);
    return part != nullptr && part->IsClipActive(channel, 0);
}

void BeatInstance::SetCurrentPartTime(float frames) {
    if (AnimatedModel* part = GetCurrentPart()) part->SetTime(frames);
}

void BeatInstance::AnimatePart(AnimatedModel* model, float frames) { model->Animate(frames, false); }

void BeatInstance::ResetPartAnimations() {
    AnimatedModel* part = GetCurrentPart();
    if (part != nullptr && part->GetRoot() != nullptr) part->GetRoot()->ResetAnims();
}

// A missing part or an inactive clip counts as finished, so a caller waiting for the end is not
// held up. A running clip is finished one frame before its length: with length 30, from time 29
// on.
bool BeatInstance::IsCurrentClipFinished(uint32_t channel, uint32_t clip) const {
    AnimatedModel* part = GetCurrentPart();
    if (part == nullptr || !part->IsClipActive(channel, clip)) return true;
    return part->GetChannelTime(channel) >= part->GetClipLength(channel, clip) - 1.0f;
}
