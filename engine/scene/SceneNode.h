#pragma once
// A node of a scene graph: local, file and world matrices, five flags, a
// parent, counted children and attached effect instances.
//
// Game code moves a node with SetLocalMatrix, SetPosition and SetScale (on
// top of the file or animated transform, in the parent's space), advances a
// tree once per frame with Update on its top node and draws it with
// RenderSubtree between a render scene's Begin and End. World matrices are
// recomputed lazily: any change marks the node and its subtree dirty, and
// UpdateWorldTransform brings one up to date; callers run it before reading
// the world matrix of a dirty node. Main thread only.

#include <cstdint>

#include "engine/core/DynArray.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Vector4.h"
#include "engine/scene/SceneObject.h"

class EffectInstance;
class SceneResource;

enum SceneNodeFlags : uint32_t {
    kSceneNodeHidden = 1u << 0,          // the node, its subtree and their effects are not drawn
    kSceneNodeHasScale = 1u << 1,        // the scale differs from 1, 1, 1
    kSceneNodeInheritScale = 1u << 2,    // the axes take the parent's world scale too
    kSceneNodeHasTranslation = 1u << 3,  // the local matrix moves
    kSceneNodeHasRotation = 1u << 4,     // the local matrix turns
};

// The attachment index of an effect placed at the node itself.
constexpr uint32_t kSceneNodeNoAttachment = 0xFFFFFFFFu;
// The node only updates and draws the effect, which stays where it was placed.
constexpr uint32_t kSceneNodeOwnPlacement = 0xFFFFFFFEu;

struct SceneNodeEffect {
    EffectInstance* effect;  // owned by the node
    // kSceneNodeNoAttachment, kSceneNodeOwnPlacement, or an attachment point of a model node
    uint32_t attachment;
};

class SceneNode : public SceneObject {
public:
    // A plain node: identity matrices, scale 1, flags 0, no parent, children
    // or effects. Fatal through the bounded copy for a name of 48 bytes or more.
    explicit SceneNode(const char* name);
    static SceneNode* Create(const char* name) { return new SceneNode(name); }
    // Leaves a parent that still lists it (without a release), then removes
    // its children, last first, and destroys its effects.
    ~SceneNode() override;

    // The node of a node record of scene (the factory): by the record's type
    // a plain node, model, light, camera, environment or reference node, then
    // every record whose parent is this one, in record order, each with its
    // whole subtree, as children. The caller owns the returned reference.
    // Fatal "SceneNode: invalid object type %d" for a type other than 1 to 6.
    static SceneNode* CreateFromRecord(SceneResource* scene, const uint8_t* record);
    // What every kind takes from its record: the flags, the file matrix from
    // the transform, then the animation bindings (SceneObject::LoadAnims).
    void InitFromRecord(SceneResource* scene, const uint8_t* record);

    uint32_t GetObjectType() const override { return kSceneObjectNode; }
    // The node anim types: transform and visibility.
    bool SupportsAnimType(uint32_t animType) const override;
    // Animations, visibility, effects, then every child's Update; dt in seconds.
    virtual void Update(float dt);
    // Update would change nothing in the tree: no binding plays and no
    // effect runs in this node or below.
    virtual bool IsStill() const;
    // A node of the same kind and name with copies of the matrices, scale,
    // flags and bindings, and clones of the children; no effects.
    SceneNode* Clone() const override;
    // The child gains a reference and this parent, is marked dirty and appended.
    virtual void AddChild(SceneNode* child);
    // Takes the child out (order of the rest kept), clears its parent, marks
    // it dirty and releases the list's reference. A node that is not a child
    // is left untouched.
    virtual void RemoveChild(SceneNode* child);
    // Draws this node alone; nothing for a plain node.
    virtual void Render() {}
    // Where an effect with that attachment index sits: the world matrix
    // (brought up to date). Model nodes place indexed effects on their
    // attachment points.
    virtual void GetEffectMatrix(Matrix4& out, uint32_t attachment);

    // Ignored when x, y and z are each within 2^-19 of the current
    // translation, so that repeating a position does not dirty the subtree.
    void SetPosition(const Vector4& position);
    // Copies the matrix with its axes normalised: scale belongs in SetScale.
    void SetLocalMatrix(const Matrix4& matrix);
    // x, y, z scale the local matrix's axes; w is kept as given.
    void SetScale(const Vector4& scale);
    // The local matrix that puts the node at matrix in the world (axes
    // normalised); the scale and file matrix stay.
    void SetWorldMatrix(const Matrix4& matrix);
    void SetHidden(bool hidden);
    // The file transform (from a scene file); identity for a node made in code.
    void SetFileMatrix(const Matrix4& matrix);
    void SetFlags(uint32_t newFlags) { m_flags = newFlags; }

    // Sets the dirty flag here and on every node below.
    void MarkDirty();
    // Recomputes the world matrix, bringing dirty parents up to date first.
    void UpdateWorldTransform();
    // The world matrix, recomputed first when dirty.
    const Matrix4& GetUpdatedWorldMatrix();
    // The local transform as the world matrix composes it: the scaled local
    // matrix times the animated transform (or else the file matrix).
    void ComputeLocalMatrix(Matrix4& out) const;

    // Nothing when this node (not an ancestor) is hidden; else Render, each
    // child's subtree in order, then the attached effects.
    void RenderSubtree();
    // Removes the last child through RemoveChild until none is left.
    void RemoveAllChildren();

    // Pre-order: the node, then each child's subtree in child order.
    SceneNode* FindByName(const char* name);
    void CollectNodes(DynArray<SceneNode*>& out);
    // Those of object type 2 (model nodes).
    void CollectModelNodes(DynArray<SceneNode*>& out);
    // The given node is the parent, the parent's parent, and so on.
    bool IsDescendantOf(const SceneNode* node) const;
    bool HasTranslationInChain() const;
    bool HasRotationInChain() const;
    // The world matrix carries scale: flag 2, or flag 4 under a parent whose
    // world matrix carries scale.
    bool WorldHasScale() const;

    // The node takes ownership of the effect. Without an index the effect
    // sits at the node itself; with kSceneNodeOwnPlacement it keeps its own
    // transform; an index is given only to effects on model nodes, below
    // their number of attachment points.
    void AttachEffect(EffectInstance* effect, uint32_t attachment = kSceneNodeNoAttachment);
    // Releases every attached effect (ReleaseEffectInstance).
    void DestroyEffects();

    // Copies the bindings and name, matrices, scale and flags, clears the
    // parent and appends clones of the other's children; effects are not copied.
    void CopyFrom(const SceneNode& other);

    bool IsHidden() const { return (m_flags & kSceneNodeHidden) != 0; }
    bool IsDirty() const { return m_dirty != 0; }
    uint32_t GetFlags() const { return m_flags; }
    SceneNode* GetParent() const { return m_parent; }
    int GetChildCount() const { return m_children.Num(); }
    SceneNode* GetChild(int index) const { return m_children[index]; }
    int GetEffectCount() const { return m_effects.Num(); }
    EffectInstance* GetEffect(int index) const { return m_effects[index].effect; }
    const Matrix4& GetLocalMatrix() const { return m_localMatrix; }
    const Matrix4& GetFileMatrix() const { return m_fileMatrix; }
    // Valid while the node is not dirty.
    const Matrix4& GetWorldMatrix() const { return m_worldMatrix; }
    const Vector4& GetScale() const { return m_scale; }

protected:
    // Places and advances the attached effects in order; one that finishes
    // is released at once and the next still runs (step 4 of Update).
    void UpdateEffects(float dt);
    void RenderEffects();

    Matrix4 m_localMatrix;
    Matrix4 m_fileMatrix;
    Matrix4 m_worldMatrix;
    Vector4 m_scale{1.0f, 1.0f, 1.0f, 0.0f};
    uint8_t m_dirty = 0;  // a new node's identity world matrix is right
    uint32_t m_flags = 0;
    SceneNode* m_parent = nullptr;    // not counted
    DynArray<SceneNode*> m_children;  // each entry holds a reference
    DynArray<SceneNodeEffect> m_effects;
};
