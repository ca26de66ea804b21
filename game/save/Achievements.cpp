/*
 * Grants achievements for player 0 by passing a number to an optional observer and then to the
 * signed-in profile. The observer hears of a number even when the platform has no descriptor or
 * nobody is signed in, but not while results are blocked.
 */
#include "game/save/Achievements.h"

#include "engine/platform/LocalUserProfile.h"
#include "engine/platform/PlatformServices.h"
#include "game/levels/PlayerFacts.h"
#include "game/save/RunRecord.h"

namespace {
AchievementObserver g_achievementObserver = nullptr;
}

void UnlockAchievement(int number) {
    const RunRecord* run = GetRunRecord(0);
    if (run != nullptr && run->AreResultsBlocked()) return;
    if (g_achievementObserver != nullptr) g_achievementObserver(number);
    AchievementDescriptor* achievement = PlatformServices::GetAchievement(number);
    LocalUserProfile* user = Players::GetUserProfile(0);
    if (achievement != nullptr && user != nullptr) user->UnlockAchievement(achievement);
}

void SetAchievementObserver(AchievementObserver observer) { g_achievementObserver = observer; }
