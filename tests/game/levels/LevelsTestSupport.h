#pragma once
// Shared by the level tests: the resource manager on a private data
// directory, and a stand-in flat material that counts the effect instances
// alive (each particle system of the flat material holds a reference on it),
// so that a test sees when an effect is really deleted.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "authoring/PackageTocWriter.h"
#include "engine/core/Str.h"
#include "engine/platform/FileRequest.h"
#include "engine/platform/Platform.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ShaderResource.h"
#include "engine/resource/ResourceManager.h"
#include "engine/resource/ScopedResourceId.h"
#include "tests/support/TempDir.h"

// Files (name below the data directory, bytes) and the resource manager on
// them; register the types the test needs after construction.
class LevelsDataDir {
public:
    explicit LevelsDataDir(const std::vector<std::pair<std::string, std::string>>& files) {
        std::string dir = m_temp.Join("data");
        for (const auto& file : files) m_temp.WriteFile("data/" + file.first, file.second);
        std::string error;
        EXPECT_TRUE(WritePackageToc(dir, &error)) << error;
        InitFileRequests(PlatformConfig());
        ResourceManagerConfig config;
        StrCopyOrDie(config.resourceDir, dir.c_str(), kPathSize);
        ResourceManager::Init(config);
    }
    ~LevelsDataDir() {
        CancelFileRequests();
        ResourceManager::Shutdown();
    }
    LevelsDataDir(const LevelsDataDir&) = delete;
    LevelsDataDir& operator=(const LevelsDataDir&) = delete;

    // Runs the file queue until nothing loads (at most 20 s).
    static void Pump() {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (ResourceManager::IsLoading() && std::chrono::steady_clock::now() < deadline) UpdateFileRequests();
        EXPECT_FALSE(ResourceManager::IsLoading());
    }

private:
    TempDir m_temp;
};

// Makes a material on a bare shader the renderer's flat material for its
// lifetime; needs a resource database.
class CountingFlatMaterial {
public:
    CountingFlatMaterial() {
        ScopedResourceId scope("bare.qzshader", kShaderResourceType, kScopedResourceIdTransient);
        m_shader = new ShaderResource(scope.Get());
        m_material = new Material(m_shader);
        DefaultFlatMaterial = m_material;
    }
    ~CountingFlatMaterial() {
        DefaultFlatMaterial = nullptr;
        m_material->Release();
        m_shader->Release();
    }
    CountingFlatMaterial(const CountingFlatMaterial&) = delete;
    CountingFlatMaterial& operator=(const CountingFlatMaterial&) = delete;

    // Particle systems of the flat material alive: one per emitter of each
    // live instance.
    int Users() const { return m_material->refCount - 1; }

private:
    ShaderResource* m_shader;
    Material* m_material;
};
