/*
 * Wraps POSIX and stdio calls so that callers get a plain value or a bool. The queries each make a
 * fresh stat call and keep nothing, so an answer can be out of date by the time it is used.
 * CopyFile moves data in blocks through stdio, while CreateDirectories climbs to the nearest
 * parent it can make and works back down.
 */
#include "engine/platform/os/Files.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Path.h"
#include "engine/core/Str.h"
#include "engine/platform/os/Log.h"

bool FileExists(const char* path) {
    struct stat info;
    return stat(path, &info) == 0;
}

int32_t GetFileSize(const char* path) {
    struct stat info;
    if (stat(path, &info) != 0) return 0;
    return static_cast<int32_t>(info.st_size);
}

int32_t GetFileModTime(const char* path) {
    struct stat info;
    if (stat(path, &info) != 0) return -1;
    return static_cast<int32_t>(info.st_mtime);
}

bool IsDirectory(const char* path) {
    struct stat info;
    // stat follows symbolic links, so a link to a directory counts as one.
    return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

bool CopyFile(const char* from, const char* to) {
    struct stat info;
    if (stat(from, &info) != 0 || !S_ISREG(info.st_mode)) {
        LogMessage("file: failed to open file %s for copying", from);
        return false;
    }
    FILE* in = fopen(from, "rb");
    if (in == nullptr) {
        LogMessage("file: failed to open file %s for copying (%d)", from, errno);
        return false;
    }
    FILE* out = fopen(to, "wb");
    if (out == nullptr) {
        LogMessage("file: failed to create file %s for copying (%d)", to, errno);
        fclose(in);
        return false;
    }
    // The size from before the open decides when the copy is complete. An empty file skips the
    // loop and still leaves an empty target.
    const int64_t size = info.st_size;
    int64_t copied = 0;
    bool ok = true;
    char block[4096];
    while (copied < size) {
        size_t got = fread(block, 1, sizeof block, in);
        // A short read is an error only before the end. With 10000 bytes the reads give 4096, 4096
        // and 1808; the last is short, but 8192 + 1808 reaches the size.
        if (got < sizeof block && copied + static_cast<int64_t>(got) < size) {
            LogMessage("file: failed to copy file %s to %s (c%d/t%d)", from, to, static_cast<int>(copied),
                       static_cast<int>(size));
            ok = false;
            break;
        }
        size_t put = fwrite(block, 1, got, out);
        if (put < got) {
            LogMessage("file: failed to copy file %s to %s (w%d/r%d)", from, to, static_cast<int>(put),
                       static_cast<int>(got));
            ok = false;
            break;
        }
        copied += static_cast<int64_t>(put);
    }
    fclose(in);
    // Buffered bytes reach the disk only here; a full disk shows up now.
    if (fclose(out) != 0 && ok) {
        LogMessage("file: failed to copy file %s to %s (close %d)", from, to, errno);
        ok = false;
    }
    return ok;
}

bool DeleteFile(const char* path) {
    if (unlink(path) == 0) return true;
    // A file that is already missing also ends here and returns false.
    LogMessage("file: error deleting %s", path);
    return false;
}

char* GetWorkingDirectory(char* buffer) { return getcwd(buffer, kPathSize); }

bool GetExecutablePath(char* buffer, int size) {
    if (size <= 0) return false;
    ssize_t length = readlink("/proc/self/exe", buffer, static_cast<size_t>(size));
    // readlink does not terminate, and fills the buffer when it cut the name.
    if (length <= 0 || length >= size) {
        // A length equal to size leaves no room for the terminator, so a buffer of 16 takes at
        // most 15 characters.
        buffer[0] = '\0';
        return false;
    }
    buffer[length] = '\0';
    return true;
}

namespace {
// One directory, no parents: true when it exists or could be made.
bool MakeOneDirectory(const char* path) {
    struct stat info;
    if (stat(path, &info) != 0) {
        // EEXIST covers another process making the directory between the stat and the mkdir.
        if (mkdir(path, 0700) == 0 || errno == EEXIST) return true;
        LogMessage("file: failed to create directory %s (%d)", path, errno);
        return false;
    }
    if (S_ISDIR(info.st_mode)) return true;
    LogMessage("file: can't create directory %s (non-directory file already exists)", path);
    return false;
}
}  // namespace

bool CreateDirectories(const char* path) {
    // Try the directory itself first; only when that fails make the parents
    // (the recursion ends at "/" or ".", which exist) and try again.
    if (MakeOneDirectory(path)) return true;
    Path parent;
    if (!GetDirectoryPart(parent.text, kPathSize, path)) return false;
    if (!CreateDirectories(parent.text)) return false;
    // With only "a" present, "a/b/c" fails first, "a/b" is made by the recursion, and this second
    // try succeeds. The first failure has been logged by then.
    return MakeOneDirectory(path);
}

bool MakeTempFileName(char* buffer, int size) {
    return StrFormat(buffer, size, "/tmp/qz%x", static_cast<unsigned>(time(nullptr)));
}
