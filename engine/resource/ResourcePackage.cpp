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

bool IsBaseName(const char* name) { return StrEqualNoCase(name, "base"); }

}  // namespace

ResourcePackage::ResourcePackage(const char* packageName) : root(nullptr) {
    StrCopyOrDie(name, packageName, kPackageNameSize);
}

ResourcePackage::~ResourcePackage() { DestroyTree(); }

void ResourcePackage::DestroyTree() {
    delete root;
    root = nullptr;
}

void ResourcePackage::LoadFromMemory(const char* dir, const uint8_t* listing, uint32_t size) {
    Index(dir, listing, size, false);
}

void ResourcePackage::Index(const char* dir, const uint8_t* listing, uint32_t size, bool checkSize) {
    ReadResult header = CheckPackageListingHeader(listing, size, checkSize);
    if (header.status == ReadStatus::kVersionMismatch) FailBadFile("ResourcePackage", dir, header);
    // Every other fault of a listing is the same error, which names no file.
    if (!header.Ok()) FatalError("ResourcePackage: invalid TOC");
    // The root's path is copied first: a directory too long for it is fatal as such.
    // Nothing is allocated before the listing has passed.
    const Path rootPath(dir);
    if (!CheckPackageListingRecords(listing, size, static_cast<uint32_t>(std::strlen(rootPath.text))).Ok())
        FatalError("ResourcePackage: invalid TOC");
    PackageDirectory* node = new PackageDirectory(rootPath.text, this, nullptr);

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
    if (!GetDirectoryPart(directoryPart.text, kPathSize, relative)) return false;
    PackageDirectory* node = WalkToDirectory(directoryPart.text);
    return node != nullptr && node->FindFile(GetFileNamePart(relative)) != nullptr;
}
