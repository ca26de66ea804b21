#pragma once
// The game's handle on one instantiated model scene and the animation clips
// its bindings carry, gathered by name into six channels, so that one clip
// index or name starts the matching animation on every binding of a channel
// at once:
//   0  the skeleton's bone clips when the node has a skeleton, else the
//      node's transform clips
//   1  the node's mesh-visibility clips
//   2  the colour and alpha clips of the node's materials
//   4  the texture-layer 0 and 1 clips of the node's materials
//   3, 5  nothing
// Clips of a channel are numbered in the order their names first appear; a
// name may drive several bindings (say the colour clips of two materials).
// The clip records live inside the object, so binding allocates only the
// growth of the per-clip binding lists, which Release keeps for the next
// Bind. It draws nothing: callers place and draw the node GetRoot returns.
// Main thread only.

#include <cstdint>

#include "engine/core/Color.h"
#include "engine/core/DynArray.h"

class AnimBinding;
class SceneModelNode;
class SceneObject;
class SceneResource;

constexpr uint32_t kAnimatedModelChannelCount = 6;
// Clips past this many names in one channel are left out (logged once per bind).
constexpr uint32_t kAnimatedModelClipsPerChannel = 64;
// Clip names hold 31 characters and the terminator.
constexpr int kAnimatedModelClipNameSize = 32;

struct AnimatedModelBinding {
    AnimBinding* binding;  // owned by its scene object
    uint32_t clip;         // index into the binding's clip list
};

struct AnimatedModelClip {
    char name[kAnimatedModelClipNameSize];
    DynArray<AnimatedModelBinding> bindings;
    uint8_t active;
};

class AnimatedModel {
public:
    // Unbound; every record empty and inactive.
    AnimatedModel();
    // As Release, then frees the binding storage.
    ~AnimatedModel();
    AnimatedModel(const AnimatedModel&) = delete;
    AnimatedModel& operator=(const AnimatedModel&) = delete;

    // Builds the tree of the scene's node record recordIndex and binds it;
    // the model then holds the tree's only reference. The scene must be
    // loaded. Fatal "AnimatedModel: no node %u in %s" for an index beyond
    // the scene's records and "AnimatedModel: node %u of %s is not a model".
    void LoadFromScene(SceneResource* scene, uint32_t recordIndex);
    // Takes a reference on node (before the old one is released, so binding
    // the bound node keeps it alive), gathers its clips and starts clip 0 of
    // every channel that has clips, with the clip's own loop setting. Null
    // leaves the model unbound. Fatal through the bounded copy for a clip
    // name of 32 characters or more.
    void Bind(SceneModelNode* node);
    // Drops the node's reference (the tree goes with the last one) and
    // empties every channel; the model can be bound again.
    void Release();

    // The bound node, or null.
    SceneModelNode* GetRoot() const { return m_scene; }
    // 0 for a channel of 6 or more.
    uint32_t GetClipCount(uint32_t channel) const;
    // The clip of exactly that name (case matters), or -1.
    int FindClip(uint32_t channel, const char* name) const;
    // False for a clip at or beyond the channel's count.
    bool IsClipActive(uint32_t channel, uint32_t clip) const;
    // In frames: the largest bound clip length + 1 over the clip's bindings;
    // 0 at or beyond the count.
    float GetClipLength(uint32_t channel, uint32_t clip) const;
    // In frames: the time of the first binding of the channel's active clip
    // (the lowest-numbered); 0 when the channel is empty or none is active.
    float GetChannelTime(uint32_t channel) const;

    // Restarts every binding of the clip from frame 0 and makes it the
    // channel's only active clip: PlayClip loops as each clip's flags say,
    // PlayClipOnce never loops. Nothing for a clip at or beyond the count.
    void PlayClip(uint32_t channel, uint32_t clip);
    void PlayClipOnce(uint32_t channel, uint32_t clip);
    // The same for that clip index in every channel that has more clips;
    // the others are left as they are.
    void SelectClipLooping(uint32_t clip);
    void SelectClip(uint32_t clip);
    // Sets every binding's player of each channel's active clip to frames
    // (wrapped when looping, else clamped, which stops the player).
    void SetTime(float frames);

    // Advances the node's animations by frames / 60 seconds through the
    // tree's update; flag is not used. Nothing when unbound.
    void Animate(float frames, bool flag);
    // Has no effect; the tree moves through Animate.
    void Update(float dt, bool flag);

    // The diffuse colour of the material of the node's material entry index;
    // opaque black when unbound or out of range.
    Color GetMaterialColor(int index) const;
    // alpha / 255 as the alpha of every material of the node.
    void SetAlpha(uint8_t alpha);

private:
    // Bind, naming the scene in the log line of a channel that overflows.
    void BindNode(SceneModelNode* node, const char* sceneName);
    void EmptyChannels();
    // Appends the object's binding of animType clip by clip into channel.
    void GatherClips(uint32_t channel, SceneObject* object, uint32_t animType, const char* sceneName);
    void StartClip(uint32_t channel, uint32_t clip, bool once);

    SceneModelNode* m_scene = nullptr;  // one reference, or null
    AnimatedModelClip m_clips[kAnimatedModelChannelCount][kAnimatedModelClipsPerChannel];
    uint32_t m_clipCounts[kAnimatedModelChannelCount];
    bool m_reportedOverflow = false;  // for the bind in progress
};
