#pragma once
// The platform achievements the game grants (numbers 0 to 25). Granting one
// already held changes nothing.

// Unlocks the achievement for the signed-in profile when the platform has a
// descriptor for the number (none on this platform, so nothing is shown).
void UnlockAchievement(int number);

// For tests: told of every number UnlockAchievement is given; null for none.
using AchievementObserver = void (*)(int number);
void SetAchievementObserver(AchievementObserver observer);
