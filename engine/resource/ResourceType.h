#pragma once
// One registered kind of resource: the file extensions that select it, where
// its files are looked up, how its objects are made, and the resource handed
// out when one of its files cannot be found.
//
// A module adds its types at start-up with ResourceManager::RegisterType and
// removes them at shutdown with ResourceManager::UnregisterType; a module
// outside engine/resource needs only this header and ResourceManager.h:
//
//     const char* const kExtensions[] = {"qzshader"};
//     ResourceType* type = ResourceManager::RegisterType(12, CreateResource<ShaderResource>, kExtensions, 1);
//     type->AddSearchDir(shaderDir, 0);  // then bare names are looked up there
//     type->SetDefault(errorShader);
//
// Main thread only.

#include <cstdint>

#include "engine/core/DynArray.h"
#include "engine/core/Path.h"
#include "engine/resource/ResourceId.h"

class FileReadRequest;
class Resource;

// Makes a new resource of the type, constructed with id (Resource::Resource);
// the caller gets the creator's reference.
using ResourceCreateFunction = Resource* (*)(ResourceId id);

// The usual create function: new T(id).
template <typename T>
Resource* CreateResource(ResourceId id) {
    return new T(id);
}

constexpr int kResourceExtensionSize = 12;    // 11 characters and the terminator
constexpr uint32_t kResourceTypeCount = 200;  // type ids 0 to 199
// The largest resource file read, in bytes.
constexpr uint32_t kResourceMaxFileSize = 0x7FFFFFFF;

struct ResourceExtension {
    char text[kResourceExtensionSize];  // without the dot
};

struct ResourceSearchDir {
    char path[kPathSize];
    uint8_t flag;  // kept with the entry; no lookup reads it
};

class ResourceType {
public:
    ResourceType(uint32_t typeId, ResourceCreateFunction create);
    // Releases the default and frees both arrays.
    ~ResourceType();
    ResourceType(const ResourceType&) = delete;
    ResourceType& operator=(const ResourceType&) = delete;

    // Appends an extension without the dot; fatal through the bounded copy
    // when it has more than 11 characters.
    void AddExtension(const char* extension);
    // True when extension equals one of the type's, ignoring case.
    bool MatchesExtension(const char* extension) const;
    // Bare file names of this type are then looked up in the listed directory
    // at path (below the data directory) instead of through the packages;
    // several are tried in the order added. Fatal through the bounded copy
    // when path has more than 511 characters.
    void AddSearchDir(const char* path, uint8_t flag);
    // Holds one reference to resource (null: no default); setting the same
    // resource again changes nothing.
    void SetDefault(Resource* resource);

    // The file path of a resource name; false when it is not found. An
    // absolute name counts only when it lies below the root of a mounted
    // package (it is then used with "." and ".." folded); names read from data
    // files must not reach arbitrary files. Other names go to the search
    // directories when the type has any, else to the packages (fatal when the
    // directory part of a package name is not listed).
    bool ResolvePath(Path& out, const char* name) const;
    // Makes the resource of id for the file at path and queues its read at
    // priority; the resource holds the caller's reference and the load's.
    // Fatal "resource: failed to load required file %s" (path) when the file
    // does not exist on disk.
    Resource* CreateAndQueue(const char* path, ResourceId id, int32_t priority);

    DynArray<ResourceExtension> extensions;
    DynArray<ResourceSearchDir> searchDirs;
    ResourceCreateFunction create;
    uint32_t typeId;
    Resource* defaultResource;  // one reference held; null when the type has none
};
