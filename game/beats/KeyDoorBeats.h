#pragma once
// Keys (43 to 49) and their doors (50 to 56). A key is taken by running
// through it, but only in a world whose special level has been completed;
// before that it shows its other part and the runner passes through it. A
// door opens for a player who holds its key's bit, and hits the runner
// otherwise; the key is not used up.

#include <cstdint>

#include "game/beats/BeatTypeTemplate.h"

// The key bit of a key type (43..49) or of the door of the same column
// (50..56); 0 for any other type. The bits do not follow the type order.
uint8_t GetKeyBit(int32_t type);

// Types 43 to 49.
class BeatTypes43To49Template : public SharedBeatTypeTemplate<> {
public:
    using SharedBeatTypeTemplate::SharedBeatTypeTemplate;

    // Group 1 holds both looks of the key: one part for each of its scenes, in order.
    void CreatePart(int group, BeatInstance* instance) override;
    void OnSpawnQueued(int playerIndex) override { (void)playerIndex; }
    void UpdateInstance(BeatInstance* instance, float dt) override;
    // Unless guarded, OnSuccess.
    void OnContact(BeatInstance* instance, int playerIndex) override;
    // Passed untouched: done, without score.
    void OnHit(BeatInstance* instance, int playerIndex) override;
    // Collects the key, when the world's special level is completed.
    void OnSuccess(BeatInstance* instance, int playerIndex) override;
    // Part 0 of group 1 (takeable, with the idle effect) or part 1 (not yet).
    void OnIdle(BeatInstance* instance, int playerIndex) override;
    // The idle choice, from the moment the key is made.
    void OnReset(BeatInstance* instance, int playerIndex) override;
};

// Types 50 to 56.
class BeatTypes50To56Template : public SharedBeatTypeTemplate<> {
public:
    using SharedBeatTypeTemplate::SharedBeatTypeTemplate;

    void UpdateInstance(BeatInstance* instance, float dt) override;
    // Unless guarded, OnSuccess, and done.
    void OnContact(BeatInstance* instance, int playerIndex) override;
    // Passed untouched: done, without score.
    void OnHit(BeatInstance* instance, int playerIndex) override;
    // Opens for the key's bit (the door stays in play); else the runner is hit.
    void OnSuccess(BeatInstance* instance, int playerIndex) override;
};
