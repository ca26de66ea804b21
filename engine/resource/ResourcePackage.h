#pragma once
// A resource package: a directory whose "package.toc" lists every resource
// file below it. Only the listing is read; the listed files stay loose on
// disk. Each listed file gets a database record when the listing is read.
// Main thread only.

#include <cstdint>

class PackageDirectory;

constexpr int kPackageNameSize = 8;

class ResourcePackage {
public:
    // Copies the name; fatal through the bounded copy when it has 8 characters or more.
    explicit ResourcePackage(const char* name);
    // Destroys the tree without telling the package listener.
    virtual ~ResourcePackage();
    ResourcePackage(const ResourcePackage&) = delete;
    ResourcePackage& operator=(const ResourcePackage&) = delete;

    // Reads and indexes dir/"package.toc" through a file request. Fatal
    // "Failed to load resource package %s" when it does not exist,
    // "ResourcePackage: invalid TOC" when its size word differs from the bytes
    // read or its records are unsound, "ResourcePackage: version mismatch
    // (%d != %d)" when its version is not 3.
    void Load(const char* dir);
    // The same from a listing of size bytes already in memory, without the size word check.
    void LoadFromMemory(const char* dir, const uint8_t* listing, uint32_t size);
    // Tells the listener (unless this is "base"), destroys the tree, root null.
    void Unload();

    // The package "base", loaded from dir.
    static ResourcePackage* OpenBase(const char* dir);
    // The package in the data directory's subdirectory of that name, loaded
    // (logging "ResourcePackage: loading %s") when that directory exists,
    // else without a tree.
    static ResourcePackage* Open(const char* name);

    // The node of the path's directory part. An absolute path is taken below
    // the root (null when it is not below it). Fatal "ResourcePackage:
    // directory not found for %s in package %s" when it is not listed.
    PackageDirectory* FindDirectory(const char* path);
    // The directory part and the file are both listed; never fatal.
    bool HasFile(const char* path);

    // Per-frame and shutdown steps of the packages: nothing to do.
    static void Update() {}
    static void Shutdown() {}

    char name[kPackageNameSize];
    PackageDirectory* root;  // null until loaded, and for good when the directory is missing

private:
    void Index(const char* dir, const uint8_t* listing, uint32_t size, bool checkSize);
    void DestroyTree();
    // The listed node of a relative directory part, or null; "." is the root.
    PackageDirectory* WalkToDirectory(const char* directoryPart);
};
