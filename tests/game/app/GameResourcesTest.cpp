// The game's resource types, the extra-content package, the tile libraries
// and the four pools that start-up makes and shutdown takes down.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "authoring/ChallengeWriter.h"
#include "authoring/PackageTocWriter.h"
#include "engine/core/Str.h"
#include "engine/platform/FileRequest.h"
#include "engine/platform/Platform.h"
#include "engine/resource/ResourceCache.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"
#include "engine/resource/ResourcePackage.h"
#include "game/levels/ChallengeResource.h"
#include "game/levels/GameResourcePools.h"
#include "game/levels/StandInResources.h"
#include "game/levels/TileLibrary.h"
#include "game/levels/play/GameResources.h"
#include "tests/support/FatalChild.h"
#include "tests/support/TempDir.h"
#include "tools/mkdata/DemoLevels.h"
#include "tools/mkdata/DemoTiles.h"

namespace {

// A data directory with both tile libraries, "dlc1" with one level when
// asked, and the resource manager on it.
class GameDataDir {
public:
    // Writes the data first and starts the engine last: tiles and extra files, then the "dlc1"
    // level with its own table of contents, then the table of the outer directory, and only then
    // the file requests and the resource manager. A file added after the tables are written would
    // not be listed in them. Failures are EXPECTs because gtest's ASSERTs cannot be used in a
    // constructor.
    GameDataDir(bool withExtraContent, const std::vector<std::pair<std::string, std::string>>& files = {}) {
        std::string error;
        EXPECT_TRUE(WriteDemoTiles(m_temp.Join("data"), &error)) << error;
        for (const auto& file : files) m_temp.WriteFile("data/" + file.first, file.second);
        if (withExtraContent) {
            std::string level;
            EXPECT_TRUE(BuildChallengeFile(DemoLevelOneOne(), &level, &error)) << error;
            m_temp.WriteFile("data/dlc1/Gameplay/Extra/x-1.challenge", level);
            EXPECT_TRUE(WritePackageToc(m_temp.Join("data/dlc1"), &error)) << error;
        }
        EXPECT_TRUE(WritePackageToc(m_temp.Join("data"), &error)) << error;
        InitFileRequests(PlatformConfig());
        ResourceManagerConfig config;
        StrCopyOrDie(config.resourceDir, m_temp.Join("data").c_str(), kPathSize);
        ResourceManager::Init(config);
    }
    // Loads still under way finish first: a cancelled one would never drop
    // the reference its load holds.
    ~GameDataDir() {
        // Nothing else pumps the file requests here, so the loop does it by hand. The 20 second
        // deadline keeps a load that does not finish from hanging the run; past it the requests
        // are cancelled all the same.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (ResourceManager::IsLoading() && std::chrono::steady_clock::now() < deadline) UpdateFileRequests();
        CancelFileRequests();
        ResourceManager::Shutdown();
    }

private:
    // Members are destroyed after the destructor's body, so the directory object outlives the
    // manager that reads from it.
    TempDir m_temp;
};

// Gives "" both for an unregistered type and for one without extensions, so a missing type fails
// the comparison instead of dereferencing null.
std::string TypeExtension(uint32_t typeId) {
    ResourceType* type = ResourceManager::GetType(typeId);
    return type != nullptr && type->extensions.Num() > 0 ? std::string(type->extensions[0].text) : "";
}

}  // namespace

TEST(GameResources, TypesPackageLibrariesAndPoolsLiveBetweenRegisterAndRelease) {
    GameDataDir dir(false);
    RegisterGameResourceTypes();
    EXPECT_EQ(TypeExtension(100), "tilelib");
    EXPECT_EQ(TypeExtension(101), "challenge");
    EXPECT_EQ(TypeExtension(4), "mus");
    // No "dlc1" directory: the package is there and lists nothing.
    ASSERT_NE(ResourceManager::FindPackage("dlc1"), nullptr);
    EXPECT_EQ(ResourceManager::FindPackage("dlc1")->root, nullptr);

    ASSERT_NE(GetTileLibrary(), nullptr);
    ASSERT_NE(GetRetroTileLibrary(), nullptr);
    // The library pointers can be had before their loads are done, so the lists and the loaded
    // flag are read only after this wait.
    ResourceManager::WaitForAll();
    EXPECT_EQ(GetTileLibrary()->GetTileList().Num(), 1);
    EXPECT_EQ(GetTileLibrary()->GetRailList().Num(), 1);
    EXPECT_EQ(GetRetroTileLibrary()->loaded, 1);

    struct Pool {
        const char* name;
        int32_t count;
        int32_t bytes;
    };
    // In the order of the indices GetGameResourcePool takes, so "beats" is pool 3. The byte limits
    // are 32, 128, 32 and 48 MiB.
    const Pool pools[] = {
        {"level", 128, 0x2000000}, {"music", 64, 0x8000000}, {"menu", 256, 0x2000000}, {"beats", 200, 0x3000000}};
    for (int i = 0; i < 4; ++i) {
        ResourceCache* pool = GetGameResourcePool(i);
        ASSERT_NE(pool, nullptr);
        EXPECT_STREQ(pool->name, pools[i].name);
        EXPECT_EQ(pool->countLimit, pools[i].count);
        EXPECT_EQ(pool->sizeLimits[kResourceMemoryMain], pools[i].bytes);
        EXPECT_EQ(pool->sizeLimits[kResourceMemoryDevice], 0) << pools[i].name;
    }

    ReleaseGameResources();
    // After the release the getters must answer null, not hand out pointers to what is gone.
    for (uint32_t type : {4u, 101u, 100u}) EXPECT_EQ(ResourceManager::GetType(type), nullptr) << type;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(GetGameResourcePool(i), nullptr);
    EXPECT_EQ(GetTileLibrary(), nullptr);
    EXPECT_EQ(GetRetroTileLibrary(), nullptr);
}

TEST(GameResources, ExtraContentIsFoundByNameAndASecondPackageIsFatal) {
    GameDataDir dir(true);
    RegisterGameResourceTypes();
    // The part before the colon names the package, the rest is the path below data/dlc1. The cast
    // is unchecked and relies on the ".challenge" extension belonging to type 101.
    auto* level = static_cast<ChallengeResource*>(ResourceManager::LoadNow("dlc1:Gameplay/Extra/x-1.challenge"));
    EXPECT_EQ(level->loaded, 1);
    EXPECT_EQ(level->GetObjectCount(), static_cast<int>(DemoLevelOneOne().objects.size()));
    level->Release();
    // Registering the game's types has already added "dlc1", so this one call is the duplicate.
    ExpectFatalRun([] { ResourceManager::AddPackage("dlc1"); }, "resource: duplicate package name dlc1");
    ReleaseGameResources();
}

TEST(GameResources, TheBeatsPoolKeepsThe200MostRecentlyUsed) {
    std::vector<std::pair<std::string, std::string>> files;
    // 201 files, m0 to m200: one more than the pool's limit of 200, so exactly one must be
    // dropped.
    for (int i = 0; i <= 200; ++i) files.push_back({"Menus/m" + std::to_string(i) + ".qzmenu", "x"});
    GameDataDir dir(false, files);
    RegisterGameResourceTypes();
    RegisterStandInMenuType();
    ResourceCache* beats = GetGameResourcePool(3);
    {
        // Loads inside this block go to the beats pool. Each reference is released at once, so the
        // test itself keeps none of the menus alive.
        ResourceCacheScope scope(beats);
        for (int i = 0; i <= 200; ++i)
            ResourceManager::LoadNow(("Menus/m" + std::to_string(i) + ".qzmenu").c_str())->Release();
    }
    ASSERT_EQ(beats->Num(), 200);
    // Item 0 is the latest used. m200 came last and leads, m1 is at 199, and m0, the oldest, has
    // been pushed out.
    EXPECT_STREQ(beats->GetItem(0)->GetDatabaseRecord()->name, "m200.qzmenu");
    EXPECT_STREQ(beats->GetItem(199)->GetDatabaseRecord()->name, "m1.qzmenu");
    EXPECT_EQ(GetGameResourcePool(1)->Num(), 0);
    UnregisterStandInMenuType();
    ReleaseGameResources();
}
