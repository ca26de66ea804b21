#include "game/app/DataDirectory.h"

#include <cstdlib>
#include <cstring>

#include "engine/core/Str.h"
#include "engine/platform/UserDirectories.h"
#include "engine/platform/os/FatalError.h"
#include "engine/platform/os/Files.h"

namespace {
constexpr const char* kAppFolder = "vortel_games/zintaro";
constexpr const char* kDefaultDataDirs = "/usr/local/share/:/usr/share";

const char* DataDirsVariable() {
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    return dirs != nullptr ? dirs : kDefaultDataDirs;
}

void AddCandidate(DynArray<Path>& out, const char* dir) {
    Path path;
    if (!StrCopy(path.text, dir, kPathSize)) return;
    out.Append(path);
}

bool HoldsMarker(const char* dir) {
    Path marker;
    marker.Format("%s/Shaders/error.qzshader", dir);
    return FileExists(marker.text);
}
}  // namespace

void ListDataDirectoryCandidates(DynArray<Path>& out, const char* startDir, const char* programPath) {
    out.Clear();
    AddCandidate(out, startDir);
    AddCandidate(out, GetSaveDirectory());
    AddCandidate(out, "/opt/orbtidezintaro");
    if (programPath != nullptr && programPath[0] != '\0') {
        char programDir[kPathSize];
        if (GetDirectoryPart(programDir, kPathSize, programPath)) AddCandidate(out, programDir);
    }
    const char* entry = DataDirsVariable();
    for (;;) {
        const char* separator = std::strchr(entry, ':');
        size_t length = separator != nullptr ? static_cast<size_t>(separator - entry) : std::strlen(entry);
        // An entry too long for a path cannot name a directory that holds the data.
        if (length < static_cast<size_t>(kPathSize)) {
            char dir[kPathSize];
            std::memcpy(dir, entry, length);
            dir[length] = '\0';
            Path candidate;
            if (StrFormat(candidate.text, kPathSize, "%s/%s", dir, kAppFolder) && IsAbsolutePath(candidate.text))
                out.Append(candidate);
        }
        if (separator == nullptr) break;
        entry = separator + 1;
    }
}

void FindDataDirectory(char* dir, int size, const char* programPath) {
    DynArray<Path> candidates;
    ListDataDirectoryCandidates(candidates, dir, programPath);
    for (const Path& candidate : candidates) {
        if (!HoldsMarker(candidate.text)) continue;
        StrCopyOrDie(dir, candidate.text, size);
        return;
    }
    FatalError("Could not find game data in working dir or %s, and no %s found in %s", GetSaveDirectory(), kAppFolder,
               DataDirsVariable());
}
