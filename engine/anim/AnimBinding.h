#pragma once
// A set of clips attached to one scene object for one anim type (the kind
// of property they drive). The binding owns one player and chooses which of
// its clips plays. Main thread only.

#include <cstdint>

#include "engine/anim/AnimPlayer.h"
#include "engine/core/DynArray.h"

class SceneObject;
struct AnimClip;

// What a binding drives, and the clip type it reads.
enum AnimType : uint32_t {
    kAnimTransform = 1,        // clip type 3: a node's transform, in place of its file transform
    kAnimVisibility = 2,       // clip type 6, 1-byte values: non-zero shows the node
    kAnimDiffuseColor = 3,     // clip type 2 or 9: a material's diffuse colour
    kAnimAmbientColor = 4,     // clip type 2 or 9: a material's ambient colour
    kAnimAlpha = 5,            // clip type 1: a material's alpha
    kAnimTextureLayer0 = 6,    // clip type 3: texture layers 0 to 3 are 6 to 9
    kAnimMeshVisibility = 10,  // clip type 6, 64-byte values: bit i shows mesh i
    kAnimBones = 11,           // clip type 5: a skeleton's bones
    kAnimTypeCount = 12,       // anim types 0 to 11 are examined by HasAnyAnim
};

// Whether a clip of clipType carries what anim type animType evaluates (a
// sampled track's value size is not considered). For readers of outside
// data, since the players evaluate without checking.
bool AnimTypeReadsClipType(uint32_t animType, uint32_t clipType);

class AnimBinding {
public:
    // Empty, with a stopped player.
    static AnimBinding* Create(SceneObject* target, uint32_t animType);
    // The other's clips (auto-play included), then its player's clip, time,
    // flags and state, bound to target.
    static AnimBinding* Clone(SceneObject* target, const AnimBinding& other);

    // Releases every clip's resource reference and the player's.
    ~AnimBinding();
    AnimBinding(const AnimBinding&) = delete;
    AnimBinding& operator=(const AnimBinding&) = delete;

    // Appends the clip (a reference on its resource); an auto-play clip
    // starts when the player is stopped.
    void AddClip(AnimClip* clip);
    // The clip from frame 0, looping when its flags say so. It need not be
    // one of the binding's clips.
    void Play(AnimClip* clip);
    // As Play, never looping.
    void PlayOnce(AnimClip* clip);
    void Stop();
    // Stops, then plays the first auto-play clip; without one the player
    // stays stopped where it was.
    void Restart();
    // dt in seconds.
    void Advance(float dt);
    // The first clip of that exact name, or null.
    AnimClip* FindClip(const char* name) const;

    int GetClipCount() const { return clips.Num(); }
    AnimClip* GetClip(int index) const { return clips[index]; }  // in the order added

    SceneObject* target;  // the owner; not counted
    uint32_t animType;
    DynArray<AnimClip*> clips;  // each holds a reference on its resource
    AnimPlayer player;

private:
    AnimBinding(SceneObject* target_, uint32_t animType_) : target(target_), animType(animType_) {}
};
