/*
 * Hands out records from one zeroed table, taking freed ones first and then the next unused index.
 * An id carries its record's index plus one, so GetRecord finds the record by arithmetic alone.
 * Init must run before the first allocation. Records are linked through next, which holds an index
 * in the free list but an id in an owner's chain.
 */
#include "engine/resource/ResourceDatabase.h"

#include <cassert>
#include <cstring>

#include "engine/core/Str.h"
#include "engine/platform/os/FatalError.h"
#include "engine/platform/os/Memory.h"

void ResourceDatabase::Init(uint32_t recordCount) {
    assert(recordCount <= kResourceIdMaxRecords);
    Clear();
    records = static_cast<ResourceRecord*>(MemAllocAligned(16, sizeof(ResourceRecord) * recordCount));
    std::memset(records, 0, sizeof(ResourceRecord) * recordCount);
    capacity = recordCount;
    // Index 0 stays unused because 0 ends the free list; a capacity of 4 yields the indexes 1 to
    // 3.
    nextFresh = 1;
    freeHead = 0;
}

void ResourceDatabase::Clear() {
    MemFree(records);
    records = nullptr;
    capacity = 0;
    nextFresh = 1;
    freeHead = 0;
}

ResourceRecord* ResourceDatabase::AllocRecord(const char* name) {
    ResourceRecord* record;
    if (freeHead != 0) {
        record = &records[freeHead];
        // A recycled record still carries its free-list link, so next is read before it is
        // cleared. Fresh records are zero from Init.
        freeHead = record->next;
        record->owner = 0;
        record->next = 0;
        record->cursor = 0;
    } else {
        if (nextFresh >= capacity) FatalError("ResourceDatabase: ran out of IDs!");
        record = &records[nextFresh++];
    }
    StrCopyOrDie(record->name, name, kResourceNameSize);
    return record;
}

ResourceId ResourceDatabase::AllocTransientId(const char* name, uint32_t typeId) {
    return MakeTransientResourceId(typeId, GetIndex(AllocRecord(name)));
}

ResourceId ResourceDatabase::AllocEmbeddedId(ResourceId ownerId, const char* name, uint32_t typeId) {
    // The chain of an owner's embedded ids: owner->next, then each record's next.
    // cursor is where this parse has got to.
    ResourceRecord* owner = GetRecord(ownerId);
    ResourceRecord* last = nullptr;
    // A cursor of 0 means that this parse has handed out no id yet. With an existing chain A, B,
    // three calls give A, B and then a new C linked behind B.
    if (owner->cursor == 0) {
        if (owner->next != 0) {
            owner->cursor = owner->next;
            return owner->cursor;
        }
    } else {
        last = GetRecord(owner->cursor);
        if (last->next != 0) {
            owner->cursor = last->next;
            return owner->cursor;
        }
    }
    ResourceRecord* record = AllocRecord(name);
    record->owner = ownerId;
    ResourceId id = MakeResourceId(typeId, GetIndex(record));
    // The table never moves, so owner and last stay valid across AllocRecord.
    if (last == nullptr)
        owner->next = id;
    else
        last->next = id;
    owner->cursor = id;
    return id;
}

// Free an id only once: pushing the record that is already the head would link it to itself.
void ResourceDatabase::FreeId(ResourceId id) {
    ResourceRecord* record = GetRecord(id);
    record->next = freeHead;
    freeHead = GetIndex(record);
}

ResourceRecord* ResourceDatabase::GetRecord(ResourceId id) {
    assert(id != 0);
    uint32_t index = GetResourceIdIndex(id);
    assert(index < capacity);
    return &records[index];
}
