#include "engine/anim/AnimBinding.h"
#include "engine/math/FloatCompare.h"
#include "engine/math/Transform.h"
#include "engine/math/Vector3Ops.h"
#include "engine/scene/SceneNode.h"

namespace {

// Each of the x, y and z axes to length 1 over all four components; an axis
// without length stays zero.
void NormalizeAxes(Matrix4& m) {
    for (int column = 0; column < 3; ++column) {
        Vector4 axis = m.GetColumn(column);
        float inverse = InverseLengthOrZero4(axis);
        m.SetColumn(column, Vector4(axis.x * inverse, axis.y * inverse, axis.z * inverse, axis.w * inverse));
    }
}

void ClearProjectiveRow(Matrix4& m) {
    m.m[3] = 0.0f;
    m.m[7] = 0.0f;
    m.m[11] = 0.0f;
    m.m[15] = 1.0f;
}

bool TranslationNearZero(const Matrix4& m) { return NearlyZero(m.m[12]) && NearlyZero(m.m[13]) && NearlyZero(m.m[14]); }

}  // namespace

void SceneNode::SetPosition(const Vector4& position) {
    float* m = localMatrix.m;
    if (NearlyZero(position.x - m[12]) && NearlyZero(position.y - m[13]) && NearlyZero(position.z - m[14])) return;
    m[12] = position.x;
    m[13] = position.y;
    m[14] = position.z;
    m[15] = 1.0f;
    if (TranslationNearZero(localMatrix))
        flags &= ~kSceneNodeHasTranslation;
    else
        flags |= kSceneNodeHasTranslation;
    MarkDirty();
}

void SceneNode::SetLocalMatrix(const Matrix4& matrix) {
    localMatrix = matrix;
    NormalizeAxes(localMatrix);
    if (TranslationNearZero(localMatrix))
        flags &= ~kSceneNodeHasTranslation;
    else
        flags |= kSceneNodeHasTranslation;
    flags |= kSceneNodeHasRotation;
    MarkDirty();
}

void SceneNode::SetScale(const Vector4& newScale) {
    scale = newScale;
    if (NearlyZero(scale.x - 1.0f) && NearlyZero(scale.y - 1.0f) && NearlyZero(scale.z - 1.0f))
        flags &= ~kSceneNodeHasScale;
    else
        flags |= kSceneNodeHasScale;
    MarkDirty();
}

void SceneNode::SetWorldMatrix(const Matrix4& matrix) {
    Matrix4 local = matrix;
    if (parent != nullptr) {
        Matrix4 inverse;
        Matrix4::InvertAffine(inverse, parent->GetUpdatedWorldMatrix());
        Matrix4::MultiplyAffine(local, inverse, matrix);
        ClearProjectiveRow(local);
    }
    SetLocalMatrix(local);
}

void SceneNode::SetHidden(bool hidden) {
    if (hidden)
        flags |= kSceneNodeHidden;
    else
        flags &= ~kSceneNodeHidden;
}

void SceneNode::SetFileMatrix(const Matrix4& matrix) {
    fileMatrix = matrix;
    MarkDirty();
}

void SceneNode::MarkDirty() {
    dirty = 1;
    for (SceneNode* child : children) child->MarkDirty();
}

void SceneNode::ComputeLocalMatrix(Matrix4& out) const {
    Matrix4 scaled = localMatrix;
    const float axisScale[3] = {scale.x, scale.y, scale.z};
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 4; ++row) scaled.m[4 * column + row] *= axisScale[column];

    // An animated transform replaces the file transform.
    Matrix4 animated;
    const Matrix4* base = &fileMatrix;
    if (HasAnim(kAnimTransform)) {
        Transform transform;
        FindAnimBinding(kAnimTransform)->player.EvaluateTransform(transform);
        transform.ToMatrix(animated);
        base = &animated;
    }
    Matrix4::MultiplyAffine(out, scaled, *base);
    ClearProjectiveRow(out);
}

void SceneNode::UpdateWorldTransform() {
    Matrix4 local;
    ComputeLocalMatrix(local);
    if (parent == nullptr) {
        worldMatrix = local;
        dirty = 0;
        return;
    }
    Matrix4 above = parent->GetUpdatedWorldMatrix();
    if ((flags & kSceneNodeInheritScale) == 0 && parent->WorldHasScale()) {
        // Placed by the scaled parent, but with axes of the node's own size.
        Vector4 parentScale;
        Matrix4::GetScale(parentScale, above);
        local.m[12] *= parentScale.x;
        local.m[13] *= parentScale.y;
        local.m[14] *= parentScale.z;
        NormalizeAxes(above);
    }
    Matrix4::MultiplyAffine(worldMatrix, above, local);
    ClearProjectiveRow(worldMatrix);
    dirty = 0;
}

const Matrix4& SceneNode::GetUpdatedWorldMatrix() {
    if (dirty != 0) UpdateWorldTransform();
    return worldMatrix;
}

void SceneNode::GetEffectMatrix(Matrix4& out, uint32_t attachment) {
    (void)attachment;
    out = GetUpdatedWorldMatrix();
}
