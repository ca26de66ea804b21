#include "engine/resource/ResourceType.h"

#include "engine/core/Str.h"
#include "engine/platform/FileRequest.h"
#include "engine/platform/os/FatalError.h"
#include "engine/resource/Resource.h"
#include "engine/resource/ResourceManager.h"

ResourceType::ResourceType(uint32_t id, ResourceCreateFunction createFunction)
    : create(createFunction), typeId(id), defaultResource(nullptr) {}

ResourceType::~ResourceType() {
    SetDefault(nullptr);
    extensions.Clear();
    searchDirs.Clear();
}

void ResourceType::AddExtension(const char* extension) {
    ResourceExtension entry;
    StrCopyOrDie(entry.text, extension, kResourceExtensionSize);
    extensions.Append(entry);
}

bool ResourceType::MatchesExtension(const char* extension) const {
    for (const ResourceExtension& entry : extensions)
        if (StrEqualNoCase(entry.text, extension)) return true;
    return false;
}

void ResourceType::AddSearchDir(const char* path, uint8_t flag) {
    ResourceSearchDir entry;
    StrCopyOrDie(entry.path, path, kPathSize);
    entry.flag = flag;
    searchDirs.Append(entry);
}

void ResourceType::SetDefault(Resource* resource) { ReplaceReference(defaultResource, resource); }

bool ResourceType::ResolvePath(Path& out, const char* name) const {
    if (IsAbsolutePath(name)) {
        // Names come from level, scene and menu files as well as from code: an
        // absolute one may only name a file inside the game's packages, and the
        // folded form is what gets opened, so ".." cannot climb out again.
        out.Assign(name);
        NormalizePath(out.text);
        return ResourceManager::LiesInPackage(out.text);
    }
    if (searchDirs.IsEmpty()) return ResourceManager::ResolvePackagePath(out, name);
    for (const ResourceSearchDir& dir : searchDirs)
        if (ResourceManager::ResolveInSearchDir(out, name, dir.path)) return true;
    return false;
}

Resource* ResourceType::CreateAndQueue(const char* path, ResourceId id, int32_t priority) {
    FileReadRequest* request = CreateFileRequest(path);
    if (request == nullptr) FatalError("resource: failed to load required file %s", path);
    // Refused from its size before anything is read: a resource counts its
    // bytes in 32-bit signed sizes, so no format holds a larger file.
    if (request->size > kResourceMaxFileSize) {
        const unsigned size = request->size;
        DeleteFileRequest(request);
        FatalError("resource: file %s is too large (%u bytes)", path, size);
    }
    Resource* resource = create(id);
    resource->AddRef();  // the load's, dropped at the end of OnFileLoaded
    request->Submit(priority, resource, resource->GetLoadFlags());
    return resource;
}
