#pragma once
// One directory of a package listing, with its listed subdirectories and the
// records of its listed files. Names are matched without regard to case.

#include <cstdint>

#include "engine/core/DynArray.h"
#include "engine/core/Path.h"

class ResourcePackage;
struct ResourceRecord;

class PackageDirectory {
public:
    // A node for the directory at path (fatal when longer than 511 characters).
    PackageDirectory(const char* path, ResourcePackage* package, PackageDirectory* parent);
    ~PackageDirectory() { Destroy(); }
    PackageDirectory(const PackageDirectory&) = delete;
    PackageDirectory& operator=(const PackageDirectory&) = delete;

    // Descends one component at a time ('/' and '\' both separate); the node
    // reached, or null when a component is not listed. Never this node itself.
    PackageDirectory* FindChild(const char* relativePath);
    // The first listed record whose name equals name ignoring case, or null.
    ResourceRecord* FindFile(const char* name);
    void AddFile(ResourceRecord* record);
    // Fills the node from the directory record at recordOffset of a listing
    // that CheckPackageListing accepted: subdirectories first, depth first,
    // then one database record per file entry.
    void Build(const uint8_t* listing, uint32_t recordOffset);
    // Destroys the child nodes and frees both arrays; the records stay in the database.
    void Destroy();

    Path path;         // full path on disk
    const char* name;  // last component of path
    ResourcePackage* package;
    PackageDirectory* parent;              // null for the root
    DynArray<PackageDirectory*> children;  // listing order
    DynArray<ResourceRecord*> files;       // listing order, then records added later
};
