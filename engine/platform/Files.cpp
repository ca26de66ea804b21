/*
 * Creates a directory path one level at a time, then checks that a directory really stands at its
 * end.
 */
#include "engine/platform/Files.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

#include "engine/platform/Log.h"

bool CreateDirectories(const char* path) {
    char partial[512];
    size_t length = strlen(path);
    if (length == 0 || length >= sizeof partial) return false;
    memcpy(partial, path, length + 1);
    // Starting at 1 skips a leading slash; running up to length handles the last name, which ends
    // in the terminator. "a/b" makes "a", then "a/b".
    for (size_t i = 1; i <= length; ++i) {
        if (partial[i] != '/' && partial[i] != '\0') continue;
        char saved = partial[i];
        partial[i] = '\0';
        if (mkdir(partial, 0755) != 0 && errno != EEXIST) {
            LogMessage("file: failed to create directory %s", partial);
            return false;
        }
        partial[i] = saved;
    }
    // EEXIST also comes back for a plain file of that name, so the result needs this check.
    struct stat info;
    return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}
