#pragma once
// Writes "package.toc", the listing of every file below a package directory,
// in the layout the package reader requires.

#include <string>
#include <vector>

// One directory of a listing: its name (one component, at most 31
// characters), its subdirectories and its file names (at most 39 characters each).
struct PackageTocDirectory {
    std::string name;
    std::vector<PackageTocDirectory> directories;
    std::vector<std::string> files;
};

// The tree below dir, names sorted byte-wise. Left out: files named
// "package.toc", names beginning with '.', and anything that is neither a
// regular file nor a directory (symbolic links included).
PackageTocDirectory ScanPackageDirectory(const std::string& dir);

// The listing bytes of a tree (the root's name is not written). Each
// directory's subdirectory records and file entries lie together, the
// records of a directory before those of its subdirectories. False, with a
// reason in *error, when a name does not fit its field or is not one path
// component.
bool BuildPackageToc(const PackageTocDirectory& root, std::string* bytes, std::string* error);

// Scans dir and writes dir/"package.toc"; false with a reason in *error.
bool WritePackageToc(const std::string& dir, std::string* error);
