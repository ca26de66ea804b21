/*
 * Turns a package listing into a tree of directory nodes and answers path lookups against that
 * tree. Both ways of loading end in Index, which checks the whole listing before it gives up the
 * old tree, so nodes are built only from records that have passed. Lookups split a path into its
 * directory part and file name and walk down from the root. The package listener hears of a load
 * once the tree is in place, and of an unload while the tree still stands.
 */
#include "engine/resource/ResourcePackage.h"

#include <cstring>

#include "engine/core/Path.h"
#include "engine/core/Str.h"
#include "engine/platform/os/FatalError.h"
#include "engine/platform/os/Files.h"
#include "engine/platform/os/Log.h"
#include "engine/resource/PackageDirectory.h"
#include "engine/resource/PackageListener.h"
#include "engine/resource/PackageListing.h"
#include "engine/resource/ResourceManager.h"

namespace {

// Ignores case, so a package named "Base" is kept from the listener too.
bool IsBaseName(const char* name) { return StrEqualNoCase(name, "base"); }

}  // namespace

ResourcePackage::ResourcePackage(const char* packageName) : root(nullptr) {
    StrCopyOrDie(name, packageName, kPackageNameSize);
}

ResourcePackage::~ResourcePackage() { DestroyTree(); }

void ResourcePackage::DestroyTree() {
    delete root;
    // Null marks the package as having no tree, which the lookups test for, and makes a second
    // call harmless.
    root = nullptr;
}

void ResourcePackage::LoadFromMemory(const char* dir, const uint8_t* listing, uint32_t size) {
    Index(dir, listing, size, false);
}

namespace {
// Every fault of a listing but its version is the same error, which names
// neither the file nor the fault: the line before it says both.
[[noreturn]] void FailInvalidToc(const char* dir, const ReadResult& result) {
    // A negative index means that the fault belongs to no single record, so the log line leaves it
    // out.
    if (result.index >= 0)
        LogMessage("ResourcePackage: bad package.toc in %s (%s %d)", dir, result.what, static_cast<int>(result.index));
    else
        LogMessage("ResourcePackage: bad package.toc in %s (%s)", dir, result.what);
    FatalError("ResourcePackage: invalid TOC");
}
}  // namespace

void ResourcePackage::Index(const char* dir, const uint8_t* listing, uint32_t size, bool checkSize) {
    ReadResult header = CheckPackageListingHeader(listing, size, checkSize);
    // A wrong version is told apart from a damaged listing because it has a fatal text of its own.
    if (header.status == ReadStatus::kVersionMismatch) FailBadFile("ResourcePackage", dir, header);
    if (!header.Ok()) FailInvalidToc(dir, header);
    // The root's path is copied first: a directory too long for it is fatal as such.
    // Nothing is allocated before the listing has passed.
    const Path rootPath(dir);
    const ReadResult records =
        CheckPackageListingRecords(listing, size, static_cast<uint32_t>(std::strlen(rootPath.text)));
    if (!records.Ok()) FailInvalidToc(dir, records);
    PackageDirectory* node = new PackageDirectory(rootPath.text, this, nullptr);

    // Loading again replaces the earlier tree without an unload call to the listener. The root is
    // set only after Build has finished, so it does not point to a half-built tree.
    DestroyTree();
    node->Build(listing, kPackageRootRecordOffset);
    root = node;
    PackageListener* listener = ResourceManager::GetPackageListener();
    if (listener != nullptr && !IsBaseName(name)) listener->OnPackageLoaded(this);
}

void ResourcePackage::Unload() {
    PackageListener* listener = ResourceManager::GetPackageListener();
    if (listener != nullptr && !IsBaseName(name)) listener->OnPackageUnloaded(this);
    DestroyTree();
}

ResourcePackage* ResourcePackage::OpenBase(const char* dir) {
    ResourcePackage* package = new ResourcePackage("base");
    package->Load(dir);
    return package;
}

ResourcePackage* ResourcePackage::Open(const char* packageName) {
    ResourcePackage* package = new ResourcePackage(packageName);
    Path dir;
    dir.Format("%s/%s", ResourceManager::GetDataDir(), package->name);
    if (IsDirectory(dir.text)) {
        LogMessage("ResourcePackage: loading %s", package->name);
        package->Load(dir.text);
    }
    // Returned even when the directory is missing. The root is then null, FindDirectory gives null
    // and HasFile gives false.
    return package;
}

PackageDirectory* ResourcePackage::WalkToDirectory(const char* directoryPart) {
    if (std::strcmp(directoryPart, ".") == 0) return root;
    return root->FindChild(directoryPart);
}

PackageDirectory* ResourcePackage::FindDirectory(const char* path) {
    if (root == nullptr) return nullptr;
    const char* relative = path;
    if (IsAbsolutePath(path)) {
        relative = GetRelativePath(path, root->path.text);
        if (relative == nullptr) return nullptr;
    }
    Path directoryPart;
    GetDirectoryPartOrDie(directoryPart.text, kPathSize, relative);
    PackageDirectory* node = WalkToDirectory(directoryPart.text);
    if (node == nullptr) FatalError("ResourcePackage: directory not found for %s in package %s", relative, name);
    return node;
}

bool ResourcePackage::HasFile(const char* path) {
    if (root == nullptr) return false;
    const char* relative = path;
    if (IsAbsolutePath(path)) {
        relative = GetRelativePath(path, root->path.text);
        if (relative == nullptr) return false;
    }
    Path directoryPart;
    // Uses the split that reports failure, where FindDirectory uses the fatal one, so a path that
    // cannot be split counts as not listed.
    if (!GetDirectoryPart(directoryPart.text, kPathSize, relative)) return false;
    PackageDirectory* node = WalkToDirectory(directoryPart.text);
    // For "tex/a.dds" the walk finds the node of "tex", which is then asked for "a.dds".
    return node != nullptr && node->FindFile(GetFileNamePart(relative)) != nullptr;
}
