/*
 * Keeps the resource system's global state in one object and turns names and paths into packages
 * and file records. Init fills that state and Shutdown takes it apart in the order its parts
 * depend on each other. In between, a resource name leads through its prefix to a package, then to
 * a listed directory and a file record, while an absolute path is matched against the package
 * roots. The base package is stored apart from the added ones, so lookups have to consider both.
 */
#include "engine/resource/ResourceManager.h"

#include <cstring>

#include "engine/core/ArgumentList.h"
#include "engine/core/Str.h"
#include "engine/platform/os/FatalError.h"
#include "engine/platform/os/Files.h"
#include "engine/platform/os/Log.h"
#include "engine/platform/os/Memory.h"
#include "engine/resource/PackageDirectory.h"
#include "engine/resource/Resource.h"
#include "engine/resource/ResourceCache.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager_local.h"
#include "engine/resource/ResourcePackage.h"

namespace {

struct ManagerState {
    // Owned, in the order they were added; Shutdown deletes them. The base package is not in this
    // list, so a loop over it alone misses the base.
    DynArray<ResourcePackage*> packages;
    DynArray<ResourceId> ownerStack;
    PackageListener* packageListener = nullptr;
    ResourceDatabase database;
    ResourceCache* currentCache = nullptr;
    // Signed sum of the counts passed to AddPendingLoads; loading goes on while it is above 0.
    int32_t pendingLoads = 0;
    ResourcePackage* basePackage = nullptr;
    bool loadingFlag = false;
};

// Never destroyed: globals that hold resources (the players, say) are
// destroyed at exit in an order nobody chooses, and each release still
// reaches the database.
ManagerState& Manager() {
    static ManagerState* const state = new ManagerState();
    return *state;
}

}  // namespace

ResourceManagerConfig::ResourceManagerConfig() : idCapacity(2048), packageListener(nullptr) {
    // When the working directory can't be read, the buffer still ends up as a valid, empty string
    // instead of uninitialised characters.
    if (GetWorkingDirectory(resourceDir) == nullptr) resourceDir[0] = '\0';
}

void ResourceManagerConfig::ReadArguments(ArgumentList& arguments) {
    arguments.GetString(resourceDir, kPathSize, "resourceDir");
}

namespace ResourceManager {

void Init(const ResourceManagerConfig& config) {
    // The database comes before the base package because listed files take their records from it.
    Manager().database.Init(config.idCapacity);
    // Stored before OpenBase, so that GetPackageListener already returns it while the base package
    // is being opened.
    Manager().packageListener = config.packageListener;
    LogMessage("resource: base dir %s", config.resourceDir);
    Manager().basePackage = ResourcePackage::OpenBase(config.resourceDir);
    SetOutOfMemoryHook(OnOutOfMemory);
}

void Shutdown() {
    ResourcePackage::Shutdown();
    SetOutOfMemoryHook(nullptr);
    // Everything that writes into the database goes first: a type's default
    // clears its record when it is destroyed, and destroying a package tree
    // clears its records' dir.
    DestroyTypes();
    // The trees must go while the database still exists, since their destruction writes into its
    // records. The pointers are cleared afterwards so that later lookups can't reach a deleted
    // package.
    delete Manager().basePackage;
    Manager().basePackage = nullptr;
    for (ResourcePackage* package : Manager().packages) delete package;
    Manager().packages.Empty();
    Manager().database.Clear();
    Manager().ownerStack.Empty();
    Manager().packageListener = nullptr;
    Manager().currentCache = nullptr;
    Manager().pendingLoads = 0;
}

void Update() { ResourcePackage::Update(); }

ResourceDatabase& GetDatabase() { return Manager().database; }
PackageListener* GetPackageListener() { return Manager().packageListener; }

// The id must be non-zero and inside the table, as GetRecord asserts. The pointer is borrowed: a
// caller that keeps it has to add its own reference.
Resource* GetResource(ResourceId id) { return Manager().database.GetRecord(id)->resource; }

DynArray<ResourceId>& GetOwnerStack() { return Manager().ownerStack; }

// Returning the former cache lets a scope save it and switch in one step, and hand it back when it
// ends.
ResourceCache* SetCurrentCache(ResourceCache* cache) {
    ResourceCache* previous = Manager().currentCache;
    Manager().currentCache = cache;
    return previous;
}

ResourceCache* GetCurrentCache() { return Manager().currentCache; }

// Clears the three places that can point to a cache: the current one, those saved by open scopes
// and those kept by live resources. The cache's destructor calls this before it releases its
// items, while those resources are still alive.
void ForgetCache(ResourceCache* cache) {
    if (Manager().currentCache == cache) Manager().currentCache = nullptr;
    ResourceCacheScope::ForgetCache(cache);
    ResourceDatabase& database = Manager().database;
    // Index 0 and the indexes from nextFresh on were never handed out, so only the records between
    // them can hold a resource.
    for (uint32_t index = 1; index < database.nextFresh; ++index) {
        Resource* resource = database.records[index].resource;
        if (resource != nullptr) resource->DetachCache(cache);
    }
}

void SetLoadingFlag(bool loading) { Manager().loadingFlag = loading; }
bool GetLoadingFlag() { return Manager().loadingFlag; }

void OnOutOfMemory() {}

// LoadWithPriority adds 1 for each resource it creates. WaitForAll keeps pumping while the sum is
// above 0, so each finished load has to be taken off again with a negative count.
void AddPendingLoads(int32_t count) { Manager().pendingLoads += count; }
bool IsLoading() { return Manager().pendingLoads > 0; }

const char* GetDataDir() {
    ResourcePackage* base = Manager().basePackage;
    if (base == nullptr || base->root == nullptr) return "";
    // Borrowed from the root directory's path, so the text is valid only as long as the base
    // package is.
    return base->root->path.text;
}

ResourcePackage* GetBasePackage() { return Manager().basePackage; }
int GetPackageCount() { return Manager().packages.Num(); }
ResourcePackage* GetPackage(int index) { return Manager().packages[index]; }

ResourcePackage* FindPackage(const char* name) {
    for (ResourcePackage* package : Manager().packages)
        if (StrEqualNoCase(package->name, name)) return package;
    return nullptr;
}

ResourcePackage* AddPackage(const char* name) {
    // FindPackage searches the added packages only, so the base package's name is compared
    // separately. Names have to be unique because a prefix picks its package by name alone.
    bool isBase = Manager().basePackage != nullptr && StrEqualNoCase(Manager().basePackage->name, name);
    if (isBase || FindPackage(name) != nullptr) FatalError("resource: duplicate package name %s", name);
    ResourcePackage* package = ResourcePackage::Open(name);
    Manager().packages.Append(package);
    return package;
}

ResourcePackage* GetPackageForName(const char* resourceName) {
    char prefix[kPackageNameSize];
    // Without a usable prefix the name belongs to the base package. A prefix that matches nothing
    // gives null and does not fall back to the base: "ui:logo.png" with no package "ui" is not
    // found.
    if (!StrGetPrefix(prefix, kPackageNameSize, resourceName)) return Manager().basePackage;
    ResourcePackage* base = Manager().basePackage;
    if (base != nullptr && StrEqualNoCase(base->name, prefix)) return base;
    return FindPackage(prefix);
}

bool ResolvePackagePath(Path& out, const char* resourceName) {
    ResourcePackage* package = GetPackageForName(resourceName);
    // A package without a tree (its directory is missing) lists nothing.
    if (package == nullptr || package->root == nullptr) return false;
    // Text after the first ':' even when the prefix was too long to pick a package.
    const char* colon = std::strchr(resourceName, ':');
    const char* rest = colon != nullptr ? colon + 1 : resourceName;
    PackageDirectory* node = package->FindDirectory(rest);
    if (node == nullptr) return false;
    ResourceRecord* record = node->FindFile(GetFileNamePart(rest));
    if (record == nullptr) return false;
    // Built from the directory's path and the record's name, not from the requested text, so the
    // result has the spelling of the listing.
    out.Format("%s%c%s", node->path.text, '/', record->name);
    return true;
}

// Packages without a tree are skipped, as they have no root path to compare with.
bool LiesInPackage(const char* path) {
    ResourcePackage* base = Manager().basePackage;
    if (base != nullptr && base->root != nullptr && IsPathUnder(path, base->root->path.text)) return true;
    for (ResourcePackage* package : Manager().packages)
        if (package->root != nullptr && IsPathUnder(path, package->root->path.text)) return true;
    return false;
}

ResourceRecord* FindOrCreateRecord(const char* path) {
    ResourcePackage* chosen = nullptr;
    const char* remaining = nullptr;
    ResourcePackage* base = Manager().basePackage;
    if (base != nullptr && base->root != nullptr) {
        remaining = GetRelativePath(path, base->root->path.text);
        if (remaining != nullptr) chosen = base;
    }
    for (ResourcePackage* package : Manager().packages) {
        if (package->root == nullptr) continue;
        const char* below = GetRelativePath(path, package->root->path.text);
        if (below == nullptr) continue;
        // The shortest remainder belongs to the deepest root. With roots /data and /data/mods, the
        // path /data/mods/a.txt leaves "mods/a.txt" and "a.txt", so the second package wins. On a
        // tie the earlier one stays, and remaining is read only once a package has been chosen.
        if (chosen == nullptr || std::strlen(below) < std::strlen(remaining)) {
            chosen = package;
            remaining = below;
        }
    }
    // Below no package, or the package directory itself: no file to name.
    if (chosen == nullptr || std::strcmp(remaining, ".") == 0) return nullptr;

    PackageDirectory* node = chosen->FindDirectory(remaining);
    const char* fileName = GetFileNamePart(remaining);
    ResourceRecord* record = node->FindFile(fileName);
    if (record != nullptr) return record;
    record = Manager().database.AllocRecord(fileName);
    // Linking both ways, record to directory and directory to record, lets the next call for this
    // path find the same record, and so the same id, instead of using up another one.
    record->dir = node;
    node->AddFile(record);
    return record;
}

}  // namespace ResourceManager
