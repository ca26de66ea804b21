#pragma once
// The resource manager: the one set of globals that owns the resource
// database, the packages, the owner stack and the current cache. Main thread
// only.

#include <cstdint>

#include "engine/core/DynArray.h"
#include "engine/core/Path.h"
#include "engine/resource/ResourceId.h"

class PackageListener;
class Resource;
class ResourceCache;
class ResourceDatabase;
class ResourcePackage;
struct ResourceRecord;

struct ResourceManagerConfig {
    ResourceManagerConfig();

    uint32_t idCapacity;               // database records; default 2048
    char resourceDir[kPathSize];       // data directory of the base package; default the working directory
    PackageListener* packageListener;  // not owned; default null
};

namespace ResourceManager {

// Creates the database, logs "resource: base dir %s" and opens the base
// package there (fatal when its "package.toc" is missing).
void Init(const ResourceManagerConfig& config);
// Frees the database and deletes every package.
void Shutdown();
// Once per frame: the package step.
void Update();

ResourceDatabase& GetDatabase();
PackageListener* GetPackageListener();
// The live resource of a non-zero id, or null; no reference is added.
Resource* GetResource(ResourceId id);

// Ids of the resources whose data are being parsed or built; the top owns
// the embedded ids handed out now.
DynArray<ResourceId>& GetOwnerStack();

// Makes cache current (null: none) and returns the previous one.
ResourceCache* SetCurrentCache(ResourceCache* cache);
ResourceCache* GetCurrentCache();

// Resources created whose Load has not run yet.
void AddPendingLoads(int32_t count);
bool IsLoading();

// The base package's root path: the data directory ("" before Init).
const char* GetDataDir();
ResourcePackage* GetBasePackage();
int GetPackageCount();
ResourcePackage* GetPackage(int index);
// The added package of that name ignoring case, or null; the base package is
// not searched. Its root is null when its directory is missing.
ResourcePackage* FindPackage(const char* name);
// Opens and appends the package; fatal "resource: duplicate package name %s"
// when the base package or an added one has that name (ignoring case).
ResourcePackage* AddPackage(const char* name);
// The package that a prefix "name:" picks (the base package without a prefix
// of at most 7 characters), or null when the prefix names none.
ResourcePackage* GetPackageForName(const char* resourceName);
// The listed file of a resource name, with the listing's case, as
// directory path '/' file name; false when the package or the file is not
// listed. Fatal when the directory part is not listed.
bool ResolvePackagePath(Path& out, const char* resourceName);
// The record of the file at an absolute path below a package root (the
// deepest root wins), made and added to its directory when the listing lacks
// it; null when the path lies below no package root.
ResourceRecord* FindOrCreateRecord(const char* path);

}  // namespace ResourceManager
