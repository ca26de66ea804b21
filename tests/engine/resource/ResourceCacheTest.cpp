/*
 * Exercises a cache that keeps recently touched resources alive, limited by a count and by a size
 * budget for each kind of memory. SizedResource reports whatever sizes a test gives it and records
 * its name when destroyed, so the tests can read from g_destroyed which references the cache still
 * held. The later tests cover sizes that change while a resource is held, and the scopes that
 * choose the current cache. The fixture sets up the resource database before each test, because
 * every resource needs an id from it.
 */
#include "engine/resource/ResourceCache.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/resource/Resource.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"

namespace {

// Names in the order of destruction. Tests clear it in the middle to leave out what an earlier
// step destroyed.
std::vector<std::string> g_destroyed;

// A resource made in the test with the sizes it reports.
class SizedResource : public Resource {
public:
    SizedResource(const char* label, int32_t main, int32_t device) : Resource(MakeId(label)), name(label) {
        sizes[kResourceMemoryMain] = main;
        sizes[kResourceMemoryDevice] = device;
        // Marks the resource as loaded at once, so no test has to go through Load.
        SetLoaded();
    }
    ~SizedResource() override { g_destroyed.push_back(name); }
    void Load(DataBuffer*) override { SetLoaded(); }

    std::string name;

private:
    // Static because it runs to supply the base constructor's argument, before any member of this
    // class exists. The database must already be initialised.
    static ResourceId MakeId(const char* label) {
        ResourceDatabase& database = ResourceManager::GetDatabase();
        return MakeResourceId(1, database.GetIndex(database.AllocRecord(label)));
    }
};

class ResourceCacheTest : public testing::Test {
protected:
    void SetUp() override {
        g_destroyed.clear();
        ResourceManager::GetDatabase().Init(64);
    }
    void TearDown() override { ResourceManager::Shutdown(); }
};

// The held items, most recent first, as their names joined.
std::string Order(const ResourceCache& cache) {
    std::string order;
    // Index 0 is the most recently touched item, so the string reads from newest to oldest.
    for (int i = 0; i < cache.Num(); ++i) order += static_cast<SizedResource*>(cache.GetItem(i))->name;
    return order;
}

TEST_F(ResourceCacheTest, TouchKeepsTheMostRecentWithinCountAndBudgets) {
    // When over a limit, the cache evicts from the oldest end until it is within the limit again,
    // but a size budget never removes the last item. With a budget of 100, touching A, B and C at
    // 40 each gives 120, so A goes and leaves 80, and D at 10 makes it 90. If D is 200 instead, B
    // and C both go and D stays alone, over budget. Reaching a budget exactly is allowed, as 50 +
    // 50 against 100 shows.
    struct Size {
        int32_t main;
        int32_t device;
    };
    struct Case {
        const char* what;
        int32_t countLimit;
        // Main memory first, then device memory. Zero switches the check for that kind off, while
        // a count limit of zero or below holds nothing at all.
        int32_t budgets[2];
        Size sizes[4];  // of A, B, C, D
        const char* touches;
        const char* held;  // most recent first
        int32_t totals[2];
    } cases[] = {
        {"no count limit holds nothing", 0, {0, 0}, {{1, 0}, {1, 0}, {1, 0}, {1, 0}}, "AB", "", {0, 0}},
        {"negative count limit too", -1, {0, 0}, {{1, 0}, {1, 0}, {1, 0}, {1, 0}}, "A", "", {0, 0}},
        {"count limit drops the oldest", 2, {0, 0}, {{1, 2}, {10, 20}, {100, 200}, {0, 0}}, "ABC", "CB", {110, 220}},
        {"touching a held one moves it to the front",
         3,
         {0, 0},
         {{1, 0}, {1, 0}, {1, 0}, {1, 0}},
         "ABCA",
         "ACB",
         {3, 0}},
        {"touching the front one changes nothing", 3, {0, 0}, {{1, 0}, {1, 0}, {1, 0}, {1, 0}}, "ABB", "BA", {2, 0}},
        {"one item over budget stays", 4, {100, 0}, {{500, 0}, {0, 0}, {0, 0}, {0, 0}}, "A", "A", {500, 0}},
        {"a second item evicts the older one", 4, {100, 0}, {{500, 0}, {60, 0}, {0, 0}, {0, 0}}, "AB", "B", {60, 0}},
        {"evicts until the budget is met", 8, {100, 0}, {{40, 0}, {40, 0}, {40, 0}, {10, 0}}, "ABCD", "DCB", {90, 0}},
        {"or one item is left", 8, {100, 0}, {{40, 0}, {40, 0}, {40, 0}, {200, 0}}, "ABCD", "D", {200, 0}},
        {"a zero budget leaves that kind unchecked",
         8,
         {0, 100},
         {{900, 60}, {900, 60}, {0, 0}, {0, 0}},
         "AB",
         "B",
         {900, 60}},
        {"both budgets within", 8, {100, 100}, {{50, 50}, {50, 50}, {0, 0}, {0, 0}}, "AB", "BA", {100, 100}},
    };
    for (const Case& c : cases) {
        // The previous round's cache went out of scope at the end of the loop body and destroyed
        // the items it still held, so their names have to be dropped here.
        g_destroyed.clear();
        ResourceCache cache("test", c.countLimit);
        cache.SetSizeLimit(kResourceMemoryMain, c.budgets[0]);
        cache.SetSizeLimit(kResourceMemoryDevice, c.budgets[1]);
        SizedResource* items[4];
        const char* labels[4] = {"A", "B", "C", "D"};
        // All four are created even if a case touches fewer. Each starts with the test's own
        // reference, which keeps evicted items valid until the releases below.
        for (int i = 0; i < 4; ++i) items[i] = new SizedResource(labels[i], c.sizes[i].main, c.sizes[i].device);
        for (const char* touch = c.touches; *touch != '\0'; ++touch) cache.Touch(items[*touch - 'A']);
        cache.Check();
        EXPECT_EQ(Order(cache), c.held) << c.what;
        EXPECT_EQ(cache.sizeTotals[0], c.totals[0]) << c.what;
        EXPECT_EQ(cache.sizeTotals[1], c.totals[1]) << c.what;

        // The cache holds exactly one reference to each of its items.
        for (SizedResource* item : items) item->Release();
        // With the test's references gone, only items the cache refers to can still be alive. The
        // names are gathered in label order, so the expected string is sorted first: CB becomes
        // BC.
        std::string alive;
        for (int i = 0; i < 4; ++i)
            if (std::find(g_destroyed.begin(), g_destroyed.end(), labels[i]) == g_destroyed.end()) alive += labels[i];
        std::string held = c.held;
        std::sort(held.begin(), held.end());
        EXPECT_EQ(alive, held) << c.what;
    }
}

TEST_F(ResourceCacheTest, AnEvictedResourceNobodyHoldsIsDestroyedThen) {
    ResourceCache cache("level", 2);
    for (const char* label : {"A", "B", "C"}) {
        SizedResource* item = new SizedResource(label, 1, 0);
        cache.Touch(item);
        item->Release();
        // The cache holds the only reference by now. Touching C exceeds the limit of 2 and evicts
        // A, which is destroyed inside that Touch.
        EXPECT_EQ(g_destroyed, label[0] == 'C' ? std::vector<std::string>{"A"} : std::vector<std::string>{})
            << "after " << label;
    }
    // Going away releases first to last: the most recent goes first.
    {
        ResourceCache doomed("doomed", 4);
        for (const char* label : {"X", "Y"}) {
            SizedResource* item = new SizedResource(label, 1, 0);
            doomed.Touch(item);
            item->Release();
        }
        // Drops the A evicted above, so that the list shows only what the closing scope destroys.
        g_destroyed.clear();
    }
    EXPECT_EQ(g_destroyed, (std::vector<std::string>{"Y", "X"}));
}

TEST_F(ResourceCacheTest, TotalsGiveBackWhatTheyCountedWhenAResourceChangesSize) {
    ResourceCache cache("music", 4);
    cache.SetSizeLimit(kResourceMemoryMain, 1000);
    SizedResource* grows = new SizedResource("A", 100, 10);
    SizedResource* shrinks = new SizedResource("B", 300, 30);
    cache.Touch(grows);
    cache.Touch(shrinks);
    EXPECT_EQ(cache.sizeTotals[0], 400);
    // The sizes change behind the cache's back, after it has added 100 and 300 to its total.
    grows->sizes[kResourceMemoryMain] += 5000;
    shrinks->sizes[kResourceMemoryMain] = 0;
    shrinks->sizes[kResourceMemoryDevice] = 0;

    // Held and over its budget: a touch only moves it.
    cache.SetSizeLimit(kResourceMemoryMain, 50);
    // The total of 400 is far above the new budget of 50, but touching an item already held evicts
    // nothing.
    cache.Touch(grows);
    EXPECT_EQ(Order(cache), "AB");
    // B leaves and takes off the 300 it was counted with, not its present 0. The total of 100 is
    // still over budget, but A is the last item and stays.
    cache.TrimToSize();
    EXPECT_EQ(Order(cache), "A") << "trimming evicts from the back";
    cache.Clear();
    // Reaches zero only because A gives back the 100 once counted, not the 5100 it reports now.
    EXPECT_EQ(cache.sizeTotals[0], 0);
    EXPECT_EQ(cache.sizeTotals[1], 0);
    grows->Release();
    shrinks->Release();
    // The order comes from the two releases above. Neither eviction nor Clear destroyed anything
    // while the test held its references.
    EXPECT_EQ(g_destroyed, (std::vector<std::string>{"A", "B"}));
}

TEST_F(ResourceCacheTest, ScopesNestAndForgetADestroyedCache) {
    ResourceCache* outer = new ResourceCache("a name longer than thirty-one characters", 8);
    // The name is cut after 31 characters.
    EXPECT_STREQ(outer->name, "a name longer than thirty-one c");
    EXPECT_EQ(outer->items.Capacity(), 8);
    ResourceCache inner("menu", 8);
    SizedResource* item;
    {
        ResourceCacheScope outerScope(outer);
        item = new SizedResource("A", 1, 0);
        // A resource picks up the current cache when it is constructed, without being touched.
        EXPECT_EQ(item->cache, outer);
        outer->Touch(item);
        {
            ResourceCacheScope innerScope(&inner);
            EXPECT_EQ(ResourceManager::GetCurrentCache(), &inner);
            {
                ResourceCacheScope noneScope(nullptr);
                EXPECT_EQ(ResourceManager::GetCurrentCache(), nullptr);
            }
            EXPECT_EQ(ResourceManager::GetCurrentCache(), &inner);
            // The scope that restores outer must not bring it back once it is gone.
            delete outer;
        }
        // The inner scope had saved outer as the cache to go back to. Deleting outer also cleared
        // that saved pointer, so the scope restores null and not a dangling pointer.
        EXPECT_EQ(ResourceManager::GetCurrentCache(), nullptr);
        EXPECT_EQ(item->cache, nullptr) << "resources forget a destroyed cache";
        EXPECT_EQ(item->refCount, 1) << "the destroyed cache let its reference go";
    }
    EXPECT_EQ(ResourceManager::GetCurrentCache(), nullptr);
    {
        ResourceCacheScope scope(&inner);
        ResourceCache* current = new ResourceCache("current", 1);
        // Replaces inner without a scope. Deleting the new cache leaves no current one and does
        // not bring inner back.
        ResourceManager::SetCurrentCache(current);
        delete current;
        EXPECT_EQ(ResourceManager::GetCurrentCache(), nullptr) << "a destroyed current cache leaves none";
    }
    EXPECT_EQ(ResourceManager::GetCurrentCache(), nullptr);
    item->Release();
}

}  // namespace
