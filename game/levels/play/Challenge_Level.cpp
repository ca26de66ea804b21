// Loading, building and releasing the level: its files, the scene nodes, the
// environment, the culling trees, the tiles and the rails.

#include <strings.h>

#include <cstring>

#include "engine/core/Str.h"
#include "engine/effects/EffectsResource.h"
#include "engine/platform/os/FatalError.h"
#include "engine/resource/ResourceCache.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"
#include "engine/resource/ResourcePackage.h"
#include "engine/scene/SceneModelNode.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/SceneResource.h"
#include "game/beats/BeatManager.h"
#include "game/levels/ChallengeResource.h"
#include "game/levels/CurrentWorld.h"
#include "game/levels/EnvironmentLibrary.h"
#include "game/levels/GameResourcePools.h"
#include "game/levels/LevelRails.h"
#include "game/levels/PlayerFacts.h"
#include "game/levels/SceneQuadtree.h"
#include "game/levels/TileLibrary.h"
#include "game/levels/play/Challenge.h"
#include "game/levels/play/GameResources.h"
#include "game/levels/play/Worlds.h"
#include "game/zavuzi/GameCamera.h"

namespace {

constexpr int kLevelPool = 0;
constexpr int kNameSize = 128;
const char kEffectPrefix[] = "efx_";
const char kMidPrefix[] = "mid_";

}  // namespace

// Only requests the files: they may still be loading on return, so their contents are first used
// in Setup. The references taken here are given back by Unload.
void Challenge::Load() {
    ResourceCacheScope levelPool(GetGameResourcePool(kLevelPool));
    if (m_backgroundScene != nullptr) m_backgroundSceneResource = SceneResource::Get(m_backgroundScene);

    const int folder = GetWorldLevelFolder(m_worldIndex);
    // Files count levels from 1: world 3, level index 0 has folder 5 and so asks for
    // "Gameplay/Level5/5-1.challenge".
    const int level = m_levelIndex + 1;
    char name[kNameSize];
    StrFormatOrDie(name, kNameSize, "Gameplay/Level%d/%d-%d.challenge", folder, folder, level);
    {
        // No cache is current for the challenge file alone; the inner scope ends before the level
        // scene is requested, which goes through the level pool again.
        ResourceCacheScope noCache(nullptr);
        m_resource = static_cast<ChallengeResource*>(ResourceManager::Load(name));
    }
    StrFormatOrDie(name, kNameSize, "Models/Level%d/%d-%d.qzscn", folder, folder, level);
    m_levelScene = SceneResource::Get(name);

    // Not every world has level effects (nor need the data hold their
    // directory); they are numbered by world, not folder.
    StrFormatOrDie(name, kNameSize, "Effects/Levels/level%d.qzefx", m_worldIndex + 1);
    // Asking the package first makes the effects optional. When the file is not listed
    // m_levelEffects stays null and AttachLevelEffects returns at once. World 3 looks for
    // level4.qzefx here, although its folder is 5.
    ResourcePackage* package = ResourceManager::GetPackageForName(name);
    if (package != nullptr && package->HasFile(name)) m_levelEffects = EffectsResource::Get(name);

    for (int p = 0; p < kPlayerCount; ++p)
        if (BeatManager* manager = GetBeatManager(p)) manager->LoadWorldLibrary();
}

// Call it after the loads have finished: a scene that is not loaded is skipped, not waited for,
// and its model or node stays unset. The environments come first because the camera and the mid
// layer split read them.
void Challenge::Setup() {
    m_environment0 = GetEnvironment(m_worldIndex, m_levelIndex, 0);
    m_environment1 = GetEnvironment(m_worldIndex, m_levelIndex, 1);

    if (GameCamera* camera = GetCamera(0)) {
        if (m_environment0 != nullptr && m_environment0->cameraNode != nullptr)
            camera->SetSceneNode(m_environment0->cameraNode);
        else
            camera->SetOrthographic();
    }
    if (m_backgroundSceneResource != nullptr && m_backgroundSceneResource->loaded)
        m_backgroundModel.LoadFromScene(m_backgroundSceneResource, 0);
    // The level node is made from the first node record, so a scene without nodes must not get
    // this far.
    if (m_levelScene != nullptr && m_levelScene->loaded && m_levelScene->GetNodeCount() > 0)
        m_levelNode = SceneNode::CreateFromRecord(m_levelScene, m_levelScene->GetNodeRecords());

    // Without the near environment the level node is drawn whole.
    if (m_levelNode != nullptr && m_environment1 != nullptr) {
        m_levelNode->Update(0.0f);
        // Effects go on before the split, while every model is still under the level node; models
        // already moved to the mid node would not be collected.
        AttachLevelEffects();
        SplitMidLayer();
        // Child 0 of the level node is the near layer. It is indexed after the split, so each tree
        // covers only the nodes left in its own layer.
        SceneNode* near = m_levelNode->GetChildCount() > 0 ? m_levelNode->GetChild(0) : nullptr;
        m_nearTree = std::make_unique<SceneQuadtree>();
        m_nearTree->Build(near);
        m_midTree = std::make_unique<SceneQuadtree>();
        m_midTree->Build(m_midNode);
    }

    // Every tile adds its rails to the shared list first; FinishRails then runs once over the
    // complete list.
    PlaceTiles();
    if (LevelRailList* rails = GetLevelRailList()) FinishRails(rails);
}

void Challenge::AttachLevelEffects() {
    if (m_levelEffects == nullptr || !m_levelEffects->loaded) return;
    DynArray<SceneNode*> models;
    m_levelNode->CollectModelNodes(models);
    const size_t prefix = std::strlen(kEffectPrefix);
    for (SceneNode* node : models) {
        SceneModelNode* model = static_cast<SceneModelNode*>(node);
        for (int a = 0; a < model->GetAttachmentPointCount(); ++a) {
            const char* pointName = model->GetAttachmentPoint(a).name;
            if (std::strncmp(pointName, kEffectPrefix, prefix) != 0) continue;
            // The effect is looked up by the rest of the point's name: "efx_smoke" asks for
            // "smoke". The prefix match is case-sensitive, and a name the resource does not have
            // leaves the point empty.
            const int effect = m_levelEffects->FindEffect(pointName + prefix);
            if (effect >= 0) model->AttachEffect(m_levelEffects->CreateInstance(effect), static_cast<uint32_t>(a));
        }
    }
}

void Challenge::SplitMidLayer() {
    const float midDistance = m_environment1->midDistance;
    // Created before the early return, so the mid tree has a node to build from even when the
    // level node has no children.
    m_midNode = SceneNode::Create("mid");
    if (m_levelNode->GetChildCount() == 0) return;
    SceneNode* near = m_levelNode->GetChild(0);
    const size_t prefix = std::strlen(kMidPrefix);
    int i = 0;
    // The count is read again on each pass because moving a child shrinks the list. With children
    // A, mid_B, C: A stays at 0, mid_B leaves index 1, and C is examined next at that same index.
    while (i < near->GetChildCount()) {
        SceneNode* child = near->GetChild(i);
        bool mid = strncasecmp(child->GetName(), kMidPrefix, prefix) == 0;
        if (!mid) {
            // A dirty child's world matrix is out of date, and the distance test would sort it by
            // its old place.
            if (child->IsDirty()) child->UpdateWorldTransform();
            // The comparison is strict: with a midDistance of 50, a child at 50 stays near and one
            // at 60 moves. A child with the prefix moves whatever its distance.
            mid = child->GetWorldMatrix().m[14] > midDistance;
        }
        if (!mid) {
            ++i;
            continue;
        }
        // The next child moves into this index.
        child->AddRef();
        // The reference just taken keeps the child alive while it has no parent; it is given back
        // once the mid node has the child.
        near->RemoveChild(child);
        m_midNode->AddChild(child);
        child->Release();
    }
}

void Challenge::PlaceTiles() {
    // The tile records come from the challenge file: without it there is nothing to place.
    if (m_resource == nullptr) return;
    const bool retro = IsRetroWorld(m_worldIndex);
    const TileLibrary* library = retro ? GetRetroTileLibrary() : GetTileLibrary();
    LevelRailList* rails = GetLevelRailList();

    m_tileCount = m_resource->GetTileCount();
    // Allocated at full size before any body is made, since each body keeps a pointer to the user
    // data inside its instance.
    m_tiles.reset(new TileInstance[m_tileCount]);
    for (int i = 0; i < m_tileCount; ++i) {
        const ChallengeTile& record = m_resource->GetTile(i);
        TileInstance& tile = m_tiles[i];
        tile.userData.base.kind = kPhysicsLevelTile;
        tile.userData.base.object = &tile;
        tile.userData.tileIndex = i;

        const DynArray<LibraryTile*>* list = nullptr;
        // Without a library the list size is 0, so the first tile record ends in the fatal error
        // below.
        if (library != nullptr) list = record.rail != 0 ? &library->GetRailList() : &library->GetTileList();
        const int listSize = list != nullptr ? list->Num() : 0;
        // Numbers start at 1: a list of 12 accepts 1 to 12, and 12 reads element 11. Zero needs
        // its own test, because number - 1 would wrap around.
        if (record.number == 0 || record.number > static_cast<uint32_t>(listSize))
            FatalError("Challenge: bad file %s (tile %d: number %u outside the %s list of %d)",
                       m_resource->GetDatabaseRecord()->name, i, record.number, record.rail != 0 ? "rail" : "tile",
                       listSize);
        const LibraryTile& kind = *(*list)[static_cast<int>(record.number - 1)];
        const Vector4 position(static_cast<float>(record.x), static_cast<float>(record.y), 0.0f, 0.0f);
        // Rails are added whichever list the kind came from, as a kind with boxes can have rails
        // too. A kind from the rail list has no box, so its body below is null.
        if (rails != nullptr) AddTileRails(rails, position, kind);
        tile.body = CreateTileBody(kind, position, &tile.userData);
    }
}

// Takes the level down from the outside in: nodes, trees, tiles and the background model go before
// the resources they were built from. Pointers are cleared on the way, so a repeated call releases
// none of these twice.
void Challenge::Unload() {
    if (m_levelNode != nullptr) m_levelNode->Release();
    m_levelNode = nullptr;
    if (m_midNode != nullptr) m_midNode->Release();
    m_midNode = nullptr;
    m_nearTree.reset();
    m_midTree.reset();
    // The bodies belong to the physics world.
    for (int i = 0; i < m_tileCount; ++i) {
        m_tiles[i].body = nullptr;
        m_tiles[i].model.Release();
    }
    // The bodies' user data lies in this array, so it must not be read through a body from here
    // on.
    m_tiles.reset();
    m_tileCount = 0;
    m_backgroundModel.Release();

    Resource* held[] = {m_resource, m_backgroundSceneResource, m_levelScene, m_levelEffects};
    for (Resource* resource : held)
        if (resource != nullptr) resource->Release();
    m_resource = nullptr;
    m_backgroundSceneResource = nullptr;
    m_levelScene = nullptr;
    m_levelEffects = nullptr;

    for (int p = 0; p < kPlayerCount; ++p)
        if (BeatManager* manager = GetBeatManager(p)) manager->UnloadWorldLibraries();
    // The environment entries are only forgotten; Setup took no reference on them.
    m_environment0 = nullptr;
    m_environment1 = nullptr;
}
