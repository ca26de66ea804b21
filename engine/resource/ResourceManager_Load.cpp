// Loading resources by name: type by extension, path by the type's rules,
// one live object per file.

#include "engine/resource/ResourceManager.h"

#include <cstring>

#include "engine/platform/FileRequest.h"
#include "engine/platform/Platform.h"
#include "engine/platform/os/FatalError.h"
#include "engine/resource/PackageDirectory.h"
#include "engine/resource/Resource.h"
#include "engine/resource/ResourceCache.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourcePackage.h"

namespace {

ResourceType* TypeForNameOrDie(const char* name) {
    ResourceType* type = ResourceManager::FindTypeForName(name);
    if (type == nullptr) FatalError("resource: don't know how to read file %s", name);
    return type;
}

// The record of a name's file, or null when the name is not found. A path
// below no package root has no record to give, so it is not found either.
ResourceRecord* FindFileRecord(ResourceType* type, const char* name, Path& path) {
    if (!type->ResolvePath(path, name)) return nullptr;
    return ResourceManager::FindOrCreateRecord(path.text);
}

void PumpUntilLoaded(Resource* resource) {
    while (resource->loaded == 0) {
        WaitForFileRequestRead();
        PlatformUpdate();
        ResourcePackage::Update();
    }
}

}  // namespace

namespace ResourceManager {

Resource* LoadWithPriority(const char* name, int32_t priority) {
    ResourceType* type = TypeForNameOrDie(name);
    Path path;
    ResourceRecord* record = FindFileRecord(type, name, path);
    if (record == nullptr) {
        if (type->defaultResource == nullptr) FatalError("resource: failed to load required file %s", name);
        // Defaults are never touched: no cache may drop them.
        type->defaultResource->AddRef();
        return type->defaultResource;
    }
    if (record->resource == nullptr) {
        ResourceId id = MakeResourceId(type->typeId, GetDatabase().GetIndex(record));
        Resource* resource = type->CreateAndQueue(path.text, id, priority);
        AddPendingLoads(1);
        return resource;
    }
    // Alive, possibly still being read: the caller does not wait here.
    Resource* resource = record->resource;
    resource->AddRef();
    if (ResourceCache* cache = GetCurrentCache()) cache->Touch(resource);
    return resource;
}

Resource* Load(const char* name) { return LoadWithPriority(name, 0); }

Resource* LoadNow(const char* name) {
    Resource* resource = LoadWithPriority(name, 1000);
    PumpUntilLoaded(resource);
    return resource;
}

ResourceId FindId(const char* name) {
    ResourceType* type = TypeForNameOrDie(name);
    Path path;
    ResourceRecord* record = FindFileRecord(type, name, path);
    if (record != nullptr) return MakeResourceId(type->typeId, GetDatabase().GetIndex(record));
    if (type->defaultResource == nullptr) FatalError("resource: failed to find required file %s", name);
    return type->defaultResource->id;
}

bool ResolveInSearchDir(Path& out, const char* name, const char* directory) {
    ResourcePackage* base = GetBasePackage();
    if (base == nullptr || base->root == nullptr) return false;
    const char* below = GetRelativePath(directory, base->root->path.text);
    // The walk never yields the node it starts from: the data directory itself finds nothing.
    if (below == nullptr || std::strcmp(below, ".") == 0) return false;
    PackageDirectory* node = base->root->FindChild(below);
    if (node == nullptr) return false;
    ResourceRecord* record = node->FindFile(name);
    if (record == nullptr) return false;
    out.Format("%s%c%s", node->path.text, '/', record->name);
    return true;
}

void WaitForAll() {
    while (IsLoading()) {
        WaitForFileRequestRead();
        PlatformUpdate();
        ResourcePackage::Update();
    }
}

}  // namespace ResourceManager
