/*
 * Keeps the scene tree linked and answers questions about it. A parent holds one reference on each
 * child, while the child's parent pointer is uncounted, so adding and removing must change list,
 * pointer and count together. Both also mark the child dirty, because its world matrix depends on
 * the parent. Searches walk down through the children; the chain tests walk up through the
 * parents.
 */
#include "engine/scene/SceneNode.h"

#include "engine/anim/AnimBinding.h"
#include "engine/core/Str.h"

SceneNode::SceneNode(const char* nodeName) : SceneObject(nodeName) {}

SceneNode::~SceneNode() {
    // The parent's entry held a reference, so a node still listed there is
    // only met when the parent's own destructor is under way.
    if (m_parent != nullptr) m_parent->m_children.Remove(this);
    while (!m_children.IsEmpty()) SceneNode::RemoveChild(m_children[m_children.Num() - 1]);
    DestroyEffects();
    m_children.Clear();
    m_effects.Clear();
}

bool SceneNode::SupportsAnimType(uint32_t animType) const {
    return animType == kAnimTransform || animType == kAnimVisibility;
}

SceneNode* SceneNode::Clone() const {
    SceneNode* node = new SceneNode(name);
    node->CopyFrom(*this);
    return node;
}

void SceneNode::AddChild(SceneNode* child) {
    // Nothing here unlinks the child from an earlier parent. To move a node, call RemoveChild on
    // the old parent first, holding a reference of your own meanwhile.
    child->AddRef();
    child->m_parent = this;
    child->MarkDirty();
    m_children.Append(child);
}

void SceneNode::RemoveChild(SceneNode* child) {
    int last = m_children.Num() - 1;
    // The last child is tried first because RemoveAllChildren and the destructor empty the list
    // from the end; they then need no search.
    int index = last >= 0 && m_children[last] == child ? last : m_children.FindIndex(child);
    if (index < 0) return;
    m_children.RemoveIndex(index);
    child->m_parent = nullptr;
    child->MarkDirty();
    // Must come last, since it may destroy the child. With the parent already cleared, the child's
    // destructor does not reach back into this list.
    child->Release();
}

void SceneNode::RemoveAllChildren() {
    while (!m_children.IsEmpty()) RemoveChild(m_children[m_children.Num() - 1]);
}

SceneNode* SceneNode::FindByName(const char* wanted) {
    if (StrEqual(name, wanted)) return this;
    for (SceneNode* child : m_children) {
        SceneNode* found = child->FindByName(wanted);
        if (found != nullptr) return found;
    }
    return nullptr;
}

void SceneNode::CollectNodes(DynArray<SceneNode*>& out) {
    out.Append(this);
    for (SceneNode* child : m_children) child->CollectNodes(out);
}

void SceneNode::CollectModelNodes(DynArray<SceneNode*>& out) {
    if (GetObjectType() == kSceneObjectModelNode) out.Append(this);
    for (SceneNode* child : m_children) child->CollectModelNodes(out);
}

bool SceneNode::IsDescendantOf(const SceneNode* node) const {
    // Starts at the parent, so a node is not its own descendant.
    for (const SceneNode* above = m_parent; above != nullptr; above = above->m_parent)
        if (above == node) return true;
    return false;
}

bool SceneNode::HasTranslationInChain() const {
    for (const SceneNode* node = this; node != nullptr; node = node->m_parent)
        if ((node->m_flags & kSceneNodeHasTranslation) != 0) return true;
    return false;
}

bool SceneNode::HasRotationInChain() const {
    for (const SceneNode* node = this; node != nullptr; node = node->m_parent)
        if ((node->m_flags & kSceneNodeHasRotation) != 0) return true;
    return false;
}

bool SceneNode::WorldHasScale() const {
    if ((m_flags & kSceneNodeHasScale) != 0) return true;
    // The climb stops at the first node without the inherit flag: under a scaled parent, a child
    // with flags 4 gives true and one with flags 0 gives false.
    return (m_flags & kSceneNodeInheritScale) != 0 && m_parent != nullptr && m_parent->WorldHasScale();
}

void SceneNode::CopyFrom(const SceneNode& other) {
    CopyAnimsFrom(other);
    m_localMatrix = other.m_localMatrix;
    m_fileMatrix = other.m_fileMatrix;
    m_worldMatrix = other.m_worldMatrix;
    m_scale = other.m_scale;
    m_flags = other.m_flags;
    // The copied world matrix was composed under the other node's parent, and this node has none,
    // so it must be recomputed.
    MarkDirty();
    m_parent = nullptr;
    for (SceneNode* child : other.m_children) {
        SceneNode* copy = child->Clone();
        AddChild(copy);
        // Clone returns one reference and AddChild adds a second; releasing the first leaves the
        // list's own.
        copy->Release();
    }
}
