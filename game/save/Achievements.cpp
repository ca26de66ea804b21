#include "game/save/Achievements.h"

#include "engine/platform/LocalUserProfile.h"
#include "engine/platform/PlatformServices.h"

namespace {
AchievementObserver g_achievementObserver = nullptr;
}

void UnlockAchievement(int number) {
    if (g_achievementObserver != nullptr) g_achievementObserver(number);
    AchievementDescriptor* achievement = PlatformServices::GetAchievement(number);
    LocalUserProfile* user = PlatformServices::GetLocalUser();
    if (achievement != nullptr && user != nullptr) user->UnlockAchievement(achievement);
}

void SetAchievementObserver(AchievementObserver observer) { g_achievementObserver = observer; }
