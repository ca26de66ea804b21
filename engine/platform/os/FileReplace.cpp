// Replacing a file as a whole, so that a crash or a full disk never leaves a
// half-written player file behind.

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Path.h"
#include "engine/core/Str.h"
#include "engine/platform/os/Files.h"
#include "engine/platform/os/Log.h"

namespace {
bool WriteAll(int fd, const uint8_t* bytes, uint32_t size) {
    uint32_t done = 0;
    while (done < size) {
        ssize_t written = write(fd, bytes + done, size - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (written == 0) errno = EIO;
            return false;
        }
        done += static_cast<uint32_t>(written);
    }
    return true;
}

// Makes the rename itself durable. Some file systems cannot sync a
// directory; the file is already replaced then, so this is best effort.
void SyncDirectoryOf(const char* path) {
    Path directory;
    if (!GetDirectoryPart(directory.text, kPathSize, path)) return;
    int fd = open(directory.text, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}
// The six characters that mkstemp puts in place of "XXXXXX".
bool IsTemporarySuffix(const char* text) {
    for (int i = 0; i < 6; ++i) {
        char c = text[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return text[6] == '\0';
}

// A temporary file of this writer is left behind when the program is killed
// while writing; they would pile up beside the file. Removed are regular
// files named "<file>.XXXXXX" that no writer holds locked (a live writer
// locks its temporary file until the rename).
void RemoveStaleTemporaries(const char* path) {
    Path directory;
    if (!GetDirectoryPart(directory.text, kPathSize, path)) return;
    const char* base = GetFileNamePart(path);
    size_t baseLength = strlen(base);
    DIR* listing = opendir(directory.text);
    if (listing == nullptr) return;
    while (struct dirent* entry = readdir(listing)) {
        const char* name = entry->d_name;
        bool ours = strncmp(name, base, baseLength) == 0 && name[baseLength] == '.';
        if (!ours || !IsTemporarySuffix(name + baseLength + 1)) continue;
        Path candidate;
        if (!StrFormat(candidate.text, kPathSize, "%s/%s", directory.text, name)) continue;
        int fd = open(candidate.text, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat info;
        bool stale = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (stale && unlink(candidate.text) == 0) LogMessage("file: removed stale temporary file %s", candidate.text);
        close(fd);
    }
    closedir(listing);
}
}  // namespace

bool WriteFileAtomically(const char* path, const void* data, uint32_t size) {
    Path temp;
    if (!StrFormat(temp.text, kPathSize, "%s.XXXXXX", path)) {
        LogMessage("file: failed to write %s (name too long)", path);
        return false;
    }
    RemoveStaleTemporaries(path);
    int fd = mkostemp(temp.text, O_CLOEXEC);
    if (fd < 0) {
        LogMessage("file: failed to create temporary file for %s (%d)", path, errno);
        return false;
    }
    // Marks the file as in use for a writer cleaning up in another process.
    flock(fd, LOCK_EX | LOCK_NB);
    bool ok = WriteAll(fd, static_cast<const uint8_t*>(data), size) && fsync(fd) == 0;
    int error = errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && rename(temp.text, path) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        unlink(temp.text);
        LogMessage("file: failed to write %s (%d)", path, error);
        return false;
    }
    SyncDirectoryOf(path);
    return true;
}
