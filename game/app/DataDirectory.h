#pragma once
// Where the game's data live: the first candidate directory that holds
// "Shaders/error.qzshader".

#include "engine/core/DynArray.h"
#include "engine/core/Path.h"

// The candidates in the order they are tried: startDir (the resource
// directory already configured, the working directory), the per-user data
// directory, "/opt/orbtidezintaro", the program's own directory (when
// programPath is given and its directory fits), then "<entry>/vortel_games/zintaro"
// for each absolute entry of XDG_DATA_DIRS (default "/usr/local/share/:/usr/share").
void ListDataDirectoryCandidates(DynArray<Path>& out, const char* startDir, const char* programPath);

// Copies the first candidate holding the marker file into dir (fatal through
// the bounded copy when it does not fit in size); fatal "Could not find game
// data in working dir or %s, and no %s found in %s" when none does.
void FindDataDirectory(char* dir, int size, const char* programPath);
