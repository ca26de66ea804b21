#pragma once
// The level's start marker (29), its end beat (30) and the base under
// the end cannon (31).

#include <cstdint>

#include "game/beats/BeatTypeTemplate.h"

// Beats that stand through the end of the level stay in play this much
// longer behind the camera than an ordinary beat (units).
constexpr float kBeatLongRangeMargin = 17.0f;

// Never while the player respawns or before the spawn trigger; else the
// instance's x + kBeatLongRangeMargin lies behind the left edge of the
// player camera's range. False without a camera.
bool IsBeatFarBehindCamera(const BeatInstance* instance);
// The player's score raised by points as they stand, not multiplied by the
// mode (held at the largest score); nothing without a run record.
void RaiseBeatScoreUnmultiplied(int playerIndex, int32_t points);

// Fires "ChallengeStart" when the runner first comes within the idle
// distance, and again after the restart that follows a bonk.
class BeatType29Template : public SingleBeatTypeTemplate<29> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;

    // Part group 0 played once at once.
    BeatInstance* CreateInstance(int playerIndex, const BeatSpawnRequest& request) override;
    // An idle instance that has not succeeded succeeds; the idle flag is
    // cleared every frame, so the idle trigger fires again while in reach.
    void UpdateInstance(BeatInstance* instance, float dt) override;
    // Part groups 0 and 3 once, the current mode's "ChallengeStart" effect,
    // done. No guard.
    void OnSuccess(BeatInstance* instance, int playerIndex) override;
    void OnFailure(BeatInstance* instance, int playerIndex) override;
    // The common activation, then part group 2 once whatever the player's state.
    void OnActivate(BeatInstance* instance, int playerIndex) override;
    // After a bonk (the player's hit flag set) the next update succeeds again.
    void OnReset(BeatInstance* instance, int playerIndex) override;
};

// The end of the level. Params word 1: the exit world number (world + 1, 0
// or less the current one); word 2: the exit level number (level + 1);
// word 3: the exit id, 0 for the ordinary end, else an alternate end that
// the level code finishes (BeatManager::FinishAtEndSequence).
class EndSequenceTemplate : public SingleBeatTypeTemplate<30> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;

    // Registers itself with the player's manager as its end (or alternate
    // end) and spawns the balloons, and for an ordinary end outside the
    // retro worlds the cannon, its base and the target that the manager
    // does not hold yet. Templates missing by name are fatal.
    BeatInstance* CreateInstance(int playerIndex, const BeatSpawnRequest& request) override;
    void UpdateInstance(BeatInstance* instance, float dt) override;
    bool RestsOutOfReach(const BeatInstance*) const override { return true; }
    void OnContact(BeatInstance* instance, int playerIndex) override;
    void OnHit(BeatInstance* instance, int playerIndex) override;
    // The run reached the end: scored (the perfect bonus only for a perfect
    // run), the player finished, the first end's exit kept, the level
    // completed unless a cannon shot follows or several players play, the
    // cannon sequence moved next to this end, the end effect, sound and the
    // HUD's outro.
    void OnSuccess(BeatInstance* instance, int playerIndex) override;
    void OnFailure(BeatInstance* instance, int playerIndex) override;
};

// The static base under the end cannon; "EndCannonBase" and "OXCannonBase"
// register with the player's manager for the cannon states.
class CannonBaseTemplate : public SingleBeatTypeTemplate<31> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;

    BeatInstance* CreateInstance(int playerIndex, const BeatSpawnRequest& request) override;
    void UpdateInstance(BeatInstance* instance, float dt) override;
    // Unless guarded: part group 3 once, effect slot 2, done.
    void OnContact(BeatInstance* instance, int playerIndex) override;
    void OnHit(BeatInstance* instance, int playerIndex) override;
    bool IsOutOfRange(BeatInstance* instance) override;
};
