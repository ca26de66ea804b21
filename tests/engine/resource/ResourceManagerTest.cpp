/*
 * Follows resources through ResourceManager, from a name to a parsed object and its destruction,
 * on a small data directory that the fixture writes anew for each of its tests. TextResource is
 * the class behind the registered types and logs loads and destructions to g_events, so the tests
 * can check what happened and in which order. Start brings up file requests, the manager, the
 * types and two defaults; Load then returns at once, and pumping the file requests gets the object
 * parsed. Calls that must end the process run in a child, as does the test that needs the whole
 * platform.
 */
#include "engine/resource/ResourceManager.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "authoring/PackageTocWriter.h"
#include "engine/core/ArgumentList.h"
#include "engine/core/Str.h"
#include "engine/platform/FileRequest.h"
#include "engine/platform/Platform.h"
#include "engine/platform/os/DataBuffer.h"
#include "engine/platform/os/Log.h"
#include "engine/resource/Resource.h"
#include "engine/resource/ResourceCache.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceStats.h"
#include "engine/resource/ResourceType.h"
#include "engine/resource/ScopedResourceId.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace {

// Kept outside the resources because the manager creates them and an event must outlive the object
// that logged it. SetUp empties the list, so a test sees just its own events.
std::vector<std::string> g_events;
int g_readsStarted = 0;
// Raised only around PlatformUpdate in the main thread test; Load copies it to record where it was
// called from.
bool g_insidePlatformUpdate = false;

// No type is registered under this id. Parts are made by code alone, so they need neither an
// extension nor a factory.
constexpr uint32_t kPartType = 8;

// A resource that keeps its file's text and builds one embedded part per '+'
// in it. Its sizes are 100000 bytes per byte of file.
class TextResource : public Resource {
public:
    explicit TextResource(ResourceId resourceId) : Resource(resourceId) {}
    // The parts are released first, so when the owner held their last reference their "~part"
    // events come before its own.
    ~TextResource() override {
        for (TextResource* part : parts) part->Release();
        g_events.push_back("~" + text);
    }
    // Counts reads rather than loads, which lets a test tell a shared or still living object from
    // one that was read again.
    void OnFileReadStarted(FileRequest*) override { ++g_readsStarted; }
    void Load(DataBuffer* data) override {
        // The text is taken by length, so the buffer needs no terminator.
        text.assign(reinterpret_cast<const char*>(data->data), data->used);
        g_events.push_back("load " + text);
        parsedInUpdate = g_insidePlatformUpdate;
        parsedOnThread = std::this_thread::get_id();
        for (char c : text)
            if (c == '+') parts.push_back(BuildPart());
        // "foo" comes to 300000 bytes and "level++" to 700000, large enough to show up in
        // statistics printed in MB.
        AddSize(kResourceMemoryMain, static_cast<int32_t>(data->used) * 100000);
        if (!parts.empty()) AddSize(kResourceMemoryDevice, 524288);
        // Comes last, so that whoever sees the resource as loaded finds its text, parts and sizes
        // in place.
        SetLoaded();
    }

    // Made by code, as the invalid texture and the error shader are.
    static TextResource* MakeTransient(const char* name, uint32_t typeId) {
        // The scope only has to last until the object has its id; the object keeps the id after
        // the scope is closed. The caller gets the first reference and must release it.
        ScopedResourceId scope(name, typeId, kScopedResourceIdTransient);
        TextResource* made = new TextResource(scope.Get());
        made->text = name;
        made->SetLoaded();
        return made;
    }

    std::string text;
    std::vector<TextResource*> parts;
    bool parsedInUpdate = false;
    std::thread::id parsedOnThread;

private:
    static TextResource* BuildPart() {
        // An embedded scope takes the next id from the chain of the owner on top of the stack, so
        // this works only while an owner is being loaded. Because the ids replay, a reload asks
        // for the same ones again.
        ScopedResourceId scope("auto", kPartType, kScopedResourceIdEmbedded);
        // A part that someone still holds may have outlived its owner. It is then shared with one
        // more reference, since a second object under the same id would break the rule of one
        // object per id.
        if (Resource* alive = ResourceManager::GetResource(scope.Get())) {
            alive->AddRef();
            return static_cast<TextResource*>(alive);
        }
        TextResource* part = new TextResource(scope.Get());
        part->text = "part";
        part->SetLoaded();
        part->AddSize(kResourceMemoryMain, 100);
        return part;
    }
};

// The cast is unchecked. It holds because the types in these tests are registered with
// TextResource and the defaults are TextResource objects or derived from it.
TextResource* AsText(Resource* resource) { return static_cast<TextResource*>(resource); }

// Written with the project's listing writer. Anims/gone.qzanim is listed but
// removed again; Textures/unlisted.qztex is on disk but not listed.
const char* const kDataFiles[][2] = {
    {"Textures/foo.qztex", "foo"},     {"Anims/Run.qzanim", "run"},       {"Anims/gone.qzanim", "gone"},
    {"Scenes/level.qzscn", "level++"}, {"Shaders/error.qzshader", "err"}, {"Shaders/Lit.qzshader", "lit"},
    {"top.qzshader", "top"},           {"dlc1/extra.qzscn", "extra"},
};

void WriteToc(const std::string& dir) {
    std::string error;
    // ASSERT_TRUE needs a function returning void and leaves only that function, so SetUp goes on
    // after a failure here.
    ASSERT_TRUE(WritePackageToc(dir, &error)) << error;
}

class ResourceManagerTest : public testing::Test {
protected:
    void SetUp() override {
        g_events.clear();
        g_readsStarted = 0;
        for (const auto& file : kDataFiles) m_temp.WriteFile(std::string("data/") + file[0], file[1]);
        WriteToc(m_temp.Join("data/dlc1"));
        WriteToc(m_temp.Join("data"));
        // Has to follow the listings: removed earlier, the file would not be listed at all. In the
        // same way unlisted.qztex is written only now, or it would be listed.
        unlink(m_temp.Join("data/Anims/gone.qzanim").c_str());
        m_temp.WriteFile("data/Textures/unlisted.qztex", "unlisted");
        m_temp.WriteFile("outside/secret.qztex", "secret");
        // The same text under two extensions, because a refused texture falls back to its type's
        // default while a refused scene, having none, ends the process.
        m_temp.WriteFile("outside/secret.qzscn", "secret");
        m_data = m_temp.Join("data");
    }
    void TearDown() override {
        // Stays false in tests that start the manager only in a child, and is cleared by the test
        // that shuts down on its own. Requests are cancelled before Shutdown, so that no read is
        // still under way for a resource being torn down.
        if (m_started) {
            CancelFileRequests();
            ResourceManager::Shutdown();
        }
    }

    // The manager on the data directory with the types the engine registers
    // for these extensions, and one more that also claims "qzanim".
    void Start() {
        InitFileRequests(PlatformConfig());
        ResourceManagerConfig config;
        StrCopyOrDie(config.resourceDir, m_data.c_str(), kPathSize);
        ResourceManager::Init(config);
        m_started = true;
        const char* const textures[] = {"tga", "png", "jpg", "qztex"};
        const char* const scenes[] = {"qzscn"};
        const char* const anims[] = {"qzanim"};
        const char* const shaders[] = {"qzshader"};
        // "QZANIM" clashes with type 7 on purpose, in other letters. The lower id wins, so
        // Anims/run.QZANIM is of type 7, and "other" shows that type 150 can still be found.
        const char* const late[] = {"other", "QZANIM"};
        ResourceType* texture = ResourceManager::RegisterType(1, CreateResource<TextResource>, textures, 4);
        ResourceManager::RegisterType(6, CreateResource<TextResource>, scenes, 1);
        ResourceManager::RegisterType(7, CreateResource<TextResource>, anims, 1);
        ResourceType* shader = ResourceManager::RegisterType(12, CreateResource<TextResource>, shaders, 1);
        ResourceManager::RegisterType(150, CreateResource<TextResource>, late, 2);
        shader->AddSearchDir((m_data + "/Shaders").c_str(), 0);

        m_invalidTexture = TextResource::MakeTransient("invalid", 1);
        texture->SetDefault(m_invalidTexture);
        // SetDefault has taken a reference of its own. Dropping the one from creation leaves a
        // count of 1, so m_invalidTexture is valid only as long as the type holds it.
        m_invalidTexture->Release();
        m_errorShader = TextResource::MakeTransient("error", 12);
        shader->SetDefault(m_errorShader);
        m_errorShader->Release();
    }

    void PumpUntilIdle() {
        // The deadline turns a load that never ends into a failed test instead of a hang.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (ResourceManager::IsLoading() && std::chrono::steady_clock::now() < deadline) UpdateFileRequests();
        ASSERT_FALSE(ResourceManager::IsLoading());
    }

    // Loads and parses name, and gives back its text (or the default's).
    std::string TextOf(const char* name) {
        Resource* resource = ResourceManager::Load(name);
        PumpUntilIdle();
        // Copied before the release, which may destroy the resource.
        std::string text = AsText(resource)->text;
        resource->Release();
        return text;
    }

    TempDir m_temp;
    std::string m_data;
    bool m_started = false;
    TextResource* m_invalidTexture = nullptr;
    TextResource* m_errorShader = nullptr;
};

TEST_F(ResourceManagerTest, TypesAreFoundByExtensionInIdOrder) {
    Start();
    ResourceType* texture = ResourceManager::GetType(1);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->typeId, 1u);
    EXPECT_EQ(texture->extensions.Num(), 4);
    // Asking for an unused id gives null, and so does asking for 200, although registering a type
    // under 200 is fatal.
    EXPECT_EQ(ResourceManager::GetType(2), nullptr);
    EXPECT_EQ(ResourceManager::GetType(199), nullptr);
    EXPECT_EQ(ResourceManager::GetType(200), nullptr);

    struct Case {
        const char* name;
        int typeId;  // -1: no type
    } cases[] = {
        {"Textures/foo.qztex", 1},
        {"a.TGA", 1},
        {"a.Png", 1},
        {"Anims/run.QZANIM", 7},
        {"x.other", 150},
        {"Scenes/level.qzscn", 6},
        {"error.qzshader", 12},
        {"dlc1:extra.qzscn", 6},
        {"noext", -1},
        {"a.qzmod", -1},
        {"dir.qztex/file", -1},
        {"a.qztex.bak", -1},
    };
    for (const Case& c : cases) {
        // Just the name is looked at, so the files need not exist. What counts is the text behind
        // the last dot of the last path part, in upper or lower case: "dir.qztex/file" has no
        // extension, and "a.qztex.bak" has "bak", which no type claims.
        ResourceType* type = ResourceManager::FindTypeForName(c.name);
        if (c.typeId < 0) {
            EXPECT_EQ(type, nullptr) << c.name;
        } else {
            ASSERT_NE(type, nullptr) << c.name;
            EXPECT_EQ(type->typeId, static_cast<uint32_t>(c.typeId)) << c.name;
        }
    }

    // The type holds its default; setting it again changes nothing.
    EXPECT_EQ(m_invalidTexture->refCount, 1);
    // The type holds the last reference here, so releasing the old default before taking the new
    // one would destroy the object being set.
    texture->SetDefault(m_invalidTexture);
    EXPECT_EQ(m_invalidTexture->refCount, 1);
    // Destroys the default along with the type; m_invalidTexture must not be used from here on.
    ResourceManager::UnregisterType(1);
    EXPECT_EQ(ResourceManager::GetType(1), nullptr);
    EXPECT_EQ(g_events, std::vector<std::string>{"~invalid"}) << "unregistering releases the default";
    EXPECT_EQ(ResourceManager::FindTypeForName("a.tga"), nullptr);
}

TEST_F(ResourceManagerTest, TwoLoadsOfOneNameShareOneObjectAndOneRead) {
    // Has to exist before Start, since the base directory is logged while the manager comes up.
    CapturedLog log;
    Start();
    EXPECT_EQ(CapturedLog::Count("resource: base dir " + m_data), 1) << CapturedLog::Text();

    EXPECT_FALSE(ResourceManager::IsLoading());
    Resource* first = ResourceManager::Load("Anims/Run.qzanim");
    Resource* second = ResourceManager::Load("anims/RUN.QZANIM");
    ASSERT_EQ(first, second);
    EXPECT_EQ(first->loaded, 0) << "Load returns before the file is read";
    EXPECT_EQ(first->refCount, 3) << "two callers and the load";
    EXPECT_TRUE(ResourceManager::IsLoading());
    ResourceRecord* record = first->GetDatabaseRecord();
    EXPECT_STREQ(record->name, "Run.qzanim");
    EXPECT_EQ(GetResourceIdType(first->id), 7u);
    EXPECT_EQ(ResourceManager::GetResource(first->id), first);

    PumpUntilIdle();
    EXPECT_EQ(g_readsStarted, 1);
    EXPECT_EQ(g_events, std::vector<std::string>{"load run"});
    EXPECT_EQ(first->loaded, 1);
    // The load gave its reference back once the file was parsed, which takes the count from 3 to
    // 2.
    EXPECT_EQ(first->refCount, 2);

    // Alive: no new read, no pending load.
    Resource* third = ResourceManager::LoadNow("Anims/Run.qzanim");
    EXPECT_EQ(third, first);
    EXPECT_FALSE(ResourceManager::IsLoading());
    EXPECT_EQ(g_readsStarted, 1);
    // Copied because the third release below, one for each call that returned the object, destroys
    // it.
    ResourceId id = first->id;
    for (int i = 0; i < 3; ++i) first->Release();
    EXPECT_EQ(g_events.back(), "~run");
    EXPECT_EQ(ResourceManager::GetResource(id), nullptr);
}

TEST_F(ResourceManagerTest, LoadNowWaitsForAnEarlierQueuedLoad) {
    Start();
    Resource* early = ResourceManager::Load("Textures/foo.qztex");
    Resource* other = ResourceManager::Load("Scenes/level.qzscn");
    // The file is already queued by the first call, so this one has to wait for that load rather
    // than start its own. It returns the same object with a second reference, hence the separate
    // releases of early and now.
    Resource* now = ResourceManager::LoadNow("Textures/foo.qztex");
    EXPECT_EQ(now, early);
    EXPECT_EQ(now->loaded, 1);
    EXPECT_EQ(AsText(now)->text, "foo");
    // LoadNow promises nothing about other files, so the level may still be loading up to this
    // point.
    ResourceManager::WaitForAll();
    EXPECT_EQ(other->loaded, 1);
    EXPECT_FALSE(ResourceManager::IsLoading());
    early->Release();
    now->Release();
    other->Release();
}

TEST_F(ResourceManagerTest, MissingFilesGiveTheTypesDefault) {
    Start();
    // The shader file holds "err" while the default is called "error", so the text tells whether
    // the file or the default came back. The nine names all belong to types with a default; for
    // another type a miss would be fatal.
    struct Case {
        const char* name;
        const char* text;
    } cases[] = {
        {"Textures/none.qztex", "invalid"},
        {"Textures/none.TGA", "invalid"},
        {"nothere.qzshader", "error"},
        {"error.qzshader", "err"},
        {"ERROR.QZSHADER", "err"},
        {"lit.qzshader", "lit"},
        // Search directories are asked for bare names only, and the packages are not asked.
        {"Shaders/error.qzshader", "error"},
        {"top.qzshader", "error"},
        {"nope:foo.qztex", "invalid"},
    };
    for (const Case& c : cases) EXPECT_EQ(TextOf(c.name), c.text) << c.name;

    Resource* missing = ResourceManager::Load("Textures/none.qztex");
    EXPECT_EQ(missing, m_invalidTexture);
    // One reference is the type's and one the caller's. A default is released like a loaded
    // resource, so callers need not know which of the two they got.
    EXPECT_EQ(missing->refCount, 2);
    EXPECT_FALSE(ResourceManager::IsLoading());
    missing->Release();
    EXPECT_EQ(m_invalidTexture->refCount, 1) << "the type still holds its default";
    EXPECT_EQ(ResourceManager::FindId("Textures/none.qztex"), m_invalidTexture->id);
}

TEST_F(ResourceManagerTest, SearchDirectoriesBelowTheDataDirectoryOnly) {
    Start();
    // The directory must lie below the data directory: top.qzshader does exist in the data
    // directory itself and is still not found. Letter case and a trailing slash do not matter, and
    // the path comes back as spelled on disk.
    struct Case {
        const char* name;
        std::string dir;
        const char* found;  // below the data directory; null: not found
    } cases[] = {
        {"error.qzshader", m_data + "/Shaders", "/Shaders/error.qzshader"},
        {"LIT.qzshader", m_data + "/shaders/", "/Shaders/Lit.qzshader"},
        {"top.qzshader", m_data, nullptr},
        {"error.qzshader", m_data + "/Textures", nullptr},
        {"error.qzshader", m_data + "/Nowhere", nullptr},
        {"error.qzshader", m_temp.Join("outside"), nullptr},
    };
    for (const Case& c : cases) {
        Path out;
        bool found = ResourceManager::ResolveInSearchDir(out, c.name, c.dir.c_str());
        EXPECT_EQ(found, c.found != nullptr) << c.name << " in " << c.dir;
        // EXPECT_EQ does not stop the test, so the path is compared only when there is one on both
        // sides.
        if (found && c.found != nullptr) {
            EXPECT_EQ(std::string(out.text), m_data + c.found);
        }
    }
}

TEST_F(ResourceManagerTest, FindIdMakesTheRecordWithoutLoading) {
    Start();
    ResourceId id = ResourceManager::FindId("Scenes/LEVEL.qzscn");
    ASSERT_NE(id, 0u);
    EXPECT_EQ(GetResourceIdType(id), 6u);
    EXPECT_EQ(ResourceManager::GetResource(id), nullptr);
    EXPECT_FALSE(ResourceManager::IsLoading());
    // A file missing from the listing can still be named by its full path. The record keeps the
    // name without its directories.
    ResourceId unlisted = ResourceManager::FindId((m_data + "/Textures/unlisted.qztex").c_str());
    EXPECT_STREQ(ResourceManager::GetDatabase().GetRecord(unlisted)->name, "unlisted.qztex");

    // Picks up the record FindId made, although that call spelled the name in other letters.
    Resource* level = ResourceManager::LoadNow("Scenes/level.qzscn");
    EXPECT_EQ(level->id, id);
    level->Release();
}

TEST_F(ResourceManagerTest, ReloadGetsTheSameIdsForItselfAndItsParts) {
    Start();
    TextResource* level = AsText(ResourceManager::LoadNow("Scenes/level.qzscn"));
    ASSERT_EQ(level->parts.size(), 2u);
    // Taken as values because the release below destroys the level and, with it, the parts that
    // only it holds.
    std::vector<ResourceId> ids = {level->id, level->parts[0]->id, level->parts[1]->id};
    EXPECT_EQ(GetResourceIdType(ids[1]), kPartType);
    level->Release();
    EXPECT_EQ(ResourceManager::GetResource(ids[0]), nullptr);
    EXPECT_EQ(ResourceManager::GetResource(ids[1]), nullptr);

    level = AsText(ResourceManager::LoadNow("Scenes/level.qzscn"));
    // The records outlive the objects: the file's record is found again and its embedded chain
    // replayed, so an id stored elsewhere still names the same thing after a reload.
    EXPECT_EQ((std::vector<ResourceId>{level->id, level->parts[0]->id, level->parts[1]->id}), ids);
    EXPECT_EQ(g_readsStarted, 2);
    level->Release();
}

// Names from level, scene and menu files may begin with '/': such a name
// must stay inside the mounted packages.
TEST_F(ResourceManagerTest, AbsoluteNamesStayInsideMountedPackages) {
    Start();
    ResourceManager::AddPackage("dlc1");
    const std::string outside = m_temp.Join("outside");
    // The outside files are textures, so a refusal shows as "invalid" instead of ending the test.
    // Paths are judged after ".." is worked out, which is why one that starts outside but leads
    // back to foo.qztex loads.
    struct Case {
        std::string name;
        const char* text;
    } cases[] = {
        {m_data + "/Textures/foo.qztex", "foo"},           {m_data + "/textures/../Textures/./foo.qztex", "foo"},
        {m_data + "/Textures/unlisted.qztex", "unlisted"}, {m_data + "/dlc1/extra.qzscn", "extra"},
        {m_data + "/Shaders/error.qzshader", "err"},       {outside + "/secret.qztex", "invalid"},
        {m_data + "/../outside/secret.qztex", "invalid"},  {m_data + "/Textures/../../outside/secret.qztex", "invalid"},
        {"//" + outside + "/secret.qztex", "invalid"},     {outside + "/../data/Textures/foo.qztex", "foo"},
        {"base:" + outside + "/secret.qztex", "invalid"},
    };
    for (const Case& c : cases) EXPECT_EQ(TextOf(c.name.c_str()), c.text) << c.name;

    // One object, whichever way the file is named.
    Resource* relative = ResourceManager::LoadNow("Textures/foo.qztex");
    Resource* absolute = ResourceManager::LoadNow((m_data + "/Textures/foo.qztex").c_str());
    EXPECT_EQ(relative, absolute);
    relative->Release();
    absolute->Release();
}

TEST_F(ResourceManagerTest, CachesKeepWhatWasLoadedInTheirScope) {
    Start();
    ResourceCache level("level", 128);
    ResourceCache menu("menu", 256);
    Resource* foo;
    {
        // Covers both the request and the parse. The missing texture gives the default, which must
        // not end up in the cache.
        ResourceCacheScope scope(&level);
        foo = ResourceManager::Load("Textures/foo.qztex");
        Resource* missing = ResourceManager::Load("Textures/none.qztex");
        PumpUntilIdle();
        missing->Release();
    }
    EXPECT_EQ(ResourceManager::GetCurrentCache(), nullptr);
    EXPECT_EQ(foo->cache, &level);
    ASSERT_EQ(level.Num(), 1) << "the default is never touched";
    EXPECT_EQ(level.GetItem(0), foo);
    // Three bytes of text at 100000 each.
    EXPECT_EQ(level.sizeTotals[0], 300000);
    foo->Release();
    EXPECT_EQ(foo->refCount, 1) << "the cache keeps it";
    {
        ResourceCacheScope scope(&menu);
        Resource* again = ResourceManager::Load("Textures/foo.qztex");
        EXPECT_EQ(again, foo);
        again->Release();
    }
    EXPECT_EQ(menu.Num(), 1);
    EXPECT_EQ(foo->cache, &level) << "a later request does not move the resource to another cache";
    // Both caches hold a reference of their own and the caller's are gone, so the count goes from
    // 2 to 1 here and to 0 when the menu is cleared. foo->cache names only the first cache, not
    // all that keep it.
    level.Clear();
    EXPECT_EQ(foo->refCount, 1);
    menu.Clear();
    EXPECT_EQ(g_events.back(), "~foo");
}

TEST_F(ResourceManagerTest, StatisticsByTypeInIdOrder) {
    Start();
    Resource* foo = ResourceManager::LoadNow("Textures/foo.qztex");
    Resource* level = ResourceManager::LoadNow("Scenes/level.qzscn");
    ResourceStats stats;
    CollectResourceStats(stats);
    // The two defaults, foo, the level and its two parts. Main memory adds up to 300000 + 700000 +
    // 2 * 100 = 1000200 bytes, and divided by 1048576 that prints as 0.954.
    EXPECT_EQ(stats.count, 6);
    EXPECT_EQ(stats.topLevelCount, 4) << "the two parts are owned";
    char line[128];
    FormatResourceStatsHeader(line, sizeof line, stats);
    EXPECT_STREQ(line, "6 resources (4 top level), total size: 0.954 / 0.500 MB");
    std::vector<std::string> lines;
    // Types without a living resource give no line, so 7 and 150 are absent, while 8 appears
    // without ever having been registered.
    for (uint32_t id = 0; id < kResourceTypeCount; ++id)
        if (FormatResourceTypeStats(line, sizeof line, stats, id)) lines.push_back(line);
    EXPECT_EQ(lines,
              (std::vector<std::string>{" 1: 2 resources, 0.286 / 0.000 MB", " 6: 1 resources, 0.668 / 0.500 MB",
                                        " 8: 2 resources, 0.000 / 0.000 MB", "12: 1 resources, 0.000 / 0.000 MB"}));
    foo->Release();
    level->Release();
}

// A default that checks, as it goes, that the database it writes into is still there.
class CheckingDefault : public TextResource {
public:
    using TextResource::TextResource;
    ~CheckingDefault() override {
        // The table is tested first because the record is looked up in it. The record must still
        // point to this object, as the base destructors have not run yet.
        bool intact = ResourceManager::GetDatabase().records != nullptr && GetDatabaseRecord()->resource == this;
        g_events.push_back(intact ? "default gone before the database" : "database gone first");
    }
};

TEST_F(ResourceManagerTest, ShutdownDestroysTypesAndDefaultsBeforeTheDatabase) {
    Start();
    const char* const extensions[] = {"mus"};
    ResourceType* music = ResourceManager::RegisterType(4, CreateResource<TextResource>, extensions, 1);
    CheckingDefault* silence;
    {
        ScopedResourceId scope("silence", 4, kScopedResourceIdTransient);
        silence = new CheckingDefault(scope.Get());
    }
    music->SetDefault(silence);
    // Leaves the type as the only holder, so it is Shutdown that destroys the default.
    silence->Release();
    g_events.clear();
    CancelFileRequests();
    ResourceManager::Shutdown();
    // Keeps TearDown from shutting the manager down a second time.
    m_started = false;
    // Needed beside the check below, which would also pass if the default were never destroyed.
    EXPECT_NE(std::find(g_events.begin(), g_events.end(), "default gone before the database"), g_events.end());
    EXPECT_EQ(std::find(g_events.begin(), g_events.end(), "database gone first"), g_events.end());
    for (uint32_t id : {1u, 4u, 6u, 7u, 12u, 150u}) EXPECT_EQ(ResourceManager::GetType(id), nullptr) << id;
}

TEST(ResourceManagerConfig, ResourceDirFromTheArguments) {
    struct Case {
        const char* arguments;
        const char* resourceDir;  // null: the default stays
        const char* rest;
    } cases[] = {
        {"-resourceDir /srv/data -windowed", "/srv/data", "-windowed"},
        {"-RESOURCEDIR=/opt/zin", "/opt/zin", ""},
        {"-windowed", nullptr, "-windowed"},
    };
    for (const Case& c : cases) {
        ResourceManagerConfig config;
        // Read from a fresh config, so the test does not depend on what the default directory is.
        std::string before = config.resourceDir;
        ArgumentList arguments(c.arguments);
        config.ReadArguments(arguments);
        EXPECT_EQ(std::string(config.resourceDir), c.resourceDir != nullptr ? c.resourceDir : before) << c.arguments;
        // ReadArguments takes its option and the value out of the list and leaves the others for
        // later readers.
        char rest[ArgumentList::kBufferSize];
        arguments.ToString(rest, sizeof rest);
        EXPECT_STREQ(rest, c.rest) << c.arguments;
    }
    ResourceManagerConfig config;
    EXPECT_EQ(config.idCapacity, 2048u);
    EXPECT_EQ(config.packageListener, nullptr);
}

TEST_F(ResourceManagerTest, FatalLookups) {
    const std::string data = m_data;
    const std::string outside = m_temp.Join("outside");
    // The message tells where a lookup failed: a name that cannot be resolved is quoted as it was
    // asked for, while gone.qzanim, which the listing still resolves, is reported with its full
    // path.
    struct Case {
        std::function<void()> call;
        std::string message;
    } cases[] = {
        {[] { ResourceManager::Load("Textures/noext"); }, "resource: don't know how to read file Textures/noext"},
        {[] { ResourceManager::LoadNow("a.qzmod"); }, "resource: don't know how to read file a.qzmod"},
        {[] { ResourceManager::FindId("dir.qzscn/file"); }, "resource: don't know how to read file dir.qzscn/file"},
        {[] { ResourceManager::Load("Scenes/none.qzscn"); },
         "resource: failed to load required file Scenes/none.qzscn"},
        {[] { ResourceManager::LoadNow("dlc2:a.qzscn"); }, "resource: failed to load required file dlc2:a.qzscn"},
        {[] { ResourceManager::FindId("Scenes/none.qzscn"); },
         "resource: failed to find required file Scenes/none.qzscn"},
        {[] { ResourceManager::Load("Anims/gone.qzanim"); },
         "resource: failed to load required file " + data + "/Anims/gone.qzanim"},
        {[&] { ResourceManager::Load((outside + "/secret.qzscn").c_str()); },
         "resource: failed to load required file " + outside + "/secret.qzscn"},
        {[&] { ResourceManager::FindId((data + "/../outside/secret.qzscn").c_str()); },
         "resource: failed to find required file " + data + "/../outside/secret.qzscn"},
        {[] { ResourceManager::RegisterType(200, CreateResource<TextResource>, nullptr, 0); },
         "resource: invalid resource type id 200"},
        {[] { ResourceManager::RegisterType(7, CreateResource<TextResource>, nullptr, 0); },
         "resource: resource type 7 registered twice"},
        {[] {
             // Twelve characters need 13 bytes with the terminator, one more than the 12 an
             // extension may take.
             const char* const longer[] = {"twelvechars1"};
             ResourceManager::RegisterType(50, CreateResource<TextResource>, longer, 1);
         },
         "string: failed to copy string 'twelvechars1' (12 < 12)"},
        // Refused from its size (a sparse file), not read whole first.
        {[&] {
             // The child changes the file on the disk it shares with the parent, so this case has
             // to stay last. If truncate fails, the early return lets the child survive and the
             // case fails. The off_t keeps 3 << 30 = 3221225472 from overflowing an int.
             if (truncate((data + "/Textures/foo.qztex").c_str(), off_t{3} << 30) != 0) return;
             ResourceManager::LoadNow("Textures/foo.qztex");
         },
         "resource: file " + data + "/Textures/foo.qztex is too large (3221225472 bytes)"},
    };
    for (const Case& c : cases) {
        ChildResult r = RunInChild([&] {
            CreateLog(StdoutAndFileSink);
            // Runs in the child only, so each case gets a new manager and the parent's m_started
            // stays false.
            Start();
            c.call();
            std::printf("survived\n");
        });
        EXPECT_EQ(r.exitCode, 255) << c.message << "\n" << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << "expected: " << c.message << "\ngot:\n" << r.out;
    }
}

// The dummy video driver lets the platform start without a display, and both home directories
// point into the temporary one. The 30 seconds exceed the 20 the test waits inside the child, so a
// stuck load is still reported by the child itself.
ChildOptions HeadlessIn(const TempDir& dir) {
    ChildOptions options;
    options.env = {{"XDG_DATA_HOME", dir.Path()}, {"HOME", dir.Join("home")}, {"SDL_VIDEODRIVER", "dummy"}};
    options.timeoutSeconds = 30;
    return options;
}

TEST_F(ResourceManagerTest, LoadedResourcesArriveOnTheMainThreadInPlatformUpdate) {
    const std::string data = m_data;
    ChildResult r = RunInChild(
        [&] {
            // Replaces the fixture's Start: here the file requests must be driven by
            // PlatformUpdate alone, as in a running program.
            PlatformInit(PlatformConfig());
            ResourceManagerConfig config;
            StrCopyOrDie(config.resourceDir, data.c_str(), kPathSize);
            ResourceManager::Init(config);
            const char* const anims[] = {"qzanim"};
            ResourceManager::RegisterType(7, CreateResource<TextResource>, anims, 1);
            const std::thread::id mainThread = std::this_thread::get_id();

            TextResource* run = AsText(ResourceManager::Load("Anims/Run.qzanim"));
            std::printf("after Load: loaded %d, loading %d\n", run->loaded, ResourceManager::IsLoading());
            auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (run->loaded == 0 && std::chrono::steady_clock::now() < deadline) {
                g_insidePlatformUpdate = true;
                PlatformUpdate();
                g_insidePlatformUpdate = false;
            }
            std::printf("parsed %s %s the update on the %s thread, loading %d\n", run->text.c_str(),
                        run->parsedInUpdate ? "inside" : "outside",
                        run->parsedOnThread == mainThread ? "main" : "other", ResourceManager::IsLoading());
            run->Release();
            // The release above dropped the only reference, so this reads the file afresh and
            // finishes without a PlatformUpdate from the caller.
            TextResource* again = AsText(ResourceManager::LoadNow("Anims/Run.qzanim"));
            std::printf("LoadNow: loaded %d, %s\n", again->loaded, again->text.c_str());
            again->Release();
            ResourceManager::Shutdown();
            std::fflush(stdout);
            PlatformShutdown();
        },
        HeadlessIn(m_temp));
    // An exit code of 0 also shows that the manager and then the platform shut down without a
    // fatal error.
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("after Load: loaded 0, loading 1\n"
                         "parsed run inside the update on the main thread, loading 0\n"
                         "LoadNow: loaded 1, run\n"),
              std::string::npos)
        << r.out;
}

}  // namespace
