#pragma once
// Obstacles the bosses of worlds 0 to 2 throw, catch or are hit by: types
// 61 (the shot sent back at the Sky boss), 65, 67 and 68 (with the Waters
// boss) and 70 (thrown by the Super-Nature boss). They keep the obstacle
// rules (a touch bonks, getting past scores) and time their looks, sounds and
// boss signals by their distance from the boss (BossBeatSignals.h). Without
// their world's boss in the level they touch no boss and fire none of those.

#include <cstdint>

#include "game/beats/ObstacleBeats.h"

struct BeatParams;

class BeatType61Template : public ObstacleBeatTemplate {
public:
    explicit BeatType61Template(const BeatTemplateArgs& args);

    int32_t GetType() const override { return 61; }
    BeatInstance* CreateInstance(int playerIndex, const BeatSpawnRequest& request) override;
    void UpdateInstance(BeatInstance* instance, float dt) override;
    // Nothing when guarded, after the success or in perfect mode; else the bonk.
    void OnContact(BeatInstance* instance, int playerIndex) override;
    // Unless guarded or after the success: the family's.
    void OnHit(BeatInstance* instance, int playerIndex) override;
    // Part group 3 once, effect slot 2, the note, the slide or avoid bonus;
    // done and success. Its callers test the success flag.
    void OnSuccess(BeatInstance* instance, int playerIndex) override;
    // Unless guarded: effect slot 0 (twice above 27 units a second) and the shot lowered.
    void OnIdle(BeatInstance* instance, int playerIndex) override;
    // Unless guarded: the sound of its speed (none from 27), part group 1
    // looping, effect slot 1.
    void OnActivate(BeatInstance* instance, int playerIndex) override;
    void OnReset(BeatInstance* instance, int playerIndex) override;
};

// Keeps pace with the boss and comes into play by it.
class BeatType65Template : public ObstacleBeatTemplate {
public:
    explicit BeatType65Template(const BeatTemplateArgs& args);

    int32_t GetType() const override { return 65; }
    BeatInstance* CreateInstance(int playerIndex, const BeatSpawnRequest& request) override;
    void UpdateInstance(BeatInstance* instance, float dt) override;
    // Once: part group 3 once, effect slot 2, sound 26 at volume 1; done and
    // success, no score.
    void OnSuccess(BeatInstance* instance, int playerIndex) override;
    // Unless guarded: part group 1 looping.
    void OnIdle(BeatInstance* instance, int playerIndex) override;
    void OnActivate(BeatInstance*, int) override {}
};

// Thrown up out of the water at the runner from the catch height.
class BeatType67Template : public ObstacleBeatTemplate {
public:
    explicit BeatType67Template(const BeatTemplateArgs& args);

    int32_t GetType() const override { return 67; }
    BeatInstance* CreateInstance(int playerIndex, const BeatSpawnRequest& request) override;
    void UpdateInstance(BeatInstance* instance, float dt) override;
    void OnIdle(BeatInstance*, int) override {}
    void OnActivate(BeatInstance*, int) override {}
};

// Thrown by the boss from its launch point; splashes into the water.
class BeatType68Template : public ObstacleBeatTemplate {
public:
    explicit BeatType68Template(const BeatTemplateArgs& args);

    int32_t GetType() const override { return 68; }
    BeatInstance* CreateInstance(int playerIndex, const BeatSpawnRequest& request) override;
    void UpdateInstance(BeatInstance* instance, float dt) override;
    // Once: the note on the beat, the slide or avoid bonus; done and success.
    void OnSuccess(BeatInstance* instance, int playerIndex) override;
    void OnIdle(BeatInstance*, int) override {}
    void OnActivate(BeatInstance*, int) override {}
};

// Thrown by the boss along an arc that ends at its placement. The throw
// lives in the instance's params (type 70): words 1 to 5 the x controls,
// 6 to 10 the y controls, 11 the timer (minus the duration while waiting,
// counting down in flight), 12 the duration (seconds).
class BeatType70Template : public ObstacleBeatTemplate {
public:
    explicit BeatType70Template(const BeatTemplateArgs& args);

    int32_t GetType() const override { return 70; }
    BeatInstance* CreateInstance(int playerIndex, const BeatSpawnRequest& request) override;
    void UpdateInstance(BeatInstance* instance, float dt) override;
    // Whatever the player's state: the landed look and a hit, no bonk flag.
    void OnContact(BeatInstance* instance, int playerIndex) override;
    void OnIdle(BeatInstance*, int) override {}
    // The arc again from the saved placement.
    void OnReset(BeatInstance* instance, int playerIndex) override;
};

// Type 70's throw into params for a placement (xp, yp), the approach
// velocity x and the boss's track height: a flight of the time the runner
// takes to close 16 units on the beat, along two quadratic curves from
// (xp - 1.5 d, height) over height + 3 and through its placement, d the
// beat's travel in that time. When the runner does not close on the beat
// (approach velocity at or above the run speed) the duration is 0: no throw.
void BuildNatureBossThrowArc(float xp, float yp, float approachVelocityX, float height, BeatParams& params);
