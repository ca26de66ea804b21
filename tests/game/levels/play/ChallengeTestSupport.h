#pragma once
// The in-game screen's share of a level, for the challenge tests: worlds,
// run records, cameras, a headless physics world with the level's services
// and the rail list, made before a challenge is set up; and a data
// directory of written files with the game's resource types, the beat
// managers and an environment library built without the renderer.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "authoring/BeatLibraryWriter.h"
#include "authoring/EnvironmentLibraryWriter.h"
#include "authoring/SceneFileWriter.h"
#include "authoring/TileLibraryWriter.h"
#include "engine/effects/EffectsResource.h"
#include "engine/platform/os/DataBuffer.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/scene/SceneResource.h"
#include "game/beats/BeatLibraryResource.h"
#include "game/beats/BeatManager.h"
#include "game/levels/EnvironmentLibrary.h"
#include "game/levels/LevelRails.h"
#include "game/levels/play/GameResources.h"
#include "game/levels/play/Worlds.h"
#include "game/save/RunRecord.h"
#include "game/save/SaveGame.h"
#include "game/save/SaveGameImage.h"
#include "game/zavuzi/GameCamera.h"
#include "game/zavuzi/GameCameras.h"
#include "game/zavuzi/LevelPlayBridge.h"
#include "game/zavuzi/PhysicsWorld.h"
#include "game/zavuzi/PlayersManager.h"
#include "tests/game/levels/LevelsTestSupport.h"
#include "tests/game/tuning/TuningSnapshot.h"

using DataFiles = std::vector<std::pair<std::string, std::string>>;

inline SceneNodeDef PlainNode(const std::string& name, int parent, float z = 0.0f) {
    SceneNodeDef node;
    node.name = name;
    node.parent = parent;
    if (z != 0.0f) {
        node.flags = 8;  // has translation
        node.transform[2] = z;
    }
    return node;
}

inline std::string SceneBytes(const SceneFileDef& def) {
    std::string bytes;
    std::string error;
    EXPECT_TRUE(BuildSceneFile(def, &bytes, &error)) << error;
    return bytes;
}

// A scene of one plain node.
inline std::string BareScene(const char* name = "bare") {
    SceneFileDef def;
    def.nodes.push_back(PlainNode(name, -1));
    return SceneBytes(def);
}

// Records of the given (name, type), without scenes.
inline std::string BeatLibraryBytes(const std::vector<std::pair<std::string, int32_t>>& records) {
    BeatLibraryDef def;
    for (const auto& r : records) {
        BeatLibraryRecordDef record;
        record.name = r.first;
        record.type = r.second;
        record.sceneLists = {"none.yet", "none.yet", "none.yet", "none.yet"};
        def.records.push_back(record);
    }
    std::string bytes;
    std::string error;
    EXPECT_TRUE(BuildBeatLibraryFile(def, &bytes, &error)) << error;
    return bytes;
}

// The two tile libraries every level needs: tile kinds of boxCounts boxes
// each, and in the main library one rail kind.
inline DataFiles TileLibraryFiles(const std::vector<int>& mainBoxes = {1, 1},
                                  const std::vector<int>& retroBoxes = {2}) {
    auto build = [](const std::vector<int>& boxCounts, bool rail) {
        TileLibraryDef def;
        for (int count : boxCounts) {
            TileDef tile;
            for (int b = 0; b < count; ++b) tile.boxes.push_back(TileBoxDef{static_cast<float>(b), 0.0f, 0.5f, 0.5f});
            def.tiles.push_back(tile);
        }
        if (rail) {
            TileDef railTile;
            TileRailDef path;
            path.points = {TileRailPointDef{0.0f, 2.0f, 1.0f, 0.0f}, TileRailPointDef{4.0f, 2.0f, 1.0f, 0.0f}};
            railTile.rails.push_back(path);
            def.tiles.push_back(railTile);
        }
        return BuildTileLibraryFile(def);
    };
    return {{"Gameplay/Tiles/tileLibrary.tilelib", build(mainBoxes, true)},
            {"Gameplay/RetroTiles/retroTileLibrary.tilelib", build(retroBoxes, false)}};
}

class ChallengeLevelTest : public testing::Test {
protected:
    void SetUp() override {
        m_tuning = std::make_unique<TuningSnapshot>();
        ResetSaveGameData(*SaveGame::GetData());
        CreateWorlds();
        CreateRunRecords();
        CreateCameras();
    }
    void TearDown() override {
        Close();
        DestroyCameras();
        DestroyRunRecords();
        DestroyWorlds();
        SetCurrentWorldIndex(-1);
        for (int p = 0; p < kPlayerCount; ++p) {
            DeactivatePlayer(p);
            SetPlayerDifficulty(p, 0);
        }
        ResetSaveGameData(*SaveGame::GetData());
        m_tuning.reset();
    }

    // The data directory of files plus the tile libraries and empty common
    // and world 0 beat libraries (unless given), with the types and the beat
    // managers; the play layer's physics and rail list.
    void Open(DataFiles files) {
        for (auto& tiles : TileLibraryFiles()) files.push_back(tiles);
        for (const char* library : {"Gameplay/Beats/common.beatlib", "Gameplay/Beats/level1.beatlib"}) {
            bool given = false;
            for (const auto& file : files) given = given || file.first == library;
            if (!given) files.push_back({library, BeatLibraryBytes({})});
        }
        m_dir = std::make_unique<LevelsDataDir>(files);
        SceneResource::RegisterType();
        EffectsResource::RegisterType();
        RegisterBeatLibraryResourceType();
        RegisterGameResourceTypes();
        CreateBeatManagers();
        LevelsDataDir::Pump();
        m_physics = CreatePhysicsWorld();
        InstallLevelPlayServices();
        CreateLevelRailList();
    }
    void Close() {
        if (m_dir == nullptr) return;
        if (GameCamera* camera = GetCamera(0)) camera->SetSceneNode(nullptr);
        DestroyLevelRailList();
        RemoveLevelPlayServices();
        DestroyPhysicsWorld();
        SetEnvironmentLibrary(nullptr);
        if (m_environment != nullptr) m_environment->Release();
        m_environment = nullptr;
        DestroyBeatManagers();
        ReleaseGameResources();
        UnregisterBeatLibraryResourceType();
        EffectsResource::UnregisterType();
        SceneResource::UnregisterType();
        m_dir.reset();
    }

    // Builds the library from def and makes it the global one until Close.
    void InstallEnvironment(const EnvironmentLibraryDef& def) {
        std::string error;
        ASSERT_TRUE(BuildEnvironmentLibraryFile(def, &m_environmentBytes, &error)) << error;
        ResourceDatabase& database = ResourceManager::GetDatabase();
        ResourceRecord* record = database.AllocRecord("test.envlib");
        m_environment =
            new EnvironmentLibrary(MakeResourceId(kEnvironmentLibraryResourceType, database.GetIndex(record)));
        DataBuffer* data = DataBuffer::Wrap(const_cast<char*>(m_environmentBytes.data()),
                                            static_cast<uint32_t>(m_environmentBytes.size()));
        DynArray<ResourceId>& owners = ResourceManager::GetOwnerStack();
        owners.Append(m_environment->id);
        m_environment->Load(data);
        owners.RemoveIndex(owners.Num() - 1);
        data->Release();
        SetEnvironmentLibrary(m_environment);
    }

    static void Play(int player, int difficulty) {
        ActivatePlayer(player);
        SetPlayerDifficulty(player, difficulty);
    }

    std::unique_ptr<TuningSnapshot> m_tuning;
    std::unique_ptr<LevelsDataDir> m_dir;
    PhysicsWorld* m_physics = nullptr;
    EnvironmentLibrary* m_environment = nullptr;
    std::string m_environmentBytes;
};
