// Environment libraries ("envlib"): the whole file checked as the library's
// loader checks it before it builds anything (header, entry table, the
// embedded scene as the scene loader checks it, every entry's node index).
// Libraries whose scene needs no renderer and no animation (no materials,
// models, reference nodes or anim references) are then loaded: that must
// succeed, and every entry's nodes are updated and searched.

#include <vector>

#include "authoring/EnvironmentLibraryWriter.h"
#include "engine/core/ByteOrder.h"
#include "engine/platform/os/DataBuffer.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"
#include "engine/resource/ScopedResourceId.h"
#include "engine/scene/SceneFileCheck.h"
#include "engine/scene/SceneFormat.h"
#include "engine/scene/SceneNode.h"
#include "fuzz/FuzzTarget.h"
#include "game/levels/EnvironmentLibrary.h"
#include "tools/mkdata/DemoEnvironment.h"

namespace {

// The checked scene of the file builds without a renderer or an animation.
bool LoadsWithoutRenderer(const uint8_t* scene) {
    if (ReadLEI32(scene + kSceneMaterialCountAt) != 0 || ReadLEI32(scene + kSceneModelCountAt) != 0) return false;
    if (ReadLE32(scene + kSceneAnimationAt) != 0 || !CheckSceneAnimRefs(scene, nullptr).Ok()) return false;
    const uint8_t* nodes = scene + ReadLE32(scene + kSceneNodesAt);
    int32_t count = ReadLEI32(scene + kSceneNodeCountAt);
    for (int32_t i = 0; i < count; ++i)
        if (ReadLE16(nodes + static_cast<size_t>(i) * kSceneNodeRecordSize + kSceneNodeTypeAt) == kSceneRecordReference)
            return false;
    return true;
}

void Feed(const uint8_t* data, size_t size) {
    // A fresh database each time: the scene's embedded id under a transient
    // owner is not given back with the owner's.
    static bool started = false;
    if (started) ResourceManager::GetDatabase().Clear();
    ResourceManager::GetDatabase().Init(64);
    started = true;
    std::vector<uint8_t> copy(data, data + size);
    bool checked = false;
    if (!RunCatchingFatal([&] { checked = CheckEnvironmentLibrary(copy.data(), copy.size(), "fuzz.envlib").Ok(); }))
        return;
    if (!checked || !LoadsWithoutRenderer(copy.data() + ReadLE32(copy.data() + kEnvironmentSceneAt))) return;

    DataBuffer* buffer = DataBuffer::Wrap(copy.data(), static_cast<uint32_t>(copy.size()));
    ScopedResourceId scope("fuzz.envlib", kEnvironmentLibraryResourceType, kScopedResourceIdTransient);
    EnvironmentLibrary* library = new EnvironmentLibrary(scope.Get());
    bool loaded = RunCatchingFatal([&] { library->Load(buffer); });
    if (!loaded || library->loaded == 0) FuzzFinding();
    if (library->GetEntries().Num() != static_cast<int>(ReadLE32(copy.data() + kEnvironmentEntryCountAt)))
        FuzzFinding();
    for (int i = 0; i < library->GetEntries().Num(); ++i) {
        EnvironmentEntry& entry = const_cast<EnvironmentEntry&>(library->GetEntries()[i]);
        if (entry.sceneNode == nullptr) FuzzFinding();
        if (entry.cameraNode != nullptr && entry.cameraNode->GetParent() != entry.sceneNode) FuzzFinding();
        if (library->Find(entry.world, entry.level, entry.variant) == nullptr) FuzzFinding();
        entry.Animate(0.25f);
        entry.FindShadowLight();
    }
    library->Release();
    buffer->Release();
}

SceneNodeDef Node(const char* name, int type, int parent) {
    SceneNodeDef node;
    node.name = name;
    node.type = type;
    node.parent = parent;
    return node;
}

void Seeds(std::vector<FuzzSeed>& seeds) {
    std::string bytes;
    std::string error;
    if (BuildEnvironmentLibraryFile(DemoEnvironmentLibrary(), &bytes, &error)) seeds.push_back({"demo", bytes});

    // Scenery that loads without a renderer: cameras and lights.
    EnvironmentLibraryDef plain;
    plain.scene.nodes = {Node("top", 1, -1), Node("sky", 1, 0), Node("camera", 4, 1),
                         Node("near", 1, 0), Node("sun", 3, 3), Node("lamp", 3, 3)};
    plain.scene.nodes[4].light.kind = 3;
    plain.scene.nodes[4].light.castsShadow = true;
    EnvironmentEntryDef far;
    far.node = 1;
    EnvironmentEntryDef near;
    near.variant = 1;
    near.node = 3;
    near.focusRange = 30.0f;
    plain.entries = {far, near, far};
    if (BuildEnvironmentLibraryFile(plain, &bytes, &error)) seeds.push_back({"plain", bytes});
    plain.entries.clear();
    if (BuildEnvironmentLibraryFile(plain, &bytes, &error)) seeds.push_back({"no-entries", bytes});
}

}  // namespace

ZINTARO_FUZZ_TARGET("envlib_fuzz", Feed, Seeds);
