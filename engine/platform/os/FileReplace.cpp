// Replacing a file as a whole, so that a crash or a full disk never leaves a
// half-written player file behind.

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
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
}  // namespace

bool WriteFileAtomically(const char* path, const void* data, uint32_t size) {
    Path temp;
    if (!StrFormat(temp.text, kPathSize, "%s.XXXXXX", path)) {
        LogMessage("file: failed to write %s (name too long)", path);
        return false;
    }
    int fd = mkostemp(temp.text, O_CLOEXEC);
    if (fd < 0) {
        LogMessage("file: failed to create temporary file for %s (%d)", path, errno);
        return false;
    }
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
