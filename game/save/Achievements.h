#pragma once
// The platform achievements the game grants (numbers 0 to 25). Granting one
// already held changes nothing.

// Nothing while player 0's run record has its results blocked.
// Else unlocks the achievement for the profile signed in on input slot 0
// when the platform has a descriptor for the number (none on this platform,
// so nothing is shown).
void UnlockAchievement(int number);

// For tests: told of every number UnlockAchievement grants; null for none.
using AchievementObserver = void (*)(int number);
void SetAchievementObserver(AchievementObserver observer);
