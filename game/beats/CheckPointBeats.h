#pragma once
// Checkpoints (33) and the companion standing at each (34). Both show part
// index 1 for the checkpoint the player restarts from (the saved one: the
// player's checkpoint within 0.1 of the beat) and keep that look across a
// restart, which resets them in place.

#include <cstdint>

#include "game/beats/BeatTypeTemplate.h"

// The player has a checkpoint within 0.1 of the instance's position.
bool IsSavedCheckpoint(const BeatInstance* instance, int playerIndex);
// The companion's scale by its template name (ignoring case): 0.8333333,
// 0.75, 0.85, 0.8333333, 0.75 for "CheckPoint_Companion" and
// "CheckPoint2_Companion" to "CheckPoint5_Companion", else 1.
float GetCheckPointCompanionScale(const char* name);
// No companion for these (character, world index) pairs: (2, 0), (3, 1),
// (4, 2), (6, 3), (7, 4).
bool IsCheckPointCompanionSuppressed(uint32_t character, int world);

class CheckPointTemplate : public SingleBeatTypeTemplate<33> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;

    // Every scene of the group, in order.
    void CreatePart(int group, BeatInstance* instance) override;
    // The saved one shows part index 1. Spawns the companion named after it
    // ("<name>_Companion") when there is such a template, the character and
    // world allow one and the name fits in a beat name.
    BeatInstance* CreateInstance(int playerIndex, const BeatSpawnRequest& request) override;
    void UpdateInstance(BeatInstance* instance, float dt) override;
    bool RestsOutOfReach(const BeatInstance*) const override { return true; }
    // Unless guarded: OnSuccess.
    void OnContact(BeatInstance* instance, int playerIndex) override;
    // Unless guarded: a success first on world 1's level 19; then a failure once passed.
    void OnHit(BeatInstance* instance, int playerIndex) override;
    // The saved one is only done; any other saves the player's and the
    // boss's checkpoint here, with its sound, look, effect and rumble.
    void OnSuccess(BeatInstance* instance, int playerIndex) override;
    // Skipped: once (the success flag), "xScore - BonusCheckpointSkip" not
    // multiplied, shown above the player with the HUD's banner.
    void OnFailure(BeatInstance* instance, int playerIndex) override;
    // The player's pending checkpoint becomes this one; another than the
    // saved one also plays its idle look and effect.
    void OnIdle(BeatInstance* instance, int playerIndex) override;
    void OnActivate(BeatInstance* instance, int playerIndex) override;
    // The saved one shows its look again and is not done.
    void OnReset(BeatInstance* instance, int playerIndex) override;
    bool IsOutOfRange(BeatInstance* instance) override;
};

class CheckPointCompanionTemplate : public SingleBeatTypeTemplate<34> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;

    // Every scene of the group, in order, scaled by the name.
    void CreatePart(int group, BeatInstance* instance) override;
    // The saved one's shows part index 1; registered as the manager's checkpoint instance.
    BeatInstance* CreateInstance(int playerIndex, const BeatSpawnRequest& request) override;
    void UpdateInstance(BeatInstance* instance, float dt) override;
    bool RestsOutOfReach(const BeatInstance*) const override { return true; }
    // Its reference is the manager's checkpoint slot, through which nothing moves it.
    bool RestsWhileReferenced() const override { return true; }
    void OnContact(BeatInstance* instance, int playerIndex) override;
    void OnHit(BeatInstance* instance, int playerIndex) override;
    void OnSuccess(BeatInstance* instance, int playerIndex) override;
    void OnFailure(BeatInstance* instance, int playerIndex) override;
    void OnIdle(BeatInstance* instance, int playerIndex) override;
    void OnActivate(BeatInstance* instance, int playerIndex) override;
    void OnReset(BeatInstance* instance, int playerIndex) override;
    bool IsOutOfRange(BeatInstance* instance) override;
};
