#pragma once
// The end-of-level cannon (58) and its target (59). The end beat places
// them; they reach the runner through its cannon stage and current cannon,
// which the runner's cannon states advance.

#include "game/beats/BeatTypeTemplate.h"

class BeatType58Template : public SingleBeatTypeTemplate<58> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;

    // Every scene of the group, in order.
    void CreatePart(int group, BeatInstance* instance) override;
    // Registered as the player's manager's cannon (a reference).
    BeatInstance* CreateInstance(int playerIndex, const BeatSpawnRequest& request) override;
    void UpdateInstance(BeatInstance* instance, float dt) override;
    // Only holds it in place.
    void OnContact(BeatInstance* instance, int playerIndex) override;
    void OnHit(BeatInstance* instance, int playerIndex) override;
    // The shot, when the player fires: the muzzle flash, the shot look when
    // the cannon has one, the sound, done; the run counts as a miss until
    // the target is reached. No guard.
    void OnSuccess(BeatInstance* instance, int playerIndex) override;
    // The common idle, then turned to 135 degrees about z in any case.
    void OnIdle(BeatInstance* instance, int playerIndex) override;
    // The common activation, then handed to the runner in any case (cannon stage 1).
    void OnActivate(BeatInstance* instance, int playerIndex) override;
};

class BeatType59Template : public SingleBeatTypeTemplate<59> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;

    // Registered as the player's manager's target (a reference).
    BeatInstance* CreateInstance(int playerIndex, const BeatSpawnRequest& request) override;
    // Idle (part group 1 once) only once the shot is in flight (cannon stage
    // 3); activated (part group 2 looping) when the idle clip reaches its
    // last frame.
    void UpdateInstance(BeatInstance* instance, float dt) override;
    // The runner landed: stage 5, put 0.5 before the target at its own
    // height, the signed offset of the two centres stored and its ring
    // shown (achievement 17 within 1.0). No guard.
    void OnContact(BeatInstance* instance, int playerIndex) override;
    // A miss.
    void OnHit(BeatInstance* instance, int playerIndex) override;
    // Only the update makes the target idle.
    void OnIdle(BeatInstance* instance, int playerIndex) override;
    void OnActivate(BeatInstance* instance, int playerIndex) override;
};
