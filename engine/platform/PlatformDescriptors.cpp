/*
 * Each constructor zeroes the whole name array first, so a descriptor made from an id alone reads
 * as unnamed.
 */
#include "engine/platform/PlatformDescriptors.h"

#include "engine/core/Str.h"

LeaderboardDescriptor::LeaderboardDescriptor(uint32_t id_) : name(), id(id_) {}

LeaderboardDescriptor::LeaderboardDescriptor(const char* name_, uint32_t id_) : name(), id(id_) {
    StrCopyOrDie(name, name_, sizeof name);
}

AchievementDescriptor::AchievementDescriptor(uint32_t id_) : name(), id(id_) {}
