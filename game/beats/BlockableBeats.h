#pragma once
// Blockable beats, blocked by the runner and sent flying: types 2, 4
// (bobbing on a sine), 87 (its variants cycle), 92 (on the spiral path) and
// 77 (the world-3 boss beat, blocked back at the boss). A block scores
// "xScore - BonusBlock", plays the impact note, rumbles and counts; an
// unblocked touch is a bonk.

#include <cstdint>

#include "game/beats/BeatFamilyRules.h"
#include "game/beats/BeatInstanceKinds.h"
#include "game/beats/BeatTemplate.h"

class BlockBeatTemplate : public BeatTemplate {
public:
    explicit BlockBeatTemplate(const BeatTemplateArgs& args) : BeatTemplate(args) {}

    // A bonk unless guarded or in perfect mode.
    void OnContact(BeatInstance* instance, int playerIndex) override;
    // In perfect mode a level-placed beat is deflected; else, unless guarded, done.
    void OnHit(BeatInstance* instance, int playerIndex) override;
    // The block: OnSuccess, with no test.
    void OnBlock(BeatInstance* instance, int playerIndex) override { OnSuccess(instance, playerIndex); }
    // The deflection: score, impact note, a random direction mostly forward
    // (from two draws of GameRand), re-aimed at depth -4 when level geometry
    // lies ahead on its one-bar flight, scaled by its depth; flight look;
    // done unless guarded; rumble and the blocked-beats count.
    void OnSuccess(BeatInstance* instance, int playerIndex) override;
    // Unless guarded, the bonk: hit and bonk flags, done, stopped.
    void OnFailure(BeatInstance* instance, int playerIndex) override;
    // Retired behind the camera's left edge, and once a deflected beat has
    // flown past its target: its arrival note, then back to its placement.
    bool IsOutOfRange(BeatInstance* instance) override;
};

// The plain blockable beat.
class BeatType02Template : public BlockBeatTemplate {
public:
    using BlockBeatTemplate::BlockBeatTemplate;

    int32_t GetType() const override { return 2; }
    BeatInstance* CreateInstance(int playerIndex, const BeatSpawnRequest& request) override;
    void UpdateInstance(BeatInstance* instance, float dt) override;
    // Back to depth 0.
    void OnReset(BeatInstance* instance, int playerIndex) override;
};

// The sine bob of types 4 and 5 for one step: about its centre by amplitude
// (units) at angularFrequency (radians a second), vertical unless
// horizontal; the centre moves by twice the velocity step.
void StepBeatSineBob(BeatType04Instance* instance, float amplitude, float angularFrequency, bool horizontal, float dt);
// A new bobbing instance for the request: phase 0, centre at the placement.
BeatType04Instance* CreateSineBobInstance(const BeatSpawnRequest& request);

// Bobs up and down: amplitude (units) and period (seconds, a library value:
// 0 or less, or not a number, means no bob).
class BeatType04Template : public BlockBeatTemplate {
public:
    BeatType04Template(const BeatTemplateArgs& args, float amplitude, float period);

    int32_t GetType() const override { return 4; }
    BeatInstance* CreateInstance(int playerIndex, const BeatSpawnRequest& request) override;
    void UpdateInstance(BeatInstance* instance, float dt) override;

    float GetAmplitude() const { return m_amplitude; }
    // Seconds, as the library gave it.
    float GetPeriod() const { return m_period; }
    // Radians per second; 0 without a bob.
    float GetAngularFrequency() const { return m_angularFrequency; }

private:
    float m_amplitude;
    float m_period;
    float m_angularFrequency;
    int32_t m_axis = 0;  // 0: vertical
};

// The variant counter types 87 and 92 share: 0 at start-up, never reset.
int32_t GetBlockVariantCounter();
void SetBlockVariantCounter(int32_t value);

// Each beat takes the next variant of its part groups; placed below 4.1 it
// is raised to 4.25; activated 18 units ahead of the runner.
class BeatType87Template : public BlockBeatTemplate {
public:
    using BlockBeatTemplate::BlockBeatTemplate;

    int32_t GetType() const override { return 87; }
    // One model of the group's scene at the variant counter.
    void CreatePart(int group, BeatInstance* instance) override;
    BeatInstance* CreateInstance(int playerIndex, const BeatSpawnRequest& request) override;
    void UpdateInstance(BeatInstance* instance, float dt) override;
    void OnActivate(BeatInstance*, int) override {}
    void OnReset(BeatInstance* instance, int playerIndex) override;
};

// On the spiral path; placed at exactly 4.0 it is raised to 4.25; cycles its
// variant at idle and at its block.
class BeatType92Template : public BlockBeatTemplate {
public:
    using BlockBeatTemplate::BlockBeatTemplate;

    int32_t GetType() const override { return 92; }
    // One model of every scene of the group, in order.
    void CreatePart(int group, BeatInstance* instance) override;
    BeatInstance* CreateInstance(int playerIndex, const BeatSpawnRequest& request) override;
    void UpdateInstance(BeatInstance* instance, float dt) override;
    void RenderInstance(BeatInstance* instance, BeatRenderQueue* queue) override;
    void OnSuccess(BeatInstance* instance, int playerIndex) override;
    void OnIdle(BeatInstance* instance, int playerIndex) override;
    void OnReset(BeatInstance* instance, int playerIndex) override;
};

// The world-3 boss beat: registered with the boss when made; the boss's fire
// cue 1.5 beats of travel before it is the fire distance ahead of the runner;
// any sweep meeting it is a bonk; blocked, it flies back at the rider in two
// beats, and on arrival the boss is struck.
class BeatType77Template : public BlockBeatTemplate {
public:
    using BlockBeatTemplate::BlockBeatTemplate;

    int32_t GetType() const override { return 77; }
    BeatInstance* CreateInstance(int playerIndex, const BeatSpawnRequest& request) override;
    void UpdateInstance(BeatInstance* instance, float dt) override;
    void OnHit(BeatInstance* instance, int playerIndex) override { OnContact(instance, playerIndex); }
    void OnBlock(BeatInstance* instance, int playerIndex) override { OnSuccess(instance, playerIndex); }
    void OnSuccess(BeatInstance* instance, int playerIndex) override;
    void OnActivate(BeatInstance*, int) override {}
    void OnReset(BeatInstance* instance, int playerIndex) override;
    bool IsOutOfRange(BeatInstance* instance) override;
};
