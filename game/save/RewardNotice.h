#pragma once
// How the save game tells of a newly unlocked reward. The popup belongs to
// the HUD, which sits above the save and installs itself here at start-up.

using RewardNoticeHook = void (*)(int reward);
// Null: a reward is unlocked without a popup.
void SetRewardNoticeHook(RewardNoticeHook hook);
// Calls the hook with the reward (0 to 89) when one is set.
void ShowRewardNotice(int reward);
