/*
 * Finds the directory that holds the game's data by probing candidates in a fixed order for a
 * marker file. FindDataDirectory drives the work: it finds the program's directory, gathers the
 * process's settings into a search, and has SearchDataDirectory list and probe the candidates. The
 * winner replaces the caller's directory text; without one the run ends in a fatal error. The
 * listing and probing take their inputs from the search alone.
 */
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

const char* TextOrEmpty(const char* text) { return text != nullptr ? text : ""; }

// Only null selects the default. A variable set to empty text is kept and yields the single
// candidate "/vortel_games/zintaro".
const char* DataDirsOf(const DataDirectorySearch& search) {
    return search.dataDirs != nullptr ? search.dataDirs : kDefaultDataDirs;
}

// An empty candidate would put the marker at the root of the file system.
void AddCandidate(DynArray<Path>& out, const char* dir) {
    Path path;
    if (dir == nullptr || dir[0] == '\0' || !StrCopy(path.text, dir, kPathSize)) return;
    out.Append(path);
}

void AddDataDirsCandidates(DynArray<Path>& out, const char* entry) {
    // Empty entries count: "/a::/b" gives "/a", "" and "/b", and a trailing colon gives one last
    // empty entry.
    for (;;) {
        const char* separator = std::strchr(entry, ':');
        size_t length = separator != nullptr ? static_cast<size_t>(separator - entry) : std::strlen(entry);
        // An entry too long for a path cannot name a directory that holds the data.
        if (length < static_cast<size_t>(kPathSize)) {
            char dir[kPathSize];
            // memcpy adds no terminator; the strict length test above leaves one byte of dir for
            // it.
            std::memcpy(dir, entry, length);
            dir[length] = '\0';
            Path candidate;
            // A relative entry such as "data" is formatted but then dropped, as the result is not
            // absolute.
            if (StrFormat(candidate.text, kPathSize, "%s/%s", dir, kAppFolder) && IsAbsolutePath(candidate.text))
                out.Append(candidate);
        }
        if (separator == nullptr) return;
        entry = separator + 1;
    }
}

DataDirectorySearch ProcessSearch(const char* workingDir, const Path& programDir) {
    DataDirectorySearch search;
    // The search borrows its texts, so workingDir still points at the caller's buffer, and
    // programDir must outlive the search.
    search.workingDir = workingDir;
    search.userDataDir = GetSaveDirectory();
    search.programDir = programDir.text;
    search.dataDirs = std::getenv("XDG_DATA_DIRS");
    search.fileExists = FileExists;
    return search;
}
}  // namespace

void ListDataDirectoryCandidates(DynArray<Path>& out, const DataDirectorySearch& search) {
    out.Clear();
    AddCandidate(out, search.workingDir);
    AddCandidate(out, search.userDataDir);
    AddCandidate(out, "/opt/orbtidezintaro");
    AddCandidate(out, search.programDir);
    AddDataDirsCandidates(out, DataDirsOf(search));
}

bool SearchDataDirectory(Path& out, const DataDirectorySearch& search) {
    DynArray<Path> candidates;
    ListDataDirectoryCandidates(candidates, search);
    for (const Path& candidate : candidates) {
        Path marker;
        // A candidate can fit a path and still be too long once the marker's name is added; it is
        // then passed over.
        if (!StrFormat(marker.text, kPathSize, "%s/Shaders/error.qzshader", candidate.text)) continue;
        if (!search.fileExists(marker.text)) continue;
        out = candidate;
        return true;
    }
    return false;
}

void FormatNoDataMessage(char* out, int size, const DataDirectorySearch& search) {
    StrFormat(out, size, "Could not find game data in working dir or %s, and no %s found in %s",
              TextOrEmpty(search.userDataDir), kAppFolder, DataDirsOf(search));
}

void FindProgramDirectory(Path& out, const char* programPath) {
    out = Path();
    Path executable;
    if (GetExecutablePath(executable.text, kPathSize) && GetDirectoryPart(out.text, kPathSize, executable.text)) return;
    // The first attempt may have got as far as writing to out, so it is cleared before programPath
    // is tried.
    out = Path();
    if (programPath == nullptr || programPath[0] == '\0' || !GetDirectoryPart(out.text, kPathSize, programPath))
        out = Path();
}

void FindDataDirectory(char* dir, int size, const char* programPath) {
    Path programDir;
    FindProgramDirectory(programDir, programPath);
    DataDirectorySearch search = ProcessSearch(dir, programDir);
    Path found;
    if (SearchDataDirectory(found, search)) {
        // found is a copy of its own, so overwriting dir is fine even when the working directory
        // itself won.
        StrCopyOrDie(dir, found.text, size);
        return;
    }
    char message[3 * kPathSize];
    FormatNoDataMessage(message, sizeof message, search);
    // Passed through "%s" because a percent sign in a directory name must not act as a format.
    FatalError("%s", message);
}
