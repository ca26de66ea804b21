/*
 * Answers yes/no rules from the tuning values, an instance and a player's slot, and starts a timed
 * rumble.
 */
#include "game/beats/BeatReactionRules.h"

#include "game/beats/BeatInstance.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/PhysicsPlayer.h"
#include "game/zavuzi/PlayerInput.h"
#include "game/zavuzi/PlayerSlots.h"

bool IsBeatPerfectModeSuccess(const BeatInstance* instance) {
    return Tuning::DebugPerfectMode && instance->GetPlacementFlag() != 0;
}

bool IsBeatPassedBy(const BeatInstance* instance, int playerIndex, float margin) {
    const PhysicsPlayer* player = GetPlayer(playerIndex);
    if (player == nullptr) return false;
    float bounds[4];
    instance->GetTemplate()->GetBounds(bounds);
    // GetBounds gives edges relative to the beat: at x 10 with right edge 1 and margin 0.2666667,
    // the player must be beyond 10.7333.
    return player->GetPosition2D().x > instance->GetPosition().x + bounds[2] - margin;
}

void RumbleBeatSmall(int playerIndex) {
    if (playerIndex < 0 || playerIndex >= kPlayerCount) return;
    // 60 / BPM is the seconds in one beat, so 0.5 beats at 120 BPM lasts 0.25 seconds.
    RumbleSlot(playerIndex, Tuning::RumbleSmallMagnitude, 60.0f * Tuning::RumbleSmallDuration / Tuning::TimingLevelBpm);
}
