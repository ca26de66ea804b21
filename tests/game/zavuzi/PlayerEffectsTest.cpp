// How a runner's effects follow it: the mode effects against the per-step
// moving threshold and hits, the state effect's life, rail dust on and off,
// and one dust cloud per foot per touchdown. Effects are bare instances with
// one looping emitter and no particles: emitting until stopped, finished once
// stopped, their age counting the updates they got.

#include <gtest/gtest.h>

#include <vector>

#include "engine/effects/EffectInstance.h"
#include "engine/effects/EffectsEmitter.h"
#include "engine/effects/EffectsFormat.h"
#include "game/levels/GameEffectSet.h"
#include "game/zavuzi/PhysicsPlayer.h"
#include "game/zavuzi/PlayerEffects.h"

namespace {

EffectInstance* BareEffect() {
    auto* effect = new EffectInstance();
    auto* emitter = new EffectsEmitter();
    emitter->duration = 1000.0f;
    emitter->flags = kEmitterLoop;
    emitter->Reset();
    effect->emitters.Append(emitter);
    return effect;
}

float AgeOf(const EffectInstance* effect) { return effect->emitters[0]->age; }

bool Emitting(const EffectInstance* effect) { return (effect->emitters[0]->state & kEmitterEmitting) != 0; }

Matrix4 At(float x, float y) {
    Matrix4 m;
    m.m[12] = x;
    m.m[13] = y;
    return m;
}

// A grounded runner at (x, 1) that moved by step along x since the last step.
PlayerEffectsFrame Frame(float x, float step) {
    PlayerEffectsFrame frame;
    frame.world = At(x, 1.0f);
    frame.position = Vector4(x, 1.0f, 0.5f, 0.0f);
    frame.previousPosition = Vector4(x - step, 1.0f, 0.5f, 0.0f);
    frame.moveState = 2;
    frame.animationId = 1;
    frame.grounded = true;
    return frame;
}

// Hands out bare effects and keeps what it was asked for and given back.
class RecordingDust : public PlayerDustSource {
public:
    ~RecordingDust() override {
        for (EffectInstance* effect : released) delete effect;
    }
    EffectInstance* CreateDust(uint32_t id) override {
        asked.push_back(id);
        if (none) return nullptr;
        EffectInstance* effect = BareEffect();
        made.push_back(effect);
        return effect;
    }
    void ReleaseDust(EffectInstance* effect) override { released.push_back(effect); }

    bool none = false;
    std::vector<uint32_t> asked;
    std::vector<EffectInstance*> made;
    std::vector<EffectInstance*> released;
};

class ModeEffects : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 5; ++i) m_effects[i] = i == 2 ? nullptr : BareEffect();
    }
    void TearDown() override {
        for (EffectInstance* effect : m_effects) delete effect;
    }
    EffectInstance* m_effects[5] = {};
};

TEST_F(ModeEffects, FollowTheRunnerFromTheMovingThresholdAndDieOutBelowIt) {
    const float dt = 1.0f / 60.0f;
    // Exactly at the threshold (from x = 0, so that the distance is exact) counts as moving.
    UpdateModeEffects(m_effects, Frame(0.0f, kPlayerMovingDistance), dt);
    for (int i : {0, 1, 3, 4}) {
        EXPECT_TRUE(Emitting(m_effects[i])) << i;
        EXPECT_FLOAT_EQ(m_effects[i]->transform.position.y, 1.0f) << i;
        EXPECT_FLOAT_EQ(AgeOf(m_effects[i]), dt) << i;
    }
    // Just under the threshold: updated where they are, and stopped.
    UpdateModeEffects(m_effects, Frame(4.0f, kPlayerMovingDistance * 0.999f), dt);
    for (int i : {0, 1, 3, 4}) {
        EXPECT_FALSE(Emitting(m_effects[i])) << i;
        EXPECT_TRUE(m_effects[i]->IsFinished()) << i;
        EXPECT_FLOAT_EQ(m_effects[i]->transform.position.x, 0.0f) << "left where it was: " << i;
        EXPECT_FLOAT_EQ(AgeOf(m_effects[i]), 2.0f * dt) << i;
    }
    // Moving again restarts the finished ones.
    UpdateModeEffects(m_effects, Frame(5.0f, 0.3f), dt);
    for (int i : {0, 1, 3, 4}) {
        EXPECT_TRUE(Emitting(m_effects[i])) << i;
        EXPECT_FLOAT_EQ(AgeOf(m_effects[i]), dt) << i;
    }
    // Running in counts as standing still whatever the speed.
    PlayerEffectsFrame runIn = Frame(6.0f, 0.3f);
    runIn.moveState = 0;
    UpdateModeEffects(m_effects, runIn, dt);
    EXPECT_FALSE(Emitting(m_effects[0]));
}

TEST_F(ModeEffects, AHitRestartsOnlyTheUnfinishedOnesWithoutUpdatingThem) {
    const float dt = 0.5f;
    UpdateModeEffects(m_effects, Frame(1.0f, 0.3f), dt);
    m_effects[4]->Stop();
    PlayerEffectsFrame hit = Frame(2.0f, 0.3f);
    hit.hit = true;
    UpdateModeEffects(m_effects, hit, dt);
    for (int i : {0, 1, 3}) {
        EXPECT_TRUE(Emitting(m_effects[i])) << i;
        EXPECT_FLOAT_EQ(AgeOf(m_effects[i]), 0.0f) << "reset, not updated: " << i;
        EXPECT_FLOAT_EQ(m_effects[i]->transform.position.x, 1.0f) << i;
    }
    EXPECT_TRUE(m_effects[4]->IsFinished()) << "a finished effect is left alone";
    EXPECT_FLOAT_EQ(AgeOf(m_effects[4]), dt);
}

TEST_F(ModeEffects, ScaleAndHeightFollowTheStatesAndTheCharacter) {
    struct Case {
        int moveState;
        int actState;
        int character;
        float scaleY;
        float y;
    };
    const Case cases[] = {
        {2, kActStateIdle, 0, 1.0f, 1.0f},         {2, kActStateSliding, 0, 0.5f, 1.0f},
        {2, kActStateSlideKicking, 0, 0.5f, 1.0f}, {9, kActStateIdle, 0, -1.0f, 1.0f},
        {9, kActStateSliding, 0, 0.5f, 1.0f},      {2, kActStateKicking, 5, 1.0f, 1.151f},
        {9, kActStateIdle, 4, -1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        PlayerEffectsFrame frame = Frame(1.0f, 0.3f);
        frame.moveState = c.moveState;
        frame.actState = c.actState;
        frame.character = c.character;
        UpdateModeEffects(m_effects, frame, 0.0f);
        const Transform& t = m_effects[0]->transform;
        EXPECT_FLOAT_EQ(t.scale.x, 1.0f);
        EXPECT_FLOAT_EQ(t.scale.y, c.scaleY) << c.moveState << "/" << c.actState;
        EXPECT_FLOAT_EQ(t.scale.z, 1.0f);
        EXPECT_FLOAT_EQ(t.position.y, c.y) << "character " << c.character;
    }
}

class StateAndDust : public ::testing::Test {
protected:
    void TearDown() override { delete m_state.stateEffect; }

    // A grounded frame with both feet at the given heights above the runner's y (1).
    PlayerEffectsFrame Feet(float a, float b) {
        m_footA = At(1.125f, 1.0f + a);
        m_footB = At(0.9f, 1.0f + b);
        PlayerEffectsFrame frame = Frame(1.0f, 0.3f);
        frame.footA = &m_footA;
        frame.footB = &m_footB;
        return frame;
    }

    PlayerEffectsState m_state;
    RecordingDust m_dust;
    Matrix4 m_footA, m_footB;
};

TEST_F(StateAndDust, EachFootSpawnsOneCloudPerTouchdown) {
    UpdateStateAndDustEffects(m_state, Feet(0.0f, 0.05f), m_dust, 0.0f);
    ASSERT_EQ(m_dust.released.size(), 2u) << "both feet down after the reset";
    EXPECT_EQ(m_dust.asked, (std::vector<uint32_t>{kGameEffectRunDustCloud, kGameEffectRunDustCloud}));
    EXPECT_FLOAT_EQ(m_dust.released[0]->transform.position.x, 1.125f) << "foot A first";
    EXPECT_FLOAT_EQ(m_dust.released[1]->transform.position.x, 0.9f);
    // Staying down, or rising to just under the threshold, spawns nothing.
    UpdateStateAndDustEffects(m_state, Feet(0.0f, 0.0999f), m_dust, 0.0f);
    EXPECT_EQ(m_dust.released.size(), 2u);
    // Foot A rises to the threshold and comes down again; foot B stays.
    UpdateStateAndDustEffects(m_state, Feet(0.1f, 0.0f), m_dust, 0.0f);
    EXPECT_EQ(m_dust.released.size(), 2u);
    UpdateStateAndDustEffects(m_state, Feet(0.02f, 0.0f), m_dust, 0.0f);
    ASSERT_EQ(m_dust.released.size(), 3u);
    EXPECT_FLOAT_EQ(m_dust.released[2]->transform.position.x, 1.125f);
    EXPECT_EQ(m_state.stateEffect, nullptr) << "foot dust is not kept in the slot";
}

TEST_F(StateAndDust, NoFootDustWhileAirborneRunningInUnanimatedOrWithoutTheBone) {
    struct Case {
        const char* what;
        bool grounded;
        int moveState;
        int animationId;
        bool boneA;
        bool boneB;
        size_t clouds;
    };
    const Case cases[] = {
        {"airborne", false, 2, 1, true, true, 0},
        {"running in", true, 0, 1, true, true, 0},
        {"no animation", true, 2, -1, true, true, 0},
        {"model without foot A", true, 2, 1, false, true, 1},
        {"model without feet", true, 2, 1, false, false, 0},
    };
    for (const Case& c : cases) {
        PlayerEffectsState fresh;
        RecordingDust seen;
        PlayerEffectsFrame frame = Feet(0.0f, 0.0f);
        frame.grounded = c.grounded;
        frame.moveState = c.moveState;
        frame.animationId = c.animationId;
        if (!c.boneA) frame.footA = nullptr;
        if (!c.boneB) frame.footB = nullptr;
        UpdateStateAndDustEffects(fresh, frame, seen, 0.0f);
        EXPECT_EQ(seen.released.size(), c.clouds) << c.what;
        for (EffectInstance* cloud : seen.released)
            EXPECT_NE(cloud->transform.position.x, 0.0f) << c.what << ": no cloud at the origin";
        EXPECT_TRUE(fresh.footARaised == (c.clouds == 0 || !c.boneA)) << c.what;
    }
}

TEST_F(StateAndDust, RailDustLastsWhileTheContactDoesAndIsMadeAgainAfterItsParticlesRanOut) {
    // Feet up, so that only rail dust is asked for.
    PlayerEffectsFrame onRail = Feet(0.5f, 0.5f);
    onRail.railContact = true;
    UpdateStateAndDustEffects(m_state, onRail, m_dust, 0.0f);
    ASSERT_EQ(m_dust.asked, (std::vector<uint32_t>{kGameEffectRailDustCloud}));
    ASSERT_NE(m_state.stateEffect, nullptr);
    EXPECT_TRUE(m_state.railDustOn);
    EXPECT_FLOAT_EQ(m_state.stateEffect->transform.position.z, 0.5f);
    EffectInstance* railDust = m_state.stateEffect;
    UpdateStateAndDustEffects(m_state, onRail, m_dust, 0.0f);
    EXPECT_EQ(m_state.stateEffect, railDust) << "one rail dust while the contact lasts";
    EXPECT_TRUE(m_dust.released.empty());
    EXPECT_EQ(m_dust.asked.size(), 1u);

    // Leaving the rail stops it at once; the slot empties when it has run out.
    PlayerEffectsFrame offRail = Feet(0.5f, 0.5f);
    UpdateStateAndDustEffects(m_state, offRail, m_dust, 0.0f);
    EXPECT_FALSE(m_state.railDustOn);
    ASSERT_EQ(m_state.stateEffect, railDust);
    EXPECT_FALSE(Emitting(railDust));
    UpdateStateAndDustEffects(m_state, offRail, m_dust, 0.0f);
    EXPECT_EQ(m_state.stateEffect, nullptr);
    UpdateStateAndDustEffects(m_state, onRail, m_dust, 0.0f);
    EXPECT_NE(m_state.stateEffect, nullptr) << "the next contact makes new rail dust";
    EXPECT_EQ(m_dust.asked.size(), 2u);

    // The step that makes rail dust judges no feet, even both down.
    PlayerEffectsState fresh;
    RecordingDust seen;
    PlayerEffectsFrame landing = Feet(0.0f, 0.0f);
    landing.railContact = true;
    UpdateStateAndDustEffects(fresh, landing, seen, 0.0f);
    EXPECT_EQ(seen.asked, (std::vector<uint32_t>{kGameEffectRailDustCloud}));
    EXPECT_TRUE(fresh.footARaised && fresh.footBRaised);
    delete fresh.stateEffect;
}

TEST_F(StateAndDust, AHandedOverEffectFollowsTheRunnerUntilItFinishes) {
    EffectInstance* first = BareEffect();
    ReplaceStateEffect(m_state, first);
    ReplaceStateEffect(m_state, nullptr);
    EXPECT_EQ(m_state.stateEffect, first) << "null hands over nothing";
    EffectInstance* second = BareEffect();
    ReplaceStateEffect(m_state, second);  // the first is deleted
    PlayerEffectsFrame frame = Feet(0.5f, 0.5f);
    frame.world = At(7.0f, 2.0f);
    UpdateStateAndDustEffects(m_state, frame, m_dust, 0.25f);
    EXPECT_FLOAT_EQ(second->transform.position.x, 7.0f);
    EXPECT_FLOAT_EQ(AgeOf(second), 0.25f);
    second->Stop();
    UpdateStateAndDustEffects(m_state, frame, m_dust, 0.25f);
    EXPECT_EQ(m_state.stateEffect, nullptr);
    // Without dust to make, a rail contact leaves the slot empty and the feet judged.
    m_dust.none = true;
    frame.railContact = true;
    UpdateStateAndDustEffects(m_state, frame, m_dust, 0.0f);
    EXPECT_EQ(m_state.stateEffect, nullptr);
    EXPECT_FALSE(m_state.railDustOn);
}

}  // namespace
