/*
 * Lists directories with readdir and builds a file search on top. ListDirectory sorts entries into
 * subdirectories and regular files and drops the rest. SearchTree keeps such listings in a growing
 * array that serves as its queue, and FindFile chooses between that search and a plain path check.
 */
#include "engine/platform/DirectoryListing.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <utility>

#include "engine/core/Str.h"
#include "engine/platform/os/Files.h"
#include "engine/platform/os/Log.h"

namespace {
enum EntryKind { kEntryOther, kEntryDirectory, kEntryFile };

// d_type usually answers without another system call; only DT_UNKNOWN costs an lstat. A symbolic
// link counts as other either way.
EntryKind GetEntryKind(const char* directory, const struct dirent* entry) {
    if (entry->d_type == DT_DIR) return kEntryDirectory;
    if (entry->d_type == DT_REG) return kEntryFile;
    if (entry->d_type != DT_UNKNOWN) return kEntryOther;
    // The file system does not report kinds. lstat, so that a link is a link
    // here too and the file search never follows one into a loop.
    Path joined;
    struct stat info;
    if (!StrFormat(joined.text, kPathSize, "%s/%s", directory, entry->d_name) || lstat(joined.text, &info) != 0) {
        LogMessage("directory: failed to stat %s", joined.text);
        return kEntryOther;
    }
    if (S_ISDIR(info.st_mode)) return kEntryDirectory;
    if (S_ISREG(info.st_mode)) return kEntryFile;
    return kEntryOther;
}

// A name that does not fit is dropped, since a shortened one would name a different file or none.
void AppendName(DynArray<DirectoryEntryName>& names, const char* name) {
    DirectoryEntryName entry;
    if (StrCopy(entry.name, name, kDirectoryEntryNameSize)) names.Append(entry);
}
}  // namespace

void DirectoryListing::Clear() {
    subdirectories.Clear();
    files.Clear();
}

// Entries are added to whatever the listing already holds, while the path is replaced. A directory
// that cannot be opened leaves the listing untouched.
bool ListDirectory(DirectoryListing& listing, const char* path) {
    DIR* directory = opendir(path);
    if (directory == nullptr) return false;
    listing.path.Assign(path);
    for (;;) {
        // readdir returns null both at the end and on an error, and only errno tells them apart.
        // It is cleared on every pass because the calls in between may set it.
        errno = 0;
        struct dirent* entry = readdir(directory);
        if (entry == nullptr) break;
        EntryKind kind = GetEntryKind(path, entry);
        if (kind == kEntryDirectory) {
            if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0)
                AppendName(listing.subdirectories, entry->d_name);
        } else if (kind == kEntryFile) {
            AppendName(listing.files, entry->d_name);
        }
    }
    // A read error is only logged: the entries read so far stay and the result is still true.
    if (errno != 0) LogMessage("directory: readdir failed with errno %d (0x%x)", errno, errno);
    closedir(directory);
    return true;
}

namespace {
// Breadth first without removing anything: each listing's subdirectories go to the end of work. If
// the root holds a and b, and a holds c, the order is root, a, b, c. Only an unreadable root fails
// at once; an unreadable subdirectory is skipped.
bool SearchTree(const char* root, Path& out, const char* name) {
    DynArray<DirectoryListing> work;
    work.Reserve(16);
    {
        DirectoryListing first;
        if (!ListDirectory(first, root)) return false;
        work.Append(std::move(first));
    }
    // Appending may move the listings, so work[index] is looked up afresh each time.
    for (int index = 0; index < work.Num(); ++index) {
        for (int i = 0; i < work[index].subdirectories.Num(); ++i) {
            const char* subdirectory = work[index].subdirectories[i].name;
            if (subdirectory[0] == '.') continue;
            Path joined;
            if (!StrFormat(joined.text, kPathSize, "%s%c%s", work[index].path.text, '/', subdirectory)) {
                LogMessage("file: path too long, not searched: %s/%s", work[index].path.text, subdirectory);
                continue;
            }
            DirectoryListing listing;
            if (ListDirectory(listing, joined.text)) work.Append(std::move(listing));
        }
        for (const DirectoryEntryName& file : work[index].files) {
            if (strcmp(file.name, name) == 0) {
                out.Format("%s%c%s", work[index].path.text, '/', file.name);
                return true;
            }
        }
    }
    return false;
}
}  // namespace

// A name with a directory part is never searched for, even with searchSubdirectories. On the
// direct path out is filled in even when the file does not exist; a failed search leaves it alone.
bool FindFile(const FileSearchRoot& root, Path& out, const char* name) {
    if (root.searchSubdirectories && !HasDirectoryPart(name)) return SearchTree(root.root, out, name);
    out.Format("%s%c%s", root.root, '/', name);
    return FileExists(out.text);
}
