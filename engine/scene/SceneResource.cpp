/*
 * Brings a scene's data into place, checks it and builds what all instances share. A file is
 * copied into an owned image, while embedded data is either used where it lies or copied; every
 * path then goes through Build, which relies on CheckSceneData having passed. Records stay in file
 * form and are read through offsets, so the image must stay put as long as the scene lives. Being
 * loaded means that Build has finished; IsReady also asks the resources the scene holds.
 */
#include "engine/scene/SceneResource.h"

#include <cassert>
#include <cstring>

#include "engine/anim/AnimResource.h"
#include "engine/core/ByteOrder.h"
#include "engine/platform/os/DataBuffer.h"
#include "engine/platform/os/FatalError.h"
#include "engine/platform/os/Memory.h"
#include "engine/render/Material.h"
#include "engine/render/ModelResource.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"
#include "engine/resource/ScopedResourceId.h"
#include "engine/scene/SceneFileCheck.h"

namespace {

constexpr char kClassName[] = "SceneResource";

// Marks of the walks that look for a scene among held references.
uint32_t g_visitMark = 0;

}  // namespace

Resource* CreateSceneResource(ResourceId id) { return new SceneResource(id); }

SceneResource::SceneResource(ResourceId resourceId) : Resource(resourceId) {}

SceneResource::~SceneResource() {
    // Only an image allocated by this scene has a nonzero dataSize; one used in place is left to
    // its owner.
    if (dataSize != 0) MemFree(data);
    data = nullptr;
    header = nullptr;
    for (ModelResource* model : models) model->Release();
    if (animation != nullptr) animation->Release();
    for (SceneResource* scene : referencedScenes) scene->Release();
    for (Material* material : materials) material->Release();
    models.Clear();
    referencedScenes.Clear();
    materials.Clear();
    modelNodeRecords.Clear();
    cameraNodeRecords.Clear();
    lightMasks.Clear();
}

const char* SceneResource::GetName() {
    ResourceRecord* record = GetDatabaseRecord();
    return record != nullptr ? record->name : "(unnamed scene)";
}

void SceneResource::Load(DataBuffer* buffer) {
    // Comes before the size field is used, because that size sets both the allocation and the
    // number of bytes copied.
    ReadResult result = CheckSceneHeader(buffer->data, buffer->used);
    if (!result.Ok()) FailBadFile(kClassName, GetName(), result);
    uint32_t size = ReadLE32(buffer->data + kSceneSizeAt);
    // The buffer may be the shared read buffer, while the scene keeps pointers into its records,
    // so it needs an image of its own.
    data = static_cast<uint8_t*>(MemAlloc(size));
    std::memcpy(data, buffer->data, size);
    dataSize = size;
    AddSize(kResourceMemoryMain, static_cast<int32_t>(size));
    // In a file the scene data is also the base, so both kinds of offset count from the same
    // address.
    result = CheckSceneData(data, data, size, GetName());
    if (!result.Ok()) FailBadFile(kClassName, GetName(), result);
    Build(data, size);
}

// Most offsets count from data, but those of the model table, the models and the animation count
// from base. They differ for embedded scenes: with data at base + 1000, a light mask offset of 200
// means base + 1200, while a model offset of 5000 means base + 5000.
void SceneResource::Build(const uint8_t* base, size_t size) {
    header = data;
    // These fields come first because the record accessors used below depend on them.
    m_sceneSize = ReadLE32(data + kSceneSizeAt);
    m_nodeRecords = data + ReadLE32(data + kSceneNodesAt);
    m_nodeCount = ReadLEI32(data + kSceneNodeCountAt);
    m_materialRecordCount = ReadLEI32(data + kSceneMaterialCountAt);
    m_skeletonRecordCount = ReadLEI32(data + kSceneSkeletonCountAt);

    for (int i = 0; i < m_materialRecordCount; ++i) {
        const uint8_t* record = GetMaterialRecord(i);
        materials.Append(
            Material::CreateFromRecord(data + ReadLE32(record + kSceneMaterialDataAt), data, m_sceneSize, GetName()));
        AddSize(kResourceMemoryMain, static_cast<int32_t>(sizeof(Material)));
    }

    for (int i = 0; i < m_nodeCount; ++i) {
        const uint8_t* record = GetNodeRecord(i);
        if (ReadLE16(record + kSceneNodeTypeAt) != kSceneRecordReference) continue;
        const char* name = reinterpret_cast<const char*>(data + ReadLE32(record + kSceneNodeTypeDataAt));
        Resource* resource = ResourceManager::Load(name);
        if (GetResourceIdType(resource->id) != kSceneResourceType)
            FatalError("SceneResource: bad file %s (reference %s is not a scene)", GetName(), name);
        SceneResource* scene = static_cast<SceneResource*>(resource);
        // Asks whether the named scene already leads back here. If A holds B and B is now being
        // built with a reference to A, A reaches B, so B gives its reference to A back and only A
        // holds B. A scene that names itself matches at once. Each walk takes a new mark, so old
        // marks need no clearing.
        if (scene->Reaches(this, ++g_visitMark))
            scene->Release();
        else
            referencedScenes.Append(scene);
    }

    for (int i = 0; i < m_nodeCount; ++i) {
        const uint8_t* record = GetNodeRecord(i);
        uint16_t type = ReadLE16(record + kSceneNodeTypeAt);
        // The lists hold pointers into the image, not copies of the records.
        if (type == kSceneRecordModel) modelNodeRecords.Append(record);
        if (type == kSceneRecordCamera) cameraNodeRecords.Append(record);
    }

    const uint8_t* masks = data + ReadLE32(data + kSceneLightMasksAt);
    int maskCount = ReadLEI32(data + kSceneLightMaskCountAt);
    lightMasks.Reserve(maskCount);
    for (int i = 0; i < maskCount; ++i) lightMasks.Append(ReadLE32(masks + 4 * static_cast<size_t>(i)));

    const uint8_t* table = base + ReadLE32(data + kSceneModelTableAt);
    int modelCount = ReadLEI32(data + kSceneModelCountAt);
    for (int i = 0; i < modelCount; ++i)
        models.Append(
            ModelResource::FindOrCreateEmbedded(base + ReadLE32(table + 4 * static_cast<size_t>(i)), base, size));

    uint32_t animationAt = ReadLE32(data + kSceneAnimationAt);
    // Offset 0 means that the scene has no animation, and the pointer stays null.
    if (animationAt != 0) animation = AnimResource::LoadEmbedded(GetName(), base + animationAt, base, size);
    // Has to wait until here, because the references are checked against the animation, which
    // CheckSceneData did not have.
    ReadResult result = CheckSceneAnimRefs(data, animation);
    if (!result.Ok()) FailBadFile(kClassName, GetName(), result);
    // Stays last: SceneReferenceNode::Instantiate waits for this before it reads the node records.
    SetLoaded();
}

// A depth-first walk over held references. The mark stops a scene shared by two branches from
// being searched twice. The first mark is 1, so the 0 of a new scene does not pass for visited.
bool SceneResource::Reaches(const SceneResource* target, uint32_t mark) {
    if (this == target) return true;
    if (m_visitMark == mark) return false;
    m_visitMark = mark;
    for (SceneResource* scene : referencedScenes)
        if (scene->Reaches(target, mark)) return true;
    return false;
}

// Tests loaded before asking each held resource. A scene that has not been built has empty lists
// and no animation, so its own IsReady would return true; callers have to test loaded on this
// scene as well.
bool SceneResource::IsReady() {
    if (animation != nullptr && (animation->loaded == 0 || !animation->IsReady())) return false;
    for (ModelResource* model : models)
        if (model->loaded == 0 || !model->IsReady()) return false;
    // Held references never form a cycle, so this walk ends.
    for (SceneResource* scene : referencedScenes)
        if (scene->loaded == 0 || !scene->IsReady()) return false;
    for (Material* material : materials)
        if (!material->IsLoaded()) return false;
    return true;
}

// The range is tested only in builds with asserts, so callers must keep the index below the record
// count.
const uint8_t* SceneResource::GetMaterialRecord(int index) const {
    assert(index >= 0 && index < m_materialRecordCount);
    return data + ReadLE32(data + kSceneMaterialsAt) + static_cast<size_t>(index) * kSceneMaterialRecordSize;
}

const uint8_t* SceneResource::GetSkeletonRecord(int index) const {
    assert(index >= 0 && index < m_skeletonRecordCount);
    return data + ReadLE32(data + kSceneSkeletonsAt) + static_cast<size_t>(index) * kSceneSkeletonRecordSize;
}

void SceneResource::RegisterType() {
    const char* const extensions[] = {"qzscn"};
    ResourceManager::RegisterType(kSceneResourceType, CreateSceneResource, extensions, 1);
}

void SceneResource::UnregisterType() { ResourceManager::UnregisterType(kSceneResourceType); }

// The name must be that of a scene, as the cast relies on it. A null from Load is passed on to the
// caller.
SceneResource* SceneResource::Get(const char* name) {
    Resource* resource = ResourceManager::Load(name);
    assert(resource == nullptr || GetResourceIdType(resource->id) == kSceneResourceType);
    return static_cast<SceneResource*>(resource);
}

SceneResource* SceneResource::LoadEmbedded(const uint8_t* sceneData, const uint8_t* base, size_t size) {
    return LoadEmbeddedImpl(sceneData, base, size, false);
}

SceneResource* SceneResource::LoadEmbeddedCopy(const uint8_t* sceneData, const uint8_t* base, size_t size) {
    return LoadEmbeddedImpl(sceneData, base, size, true);
}

SceneResource* SceneResource::LoadEmbeddedImpl(const uint8_t* sceneData, const uint8_t* base, size_t size, bool copy) {
    ScopedResourceId scope("tmp", kSceneResourceType, kScopedResourceIdEmbedded);
    // The id alone decides: when a resource with it is alive, the bytes passed in are not looked
    // at and copy has no effect.
    if (Resource* alive = ResourceManager::GetResource(scope.Get())) {
        alive->AddRef();
        return static_cast<SceneResource*>(alive);
    }
    SceneResource* scene = new SceneResource(scope.Get());
    // The scene has no file of its own: a fault in it is one of the file
    // being parsed, which its messages name.
    const DynArray<ResourceId>& owners = ResourceManager::GetOwnerStack();
    const char* file =
        owners.Num() > 0 ? ResourceManager::GetDatabase().GetRecord(owners[owners.Num() - 1])->name : scene->GetName();
    // Checks the caller's bytes before the size field is used to allocate and copy.
    ReadResult result = CheckSceneData(sceneData, base, size, file);
    if (!result.Ok()) FailBadFile(kClassName, file, result);
    if (copy) {
        // Copies the scene data only; Build still reads the model table, the models and the
        // animation through base.
        uint32_t sceneBytes = ReadLE32(sceneData + kSceneSizeAt);
        scene->data = static_cast<uint8_t*>(MemAlloc(sceneBytes));
        std::memcpy(scene->data, sceneData, sceneBytes);
        scene->dataSize = sceneBytes;
        scene->AddSize(kResourceMemoryMain, static_cast<int32_t>(sceneBytes));
    } else {
        // Leaves dataSize at 0, which keeps the destructor from freeing bytes that belong to the
        // enclosing resource.
        scene->data = const_cast<uint8_t*>(sceneData);
    }
    scene->Build(base, size);
    return scene;
}
