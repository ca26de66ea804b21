/*
 * Holds an effects file in memory, reads its records in place and hands out effect instances,
 * reusing those given back. Load must have run first, as it checks the bytes and sets the pointers
 * the record getters use. CreateInstance takes an instance from the effect's kept chain, or builds
 * one, and links it into the in-use list; ReleaseEffectInstance unlinks it and returns it to the
 * chain or deletes it. Both lists run through m_next, so an instance is in one of them at a time.
 * ReserveInstance fills the kept chain ahead of need.
 */
#include "engine/effects/EffectsResource.h"

#include <cassert>
#include <cstring>

#include "engine/anim/AnimResource.h"
#include "engine/core/ByteOrder.h"
#include "engine/effects/EffectInstance.h"
#include "engine/effects/EffectsEmitter.h"
#include "engine/effects/EffectsFileCheck.h"
#include "engine/effects/EffectsFormat.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/platform/os/DataBuffer.h"
#include "engine/platform/os/FatalError.h"
#include "engine/render/Material.h"
#include "engine/render/StandardDeclarations.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"

namespace {

// What one material costs, as the resource reports it.
constexpr int32_t kMaterialReportedSize = 432;

// The length of a stored name of up to size bytes (no terminator needed at the
// end).
size_t StoredNameLength(const uint8_t* stored, size_t size) {
    // Bounded by size, so a name that fills its field does not run on into the next field.
    const void* end = std::memchr(stored, 0, size);
    return end != nullptr ? static_cast<size_t>(static_cast<const uint8_t*>(end) - stored) : size;
}

}  // namespace

Resource* CreateEffectsResource(ResourceId id) {
    EffectsResource* resource = new EffectsResource(id);
    resource->AddSize(kResourceMemoryMain, static_cast<int32_t>(sizeof(EffectsResource)));
    return resource;
}

EffectsResource::EffectsResource(ResourceId resourceId) : Resource(resourceId) {}

EffectsResource::~EffectsResource() {
    // Instances still out go on as plain ones, deleted when released.
    for (EffectInstance* instance = m_inUse; instance != nullptr;) {
        // Read before the links are cleared, or the walk would end after one instance.
        EffectInstance* next = instance->m_next;
        instance->m_source = nullptr;
        instance->m_previous = nullptr;
        instance->m_next = nullptr;
        instance = next;
    }
    m_inUse = nullptr;
    // By reference, so the head in the array moves on as the chain is deleted. Kept instances have
    // a null m_source, so their destructors do not call back into this half-destroyed resource.
    for (EffectInstance*& chain : m_kept) {
        while (chain != nullptr) {
            EffectInstance* next = chain->m_next;
            delete chain;
            chain = next;
        }
    }
    m_kept.Clear();
    m_keptCounts.Clear();
    m_inUseCounts.Clear();
    m_reservations.Clear();
    if (embeddedAnimation != nullptr) embeddedAnimation->Release();
    for (Material* material : materials)
        if (material != nullptr) material->Release();
    // Released after the animation and the materials, which were created from pointers into these
    // bytes.
    if (data != nullptr) data->Release();
    materials.Clear();
}

const char* EffectsResource::GetName() { return GetDatabaseRecord()->name; }

uint32_t EffectsResource::HeaderField(size_t offset) const { return ReadLE32(header + offset); }

void EffectsResource::Load(DataBuffer* buffer) {
    AddSize(kResourceMemoryMain, static_cast<int32_t>(buffer->used));
    // This reference is the one the destructor releases.
    buffer->AddRef();
    data = buffer;
    // Comes before base and header are set and before any record is read, since the getters and
    // the loops below test no bounds.
    ReadResult check = CheckEffectsData(buffer->data, buffer->used);
    if (!check.Ok()) FailBadFile("EffectsResource", GetName(), check);
    base = buffer->data;
    header = buffer->data;

    uint32_t animation = HeaderField(kEffectsAnimationOffset);
    if (animation != 0) embeddedAnimation = AnimResource::LoadEmbedded(GetName(), base + animation, base, data->used);

    uint32_t table = HeaderField(kEffectsMaterialTable);
    uint32_t count = HeaderField(kEffectsMaterialTable + 4);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* record = base + table + static_cast<size_t>(i) * kEffectsMaterialRecordSize;
        Material* material = Material::CreateFromRecord(record, base, data->used, GetName());
        material->GetBinding(PositionColorUvDeclaration);
        materials.Append(material);
    }
    // Three materials, for example, add 1296 bytes to the reported size.
    AddSize(kResourceMemoryMain, kMaterialReportedSize * static_cast<int32_t>(count));
    SetLoaded();
}

// True with no materials; otherwise one that is still loading holds the whole resource back.
bool EffectsResource::IsReady() {
    for (Material* material : materials)
        if (material != nullptr && !material->IsLoaded()) return false;
    return true;
}

void EffectsResource::RegisterType() {
    const char* const extensions[] = {"qzefx"};
    ResourceManager::RegisterType(kEffectsResourceType, CreateEffectsResource, extensions, 1);
}

void EffectsResource::UnregisterType() { ResourceManager::UnregisterType(kEffectsResourceType); }

EffectsResource* EffectsResource::Get(const char* name) {
    Resource* resource = ResourceManager::Load(name);
    // Checked in debug builds alone, as assert vanishes under NDEBUG. A null resource passes and
    // stays null through the cast.
    assert(resource == nullptr || GetResourceIdType(resource->id) == kEffectsResourceType);
    return static_cast<EffectsResource*>(resource);
}

int EffectsResource::GetEffectCount() const {
    // Before Load the header is null and the count 0, so CreateInstance rejects any index and
    // FindEffect finds nothing.
    return header != nullptr ? static_cast<int>(HeaderField(kEffectsEffectTable + 4)) : 0;
}

int EffectsResource::GetEmitterCount() const {
    return header != nullptr ? static_cast<int>(HeaderField(kEffectsEmitterTable + 4)) : 0;
}

int EffectsResource::GetParticleSystemCount() const {
    return header != nullptr ? static_cast<int>(HeaderField(kEffectsParticleSystemTable + 4)) : 0;
}

const uint8_t* EffectsResource::GetEffectRecord(int index) const {
    // Takes the index on trust: callers keep it inside the effect count, or the pointer leaves the
    // table.
    return base + HeaderField(kEffectsEffectTable) + static_cast<size_t>(index) * kEffectRecordSize;
}

const uint8_t* EffectsResource::GetEmitterRecord(int index) const {
    return base + HeaderField(kEffectsEmitterTable) + static_cast<size_t>(index) * kEmitterRecordSize;
}

const uint8_t* EffectsResource::GetParticleSystemRecord(int index) const {
    return base + HeaderField(kEffectsParticleSystemTable) + static_cast<size_t>(index) * kParticleSystemRecordSize;
}

int EffectsResource::FindEffect(const char* name) const {
    size_t length = std::strlen(name);
    int effects = GetEffectCount();
    for (int i = 0; i < effects; ++i) {
        const uint8_t* record = GetEffectRecord(i);
        // Lengths are compared first, so "fire" does not match "fireball" and memcmp stays inside
        // the 32-byte field. Of two effects with the same name the first is found.
        if (StoredNameLength(record, kEffectNameSize) == length && std::memcmp(record, name, length) == 0) return i;
    }
    return -1;
}

EffectInstance* EffectsResource::CreateInstance(int effectIndex) {
    if (effectIndex < 0 || effectIndex >= GetEffectCount())
        FatalError("EffectsResource: no effect %d in %s", effectIndex, GetName());
    MakeEffectLists();
    const uint8_t* record = GetEffectRecord(effectIndex);
    uint32_t list = ReadLE32(record + kEffectEmitterList);
    uint32_t entries = ReadLE32(record + kEffectEmitterCount);
    EffectInstance* instance = m_kept[effectIndex];
    if (instance != nullptr) {
        // Pops the head, so the instance given back last is reused first.
        m_kept[effectIndex] = instance->m_next;
        --m_keptCounts[effectIndex];
        // A kept instance still has the transforms of its last use.
        instance->anchor.SetIdentity();
        instance->transform.SetIdentity();
        // In list order, as Create would reset them.
        for (uint32_t e = 0; e < entries; ++e) {
            // Entry e of the file's list matches emitter e, because MakeInstance appended them in
            // that order and nothing here reorders them.
            EffectsEmitter* emitter = instance->emitters[static_cast<int>(e)];
            if (emitter->particleSystem != nullptr) {
                int index = static_cast<int>(ReadLE32(base + list + static_cast<size_t>(e) * 4));
                int system = static_cast<int8_t>(GetEmitterRecord(index)[kEmitterParticleSystem]);
                // Puts back the material that was set to null when the instance was kept; without
                // this it would come out with none.
                emitter->particleSystem->SetMaterial(ParticleSystem::RecordMaterial(this, system));
            }
            emitter->world.SetIdentity();
            // Clears leftover particles and takes the random phase draw where the flag asks for
            // it, so a reused instance uses up the same draws here as a new one.
            emitter->Reset();
        }
    } else {
        instance = MakeInstance(effectIndex, true);
    }
    // Balanced by ForgetInstance, which finds this counter through effectIndex; changing that
    // field in between would unbalance two effects.
    ++m_inUseCounts[effectIndex];
    // The instance's name holds at most 31 characters.
    size_t length = StoredNameLength(record, kEffectNameSize - 1);
    // A stored name of 32 characters loses its last one here to make room for the terminator,
    // while FindEffect still compares all 32.
    std::memcpy(instance->name, record, length);
    instance->name[length] = '\0';
    instance->effectIndex = effectIndex;
    instance->m_source = this;
    // A null m_previous marks the head of the list, which ForgetInstance relies on when it
    // unlinks.
    instance->m_previous = nullptr;
    instance->m_next = m_inUse;
    if (m_inUse != nullptr) m_inUse->m_previous = instance;
    m_inUse = instance;
    return instance;
}

void EffectsResource::MakeEffectLists() {
    // Room for the kept instances with the first instance, so that giving
    // one back never allocates.
    if (!m_kept.IsEmpty()) return;
    // The four arrays are indexed by effect. Both callers have checked an index first, so there is
    // at least one effect and the arrays are not empty at the next call.
    m_kept.SetNum(GetEffectCount());
    m_keptCounts.SetNum(GetEffectCount());
    m_inUseCounts.SetNum(GetEffectCount());
    m_reservations.SetNum(GetEffectCount());
}

// Returns a bare instance with no name, source or links; the caller puts it into one of the two
// lists.
EffectInstance* EffectsResource::MakeInstance(int effectIndex, bool reset) {
    const uint8_t* record = GetEffectRecord(effectIndex);
    uint32_t list = ReadLE32(record + kEffectEmitterList);
    uint32_t entries = ReadLE32(record + kEffectEmitterCount);
    auto* instance = new EffectInstance();
    for (uint32_t e = 0; e < entries; ++e) {
        int emitter = static_cast<int>(ReadLE32(base + list + static_cast<size_t>(e) * 4));
        instance->emitters.Append(EffectsEmitter::Create(this, emitter, reset));
    }
    return instance;
}

void EffectsResource::ReserveInstance(int effectIndex) {
    if (effectIndex < 0 || effectIndex >= GetEffectCount()) return;
    MakeEffectLists();
    // Counted even when nothing is built. With 1 in use, none kept and 2 reservations so far, this
    // makes 3, and since 1 < 3 one instance is built. A call adds at most one.
    ++m_reservations[effectIndex];
    if (m_keptCounts[effectIndex] >= kKeptInstancesPerEffect ||
        m_keptCounts[effectIndex] + m_inUseCounts[effectIndex] >= m_reservations[effectIndex])
        return;
    // Kept as a given-back one is: no material, Reset when handed out.
    EffectInstance* instance = MakeInstance(effectIndex, false);
    for (EffectsEmitter* emitter : instance->emitters)
        if (emitter->particleSystem != nullptr) emitter->particleSystem->SetMaterial(nullptr);
    // m_source stays null, as for any kept instance, so deleting it leaves the in-use list and
    // count alone.
    instance->effectIndex = effectIndex;
    instance->m_next = m_kept[effectIndex];
    m_kept[effectIndex] = instance;
    ++m_keptCounts[effectIndex];
}

void EffectsResource::CancelReservation(int effectIndex) {
    // The arrays are empty until the first instance or reservation, so an early call ends here.
    // The count does not go below 0.
    if (effectIndex < 0 || effectIndex >= m_reservations.Num() || m_reservations[effectIndex] == 0) return;
    // An instance already built for the reservation stays in the kept chain.
    --m_reservations[effectIndex];
}

// The instance must be in the in-use list: a null m_previous is taken to mean the head, so a kept
// one would replace m_inUse with its own chain.
void EffectsResource::ForgetInstance(EffectInstance* instance) {
    if (instance->effectIndex >= 0 && instance->effectIndex < m_inUseCounts.Num())
        --m_inUseCounts[instance->effectIndex];
    if (instance->m_previous != nullptr)
        instance->m_previous->m_next = instance->m_next;
    else
        m_inUse = instance->m_next;
    if (instance->m_next != nullptr) instance->m_next->m_previous = instance->m_previous;
    // Keeps the destructor from calling here again, which would lower the count twice for an
    // instance deleted after release.
    instance->m_source = nullptr;
    instance->m_previous = nullptr;
    instance->m_next = nullptr;
}

void ReleaseEffectInstance(EffectInstance* instance) {
    if (instance == nullptr) return;
    EffectsResource* source = instance->m_source;
    // Such an instance outlived its resource or was made without one, so there is no chain to
    // return it to.
    if (source == nullptr) {
        delete instance;
        return;
    }
    // Must come before the kept chain is touched, because it reads m_next as an in-use link and
    // then clears it.
    source->ForgetInstance(instance);
    int index = instance->effectIndex;
    // Once the effect's chain is full the instance is deleted, which bounds the memory idle
    // instances hold.
    if (index < 0 || index >= source->m_kept.Num() || source->m_keptCounts[index] >= kKeptInstancesPerEffect) {
        delete instance;
        return;
    }
    // A kept instance holds no material, so that materials go when nothing
    // in use draws with them.
    for (EffectsEmitter* emitter : instance->emitters)
        if (emitter->particleSystem != nullptr) emitter->particleSystem->SetMaterial(nullptr);
    // The kept chain is linked one way, as it is used from the head; m_previous stays null.
    instance->m_next = source->m_kept[index];
    source->m_kept[index] = instance;
    ++source->m_keptCounts[index];
}
