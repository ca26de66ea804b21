/*
 * Keeps the local user's name and answers the achievement, storage and presence calls with fixed
 * results or no action.
 */
#include "engine/platform/UserProfile.h"

#include "engine/core/Str.h"

UserProfile::UserProfile(const char* name_, uint32_t value1_, uint32_t value2_)
    : name(), value1(value1_), value2(value2_), isOnline(0) {
    // A null name is stored as an empty one.
    StrCopy(name, name_ != nullptr ? name_ : "", sizeof name);
}

bool UserProfile::IsAchievementUnlocked(const AchievementDescriptor*) const { return false; }
void UserProfile::UnlockAchievement(const AchievementDescriptor*) {}
bool UserProfile::HasStorageDevice() const { return true; }
bool UserProfile::SelectStorageDevice() { return true; }
void UserProfile::ReleaseStorageDevice() {}
void UserProfile::SetPresence(uint32_t) {}
void UserProfile::HandleRowUser(uint32_t) {}
