/*
 * Checks reference counts, embedded resources, caches and the return of records with two small
 * resource types, a bundle read from a file and the parts its Load builds. Both append to
 * g_events, and the tests compare that list to learn what was parsed and destroyed, and in what
 * order. StartLoad only queues a load: the bundle is parsed once PumpUntilIdle or WaitUntilLoaded
 * moves the queue. The last test leaves resources in a global and exits a child process to check
 * their release during static destruction.
 */
#include "engine/resource/Resource.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/FileRequest.h"
#include "engine/platform/Platform.h"
#include "engine/platform/os/DataBuffer.h"
#include "engine/resource/ResourceCache.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"
#include "engine/resource/ScopedResourceId.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace {

// Shared by all tests in this file, so SetUp clears it.
std::vector<std::string> g_events;

// Built from bytes inside another resource's Load.
class PartResource : public Resource {
public:
    explicit PartResource(ResourceId resourceId) : Resource(resourceId) {}
    ~PartResource() override { g_events.push_back("~part"); }
    void Load(DataBuffer*) override { SetLoaded(); }

    // The embedded-load pattern: a live part of an earlier parse is reused.
    static PartResource* Build(int32_t bytes) {
        // The id comes from the scope, and a later parse of the same file gets the same ids in the
        // same order. That is what lets the lookup below find a part that is still alive.
        ScopedResourceId scope("auto", 3, kScopedResourceIdEmbedded);
        if (Resource* alive = ResourceManager::GetResource(scope.Get())) {
            // The bundle releases each entry of parts once, so a reused part needs a reference of
            // its own, just as a new part starts with one.
            alive->AddRef();
            return static_cast<PartResource*>(alive);
        }
        PartResource* part = new PartResource(scope.Get());
        part->SetLoaded();
        // While the part has an owner, these bytes are added to the owner's total and the part's
        // own count stays 0.
        part->AddSize(kResourceMemoryMain, bytes);
        g_events.push_back("built part");
        return part;
    }
};

// A file resource whose Load builds one part per byte of its file.
class BundleResource : public Resource {
public:
    explicit BundleResource(ResourceId resourceId) : Resource(resourceId) {}
    ~BundleResource() override {
        // Parts go before the event is added, so "~part" comes ahead of "~bundle" in the expected
        // lists.
        for (PartResource* part : parts) part->Release();
        g_events.push_back("~bundle");
    }
    // The two-byte file "ab" gives two parts, hence 200 bytes of main memory and 7 of device
    // memory on the bundle.
    void Load(DataBuffer* data) override {
        g_events.push_back("load " + std::string(reinterpret_cast<const char*>(data->data), data->used));
        seenCache = ResourceManager::GetCurrentCache();
        for (uint32_t i = 0; i < data->used; ++i) parts.push_back(PartResource::Build(100));
        AddSize(kResourceMemoryDevice, 7);
        SetLoaded();
    }

    std::vector<PartResource*> parts;
    ResourceCache* seenCache = nullptr;
};

// A global that holds resources until the program's static destructors run,
// as the game's players do.
struct HeldAtExit {
    ~HeldAtExit() {
        for (Resource* resource : held) resource->Release();
    }
    std::vector<Resource*> held;
};
// Defined after g_events and therefore destroyed before it, so the parts released here can still
// append their "~part".
HeldAtExit g_heldAtExit;

class ResourceTest : public testing::Test {
protected:
    void SetUp() override {
        g_events.clear();
        InitFileRequests(PlatformConfig());
        ResourceManager::GetDatabase().Init(64);
        ResourceRecord* record = ResourceManager::GetDatabase().AllocRecord("bundle.bin");
        // The id is made from the record's index, so the record has to be allocated first.
        m_fileId = MakeResourceId(120, ResourceManager::GetDatabase().GetIndex(record));
        m_dir.WriteFile("bundle.bin", "ab");
    }
    void TearDown() override {
        CancelFileRequests();
        ResourceManager::Shutdown();
    }

    // What the manager does for a new load: create, take the load's reference, queue.
    BundleResource* StartLoad() {
        BundleResource* bundle = new BundleResource(m_fileId);
        // The count is now 2: one reference for the caller, from the constructor, and one that the
        // load drops when it is done.
        bundle->AddRef();
        // PumpUntilIdle loops on IsLoading, so the load is counted before it is submitted.
        ResourceManager::AddPendingLoads(1);
        CreateFileRequest(m_dir.Join("bundle.bin").c_str())->Submit(0, bundle, bundle->GetLoadFlags());
        return bundle;
    }
    void PumpUntilIdle() {
        // The deadline turns a load that never finishes into a failed check instead of a hung test
        // run.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (ResourceManager::IsLoading() && std::chrono::steady_clock::now() < deadline) UpdateFileRequests();
        EXPECT_FALSE(ResourceManager::IsLoading());
    }

    TempDir m_dir;
    ResourceId m_fileId = 0;
};

TEST_F(ResourceTest, LoadsReferenceOutlivesAnEarlyRelease) {
    BundleResource* bundle = StartLoad();
    EXPECT_EQ(bundle->refCount, 2);
    EXPECT_EQ(ResourceManager::GetResource(m_fileId), bundle);
    bundle->Release();
    EXPECT_TRUE(g_events.empty()) << "the load's reference keeps it alive";
    PumpUntilIdle();
    // Parsed, then destroyed by the load's release: nobody else holds it.
    EXPECT_EQ(g_events, (std::vector<std::string>{"load ab", "built part", "built part", "~part", "~part", "~bundle"}));
    // The bundle has been deleted by now, so the check goes through the id and does not touch the
    // pointer.
    EXPECT_EQ(ResourceManager::GetResource(m_fileId), nullptr);
    EXPECT_EQ(ResourceManager::GetDatabase().freeHead, 0u) << "file and embedded records are not given back";
    EXPECT_TRUE(ResourceManager::GetOwnerStack().IsEmpty());
}

TEST_F(ResourceTest, SecondParseReplaysEmbeddedIdsAndReusesLiveParts) {
    BundleResource* first = StartLoad();
    PumpUntilIdle();
    ASSERT_EQ(first->loaded, 1);
    // Copied now because the parts may be gone by the time the second parse is compared with them.
    ResourceId firstIds[2] = {first->parts[0]->id, first->parts[1]->id};
    EXPECT_NE(firstIds[0], firstIds[1]);
    EXPECT_EQ(first->parts[0]->GetOwner(), first);
    EXPECT_EQ(first->sizes[kResourceMemoryMain], 200) << "parts report their sizes to their owner";
    EXPECT_EQ(first->sizes[kResourceMemoryDevice], 7);
    EXPECT_EQ(first->parts[0]->sizes[kResourceMemoryMain], 0);

    PartResource* kept = first->parts[1];
    kept->AddRef();
    // Destroys the bundle, which releases both parts: the first is destroyed, while the kept one
    // drops from 2 references to 1 and loses its owner.
    first->Release();
    EXPECT_EQ(kept->GetOwner(), nullptr);
    EXPECT_EQ(kept->AddSize(kResourceMemoryMain, 5), 5);
    // The 100 bytes from Build were counted on the bundle and went with it, so the part starts
    // again from 0.
    EXPECT_EQ(kept->sizes[kResourceMemoryMain], 5) << "a part whose owner is gone keeps its bytes";

    g_events.clear();
    BundleResource* second = StartLoad();
    PumpUntilIdle();
    ASSERT_EQ(second->parts.size(), 2u);
    EXPECT_EQ(second->parts[0]->id, firstIds[0]);
    EXPECT_EQ(second->parts[1], kept) << "the live part is reused, not parsed again";
    // One reference is the test's and the other the second bundle's.
    EXPECT_EQ(kept->refCount, 2);
    EXPECT_EQ(g_events, (std::vector<std::string>{"load ab", "built part"}));
    kept->Release();
    second->Release();
}

TEST_F(ResourceTest, ParseRunsInTheResourcesOwnCache) {
    ResourceCache resourceCache("resource", 4);
    ResourceCache outerCache("outer", 4);
    ResourceManager::SetCurrentCache(&resourceCache);
    BundleResource* bundle = StartLoad();
    EXPECT_EQ(bundle->cache, &resourceCache);
    // The current cache is switched between creating the bundle and parsing it, to show that the
    // parse uses the cache the bundle was created in and puts the outer one back afterwards.
    ResourceManager::SetCurrentCache(&outerCache);
    PumpUntilIdle();
    EXPECT_EQ(bundle->seenCache, &resourceCache);
    EXPECT_EQ(bundle->parts[0]->cache, &resourceCache) << "parts join the cache of their owner";
    EXPECT_EQ(ResourceManager::GetCurrentCache(), &outerCache);
    ASSERT_EQ(resourceCache.Num(), 1) << "the loaded resource is touched in its cache, its parts are not";
    EXPECT_EQ(resourceCache.GetItem(0), bundle);
    EXPECT_EQ(outerCache.Num(), 0);
    // Detaching from a cache the bundle is not in changes nothing; only its own cache clears the
    // pointer.
    bundle->DetachCache(&outerCache);
    EXPECT_EQ(bundle->cache, &resourceCache);
    bundle->DetachCache(&resourceCache);
    EXPECT_EQ(bundle->cache, nullptr);
    // Both caches are locals, so the manager must let go of them before the test returns.
    ResourceManager::SetCurrentCache(nullptr);
    bundle->Release();
}

TEST_F(ResourceTest, TransientResourceGivesItsRecordBack) {
    PartResource* made;
    {
        ScopedResourceId scope("tmp", 1, kScopedResourceIdTransient);
        made = new PartResource(scope.Get());
    }
    // Read before the release, which deletes the resource. The freed record must then be the head
    // of the free list, unlike the file and embedded records above.
    uint32_t index = GetResourceIdIndex(made->id);
    made->Release();
    EXPECT_EQ(ResourceManager::GetDatabase().freeHead, index);
    EXPECT_EQ(ResourceManager::GetDatabase().records[index].resource, nullptr);
}

// With keep set, the last Release runs the destructor but does not free the memory. The object
// sits in a static buffer that did not come from new, so deleting it would be invalid.
TEST_F(ResourceTest, KeptResourceIsDestroyedInPlace) {
    alignas(PartResource) static unsigned char storage[sizeof(PartResource)];
    ResourceRecord* record = ResourceManager::GetDatabase().AllocRecord("static");
    ResourceId staticId = MakeResourceId(3, ResourceManager::GetDatabase().GetIndex(record));
    PartResource* part = new (storage) PartResource(staticId);
    part->keep = 1;
    EXPECT_EQ(record->resource, part);
    part->Release();
    EXPECT_EQ(g_events, std::vector<std::string>{"~part"});
    EXPECT_EQ(record->resource, nullptr);
}

TEST_F(ResourceTest, WaitUntilLoadedMovesTheQueue) {
    BundleResource* bundle = StartLoad();
    // Nothing else pumps the queue here, so the wait has to do it itself or it would not return.
    bundle->WaitUntilLoaded();
    EXPECT_EQ(bundle->loaded, 1);
    bundle->Release();
}

}  // namespace

TEST(ResourceAtExit, AGlobalLetsItsResourcesGoAfterTheResourceSystem) {
    // exit() with the system still up (the order of the static destructors
    // then decides), and after its shutdown.
    for (bool shutDown : {false, true}) {
        SCOPED_TRACE(shutDown ? "after the shutdown" : "without a shutdown");
        ChildResult r = RunInChild([shutDown] {
            ResourceManager::GetDatabase().Init(16);
            ResourceRecord* record = ResourceManager::GetDatabase().AllocRecord("file.bin");
            g_heldAtExit.held.push_back(
                new PartResource(MakeResourceId(3, ResourceManager::GetDatabase().GetIndex(record))));
            {
                // The second resource is transient and gives its record back when released, so its
                // release also has to cope with a database that has been shut down.
                ScopedResourceId scope("tmp", 1, kScopedResourceIdTransient);
                g_heldAtExit.held.push_back(new PartResource(scope.Get()));
            }
            if (shutDown) ResourceManager::Shutdown();
            // std::exit runs the static destructors, unlike an abort. A crash in them would show
            // up as a signal instead of exit code 3.
            std::exit(3);
        });
        EXPECT_TRUE(r.exited && r.exitCode == 3) << "signal " << r.signalNumber << r.err;
    }
}
