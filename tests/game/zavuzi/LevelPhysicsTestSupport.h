#pragma once
// Tile libraries built with the project's writer and loaded as the resource
// manager would, and a fixture with a real headless physics world that the
// level code reaches through the play layer's services.

#include <gtest/gtest.h>

#include <string>

#include "authoring/TileLibraryWriter.h"
#include "engine/platform/os/DataBuffer.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"
#include "game/levels/TileLibrary.h"
#include "game/zavuzi/LevelPlayBridge.h"
#include "game/zavuzi/PhysicsWorld.h"

// A library of the bytes under name, with a record in the database.
inline TileLibrary* LoadTileLibraryBytes(const std::string& bytes, const char* name = "test.tilelib") {
    ResourceDatabase& database = ResourceManager::GetDatabase();
    ResourceRecord* record = database.AllocRecord(name);
    TileLibrary* library = new TileLibrary(MakeResourceId(kTileLibraryResourceType, database.GetIndex(record)));
    DataBuffer* data = DataBuffer::Wrap(const_cast<char*>(bytes.data()), static_cast<uint32_t>(bytes.size()));
    library->Load(data);
    data->Release();
    return library;
}

inline TileRailDef StraightRail(float x0, float y0, float x1, float y1) {
    TileRailDef rail;
    rail.points.push_back(TileRailPointDef{x0, y0, x1 - x0, y1 - y0});
    rail.points.push_back(TileRailPointDef{x1, y1, x1 - x0, y1 - y0});
    return rail;
}

// A fresh resource database, the global physics world and the services.
class LevelPhysicsTest : public testing::Test {
protected:
    void SetUp() override {
        ResourceManager::GetDatabase().Init(64);
        m_physics = CreatePhysicsWorld();
        InstallLevelPlayServices();
    }
    void TearDown() override {
        RemoveLevelPlayServices();
        DestroyPhysicsWorld();
        ResourceManager::GetDatabase().Clear();
    }

    PhysicsWorld* m_physics = nullptr;
};
