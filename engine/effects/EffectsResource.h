#pragma once
// An effects file ("qzefx", resource type 8): a library of named particle
// effects with the materials they draw with, particle-system settings,
// emitters and effect records listing each effect's emitters. The resource
// keeps the file's bytes and reads the records in place; game code finds an
// effect by name once and makes as many independent instances of it as it
// needs. Instances hold the materials they draw with, not the resource, and
// may outlive it. The resource keeps instances given back to it
// (ReleaseEffectInstance), up to kKeptInstancesPerEffect an effect, and hands
// them out again, so that playing an effect allocates nothing once warmed up.
//
// The file layout is in EffectsFormat.h. Main thread only.

#include <cstddef>
#include <cstdint>

#include "engine/core/DynArray.h"
#include "engine/resource/Resource.h"

class AnimResource;
class DataBuffer;
class EffectInstance;
class Material;

// Instances an effects resource keeps for reuse, per effect at most: four
// runners on a level have over a hundred of a beat's effect out at once, all
// given back together when the level restarts.
constexpr int kKeptInstancesPerEffect = 256;

class EffectsResource : public Resource {
public:
    explicit EffectsResource(ResourceId id);
    // Deletes the kept instances, lets those still out go on without it,
    // then releases the animation, every material and the buffer.
    ~EffectsResource() override;

    // Keeps the buffer, checks the file, loads the embedded animation and
    // builds the materials (each with its binding for the renderer's
    // position-colour-uv layout), then marks the resource loaded. Fatal:
    // "EffectsResource: version mismatch (%d != %d)" (value read, 32);
    // "EffectsResource: bad file %s (%s)" when a table, an emitter list or a
    // colour table lies outside the file, an index points past its table or
    // a particle system has a negative capacity; the animation's and the
    // materials' own messages for a bad block or record.
    void Load(DataBuffer* buffer) override;
    // Every material's shader and textures are loaded.
    bool IsReady() override;

    // Registers type 8 for the extension "qzefx" with the resource manager.
    static void RegisterType();
    static void UnregisterType();
    // The resource of that name, through ResourceManager::Load: returned at
    // once with a reference for the caller, possibly still loading.
    static EffectsResource* Get(const char* name);

    // The index of the first effect whose name is exactly name (case
    // matters), or -1.
    int FindEffect(const char* name) const;
    // A new instance of the effect (one emitter per entry of its list, in
    // order), owned by the caller until ReleaseEffectInstance. A kept one is
    // handed out as a new one would be: identity transforms, the materials
    // of the file, every emitter at the identity and Reset in list order, so
    // it takes the same random draws. Fatal "EffectsResource: no effect %d in %s" for an index that is
    // not an effect's.
    EffectInstance* CreateInstance(int effectIndex);

    // Something that may play the effect at any moment (a beat of a level)
    // holds a reservation of it while it may. Each reservation tops the
    // effect's kept and handed-out instances up to the number of
    // reservations, making one to keep when they fall short (at most
    // kKeptInstancesPerEffect kept), so that as many plays at once allocate
    // nothing. Making one takes no random draw. Nothing for an index that
    // is not an effect's.
    void ReserveInstance(int effectIndex);
    void CancelReservation(int effectIndex);

    // The name of the resource's record, for messages.
    const char* GetName();

    // Table sizes and records of the loaded file; indices are the caller's
    // to keep below the counts.
    int GetEffectCount() const;
    int GetEmitterCount() const;
    int GetParticleSystemCount() const;
    const uint8_t* GetEffectRecord(int index) const;
    const uint8_t* GetEmitterRecord(int index) const;
    const uint8_t* GetParticleSystemRecord(int index) const;

    DataBuffer* data = nullptr;  // holds a reference for the life of the resource
    const uint8_t* base = nullptr;
    const uint8_t* header = nullptr;
    AnimResource* embeddedAnimation = nullptr;  // holds a reference, or null
    DynArray<Material*> materials;              // a reference on each

private:
    friend class EffectInstance;
    friend void ReleaseEffectInstance(EffectInstance* instance);

    uint32_t HeaderField(size_t offset) const;
    // The per-effect lists, sized with the first instance or reservation.
    void MakeEffectLists();
    // A new instance with its emitters, not yet handed out; unreset ones draw nothing.
    EffectInstance* MakeInstance(int effectIndex, bool reset);
    // Unlinks an instance of this resource that is out in use.
    void ForgetInstance(EffectInstance* instance);

    EffectInstance* m_inUse = nullptr;  // instances handed out, linked through them
    DynArray<EffectInstance*> m_kept;   // per effect, a chain of given-back instances
    DynArray<int32_t> m_keptCounts;     // the length of each chain
    DynArray<int32_t> m_inUseCounts;    // per effect, the instances handed out
    DynArray<int32_t> m_reservations;   // per effect
};

// The create function of the effects resource type.
Resource* CreateEffectsResource(ResourceId id);
