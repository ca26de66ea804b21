#pragma once
// Scene resources built from the project's writer, for the scene tests.
// Without a renderer the scenes hold no materials or models.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "authoring/PackageTocWriter.h"
#include "authoring/SceneFileWriter.h"
#include "engine/anim/AnimResource.h"
#include "engine/core/ByteOrder.h"
#include "engine/core/Str.h"
#include "engine/platform/FileRequest.h"
#include "engine/platform/Platform.h"
#include "engine/platform/os/DataBuffer.h"
#include "engine/platform/os/Log.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"
#include "engine/scene/SceneResource.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

inline std::string SceneBytes(const SceneFileDef& def) {
    std::string bytes;
    std::string error;
    EXPECT_TRUE(BuildSceneFile(def, &bytes, &error)) << error;
    return bytes;
}

// Loads the bytes as the resource name, as the resource manager would: with
// the resource on the owner stack.
inline SceneResource* LoadSceneBytes(const std::string& bytes, const char* name = "test.qzscn") {
    ResourceDatabase& database = ResourceManager::GetDatabase();
    ResourceRecord* record = database.AllocRecord(name);
    SceneResource* scene = new SceneResource(MakeResourceId(kSceneResourceType, database.GetIndex(record)));
    DataBuffer* data = DataBuffer::Wrap(const_cast<char*>(bytes.data()), static_cast<uint32_t>(bytes.size()));
    DynArray<ResourceId>& owners = ResourceManager::GetOwnerStack();
    owners.Append(scene->id);
    scene->Load(data);
    owners.RemoveIndex(owners.Num() - 1);
    data->Release();
    return scene;
}

inline std::string PatchU32(std::string bytes, size_t offset, uint32_t value) {
    WriteLE32(reinterpret_cast<uint8_t*>(&bytes[offset]), value);
    return bytes;
}

inline std::string PatchU16(std::string bytes, size_t offset, uint16_t value) {
    WriteLE16(reinterpret_cast<uint8_t*>(&bytes[offset]), value);
    return bytes;
}

inline uint32_t WordAt(const std::string& bytes, size_t offset) {
    return ReadLE32(reinterpret_cast<const uint8_t*>(bytes.data()) + offset);
}

// A fresh resource database for each test.
class SceneFileTest : public testing::Test {
protected:
    void SetUp() override { ResourceManager::GetDatabase().Init(64); }
    void TearDown() override { ResourceManager::GetDatabase().Clear(); }
};

// Runs body in a child with the log on stdout; it must end in a fatal error
// whose text holds message.
inline void ExpectSceneFatal(const std::function<void()>& body, const std::string& message) {
    ChildResult r = RunInChild([&] {
        CreateLog(StdoutAndFileSink);
        ResourceManager::GetDatabase().Init(64);
        body();
    });
    EXPECT_EQ(r.exitCode, 255) << message;
    EXPECT_NE(r.out.find(message), std::string::npos) << "expected \"" << message << "\" in:\n" << r.out;
}

// The resource manager on a private data directory holding the given scene
// files (name relative to the directory, def), with the scene and
// animation types registered; other files (name, bytes) may be added.
class SceneDataDir {
public:
    explicit SceneDataDir(const std::vector<std::pair<std::string, SceneFileDef>>& files,
                          const std::vector<std::pair<std::string, std::string>>& others = {}) {
        std::string dir = temp.Join("data");
        for (const auto& file : files) temp.WriteFile("data/" + file.first, SceneBytes(file.second));
        for (const auto& file : others) temp.WriteFile("data/" + file.first, file.second);
        std::string error;
        EXPECT_TRUE(WritePackageToc(dir, &error)) << error;
        InitFileRequests(PlatformConfig());
        ResourceManagerConfig config;
        StrCopyOrDie(config.resourceDir, dir.c_str(), kPathSize);
        ResourceManager::Init(config);
        SceneResource::RegisterType();
        AnimResource::RegisterType();
    }
    ~SceneDataDir() {
        AnimResource::UnregisterType();
        SceneResource::UnregisterType();
        CancelFileRequests();
        ResourceManager::Shutdown();
    }

    // Loads name and pumps the file queue until it is loaded.
    SceneResource* LoadAndWait(const char* name) {
        SceneResource* scene = SceneResource::Get(name);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (scene->loaded == 0 && std::chrono::steady_clock::now() < deadline) UpdateFileRequests();
        EXPECT_EQ(scene->loaded, 1) << name;
        return scene;
    }
    // Pumps the file queue until nothing loads.
    void Pump() {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (ResourceManager::IsLoading() && std::chrono::steady_clock::now() < deadline) UpdateFileRequests();
    }

    TempDir temp;
};

inline SceneNodeDef PlainNode(const std::string& name, int parent) {
    SceneNodeDef node;
    node.name = name;
    node.parent = parent;
    return node;
}

inline SceneNodeDef ReferenceNode(const std::string& name, int parent, const std::string& scene) {
    SceneNodeDef node = PlainNode(name, parent);
    node.type = 6;
    node.reference = scene;
    return node;
}
