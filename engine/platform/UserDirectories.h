#pragma once
// The per-user data and configuration directories below the XDG base
// directories. Both stay empty until InitUserDirectories, and for good when the
// start-up record has no save folder.

#include "engine/core/Path.h"

struct PlatformConfig;

// "$XDG_DATA_HOME/<folder>", else "<home>/.local/share/<folder>". The home is
// $HOME, else the password database's entry of the user. False, out empty,
// when there is no home or the result does not fit.
bool FormDataDirectory(Path& out, const char* saveFolder);
// "$XDG_CONFIG_DIR/<folder>", else "<home>/.config/<folder>"; as above.
bool FormConfigDirectory(Path& out, const char* saveFolder);

// Forms both directories of config.saveFolder, logs "file: saving data to %s"
// and "file: config directory is %s", and creates them (mode 0700). Part of
// platform start-up.
void InitUserDirectories(const PlatformConfig& config);

// The per-user data directory (log, save files, scores); empty when there is none.
const char* GetSaveDirectory();
// The per-user configuration directory (options); empty when there is none.
const char* GetConfigDirectory();
