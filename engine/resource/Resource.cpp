#include "engine/resource/Resource.h"

#include <cassert>

#include "engine/platform/FileRequest.h"
#include "engine/platform/Platform.h"
#include "engine/platform/os/FatalError.h"
#include "engine/resource/ResourceCache.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"
#include "engine/resource/ResourcePackage.h"

Resource::Resource(ResourceId resourceId)
    : id(resourceId), sizes{0, 0}, cache(ResourceManager::GetCurrentCache()), loaded(0) {
    GetDatabaseRecord()->resource = this;
}

Resource::~Resource() {
    // A global released after the resource system has shut down finds no
    // table: there is no record left to clear.
    ResourceDatabase& database = ResourceManager::GetDatabase();
    if (GetResourceIdIndex(id) < database.capacity) {
        GetDatabaseRecord()->resource = nullptr;
        // File and embedded records stay, so that a later load gets the same ids.
        if (IsTransientResourceId(id)) database.FreeId(id);
    }
    id = 0;
}

void Resource::OnFileLoaded(FileRequest* request) {
    // The resource's own cache is current while it parses, so what it builds joins it too.
    ResourceCacheScope scope(cache);
    // Embedded ids of this parse repeat those of an earlier one, in order.
    GetDatabaseRecord()->cursor = 0;
    DynArray<ResourceId>& owners = ResourceManager::GetOwnerStack();
    owners.Append(id);
    {
        // What the parse finds fatal is in this file, also where the text
        // names only the problem or a part ("auto" for an embedded texture).
        FatalErrorFile file("resource", request->path.text, GetDatabaseRecord()->name);
        Load(request->buffer);
    }
    ResourceManager::AddPendingLoads(-1);
    owners.RemoveIndex(owners.Num() - 1);
    DeleteFileRequest(request);
    if (cache != nullptr) cache->Touch(this);
    // The load's reference; the last one destroys the resource here.
    Release();
}

ResourceRecord* Resource::GetDatabaseRecord() { return ResourceManager::GetDatabase().GetRecord(id); }

Resource* Resource::GetOwner() {
    ResourceId owner = GetDatabaseRecord()->owner;
    return owner != 0 ? ResourceManager::GetResource(owner) : nullptr;
}

int32_t Resource::AddSize(int kind, int32_t bytes) {
    assert(kind == kResourceMemoryMain || kind == kResourceMemoryDevice);
    Resource* target = this;
    for (Resource* owner = target->GetOwner(); owner != nullptr; owner = target->GetOwner()) target = owner;
    target->sizes[kind] += bytes;
    return bytes;
}

void Resource::DetachCache(ResourceCache* oldCache) {
    if (cache == oldCache) cache = nullptr;
}

void Resource::WaitUntilLoaded() {
    while (loaded == 0) {
        WaitForFileRequestRead();
        PlatformUpdate();
        ResourcePackage::Update();
    }
}
