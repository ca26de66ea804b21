#pragma once
// An animation file ("qzanim", resource type 7): tables of scalar curves,
// quaternion curves and named clips, in file order. The resource owns all
// of them; clips point into the curve tables. It stores and evaluates
// animation data; playing it is the players' business.
//
// The file layout is in AnimFormat.h. Every problem with a file is fatal
// with a message naming the class or the value (see Load). Main thread only.

#include <cstddef>
#include <cstdint>

#include "engine/core/DynArray.h"
#include "engine/resource/Resource.h"

class AnimCurve;
class AnimQuatCurve;
struct AnimClip;

class AnimResource : public Resource {
public:
    explicit AnimResource(ResourceId id);
    // Deletes the clips with what they own, then the quaternion curves, then the curves.
    ~AnimResource() override;

    // The file may be read into the shared read buffer.
    uint32_t GetLoadFlags() override { return 1; }
    // Builds the tables from the whole file and marks the resource loaded.
    // Fatal: "AnimResource: version mismatch (%d != %d)" (value read, 16);
    // "anim: invalid curve type %d"; "animation: invalid anim type %d" for a
    // clip type other than 1 to 6 and 9; the bounded-copy message for a clip
    // name of 32 characters or more; "AnimResource: bad file %s (%s)" when a
    // table, a key array or clip data lies outside the file, a curve, a
    // quaternion curve or a sampled track has no keys, or an index points
    // past its table (or a bone's parent does not come before it).
    void Load(DataBuffer* data) override;

    // Registers type 7 for the extension "qzanim" with the resource manager.
    static void RegisterType();
    static void UnregisterType();
    // The resource of that name, through ResourceManager::Load: returned at
    // once with a reference for the caller, possibly still loading.
    static AnimResource* Get(const char* name);
    // Animation data inside another resource's bytes, under the next
    // embedded id (named name) of the resource being built: an animation
    // already alive under that id gains a reference; otherwise one is built
    // from the header at data, with offsets counted from base, where base to
    // base + size are the owner's bytes that may be read. Fatal as Load. The
    // caller owns the returned reference.
    static AnimResource* LoadEmbedded(const char* name, const uint8_t* data, const uint8_t* base, size_t size);

    // The name of the resource's record, for messages.
    const char* GetName();

    DynArray<AnimCurve*> curves;          // owned
    DynArray<AnimQuatCurve*> quatCurves;  // owned
    DynArray<AnimClip*> clips;            // owned
};

// The create function of the animation resource type.
Resource* CreateAnimResource(ResourceId id);
