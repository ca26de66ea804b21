/*
 * Passes a reward number to the one installed hook, or drops it silently.
 */
#include "game/save/RewardNotice.h"

namespace {
RewardNoticeHook g_rewardNoticeHook = nullptr;
}

void SetRewardNoticeHook(RewardNoticeHook hook) { g_rewardNoticeHook = hook; }

void ShowRewardNotice(int reward) {
    if (g_rewardNoticeHook != nullptr) g_rewardNoticeHook(reward);
}
