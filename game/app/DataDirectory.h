#pragma once
// Where the game's data live: the first candidate directory that holds
// "Shaders/error.qzshader".

#include "engine/core/DynArray.h"
#include "engine/core/Path.h"

// What the search looks at, so that it can run on any file system and
// environment. Null texts count as empty.
struct DataDirectorySearch {
    const char* workingDir;   // the resource directory already configured
    const char* userDataDir;  // the per-user data directory; empty: there is none
    const char* programDir;   // the directory of the program file; empty: unknown
    const char* dataDirs;     // XDG_DATA_DIRS; null: "/usr/local/share/:/usr/share"
    bool (*fileExists)(const char* path);
};

// The candidates in the order they are tried: the working directory, the
// per-user data directory, "/opt/orbtidezintaro", the program's directory,
// then "<entry>/vortel_games/zintaro" for each entry of the data dirs that
// makes an absolute path (an empty entry gives "/vortel_games/zintaro").
// Empty candidates and ones too long for a path are left out.
void ListDataDirectoryCandidates(DynArray<Path>& out, const DataDirectorySearch& search);
// The first candidate whose marker file exists, into out; false when none.
bool SearchDataDirectory(Path& out, const DataDirectorySearch& search);
// The message for a search that found nothing: "Could not find game data in
// working dir or %s, and no %s found in %s" of the per-user data directory
// (empty when there is none), "vortel_games/zintaro" and the data dirs.
void FormatNoDataMessage(char* out, int size, const DataDirectorySearch& search);

// The directory of the running program (from /proc/self/exe, so a program
// started through PATH knows where it lies), else of programPath when that
// names a directory part; empty when neither does.
void FindProgramDirectory(Path& out, const char* programPath);

// The search on this process: dir (the working directory on entry) receives
// the data directory, by the fatal bounded copy into size bytes; fatal with
// the message above when no candidate holds the data.
void FindDataDirectory(char* dir, int size, const char* programPath);
