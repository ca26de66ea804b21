/*
 * Checks the life of a counted object from its first reference to its last. Counted tallies
 * destructor calls and frees in two separate globals, which the fixture resets before each test,
 * so a test can tell an object that was only destroyed from one whose memory was also given back.
 */
#include "engine/core/RefCounted.h"

#include <new>

#include <gtest/gtest.h>

namespace {

int g_destroyed = 0;
int g_freed = 0;

class Counted : public RefCounted {
public:
    ~Counted() override { ++g_destroyed; }
    // The delete expression picks this class-level operator, so the tally sees heap frees of
    // Counted objects and nothing else.
    static void operator delete(void* pointer) {
        ++g_freed;
        ::operator delete(pointer);
    }
};

class RefCountedTest : public testing::Test {
protected:
    void SetUp() override {
        g_destroyed = 0;
        g_freed = 0;
    }
};

TEST_F(RefCountedTest, CreatorHoldsTheFirstReference) {
    Counted* object = new Counted();
    EXPECT_EQ(object->refCount, 1);
    EXPECT_EQ(object->keep, 0u);
    object->AddRef();
    object->AddRef();
    object->Release();
    object->Release();
    EXPECT_EQ(object->refCount, 1);
    EXPECT_EQ(g_destroyed, 0);
    object->Release();
    EXPECT_EQ(g_destroyed, 1);
    EXPECT_EQ(g_freed, 1) << "the last release of a heap object deletes it";
}

TEST_F(RefCountedTest, KeptObjectIsDestroyedButNotFreed) {
    alignas(Counted) static unsigned char storage[sizeof(Counted)];
    Counted* object = new (storage) Counted();
    // Must be set before the last release, which would otherwise delete static storage.
    object->keep = 1;
    object->AddRef();
    object->Release();
    EXPECT_EQ(g_destroyed, 0);
    object->Release();
    EXPECT_EQ(g_destroyed, 1);
    EXPECT_EQ(g_freed, 0) << "storage that is not the object's own must not be freed";
}

TEST_F(RefCountedTest, ReplacingAHeldPointer) {
    Counted* first = new Counted();
    Counted* second = new Counted();
    Counted* held = nullptr;
    ReplaceReference(held, first);
    EXPECT_EQ(first->refCount, 2);
    // The held pointer's own reference neither grows nor gets lost.
    ReplaceReference(held, first);
    EXPECT_EQ(first->refCount, 2) << "replacing an object by itself changes nothing";
    ReplaceReference(held, second);
    EXPECT_EQ(first->refCount, 1);
    EXPECT_EQ(second->refCount, 2);
    EXPECT_EQ(held, second);
    ReplaceReference(held, static_cast<Counted*>(nullptr));
    EXPECT_EQ(held, nullptr);
    EXPECT_EQ(second->refCount, 1);
    first->Release();
    second->Release();
    EXPECT_EQ(g_destroyed, 2);
}

}  // namespace
