#pragma once
// The other beats of the boss fights of worlds 0 to 2: type 62 (the
// fireball the Sky boss dives after, a trampoline), 64 (the Waters boss's
// rail beat), 66 (the depth drop), 69 (the barrels the Waters boss throws),
// 71 (the shot the Super-Nature boss fires), 72 (dropped on the runner) and
// 73 (falls and lands). What each boss takes from them is listed in
// BossBeatSignals.h; without their world's boss in the level they touch no
// boss and keep the rest of their rules.

#include <cstdint>

#include "game/beats/BeatTypeTemplate.h"
#include "game/beats/JumpPadBeats.h"

class BeatType62Template : public BeatTypes27To28Template {
public:
    explicit BeatType62Template(const BeatTemplateArgs& args) : BeatTypes27To28Template(args, 0) {}

    int32_t GetType() const override { return 62; }
    BeatInstance* CreateInstance(int playerIndex, const BeatSpawnRequest& request) override;
    // Unless guarded: comes into play 4.5 s of the run ahead of the runner;
    // passing the boss's x it stops dead once the boss is struck, else hands
    // the boss its velocity once.
    void UpdateInstance(BeatInstance* instance, float dt) override;
    // Unless guarded: OnSuccess.
    void OnContact(BeatInstance* instance, int playerIndex) override;
    // Unless guarded: only the perfect-mode rule.
    void OnHit(BeatInstance* instance, int playerIndex) override;
    // Unless guarded: effect slot 2, "xScore - BonusGoomba", sound 224; done,
    // and the boss struck.
    void OnSuccess(BeatInstance* instance, int playerIndex) override;
    // The trampoline bonk: hit, the trampoline-bonk flag, done, stopped.
    void OnFailure(BeatInstance* instance, int playerIndex) override;
};

class BeatType64Template : public SingleBeatTypeTemplate<64> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;

    // Unless guarded: moves; the boss's rail request 1, then 2 at the boss.
    void UpdateInstance(BeatInstance* instance, float dt) override;
    // Unless guarded: OnFailure.
    void OnContact(BeatInstance* instance, int playerIndex) override;
    void OnKick(BeatInstance* instance, int playerIndex) override { OnSuccess(instance, playerIndex); }
    // Unless the player is hit: effect slot 2, the note, 1000 points. In any
    // case done and the boss struck.
    void OnSuccess(BeatInstance* instance, int playerIndex) override;
    // The player is hit.
    void OnFailure(BeatInstance* instance, int playerIndex) override;
};

class BossDepthDropTemplate : public SingleBeatTypeTemplate<66> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;

    // Also queues the player's "BossDepthDrop2" (fatal when no library has
    // it) at the drop height, 0.3555556 ahead.
    BeatInstance* CreateInstance(int playerIndex, const BeatSpawnRequest& request) override;
    // Unless guarded: moves; rising through the drop height, the splash;
    // never above the sink height; removed 2 behind the runner.
    void UpdateInstance(BeatInstance* instance, float dt) override;
    // Unless guarded: the player is hit; success and done.
    void OnContact(BeatInstance* instance, int playerIndex) override;
    // Unless guarded: the note once; done once passed.
    void OnHit(BeatInstance* instance, int playerIndex) override;
    void OnIdle(BeatInstance*, int) override {}
    void OnActivate(BeatInstance*, int) override {}
};

class BeatType69Template : public SingleBeatTypeTemplate<69> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;

    // Fills the first free of the boss's barrel slots, if any.
    BeatInstance* CreateInstance(int playerIndex, const BeatSpawnRequest& request) override;
    // Unless guarded: launched from the boss's launch point once the boss
    // reaches it, then falls until it drops into the water (hidden, still).
    void UpdateInstance(BeatInstance* instance, float dt) override;
    void OnIdle(BeatInstance*, int) override {}
    void OnActivate(BeatInstance*, int) override {}
    // The spawned flag stays clear until the launch.
    void OnSpawn(BeatInstance* instance, int playerIndex) override;
    // Back to depth 0.
    void OnReset(BeatInstance* instance, int playerIndex) override;
};

class BeatType71Template : public SingleBeatTypeTemplate<71> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;

    // Unless guarded: moves; its sound 22 frames before it reaches the boss,
    // and the boss's shot cue there.
    void UpdateInstance(BeatInstance* instance, float dt) override;
    // Unless guarded: OnFailure.
    void OnContact(BeatInstance* instance, int playerIndex) override;
    void OnKick(BeatInstance* instance, int playerIndex) override { OnSuccess(instance, playerIndex); }
    // Unless the player is hit: effect slot 2, "xScore - BonusGoomba". In
    // any case done and the boss struck.
    void OnSuccess(BeatInstance* instance, int playerIndex) override;
    // The player is hit; done.
    void OnFailure(BeatInstance* instance, int playerIndex) override;
};

class BeatType72Template : public SingleBeatTypeTemplate<72> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;

    BeatInstance* CreateInstance(int playerIndex, const BeatSpawnRequest& request) override;
    // Unless guarded: once idle, its sound 17 ahead of the runner, the boss's
    // attack cue at 16, and it falls once nearer than 12; else it holds still.
    void UpdateInstance(BeatInstance* instance, float dt) override;
    void OnActivate(BeatInstance*, int) override {}
    void OnReset(BeatInstance* instance, int playerIndex) override;
};

class BeatType73Template : public SingleBeatTypeTemplate<73> {
public:
    using SingleBeatTypeTemplate::SingleBeatTypeTemplate;

    BeatInstance* CreateInstance(int playerIndex, const BeatSpawnRequest& request) override;
    // Moves; its sound 67 frames before the first runner reaches it; once
    // idle and down on the ground, lands there with a camera shake and a
    // big rumble for that runner.
    void UpdateInstance(BeatInstance* instance, float dt) override;
    // The base's, and the beat stays in play.
    void OnSpawn(BeatInstance* instance, int playerIndex) override;
    void OnReset(BeatInstance* instance, int playerIndex) override;
};
