/*
 * Keeps a node's placement and derives its world matrix on demand. A change to the local matrix,
 * scale or file matrix only marks the node and its subtree dirty. GetUpdatedWorldMatrix recomputes
 * a dirty node later, asking the parent for its matrix in the same way, so the work climbs as far
 * as the ancestors are dirty. Matrices are stored by column, with the translation in elements 12
 * to 14.
 */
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

// Elements 3, 7, 11 and 15 form the fourth row; 0, 0, 0, 1 there makes the matrix affine.
void ClearProjectiveRow(Matrix4& m) {
    m.m[3] = 0.0f;
    m.m[7] = 0.0f;
    m.m[11] = 0.0f;
    m.m[15] = 1.0f;
}

bool TranslationNearZero(const Matrix4& m) { return NearlyZero(m.m[12]) && NearlyZero(m.m[13]) && NearlyZero(m.m[14]); }

}  // namespace

void SceneNode::SetPosition(const Vector4& position) {
    float* m = m_localMatrix.m;
    // A position within tolerance of the stored one is dropped, which spares the subtree from
    // being marked dirty.
    if (NearlyZero(position.x - m[12]) && NearlyZero(position.y - m[13]) && NearlyZero(position.z - m[14])) return;
    m[12] = position.x;
    m[13] = position.y;
    m[14] = position.z;
    m[15] = 1.0f;
    if (TranslationNearZero(m_localMatrix))
        m_flags &= ~kSceneNodeHasTranslation;
    else
        m_flags |= kSceneNodeHasTranslation;
    MarkDirty();
}

void SceneNode::SetLocalMatrix(const Matrix4& matrix) {
    m_localMatrix = matrix;
    // Any size in the axes is lost here: an axis (0, 2, 0) becomes (0, 1, 0). The node's size
    // lives apart, in m_scale.
    NormalizeAxes(m_localMatrix);
    if (TranslationNearZero(m_localMatrix))
        m_flags &= ~kSceneNodeHasTranslation;
    else
        m_flags |= kSceneNodeHasTranslation;
    // Set without a test, so even an identity matrix counts as a rotation.
    m_flags |= kSceneNodeHasRotation;
    MarkDirty();
}

void SceneNode::SetScale(const Vector4& newScale) {
    m_scale = newScale;
    if (NearlyZero(m_scale.x - 1.0f) && NearlyZero(m_scale.y - 1.0f) && NearlyZero(m_scale.z - 1.0f))
        m_flags &= ~kSceneNodeHasScale;
    else
        m_flags |= kSceneNodeHasScale;
    MarkDirty();
}

void SceneNode::SetWorldMatrix(const Matrix4& matrix) {
    Matrix4 local = matrix;
    if (m_parent != nullptr) {
        Matrix4 inverse;
        // Asking through GetUpdatedWorldMatrix matters: a dirty parent's m_worldMatrix would still
        // hold its old placement.
        Matrix4::InvertAffine(inverse, m_parent->GetUpdatedWorldMatrix());
        Matrix4::MultiplyAffine(local, inverse, matrix);
        ClearProjectiveRow(local);
    }
    SetLocalMatrix(local);
}

void SceneNode::SetHidden(bool hidden) {
    if (hidden)
        m_flags |= kSceneNodeHidden;
    else
        m_flags &= ~kSceneNodeHidden;
}

void SceneNode::SetFileMatrix(const Matrix4& matrix) {
    m_fileMatrix = matrix;
    MarkDirty();
}

void SceneNode::MarkDirty() {
    m_dirty = 1;
    // Descends even where a child is already dirty. Every cached world matrix below depends on
    // this node's.
    for (SceneNode* child : m_children) child->MarkDirty();
}

void SceneNode::ComputeLocalMatrix(Matrix4& out) const {
    Matrix4 scaled = m_localMatrix;
    const float axisScale[3] = {m_scale.x, m_scale.y, m_scale.z};
    // Scales whole columns, so the size acts along the node's own axes; x scale 2 doubles elements
    // 0 to 3. The translation column is left alone.
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 4; ++row) scaled.m[4 * column + row] *= axisScale[column];

    // An animated transform replaces the file transform.
    Matrix4 animated;
    const Matrix4* base = &m_fileMatrix;
    if (HasAnim(kAnimTransform)) {
        Transform transform;
        FindAnimBinding(kAnimTransform)->player.EvaluateTransform(transform);
        transform.ToMatrix(animated);
        base = &animated;
    }
    // The base transform is the inner factor, so its translation is itself scaled and rotated by
    // the local matrix.
    Matrix4::MultiplyAffine(out, scaled, *base);
    ClearProjectiveRow(out);
}

void SceneNode::UpdateWorldTransform() {
    Matrix4 local;
    ComputeLocalMatrix(local);
    if (m_parent == nullptr) {
        m_worldMatrix = local;
        m_dirty = 0;
        return;
    }
    // A copy, because NormalizeAxes may change it below and the parent's cached matrix must keep
    // its scale.
    Matrix4 above = m_parent->GetUpdatedWorldMatrix();
    if ((m_flags & kSceneNodeInheritScale) == 0 && m_parent->WorldHasScale()) {
        // Placed by the scaled parent, but with axes of the node's own size.
        Vector4 parentScale;
        Matrix4::GetScale(parentScale, above);
        // Normalizing takes the scale out of the parent's axes, so the offset has to carry it:
        // parent scale 2 and offset 3 place the node 6 along the parent's axis.
        local.m[12] *= parentScale.x;
        local.m[13] *= parentScale.y;
        local.m[14] *= parentScale.z;
        NormalizeAxes(above);
    }
    Matrix4::MultiplyAffine(m_worldMatrix, above, local);
    ClearProjectiveRow(m_worldMatrix);
    // Clears this node only; each child keeps its own dirty flag until its matrix is asked for.
    m_dirty = 0;
}

const Matrix4& SceneNode::GetUpdatedWorldMatrix() {
    if (m_dirty != 0) UpdateWorldTransform();
    return m_worldMatrix;
}

void SceneNode::GetEffectMatrix(Matrix4& out, uint32_t attachment) {
    (void)attachment;
    out = GetUpdatedWorldMatrix();
}
