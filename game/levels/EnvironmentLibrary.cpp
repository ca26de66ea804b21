/*
 * Loads the file that assigns an environment, a scene node with camera and focus settings, to a
 * world, level and variant. CheckEnvironmentLibrary proves the header, the entry table, the
 * embedded scene and the node indexes first; LoadBytes then builds one node per entry from a copy
 * of that scene. One global library is loaded by InitEnvironmentLibrary, and GetEnvironment
 * searches it.
 */
#include "game/levels/EnvironmentLibrary.h"

#include "engine/core/ByteOrder.h"
#include "engine/core/ByteReader.h"
#include "engine/platform/os/DataBuffer.h"
#include "engine/render/RenderLight.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"
#include "engine/scene/SceneFileCheck.h"
#include "engine/scene/SceneFormat.h"
#include "engine/scene/SceneLight.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/SceneResource.h"
#include "game/levels/PostEffects.h"

namespace {

constexpr char kClassName[] = "EnvironmentLibrary";
constexpr char kSceneClassName[] = "SceneResource";
constexpr char kLibraryPath[] = "Graphics/environmentLibrary.envlib";
// What the statistics count per entry.
constexpr int32_t kEntryReportedSize = 32;

EnvironmentLibrary* g_environmentLibrary = nullptr;

const uint8_t* EntryRecord(const uint8_t* data, uint32_t entry) {
    // Usable only once the entry table is known to fit. The index is widened before the
    // multiplication so that the product is computed in size_t.
    return data + ReadLE32(data + kEnvironmentEntriesAt) + static_cast<size_t>(entry) * kEnvironmentEntrySize;
}

}  // namespace

// Each step relies on the ones before it, so the order matters. className receives the class to
// report the failure under, which changes when the embedded scene is at fault.
ReadResult CheckEnvironmentLibrary(const uint8_t* data, size_t size, const char* fileName, const char** className) {
    if (className != nullptr) *className = kClassName;
    // Only enough bytes to read the version are required at first, so a file of another version
    // with a shorter header is reported as a version mismatch, not as a bad header.
    if (data == nullptr || size < kEnvironmentVersionAt + 4) return ReadResult::Bad("header");
    uint32_t version = ReadLE32(data + kEnvironmentVersionAt);
    if (version != kEnvironmentLibraryVersion) return ReadResult::VersionMismatch(version, kEnvironmentLibraryVersion);
    if (size < kEnvironmentHeaderSize) return ReadResult::Bad("header");

    uint32_t count = ReadLE32(data + kEnvironmentEntryCountAt);
    if (!TableFits(ReadLE32(data + kEnvironmentEntriesAt), count, kEnvironmentEntrySize, size))
        return ReadResult::Bad("entry table");
    uint32_t sceneAt = ReadLE32(data + kEnvironmentSceneAt);
    // An offset equal to the size is refused too, so size - sceneAt below is at least 1 and can't
    // wrap.
    if (sceneAt >= size) return ReadResult::Bad("scene offset");
    const uint8_t* scene = data + sceneAt;
    ReadResult result = CheckSceneHeader(scene, size - sceneAt);
    // The header check sees only the bytes from the scene onwards, while the data check gets the
    // whole file as its bounds.
    if (result.Ok()) result = CheckSceneData(scene, data, size, fileName);
    if (!result.Ok()) {
        if (className != nullptr) *className = kSceneClassName;
        return result;
    }

    int32_t nodes = ReadLEI32(scene + kSceneNodeCountAt);
    for (uint32_t i = 0; i < count; ++i) {
        // Read as signed, so a stored 0xFFFF becomes -1 and is refused. With 3 nodes in the scene,
        // 0 to 2 pass.
        int16_t node = static_cast<int16_t>(ReadLE16(EntryRecord(data, i) + kEnvironmentEntryNodeAt));
        if (node < 0 || node >= nodes) return ReadResult::Bad("node index of entry", static_cast<int32_t>(i));
    }
    return ReadResult();
}

void EnvironmentEntry::Animate(float dt) { sceneNode->Update(dt); }

void EnvironmentEntry::Render() { sceneNode->RenderSubtree(); }

// Looks at direct children only and returns the first directional light that casts shadows, or
// null.
RenderLight* EnvironmentEntry::FindShadowLight() const {
    // A shadow map is made by the first shadow pass, which needs this light:
    // a light that casts shadows is the one, with or without its map yet.
    for (int i = 0; i < sceneNode->GetChildCount(); ++i) {
        SceneNode* child = sceneNode->GetChild(i);
        // The cast below is valid only because other object types are skipped here.
        if (child->GetObjectType() != kSceneObjectLight) continue;
        RenderLight* light = static_cast<SceneLight*>(child)->GetLight();
        if (light->GetKind() == kDirectionalLight && light->CastsShadow()) return light;
    }
    return nullptr;
}

EnvironmentLibrary::EnvironmentLibrary(ResourceId resourceId) : Resource(resourceId) {}

EnvironmentLibrary::~EnvironmentLibrary() { Empty(); }

Resource* EnvironmentLibrary::Create(ResourceId resourceId) { return new EnvironmentLibrary(resourceId); }

const char* EnvironmentLibrary::GetName() {
    ResourceRecord* record = GetDatabaseRecord();
    return record != nullptr ? record->name : "(unnamed environment library)";
}

// The camera node is a child of the scene node and holds no reference of its own, so only the
// scene node is released.
void EnvironmentLibrary::Empty() {
    for (EnvironmentEntry& entry : m_entries) entry.sceneNode->Release();
    m_entries.Clear();
}

void EnvironmentLibrary::Load(DataBuffer* data) {
    // A null buffer becomes null bytes of size 0, which the check refuses as a bad header.
    LoadBytes(data != nullptr ? data->data : nullptr, data != nullptr ? data->used : 0);
    SetLoaded();
}

void EnvironmentLibrary::LoadBytes(const uint8_t* data, size_t size) {
    const char* className = kClassName;
    ReadResult result = CheckEnvironmentLibrary(data, size, GetName(), &className);
    // The reads below repeat no bounds check and depend on the load ending here for bad data. Old
    // entries are dropped only once the new bytes have passed.
    if (!result.Ok()) FailBadFile(className, GetName(), result);
    Empty();

    // The bytes may lie in the shared read buffer, which the load thread
    // fills again once this returns: the scene gets a copy of its own.
    SceneResource* scene = SceneResource::LoadEmbeddedCopy(data + ReadLE32(data + kEnvironmentSceneAt), data, size);
    uint32_t count = ReadLE32(data + kEnvironmentEntryCountAt);
    m_entries.Reserve(static_cast<int>(count));
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* record = EntryRecord(data, i);
        EnvironmentEntry entry;
        int node = static_cast<int16_t>(ReadLE16(record + kEnvironmentEntryNodeAt));
        // The entry holds this node's reference until Empty releases it. The node index needs no
        // test here, because the check has already compared it with the scene's node count.
        entry.sceneNode = SceneNode::CreateFromRecord(scene, scene->GetNodeRecord(node));
        entry.cameraNode = nullptr;
        // Stops at the first camera among the direct children; an entry without one keeps null, so
        // users of cameraNode must allow for that. The pointer is good only as long as sceneNode
        // lives.
        for (int c = 0; c < entry.sceneNode->GetChildCount() && entry.cameraNode == nullptr; ++c)
            if (entry.sceneNode->GetChild(c)->GetObjectType() == kSceneObjectCamera)
                entry.cameraNode = entry.sceneNode->GetChild(c);
        // World and level are signed and can hold -1, while variant is unsigned: the same stored
        // bits would read as 65535. Find compares all three exactly, so no value acts as a
        // wildcard.
        entry.world = static_cast<int16_t>(ReadLE16(record + kEnvironmentEntryWorldAt));
        entry.level = static_cast<int16_t>(ReadLE16(record + kEnvironmentEntryLevelAt));
        entry.variant = ReadLE16(record + kEnvironmentEntryVariantAt);
        entry.midDistance = ReadLEFloat(record + kEnvironmentEntryMidDistanceAt);
        entry.focusZ = ReadLEFloat(record + kEnvironmentEntryFocusZAt);
        entry.focusRange = ReadLEFloat(record + kEnvironmentEntryFocusRangeAt);
        m_entries.Append(entry);
    }
    // The built nodes keep what they use.
    scene->Release();
    AddSize(kResourceMemoryMain, static_cast<int32_t>(count) * kEntryReportedSize);
}

// When two entries share the same three keys the earlier one wins. The result points into
// m_entries, so it must not be used after Empty or another LoadBytes.
EnvironmentEntry* EnvironmentLibrary::Find(int world, int level, int variant) {
    for (EnvironmentEntry& entry : m_entries)
        if (entry.world == world && entry.level == level && entry.variant == variant) return &entry;
    return nullptr;
}

// The type has to be registered before LoadNow, which needs it to create the library. The post
// effects are started after the library is in place.
void InitEnvironmentLibrary() {
    const char* const extensions[] = {"envlib"};
    ResourceManager::RegisterType(kEnvironmentLibraryResourceType, EnvironmentLibrary::Create, extensions, 1);
    g_environmentLibrary = static_cast<EnvironmentLibrary*>(ResourceManager::LoadNow(kLibraryPath));
    InitPostEffects();
}

// Undoes the start-up in reverse: post effects first, then the library, and the type last, once
// the global reference is gone.
void ShutdownEnvironmentLibrary() {
    ShutdownPostEffects();
    if (g_environmentLibrary != nullptr) g_environmentLibrary->Release();
    g_environmentLibrary = nullptr;
    ResourceManager::UnregisterType(kEnvironmentLibraryResourceType);
}

EnvironmentLibrary* GetEnvironmentLibrary() { return g_environmentLibrary; }

// Only stores the pointer: no reference is taken, and the library it replaces is not released.
// ShutdownEnvironmentLibrary releases whichever library is stored at that time.
void SetEnvironmentLibrary(EnvironmentLibrary* library) { g_environmentLibrary = library; }

// Null means either that no library is set or that it has no such entry.
EnvironmentEntry* GetEnvironment(int world, int level, int variant) {
    return g_environmentLibrary != nullptr ? g_environmentLibrary->Find(world, level, variant) : nullptr;
}
