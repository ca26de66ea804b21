#pragma once
// The goal of each of the 90 rewards, by reward number (the byte of the
// save's reward flags): shown by the reward popup and the rewards page.

#include "game/save/SaveGameData.h"

extern const char* const RewardTexts[kSaveRewardCount];
