#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "engine/platform/Platform.h"

int GetLanguage() {
    const char* lang = std::getenv("LANG");
    if (lang == nullptr) return 1;
    // "ge" and "jp" are what the game has always compared, not "de" and "ja".
    static const char* const kCodes[] = {"en", "fr", "it", "ge", "es", "jp"};
    for (int i = 0; i < 6; ++i)
        if (strncasecmp(lang, kCodes[i], 2) == 0) return i + 1;
    return 1;
}

bool IsRegionUS() {
    const char* lang = std::getenv("LANG");
    if (lang == nullptr) return false;
    const char* underscore = strchr(lang, '_');
    if (underscore == nullptr) return false;
    return strncasecmp(underscore + 1, "US", 2) == 0;
}
