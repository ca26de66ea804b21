// The effect pools: what a pooled effect lives through, and when it is
// deleted (its particles gone, the pools cleared or shut down, or no pool).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/effects/EffectInstance.h"
#include "engine/effects/EffectsEmitter.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/scene/SceneNode.h"
#include "game/levels/EffectPools.h"
#include "tests/engine/effects/EffectsTestSupport.h"
#include "tests/game/levels/LevelsTestSupport.h"

namespace {

// "Spark" bursts one particle of a second's life and stops emitting after
// 0.05 s; "Fountain" emits for ever; "Empty" has no emitter.
EffectsFileDef PoolEffects() {
    // Effects refer to emitters by their index in def.emitters: the burst emitter is 0 and the
    // looping copy appended below is 1.
    EffectsFileDef def = OneEmitter(kEmitterStartBurst, 0.0f, 0.05f);
    EmitterDef endless = def.emitters[0];
    // The loop flag overrides the 0.05 s the copy inherits, so this emitter does not run out and
    // its effect goes away just by being deleted.
    endless.flags = kEmitterStartBurst | kEmitterLoop;
    def.emitters.push_back(endless);
    def.effects = {{"Spark", {0}}, {"Fountain", {1}}, {"Empty", {}}};
    return def;
}

class EffectPoolsTest : public EffectsTest {
protected:
    // The flat material is created before the effects file is loaded, as its emitters use it, and
    // TearDown drops the two in the opposite order.
    void SetUp() override {
        EffectsTest::SetUp();
        m_flat = std::make_unique<CountingFlatMaterial>();
        m_bytes = EffectsBytes(PoolEffects());
        m_effects = LoadEffectsBytes(m_bytes);
    }
    void TearDown() override {
        // Pooled instances have to go first, while the effects file and material they were made
        // from still exist. Some tests have already shut the pools down by now, so a second
        // shutdown must do nothing.
        ShutdownEffectPools();
        m_effects->Release();
        m_flat.reset();
        EffectsTest::TearDown();
    }
    // The new instance belongs to the caller until DeferEffectRelease takes it over.
    EffectInstance* Make(const char* name) { return m_effects->CreateInstance(m_effects->FindEffect(name)); }

    // Users() counts the live emitters drawing with this material, so it tells a deleted effect
    // from one merely taken out of its pool. "Empty" has no emitter and does not count.
    std::unique_ptr<CountingFlatMaterial> m_flat;
    std::string m_bytes;
    EffectsResource* m_effects = nullptr;
};

constexpr float kStep = 1.0f / 60.0f;

}  // namespace

TEST_F(EffectPoolsTest, APooledEffectLivesUntilItsLastParticleDies) {
    InitEffectPools();
    SceneNode* pool = GetEffectPool(0);
    ASSERT_NE(pool, nullptr);
    ASSERT_NE(GetEffectPool(1), nullptr);
    EXPECT_NE(GetEffectPool(1), pool);
    EXPECT_STREQ(pool->GetName(), "effects");
    EXPECT_EQ(pool->GetParent(), nullptr);

    // The pointer stays usable after the handover for as long as the pool still holds the effect.
    EffectInstance* spark = Make("Spark");
    DeferEffectRelease(spark, 0);
    DeferEffectRelease(Make("Empty"), 0);
    ASSERT_EQ(pool->GetEffectCount(), 2);
    ASSERT_EQ(m_flat->Users(), 1);

    UpdateEffectPools(kStep);
    ASSERT_EQ(pool->GetEffectCount(), 1) << "an effect without emitters goes on the first update";
    EXPECT_EQ(pool->GetEffect(0), spark);
    EXPECT_EQ(spark->emitters[0]->particleSystem->count, 1);

    // The spark stops emitting after 0.05 s; its particle lives on for a second.
    int steps = 1;
    // The update above was step 1. The particle is looked at just while the pool still has the
    // effect, since the pointer dangles once it is deleted. The limit of 200 steps, over three
    // seconds, ends the loop if the effect is never removed.
    while (pool->GetEffectCount() == 1 && steps < 200) {
        EXPECT_EQ(spark->emitters[0]->particleSystem->count, 1) << "kept with a live particle, step " << steps;
        UpdateEffectPools(kStep);
        ++steps;
    }
    EXPECT_EQ(pool->GetEffectCount(), 0);
    // One second is 60 steps of 1/60 s. The window from 59 to 62 leaves room for rounding and for
    // the step in which the particle is born.
    EXPECT_GE(steps, 59) << "deleted before its particle died";
    EXPECT_LE(steps, 62) << "kept after its particle died";
    EXPECT_EQ(m_flat->Users(), 0) << "taken out of the pool but not deleted";
    EXPECT_EQ(GetEffectPool(1)->GetEffectCount(), 0);
}

TEST_F(EffectPoolsTest, ClearingAndShutdownDeleteEveryPooledEffectAtOnce) {
    InitEffectPools();
    DeferEffectRelease(Make("Fountain"), 0);
    DeferEffectRelease(Make("Spark"), 0);
    // One effect goes into the second pool, so clearing the first alone would leave a user behind.
    DeferEffectRelease(Make("Fountain"), 1);
    UpdateEffectPools(kStep);
    ASSERT_EQ(m_flat->Users(), 3);

    ClearEffectPools();
    EXPECT_EQ(m_flat->Users(), 0);
    ASSERT_NE(GetEffectPool(0), nullptr) << "the pools stay";
    EXPECT_EQ(GetEffectPool(0)->GetEffectCount(), 0);
    EXPECT_EQ(GetEffectPool(1)->GetEffectCount(), 0);
    UpdateEffectPools(kStep);

    // The cleared pools must still accept effects, and shutdown must delete what they hold without
    // a clear before it.
    DeferEffectRelease(Make("Fountain"), 1);
    ASSERT_EQ(m_flat->Users(), 1);
    ShutdownEffectPools();
    EXPECT_EQ(m_flat->Users(), 0);
    EXPECT_EQ(GetEffectPool(0), nullptr);
    EXPECT_EQ(GetEffectPool(1), nullptr);
    UpdateEffectPools(kStep);  // nothing to update
    ClearEffectPools();
}

TEST_F(EffectPoolsTest, WithoutThatPoolAnEffectIsDeletedAtOnce) {
    DeferEffectRelease(nullptr, 0);
    DeferEffectRelease(Make("Fountain"), 0);
    EXPECT_EQ(m_flat->Users(), 0) << "before the pools exist";

    InitEffectPools();
    // The pools are 0 and 1, so these are the nearest indices on either side.
    for (int pool : {-1, 2}) {
        DeferEffectRelease(Make("Fountain"), pool);
        EXPECT_EQ(m_flat->Users(), 0) << "pool " << pool;
    }
    EXPECT_EQ(GetEffectPool(-1), nullptr);
    EXPECT_EQ(GetEffectPool(2), nullptr);
    // With the pools in place a null effect must not become an entry either.
    DeferEffectRelease(nullptr, 0);
    EXPECT_EQ(GetEffectPool(0)->GetEffectCount(), 0);

    ShutdownEffectPools();
    DeferEffectRelease(Make("Fountain"), 1);
    EXPECT_EQ(m_flat->Users(), 0) << "after the pools are gone";
}

// A foot's dust or a boss's stopped effect is handed over where it was
// placed, and dies out there rather than at the pool node's origin.
TEST_F(EffectPoolsTest, APooledEffectStaysWhereItWasPlaced) {
    InitEffectPools();
    EffectInstance* spark = Make("Spark");
    const Vector4 at(12.5f, -3.0f, 4.0f, 0.0f);
    // A turn of 45 degrees about z: sin(22.5°) = 0.38268343 and cos(22.5°) = 0.9238795.
    const Quaternion turn(0.0f, 0.0f, 0.38268343f, 0.9238795f);
    spark->SetTransform(Transform(at, turn));
    DeferEffectRelease(spark, 0);
    // Ten steps are about 0.17 s: past the end of emission at 0.05 s but well within the
    // particle's second, so the spark is still in the pool and can be read.
    for (int step = 0; step < 10; ++step) UpdateEffectPools(kStep);
    ASSERT_EQ(GetEffectPool(0)->GetEffectCount(), 1);
    const Transform& placed = spark->transform;
    EXPECT_FLOAT_EQ(placed.position.x, 12.5f);
    EXPECT_FLOAT_EQ(placed.position.y, -3.0f);
    EXPECT_FLOAT_EQ(placed.position.z, 4.0f);
    EXPECT_FLOAT_EQ(placed.rotation.z, 0.38268343f);
    EXPECT_FLOAT_EQ(placed.rotation.w, 0.9238795f);
}
