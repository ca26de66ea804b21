#pragma once
// Base of every loadable resource. A resource is named by its id, created by
// its type, read as a whole file by the load thread and parsed on the main
// thread when its data are in (OnFileLoaded). Its database record points to
// it from the end of the constructor to the start of the destructor.

#include <cstdint>

#include "engine/core/RefCounted.h"
#include "engine/platform/FileRequestListener.h"
#include "engine/resource/ResourceId.h"

class DataBuffer;
class FileRequest;
class ResourceCache;
struct ResourceRecord;

// Memory kinds of Resource::sizes.
enum ResourceMemoryKind {
    kResourceMemoryMain = 0,
    kResourceMemoryDevice = 1,  // vertex buffers, shader programs
};

class Resource : public RefCounted, public FileRequestListener {
public:
    // One reference (the creator's); takes the current cache; stores itself in
    // the id's record.
    explicit Resource(ResourceId id);
    // Clears the record's resource and gives a transient id back; id becomes 0.
    ~Resource() override;

    // Flags for the file request that reads the resource; bit 0: it may use a
    // preallocated read buffer.
    virtual uint32_t GetLoadFlags() { return 0; }
    // Parses the file's bytes and must end with SetLoaded. A resource that
    // keeps the buffer takes a reference to it.
    virtual void Load(DataBuffer* data) = 0;
    // The resource and everything it depends on can be used.
    virtual bool IsReady() { return true; }
    void OnFileReadStarted(FileRequest* request) override { (void)request; }
    // Parses the data with this resource as the owner of the ids handed out
    // meanwhile, deletes the request, touches the cache and drops the load's
    // reference, which may destroy the resource.
    void OnFileLoaded(FileRequest* request) override;

    ResourceRecord* GetDatabaseRecord();
    // The live resource that owns this embedded one, or null.
    Resource* GetOwner();
    // Adds bytes of the given kind to the top-level owner that is alive (or
    // to this resource); returns bytes.
    int32_t AddSize(int kind, int32_t bytes);
    void SetLoaded() { loaded = 1; }
    // Forgets cache when it is this resource's.
    void DetachCache(ResourceCache* oldCache);
    // Runs the platform update and the package step until Load has finished.
    void WaitUntilLoaded();

    ResourceId id;         // 0 after destruction
    int32_t sizes[2];      // bytes by ResourceMemoryKind; embedded resources report to their owner
    ResourceCache* cache;  // current at construction; null when none or forgotten
    uint8_t loaded;        // set when Load has finished
};
