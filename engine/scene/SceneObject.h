#pragma once
// Base of everything in a scene graph that carries animations: nodes of every
// kind, materials and skeletons. A name, a reference count (the last Release
// deletes) and a list of owned animation bindings. Main thread only.

#include <cstdint>

#include "engine/core/DynArray.h"
#include "engine/core/RefCounted.h"
#include "engine/scene/SceneObjectType.h"

class AnimBinding;
class SceneResource;

class SceneObject : public RefCounted {
public:
    // The name is copied; one that does not fit 48 bytes with its terminator
    // is fatal through the bounded copy.
    explicit SceneObject(const char* name);
    // Deletes the bindings.
    ~SceneObject() override;

    virtual uint32_t GetObjectType() const = 0;  // SceneObjectType
    virtual bool SupportsAnimType(uint32_t animType) const = 0;
    // Every binding back to its first auto-play clip from frame 0.
    virtual void ResetAnims();
    // Advances every binding, in list order; dt in seconds.
    virtual void UpdateAnims(float dt);
    // A new object of the same kind, owned by the caller.
    virtual SceneObject* Clone() const = 0;

    // The first binding of that anim type, or null.
    AnimBinding* FindAnimBinding(uint32_t animType) const;
    // The first binding of that type has a clip set.
    bool HasAnim(uint32_t animType) const;
    // The first binding of that type is starting or playing.
    bool IsAnimPlaying(uint32_t animType) const;
    // Some anim type 0 to 11 that this object accepts has a binding.
    bool HasAnyAnim() const;
    // Some binding is starting or playing: UpdateAnims would move it.
    bool IsAnyBindingPlaying() const;
    // Appends a new empty binding and returns it (owned by this object).
    AnimBinding* AddAnimBinding(uint32_t animType);
    // The other's name, then clones of its bindings bound to this object.
    void CopyAnimsFrom(const SceneObject& other);
    // Clones of the other's bindings only.
    void AppendAnimsFrom(const SceneObject& other);

    // The anim references of an object record of scene (a node, material
    // or skeleton record): each clip is added to the first binding of its
    // anim type, which is created when there is none, so auto-play clips
    // start as the scene is built. Fatal "SceneObject: bad anim reference
    // in %s (%s)" for a clip that the scene's animation lacks or whose type
    // the anim type does not read.
    void LoadAnims(SceneResource* scene, const uint8_t* record);

    const char* GetName() const { return name; }

    char name[kSceneObjectNameSize];
    DynArray<AnimBinding*> bindings;  // owned
};
