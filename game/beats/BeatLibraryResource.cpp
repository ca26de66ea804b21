#include "game/beats/BeatLibraryResource.h"

#include "engine/core/Str.h"
#include "engine/effects/EffectsFormat.h"
#include "engine/effects/EffectsResource.h"
#include "engine/platform/os/DataBuffer.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"
#include "game/beats/BeatLibraryReader.h"
#include "game/beats/BeatTemplate.h"
#include "game/beats/BeatTypeFactory.h"

namespace {

const char kClassName[] = "BeatLibraryResource";
// What the statistics count for the library itself and for each entry.
constexpr int32_t kLibrarySize = 52;
constexpr int32_t kEntrySize = 316;

EffectsResource* LoadEffects(const char* name, const char* libraryName) {
    Resource* resource = ResourceManager::Load(name);
    if (GetResourceIdType(resource->id) != kEffectsResourceType) {
        resource->Release();
        FailBadFile(kClassName, libraryName, ReadResult::Bad("effects name of another kind of resource"));
    }
    return static_cast<EffectsResource*>(resource);
}

}  // namespace

BeatLibraryResource::BeatLibraryResource(ResourceId resourceId) : Resource(resourceId) {
    AddSize(kResourceMemoryMain, kLibrarySize);
}

BeatLibraryResource::~BeatLibraryResource() {
    for (BeatLibraryEntry& entry : m_entries) delete entry.beatTemplate;
    m_entries.Clear();
    if (m_effects != nullptr) m_effects->Release();
}

Resource* BeatLibraryResource::Create(ResourceId resourceId) { return new BeatLibraryResource(resourceId); }

const char* BeatLibraryResource::GetName() { return GetDatabaseRecord()->name; }

void BeatLibraryResource::Load(DataBuffer* data) {
    const uint8_t* bytes = data != nullptr ? reinterpret_cast<const uint8_t*>(data->data) : nullptr;
    BeatLibraryFile file(bytes, data != nullptr ? data->used : 0);
    ReadResult check = file.Check();
    if (!check.Ok()) FailBadFile(kClassName, GetName(), check);
    BeatLibraryHeader header = file.ReadHeader();
    if (header.effectsName[0] != '\0') m_effects = LoadEffects(header.effectsName, GetName());

    int count = file.GetRecordCount(header);
    BeatLibraryData block;
    for (int i = 0; i < count; ++i) {
        BeatLibraryRecord record = file.ReadRecord(header, i);
        file.ReadData(record, block);
        BeatLibraryEntry entry;
        entry.beatTemplate = BeatLibrary::CreateTemplate(record, block);
        StrCopyOrDie(entry.name, record.name, kBeatLibraryNameSize);
        if (m_effects != nullptr) {
            entry.beatTemplate->SetEffects(m_effects);
            if (BeatTypeTakesEffectNames(record.type))
                for (int slot = 0; slot < kBeatLibraryEffectSlotCount; ++slot)
                    entry.beatTemplate->SetEffectName(slot, block.effectNames[slot]);
        }
        m_entries.Append(entry);
        AddSize(kResourceMemoryMain, kEntrySize);
    }
    SetLoaded();
}

void RegisterBeatLibraryResourceType() {
    const char* const extensions[] = {"beatlib"};
    ResourceManager::RegisterType(kBeatLibraryResourceType, BeatLibraryResource::Create, extensions, 1);
}

void UnregisterBeatLibraryResourceType() { ResourceManager::UnregisterType(kBeatLibraryResourceType); }

namespace BeatLibrary {

const BeatLibraryEntry* FindEntry(const BeatLibraryResource* library, const char* name) {
    if (library == nullptr || name == nullptr) return nullptr;
    for (int i = 0; i < library->GetEntryCount(); ++i) {
        const BeatLibraryEntry& entry = library->GetEntry(i);
        if (StrEqualNoCase(entry.name, name)) return &entry;
    }
    return nullptr;
}

}  // namespace BeatLibrary
