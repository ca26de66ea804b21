#include "engine/scene/SceneNode.h"

#include "engine/anim/AnimBinding.h"
#include "engine/core/Str.h"

SceneNode::SceneNode(const char* nodeName) : SceneObject(nodeName) {}

SceneNode::~SceneNode() {
    // The parent's entry held a reference, so a node still listed there is
    // only met when the parent's own destructor is under way.
    if (parent != nullptr) parent->children.Remove(this);
    while (!children.IsEmpty()) SceneNode::RemoveChild(children[children.Num() - 1]);
    DestroyEffects();
    children.Clear();
    effects.Clear();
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
    child->AddRef();
    child->parent = this;
    child->MarkDirty();
    children.Append(child);
}

void SceneNode::RemoveChild(SceneNode* child) {
    int last = children.Num() - 1;
    int index = last >= 0 && children[last] == child ? last : children.FindIndex(child);
    if (index < 0) return;
    children.RemoveIndex(index);
    child->parent = nullptr;
    child->MarkDirty();
    child->Release();
}

void SceneNode::RemoveAllChildren() {
    while (!children.IsEmpty()) RemoveChild(children[children.Num() - 1]);
}

SceneNode* SceneNode::FindByName(const char* wanted) {
    if (StrEqual(name, wanted)) return this;
    for (SceneNode* child : children) {
        SceneNode* found = child->FindByName(wanted);
        if (found != nullptr) return found;
    }
    return nullptr;
}

void SceneNode::CollectNodes(DynArray<SceneNode*>& out) {
    out.Append(this);
    for (SceneNode* child : children) child->CollectNodes(out);
}

void SceneNode::CollectModelNodes(DynArray<SceneNode*>& out) {
    if (GetObjectType() == kSceneObjectModelNode) out.Append(this);
    for (SceneNode* child : children) child->CollectModelNodes(out);
}

bool SceneNode::IsDescendantOf(const SceneNode* node) const {
    for (const SceneNode* above = parent; above != nullptr; above = above->parent)
        if (above == node) return true;
    return false;
}

bool SceneNode::HasTranslationInChain() const {
    for (const SceneNode* node = this; node != nullptr; node = node->parent)
        if ((node->flags & kSceneNodeHasTranslation) != 0) return true;
    return false;
}

bool SceneNode::HasRotationInChain() const {
    for (const SceneNode* node = this; node != nullptr; node = node->parent)
        if ((node->flags & kSceneNodeHasRotation) != 0) return true;
    return false;
}

bool SceneNode::WorldHasScale() const {
    if ((flags & kSceneNodeHasScale) != 0) return true;
    return (flags & kSceneNodeInheritScale) != 0 && parent != nullptr && parent->WorldHasScale();
}

void SceneNode::CopyFrom(const SceneNode& other) {
    CopyAnimsFrom(other);
    localMatrix = other.localMatrix;
    fileMatrix = other.fileMatrix;
    worldMatrix = other.worldMatrix;
    scale = other.scale;
    flags = other.flags;
    MarkDirty();
    parent = nullptr;
    for (SceneNode* child : other.children) {
        SceneNode* copy = child->Clone();
        AddChild(copy);
        copy->Release();
    }
}
