/*
 * Builds a tree of directory nodes from a checked package listing and looks up directories and
 * files in it. Each node owns its child nodes but not the file records, which belong to the
 * resource database and point back to their node through dir. Build fills the tree from the top
 * down, and Destroy takes it apart and clears those back pointers.
 */
#include "engine/resource/PackageDirectory.h"

#include <cstring>

#include "engine/core/Str.h"
#include "engine/resource/PackageListing.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"

// The name points into this node's own path, so path has to be declared, and thereby initialised,
// before name.
PackageDirectory::PackageDirectory(const char* directoryPath, ResourcePackage* owner, PackageDirectory* parentNode)
    : path(directoryPath), name(GetFileNamePart(path.text)), package(owner), parent(parentNode) {}

PackageDirectory* PackageDirectory::FindChild(const char* relativePath) {
    PackageDirectory* node = this;
    const char* rest = relativePath;
    for (;;) {
        PackageDirectory* match = nullptr;
        int length = 0;
        for (PackageDirectory* child : node->children) {
            length = static_cast<int>(std::strlen(child->name));
            char after = rest[length];
            // The component must end where the child's name does: "tex/a" does not match a child
            // called "texture".
            if (StrNEqualNoCase(rest, child->name, length) && (after == '\0' || after == '/' || after == '\\')) {
                match = child;
                break;
            }
        }
        if (match == nullptr) return nullptr;
        // A single trailing separator is accepted, so "maps/" finds the same node as "maps".
        if (rest[length] == '\0' || rest[length + 1] == '\0') return match;
        rest += length + 1;
        node = match;
    }
}

ResourceRecord* PackageDirectory::FindFile(const char* fileName) {
    for (ResourceRecord* record : files)
        if (StrEqualNoCase(record->name, fileName)) return record;
    return nullptr;
}

void PackageDirectory::AddFile(ResourceRecord* record) { files.Append(record); }

void PackageDirectory::Build(const uint8_t* listing, uint32_t recordOffset) {
    PackageDirectoryRecord record = ReadPackageDirectoryRecord(listing, recordOffset);
    for (uint32_t i = 0; i < record.subdirectoryCount; ++i) {
        uint32_t childOffset = record.subdirectoryOffset + i * kPackageDirectoryRecordSize;
        Path childPath;
        childPath.Format("%s%c%s", path.text, '/', reinterpret_cast<const char*>(listing + childOffset));
        PackageDirectory* child = new PackageDirectory(childPath.text, package, this);
        // The recursion ends because the checker has refused listings in which a directory
        // contains itself.
        child->Build(listing, childOffset);
        children.Append(child);
    }
    ResourceDatabase& database = ResourceManager::GetDatabase();
    for (uint32_t i = 0; i < record.fileCount; ++i) {
        const char* fileName = reinterpret_cast<const char*>(listing + record.fileOffset + i * kPackageFileEntrySize);
        ResourceRecord* fileRecord = database.AllocRecord(fileName);
        fileRecord->dir = this;
        AddFile(fileRecord);
    }
}

// Deleting a child runs its destructor, which clears the whole subtree the same way. A second call
// finds empty lists and does nothing.
void PackageDirectory::Destroy() {
    for (PackageDirectory* child : children) delete child;
    children.Clear();
    // The records outlive the tree; they must not point into freed nodes.
    for (ResourceRecord* record : files)
        if (record->dir == this) record->dir = nullptr;
    files.Clear();
}
