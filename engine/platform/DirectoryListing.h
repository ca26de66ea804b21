#pragma once
// Directory listings and the breadth-first file search.

#include "engine/core/DynArray.h"
#include "engine/core/Path.h"

constexpr int kDirectoryEntryNameSize = 64;

// One entry name; names of 64 characters or more are left out of listings.
struct DirectoryEntryName {
    char name[kDirectoryEntryNameSize];
};

// One directory's entries, in the order the system returns them. Symbolic
// links, devices and sockets are in neither list.
struct DirectoryListing {
    DirectoryListing() = default;
    // Frees both lists and empties them.
    void Clear();

    DynArray<DirectoryEntryName> subdirectories;  // "." and ".." excluded
    DynArray<DirectoryEntryName> files;           // regular files
    Path path;                                    // the listed directory as it was given
};

// Appends the entries of the directory at path to the listing; false when it
// cannot be opened. Fatal when path is longer than 511 characters.
bool ListDirectory(DirectoryListing& listing, const char* path);

struct FileSearchRoot {
    const char* root;  // not owned
    bool searchSubdirectories;
};

// With searchSubdirectories and a bare name: searches the tree below root
// breadth first (directories whose names begin with '.' and symbolic links
// are not entered) and gives the shallowest file of that exact name.
// Otherwise: out is root/name and the result is whether it exists.
bool FindFile(const FileSearchRoot& root, Path& out, const char* name);
