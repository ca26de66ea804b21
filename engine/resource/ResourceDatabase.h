#pragma once
// The fixed table of resource records that ids index.
//
// A record outlives its resource object: it keeps the file's name, the
// package directory that lists it and the chain of its embedded ids, so that
// loading the same file again yields the same ids. Only transient records are
// ever given back. Main thread only.

#include <cstdint>

#include "engine/resource/ResourceId.h"

class PackageDirectory;
class Resource;

constexpr int kResourceNameSize = 48;

struct ResourceRecord {
    char name[kResourceNameSize];  // file name as listed, or the builder's name ("auto", "tmp")
    PackageDirectory* dir;         // listing directory; null for embedded and transient records
    Resource* resource;            // the live resource, or null
    ResourceId owner;              // owner of an embedded record; 0 otherwise
    // Owner record: first embedded id. Embedded record: next id of the same
    // owner. Free record: index of the next free record. 0 ends each chain.
    uint32_t next;
    ResourceId cursor;  // owner record: last embedded id handed out in this parse
};

class ResourceDatabase {
public:
    ResourceDatabase() = default;
    ~ResourceDatabase() { Clear(); }
    ResourceDatabase(const ResourceDatabase&) = delete;
    ResourceDatabase& operator=(const ResourceDatabase&) = delete;

    // capacity zeroed records (at most kResourceIdMaxRecords); record 0 is never handed out.
    void Init(uint32_t capacity);
    // Frees the table.
    void Clear();

    // A free record if there is one, else a fresh one; fatal "ResourceDatabase:
    // ran out of IDs!" when neither is left, fatal through the bounded copy when
    // name has 48 characters or more.
    ResourceRecord* AllocRecord(const char* name);
    // New record with bit 23 set in its id; given back by FreeId.
    ResourceId AllocTransientId(const char* name, uint32_t typeId);
    // The owner's next embedded id in its current parse: the ids of an earlier
    // parse are handed out again in order, and a record is allocated only when
    // the chain is used up. A reused id keeps its first name and type.
    ResourceId AllocEmbeddedId(ResourceId owner, const char* name, uint32_t typeId);
    // Puts the id's record at the head of the free list; name, dir and resource stay.
    void FreeId(ResourceId id);

    // The record of a non-zero id inside the table.
    ResourceRecord* GetRecord(ResourceId id);
    uint32_t GetIndex(const ResourceRecord* record) const { return static_cast<uint32_t>(record - records); }

    ResourceRecord* records = nullptr;
    uint32_t capacity = 0;
    uint32_t nextFresh = 1;  // first index never handed out
    uint32_t freeHead = 0;   // first free index; 0: none
};
