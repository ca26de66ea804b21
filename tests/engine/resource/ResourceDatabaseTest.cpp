/*
 * Checks how resource ids are built, reused and replayed. An id carries its type on top, bit 23
 * when it is transient, and a record index in its low bits. The first tests drive a
 * ResourceDatabase of their own; the fixture tests go through the manager's shared database and
 * owner stack, which ScopedResourceId works on. Embedded ids form a chain hanging off their
 * owner's record, and resetting that record's cursor makes a new parse walk the same chain again.
 * Failures that end the process run in a child, judged by exit code and output.
 */
#include "engine/resource/ResourceDatabase.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/platform/os/Log.h"
#include "engine/resource/ResourceManager.h"
#include "engine/resource/ScopedResourceId.h"
#include "tests/support/ChildProcess.h"

namespace {

TEST(ResourceIds, LayoutOfFileAndTransientIds) {
    ResourceDatabase database;
    database.Init(16);
    ResourceRecord* file = database.AllocRecord("a.qzscn");
    // The low bits hold the record index plus one: record 1 with type 6 gives 0x06000000 + 2. That
    // leaves 0 free to mean "no id", as in the next field at the end of a chain.
    EXPECT_EQ(MakeResourceId(6, database.GetIndex(file)), 0x06000002u)
        << "record 0 is never handed out, so the first id has 2 in its low bits";
    ResourceId transient = database.AllocTransientId("tmp", 1);
    EXPECT_EQ(transient, 0x01800003u) << "type 1 on top, bit 23, index 2 + 1";
    EXPECT_TRUE(IsTransientResourceId(transient));
    EXPECT_EQ(GetResourceIdType(transient), 1u);
    EXPECT_EQ(database.GetRecord(transient), &database.records[2]);
    EXPECT_STREQ(database.GetRecord(transient)->name, "tmp");
}

TEST(ResourceIds, FreedTransientRecordIsTakenFirstAndCleared) {
    ResourceDatabase database;
    database.Init(16);
    ResourceId owner = database.AllocTransientId("tmp", 1);
    ResourceId child = database.AllocEmbeddedId(owner, "auto", 5);
    database.FreeId(owner);
    // The free list is kept in bare indices, not ids: the owner sits in record 1 although its id
    // ends in 2. A head of 0 means the list is empty.
    EXPECT_EQ(database.freeHead, 1u);

    ResourceId again = database.AllocTransientId("other", 7);
    EXPECT_EQ(again & kResourceIdIndexMask, owner & kResourceIdIndexMask) << "the same record comes back";
    EXPECT_EQ(GetResourceIdType(again), 7u);
    ResourceRecord* record = database.GetRecord(again);
    EXPECT_EQ(record->next, 0u) << "the old embedded chain is not inherited";
    EXPECT_EQ(record->cursor, 0u);
    EXPECT_STREQ(record->name, "other");
    // The child still names the old id 0x01800002, while the record behind it now belongs to
    // 0x07800002.
    EXPECT_EQ(database.GetRecord(child)->owner, owner) << "embedded records of a freed owner stay allocated";
    EXPECT_EQ(database.freeHead, 0u);
    EXPECT_EQ(database.nextFresh, 3u);
}

TEST(ResourceIds, EmbeddedIdsRepeatInOrderOnEveryParse) {
    ResourceDatabase database;
    database.Init(16);
    ResourceRecord* ownerRecord = database.AllocRecord("level.qzscn");
    ResourceId owner = MakeResourceId(6, database.GetIndex(ownerRecord));

    ResourceId first[3];
    for (ResourceId& id : first) id = database.AllocEmbeddedId(owner, "auto", 5);
    EXPECT_EQ(ownerRecord->next, first[0]);
    EXPECT_EQ(database.GetRecord(first[0])->next, first[1]);
    EXPECT_EQ(database.GetRecord(first[2])->next, 0u);
    EXPECT_EQ(database.GetRecord(first[1])->owner, owner);
    EXPECT_FALSE(IsTransientResourceId(first[0]));

    // A second parse with other names and types gets the same ids back; a
    // third one that asks for more extends the chain.
    ownerRecord->cursor = 0;
    // The chain is matched by position alone, so a parser must ask for its embedded ids in the
    // same order each time.
    for (ResourceId id : first) EXPECT_EQ(database.AllocEmbeddedId(owner, "other", 9), id);
    EXPECT_EQ(GetResourceIdType(first[0]), 5u);
    EXPECT_STREQ(database.GetRecord(first[0])->name, "auto");
    // Without this reset the next request would carry on behind the third id and extend the chain
    // instead of replaying it.
    ownerRecord->cursor = 0;
    for (ResourceId id : first) EXPECT_EQ(database.AllocEmbeddedId(owner, "auto", 5), id);
    ResourceId extra = database.AllocEmbeddedId(owner, "auto", 5);
    EXPECT_EQ(database.GetRecord(first[2])->next, extra);
    // Record 1 is the owner, 2 to 4 the first parse and 5 the extra one; the replays used up none.
    EXPECT_EQ(database.nextFresh, 6u);
}

TEST(ResourceIds, TableHoldsCapacityMinusOneRecords) {
    ChildResult r = RunInChild([] {
        CreateLog(StdoutAndFileSink);
        ResourceDatabase database;
        database.Init(2048);
        // 2048 records less the reserved record 0 leave 2047. The message logged after the loop
        // proves that the call behind it is the one that dies.
        for (int i = 0; i < 2047; ++i) database.AllocRecord("r");
        LogMessage("all 2047 allocated");
        database.AllocRecord("one too many");
    });
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_NE(r.out.find("all 2047 allocated"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("ResourceDatabase: ran out of IDs!"), std::string::npos) << r.out;
}

TEST(ResourceIds, NameOfFortyEightCharactersIsFatal) {
    ChildResult r = RunInChild([] {
        CreateLog(StdoutAndFileSink);
        ResourceDatabase database;
        database.Init(4);
        // 47 characters and the terminator just fill the name's 48 bytes. A capacity of 4 has room
        // for both records, so only the length can be fatal.
        database.AllocRecord(std::string(47, 'n').c_str());
        database.AllocRecord(std::string(48, 'n').c_str());
    });
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_NE(r.out.find("string: failed to copy string '" + std::string(48, 'n') + "' (48 < 48)"), std::string::npos)
        << r.out;
}

class ScopedIdTest : public testing::Test {
protected:
    void SetUp() override { ResourceManager::GetDatabase().Init(64); }
    void TearDown() override { ResourceManager::Shutdown(); }
};

TEST_F(ScopedIdTest, TransientScopeOwnsTheIdsMadeInsideIt) {
    DynArray<ResourceId>& owners = ResourceManager::GetOwnerStack();
    ResourceDatabase& database = ResourceManager::GetDatabase();
    ResourceId outer;
    ResourceId inner;
    {
        ScopedResourceId transient("tmp", 1, kScopedResourceIdTransient);
        outer = transient.Get();
        EXPECT_TRUE(IsTransientResourceId(outer));
        ASSERT_EQ(owners.Num(), 1);
        EXPECT_EQ(owners[0], outer);
        {
            ScopedResourceId embedded("auto", 5, kScopedResourceIdEmbedded);
            inner = embedded.Get();
            EXPECT_EQ(owners.Num(), 1) << "an embedded scope pushes nothing";
        }
        EXPECT_EQ(owners.Num(), 1) << "closing the embedded scope must not pop its owner";
    }
    EXPECT_TRUE(owners.IsEmpty());
    EXPECT_EQ(database.GetRecord(inner)->owner, outer);
    EXPECT_FALSE(IsTransientResourceId(inner));
}

TEST_F(ScopedIdTest, EmbeddedScopesReplayTheIdsOfAnEarlierParse) {
    DynArray<ResourceId>& owners = ResourceManager::GetOwnerStack();
    ResourceDatabase& database = ResourceManager::GetDatabase();
    ResourceRecord* file = database.AllocRecord("menu.qzmenu");
    ResourceId owner = MakeResourceId(11, database.GetIndex(file));

    // Does by hand what surrounds a parse: rewind the cursor, push the owner, take the ids, pop
    // the owner. The embedded scopes neither push nor pop, so the pop has to be done here.
    auto parse = [&] {
        file->cursor = 0;
        owners.Append(owner);
        ResourceId ids[2];
        for (ResourceId& id : ids) {
            ScopedResourceId scope("auto", 1, kScopedResourceIdEmbedded);
            id = scope.Get();
        }
        owners.RemoveIndex(owners.Num() - 1);
        return std::make_pair(ids[0], ids[1]);
    };
    auto first = parse();
    auto second = parse();
    EXPECT_NE(first.first, first.second);
    EXPECT_EQ(second, first);
}

// Uses no fixture, because the child sets up the database itself and leaves the owner stack empty.
TEST(ScopedId, EmbeddedScopeWithoutOwnerIsFatal) {
    ChildResult r = RunInChild([] {
        CreateLog(StdoutAndFileSink);
        ResourceManager::GetDatabase().Init(8);
        ScopedResourceId scope("auto", 1, kScopedResourceIdEmbedded);
    });
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_NE(r.out.find("resource: tried to alloc an ownerless embedded ID"), std::string::npos) << r.out;
}

}  // namespace
