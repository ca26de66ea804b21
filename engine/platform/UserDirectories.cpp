/*
 * Builds two directory names from the environment, with the home directory as fallback, and keeps
 * them in file-wide paths that the getters hand out. InitUserDirectories fills these paths and
 * creates the directories, so it has to run before the getters are of use. The two directories are
 * formed independently: one can fail and stay empty while the other is set.
 */
#include "engine/platform/UserDirectories.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

#include "engine/core/Str.h"
#include "engine/platform/Platform.h"
#include "engine/platform/os/Files.h"
#include "engine/platform/os/Log.h"

namespace {
Path g_saveDirectory;
Path g_configDirectory;

// $HOME, else the home of the user in the password database (HOME is unset
// for some services and under env -i).
bool GetHomeDirectory(Path& out) {
    const char* home = getenv("HOME");
    if (home != nullptr) return StrCopy(out.text, home, kPathSize);
    struct passwd entry;
    struct passwd* found = nullptr;
    // Holds the strings that entry points to, so it must live until pw_dir has been copied.
    char strings[16384];
    // A user without an entry is not an error to getpwuid_r: it returns 0 and leaves found null.
    if (getpwuid_r(getuid(), &entry, strings, sizeof strings, &found) != 0 || found == nullptr ||
        found->pw_dir == nullptr || found->pw_dir[0] == '\0') {
        LogMessage("file: no home directory found");
        return false;
    }
    return StrCopy(out.text, found->pw_dir, kPathSize);
}

// With folder "demo", a base variable of "/data" gives "/data/demo"; with it unset, home "/home/u"
// and ".config" give "/home/u/.config/demo".
bool FormUserDirectory(Path& out, const char* baseVariable, const char* belowHome, const char* saveFolder) {
    // Cleared first, so that the early return without a home leaves out empty.
    out = Path();
    const char* base = getenv(baseVariable);
    bool fitted;
    if (base != nullptr) {
        fitted = StrFormat(out.text, kPathSize, "%s/%s", base, saveFolder);
    } else {
        Path home;
        if (!GetHomeDirectory(home)) return false;
        fitted = StrFormat(out.text, kPathSize, "%s/%s/%s", home.text, belowHome, saveFolder);
    }
    if (!fitted) {
        // A cut name would be some other directory.
        LogMessage("file: directory name too long: %s", out.text);
        out = Path();
    }
    return fitted;
}
}  // namespace

bool FormDataDirectory(Path& out, const char* saveFolder) {
    return FormUserDirectory(out, "XDG_DATA_HOME", ".local/share", saveFolder);
}

bool FormConfigDirectory(Path& out, const char* saveFolder) {
    // Deliberately XDG_CONFIG_DIR, not XDG_CONFIG_HOME.
    return FormUserDirectory(out, "XDG_CONFIG_DIR", ".config", saveFolder);
}

void InitUserDirectories(const PlatformConfig& config) {
    g_saveDirectory = Path();
    g_configDirectory = Path();
    // Without a save folder both paths stay empty and nothing is created.
    if (config.saveFolder == nullptr) return;
    if (FormDataDirectory(g_saveDirectory, config.saveFolder)) {
        LogMessage("file: saving data to %s", g_saveDirectory.text);
        CreateDirectories(g_saveDirectory.text);
    }
    if (FormConfigDirectory(g_configDirectory, config.saveFolder)) {
        LogMessage("file: config directory is %s", g_configDirectory.text);
        CreateDirectories(g_configDirectory.text);
    }
}

const char* GetSaveDirectory() { return g_saveDirectory.text; }
const char* GetConfigDirectory() { return g_configDirectory.text; }
