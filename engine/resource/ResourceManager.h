#pragma once
// The resource manager: the one entry through which code gets resources by
// name, and the set of globals that owns the resource database, the
// registered resource types, the packages, the owner stack and the current
// cache. Main thread only.
//
// A name's extension picks its type (ResourceType.h); the type turns the name
// into a file path through the packages or its search directories; a file
// whose resource is not alive gets a new object from the type and a read on
// the load thread, and the resource parses itself on the main thread inside a
// later PlatformUpdate.

#include <cstdint>

#include "engine/core/DynArray.h"
#include "engine/core/Path.h"
#include "engine/resource/ResourceId.h"
#include "engine/resource/ResourceType.h"

class ArgumentList;
class PackageListener;
class Resource;
class ResourceCache;
class ResourceDatabase;
class ResourcePackage;
struct ResourceRecord;

struct ResourceManagerConfig {
    ResourceManagerConfig();

    // Copies the value of the option "resourceDir" into resourceDir when it
    // is given (fatal through the bounded copy when longer than 511 characters).
    void ReadArguments(ArgumentList& arguments);

    uint32_t idCapacity;               // database records; default 2048
    char resourceDir[kPathSize];       // data directory of the base package; default the working directory
    PackageListener* packageListener;  // not owned; default null
};

namespace ResourceManager {

// Creates the database, logs "resource: base dir %s", opens the base
// package there (fatal when its "package.toc" is missing) and installs the
// out-of-memory hook. Types registered before it stay registered.
void Init(const ResourceManagerConfig& config);
// Destroys the types still registered (releasing their defaults), deletes
// every package, then frees the database that all of them write into.
// Resources still alive at this point are a caller error.
void Shutdown();
// Once per frame: the package step.
void Update();
// Run by the memory wrappers just before an out-of-memory fatal error; there
// is nothing it can give back, so it does nothing.
void OnOutOfMemory();

// Registers the type typeId (0 to 199, once each) with its create function
// and count extensions (without the dot, at most 11 characters each) and
// returns it for further setup (search directories, default). Fatal
// "resource: invalid resource type id %u" out of range and "resource:
// resource type %u registered twice" for a taken slot.
ResourceType* RegisterType(uint32_t typeId, ResourceCreateFunction create, const char* const* extensions, int count);
// The registered type of that id, or null (also out of range).
ResourceType* GetType(uint32_t typeId);
// Destroys the type (releasing its default) and clears its slot; an empty slot does nothing.
void UnregisterType(uint32_t typeId);
// The lowest-numbered type whose extensions hold the extension of name's
// file-name part, or null when it has none or no type takes it.
ResourceType* FindTypeForName(const char* name);

// The resource of a name with a reference for the caller. A file already
// alive (or still being read) is returned at once, and touched in the current
// cache when there is one; otherwise a new resource is created and its read
// queued at priority (higher first). A name that is not found gives the
// type's default with a reference. Fatal: "resource: don't know how to read
// file %s" when no type takes the extension, "resource: failed to load
// required file %s" when the name is not found and the type has no default,
// or (with the path) when the file is listed but missing on disk.
Resource* LoadWithPriority(const char* name, int32_t priority);
// LoadWithPriority at 0; the resource may not be loaded yet (loaded, IsReady).
Resource* Load(const char* name);
// LoadWithPriority at 1000, then PlatformUpdate and the package step until
// the resource is loaded.
Resource* LoadNow(const char* name);
// The id of a name's file without loading it or adding a reference (its
// record is made when the file is listed); the default's id when it is not
// found. Fatal as LoadWithPriority, but with "resource: failed to find
// required file %s" for a name not found.
ResourceId FindId(const char* name);
// Looks up the bare file name in the listed directory at directory (below
// the data directory, compared ignoring case); true with the listed path in
// out. A directory outside the data directory, or the data directory
// itself, finds nothing.
bool ResolveInSearchDir(Path& out, const char* name, const char* directory);
// True when an absolute path lies below the root of the base package or of
// an added package that has a tree.
bool LiesInPackage(const char* path);
// PlatformUpdate and the package step until no load is pending.
void WaitForAll();

ResourceDatabase& GetDatabase();
PackageListener* GetPackageListener();
// The live resource of a non-zero id, or null; no reference is added.
Resource* GetResource(ResourceId id);

// Ids of the resources whose data are being parsed or built; the top owns
// the embedded ids handed out now.
DynArray<ResourceId>& GetOwnerStack();

// Makes cache current (null: none) and returns the previous one. Code
// outside the resource system uses ResourceCacheScope.
ResourceCache* SetCurrentCache(ResourceCache* cache);
ResourceCache* GetCurrentCache();
// No longer current, nor the cache of any live resource, nor restored by an
// open scope.
void ForgetCache(ResourceCache* cache);

// A flag the application's frame code keeps here; the resource system does not read it.
void SetLoadingFlag(bool loading);
bool GetLoadingFlag();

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
