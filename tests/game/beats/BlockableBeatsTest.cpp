// The blockable and hazard beats against stand-in runner, sound manager,
// note player and boss: the deflection from scripted draws and its re-aim at
// a wall, the flight of one bar and the arrival, blocks while hit and in
// perfect mode, the bob of types 4 and 5, the placement heights of 87 and
// 92, type 77's return to the world-3 boss, and the hazards' bonks.

#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cmath>

#include "game/beats/BlockableBeats.h"
#include "game/beats/HazardBeats.h"
#include "game/bosses/CyberBoss.h"
#include "game/save/SaveGame.h"
#include "game/zavuzi/PhysicsUserData.h"
#include "game/zavuzi/PhysicsWorld.h"
#include "tests/game/beats/BeatFamilyTestKit.h"

namespace {

// Four units a beat at 160 beats a minute, or 10.667 units a second.
constexpr float kRunSpeed = 4.0f * 160.0f / 60.0f;
// Four beats of 60 / 160 = 0.375 s each, in seconds.
constexpr float kBar = 1.5f;
constexpr int32_t kMiddle = 512;  // a draw of 1/2

float Length(const Vector4& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

using BlockableBeats = BeatFamilyTest;

}  // namespace

// s = 1.5 x the run speed = 16 for a beat at rest; the depth factor is
// (10 + vz) / 16 x 0.45 + 0.7, and grows past 1 with the depth.
TEST_F(BlockableBeats, ABlockDeflectsByTheDrawsScaledByTheUnclampedDepthFactor) {
    // The first draw sets the rise and the second the depth, both linearly. A depth draw of 0
    // gives -0.25881904, 512 gives 0, and 1023 stops one 1024th of the range short of the positive
    // end, at 0.25831353.
    struct Case {
        int32_t a, b;
        float rise, depth;  // the direction's y and z parts before the factor
    } const cases[] = {
        {kMiddle, kMiddle, 0.018141113f, 0.0f},       {0, kMiddle, -0.107554734f, 0.0f},
        {kMiddle, 0, 0.018141113f, -0.25881904f},     {kMiddle, 1023, 0.018141113f, 0.25831353f},
        {1023 + 1024 * 5, kMiddle, 0.1435915f, 0.0f},  // a draw counts modulo 1024
    };
    auto& beatType = Own<BeatType02Template>(UnitBeatArgs());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << ", " << c.b);
        // The save data and the score start afresh in each case, so the checks below can expect
        // exactly one bonus and one blocked beat.
        ResetSaveGameData(*SaveGame::GetData());
        GetRunRecord(0)->SetScore(0);
        Sounds().clear();
        ScriptDraws({c.a, c.b});
        m_player.position = b2Vec2(9.0f, 0.0f);
        BeatInstance* beat = MakeBeat(&beatType, 10.0f, 2.0f);
        beatType.OnBlock(beat, 0);
        float s = 1.5f * kRunSpeed;
        // With a middle depth draw this is 10 / 16 x 0.45 + 0.7 = 0.98125. Depth draw 0 has vz =
        // -4.14 and gives 0.865; 1023 has vz = 4.13 and gives 1.097, which a clamp at 1 would cut
        // off.
        float f = (10.0f + c.depth * s) / 16.0f * 0.45f + 0.7f;
        Vector4 v = beat->GetVelocity3();
        EXPECT_NEAR(v.y, c.rise * s * f, 1e-4f);
        EXPECT_NEAR(v.z, c.depth * s * f, 1e-4f);
        EXPECT_NEAR(Length(v), s * f, 1e-4f);
        EXPECT_GT(v.x, 0.0f);
        if (c.depth == 0.0f) {
            EXPECT_NEAR(f, 0.98125f, 1e-6f);
        }
        // The target lies one bar of flight from the placement, not from the nudged position: for
        // the middle draws about 10 + 15.7 x 1.5 = 33.5.
        EXPECT_NEAR(beat->GetTarget().x, 10.0f + v.x * kBar, 1e-3f);
        EXPECT_NEAR(beat->GetPosition().x, 10.0f + v.x * 0.5f / 60.0f, 1e-4f) << "nudged by half a frame";
        EXPECT_TRUE(beat->IsDone());
        EXPECT_EQ(Score(), Tuning::XScoreBonusBlock);
        EXPECT_EQ(SaveGame::GetStatistics()->beatsBlocked, 1u);
        ASSERT_EQ(Sounds().size(), 1u);
        EXPECT_EQ(Sounds()[0].eventIndex, kNote);
        EXPECT_EQ(Sounds()[0].volume, KeyVolume(1));
        EXPECT_EQ(Sounds()[0].timing, SoundTiming::kHalfBeat);
    }
}

TEST_F(BlockableBeats, AWallAheadReaimsTheDeflectionAtDepthMinusFourAndOneBehindDoesNot) {
    CreatePhysicsWorld();
    PhysicsUserData tile{kPhysicsLevelTile, nullptr};
    const PhysicsBox ahead = {0.0f, 0.0f, 0.5f, 5.0f};
    auto& beatType = Own<BeatType02Template>(UnitBeatArgs());
    for (float wallX : {20.0f, 0.0f}) {
        SCOPED_TRACE(wallX);
        b2Body* wall = GetPhysicsWorld()->CreateTileBody(b2Vec2(wallX, 2.0f), &ahead, 1, &tile);
        ScriptDraws({kMiddle, kMiddle});
        BeatInstance* beat = MakeBeat(&beatType, 10.0f, 2.0f);
        beatType.OnBlock(beat, 0);
        Vector4 v = beat->GetVelocity3();
        float s = 1.5f * kRunSpeed;
        // The hit height is where the plain deflection meets the face: a rise of 0.01814 over 9.5
        // units adds about 0.17236 to the beat's y of 2.
        if (wallX > 10.0f) {
            // Towards the hit point (19.5, 2.17) on the wall's face and depth -4, at s, then the factor.
            float k = s / std::sqrt(9.5f * 9.5f + 0.17236f * 0.17236f + 16.0f);
            // k is 16 / 10.309 = 1.552, so vz before the factor is -6.21 and f comes to about
            // 0.807. That leaves vx near 11.89 and vz near -5.01.
            float f = (10.0f - 4.0f * k) / 16.0f * 0.45f + 0.7f;
            EXPECT_NEAR(v.x, 9.5f * k * f, 0.02f);
            EXPECT_NEAR(v.z, -4.0f * k * f, 2e-3f);
        } else {
            EXPECT_EQ(v.z, 0.0f) << "a wall behind the beat changes nothing";
        }
        // The wall must go before the next pass, or the one at 20 would still stand ahead of the
        // beat when the one behind is tried.
        GetPhysicsWorld()->world->DestroyBody(wall);
    }
    DestroyPhysicsWorld();
}

TEST_F(BlockableBeats, ADeflectedBeatArrivesAfterOneBarAndReturnsToItsPlacement) {
    auto& beatType = Own<BeatType02Template>(UnitBeatArgs());
    for (int world : {1, 5}) {
        SCOPED_TRACE(world);
        PlayLevel(world, 2);
        ScriptDraws({kMiddle, kMiddle});
        m_player.position = b2Vec2(9.0f, 0.0f);
        BeatInstance* beat = MakeBeat(&beatType, 10.0f, 2.0f);
        Spawn(beat);
        beatType.OnBlock(beat, 0);
        // Drops the block's own sound, so that the one counted after the flight belongs to the
        // arrival.
        Sounds().clear();
        int steps = 0;
        // The cap ends the loop for a beat that does not arrive. The expected count is 90 steps
        // for the bar, less the half frame of the nudge, plus about 1.9 steps for half a unit at
        // 15.7 units a second: 91.4, so the 92nd step.
        while (!beat->IsMarkedForRemoval() && steps < 200) {
            beat->Update(kStep);
            ++steps;
        }
        // One bar at 160 beats a minute, and half a unit past its target.
        EXPECT_NEAR(steps, 92, 1);
        EXPECT_EQ(beat->GetPosition().x, 10.0f);
        EXPECT_EQ(beat->GetPosition().y, 2.0f);
        ASSERT_EQ(Sounds().size(), 1u);
        EXPECT_EQ(Sounds()[0].timing, SoundTiming::kHalfBeat);
        EXPECT_EQ(Sounds()[0].eventIndex, world == 5 ? -1 : kNote) << "no note in a retro world";
        EXPECT_EQ(Sounds()[0].volume, world == 5 ? 1.0f : KeyVolume(1));
    }
}

TEST_F(BlockableBeats, BlocksWhileHitAndInPerfectModeAndTheBonk) {
    auto& beatType = Own<BeatType02Template>(UnitBeatArgs());
    // Two draws for each of the two deflections below: the block while hit, and the perfect-mode
    // hit on the placed beat.
    ScriptDraws({kMiddle, kMiddle, kMiddle, kMiddle});

    m_player.hit = true;
    BeatInstance* whileHit = MakeBeat(&beatType, 10.0f, 2.0f);
    beatType.OnBlock(whileHit, 0);
    EXPECT_GT(whileHit->GetVelocity3().x, 0.0f) << "deflected";
    // While the runner is hit, a block turns the beat away without marking it done, unlike the
    // block in the first test.
    EXPECT_FALSE(whileHit->IsDone());
    m_player.hit = false;

    Tuning::DebugPerfectMode = true;
    // The last argument is 1 for a placed beat and 0 for a spawned one. In perfect mode a hit
    // deflects and scores the first, while the second is marked done without moving off.
    BeatInstance* placed = MakeBeat(&beatType, 10.0f, 2.0f, 1);
    BeatInstance* spawned = MakeBeat(&beatType, 10.0f, 2.0f, 0);
    GetRunRecord(0)->SetScore(0);
    beatType.OnContact(placed, 0);
    EXPECT_FALSE(m_player.hit) << "touches do nothing in perfect mode";
    beatType.OnHit(placed, 0);
    EXPECT_GT(placed->GetVelocity3().x, 0.0f);
    EXPECT_TRUE(placed->IsDone());
    beatType.OnHit(spawned, 0);
    EXPECT_EQ(spawned->GetVelocity3(), Vector4());
    EXPECT_TRUE(spawned->IsDone());
    EXPECT_EQ(Score(), Tuning::XScoreBonusBlock) << "only the placed beat scored";

    Tuning::DebugPerfectMode = false;
    BeatInstance* bonked = MakeBeat(&beatType, 10.0f, 2.0f);
    bonked->SetVelocity(Vector4(-3.0f, 0.0f, 0.0f, 0.0f));
    beatType.OnContact(bonked, 0);
    EXPECT_TRUE(m_player.hit);
    EXPECT_EQ(m_player.bonkFlags, std::vector<PlayerBonkFlag>{kBonkFall});
    EXPECT_TRUE(bonked->IsDone());
    EXPECT_EQ(bonked->GetVelocity3(), Vector4());
}

// Period 1 s, amplitude 1, placed at y 3: the sine uses the time before the
// step, and the centre moves by twice the velocity step.
TEST_F(BlockableBeats, Types4And5BobOnTheSineAndHoldStillWithoutAPeriod) {
    // By the 16th step the sine has used 15 / 60 = 0.25 s, a quarter of the period, and stands at
    // its peak of 1. With vy 6 the centre has moved 15 x 0.2 = 3 and this step's 0.1 comes on top,
    // so y is 3 + 0.1 + 3 + 1 = 7.1.
    struct Case {
        float period;
        float vy;
        float yAfter16;
    } const cases[] = {
        {1.0f, 0.0f, 4.0f},          {1.0f, 6.0f, 3.0f + 6.0f / 60.0f + 2.0f * 6.0f * 15.0f / 60.0f + 1.0f},
        {0.0f, 0.0f, 3.0f},          {-2.0f, 0.0f, 3.0f},
        {std::nanf(""), 0.0f, 3.0f},
    };
    // A period of zero, below zero or NaN leaves y at the placement, while x goes on moving to 20
    // - 1.6 = 18.4.
    for (const Case& c : cases) {
        auto& blockable = Own<BeatType04Template>(UnitBeatArgs(), 1.0f, c.period);
        auto& hazard = Own<BeatType05Template>(UnitBeatArgs(), 1.0f, c.period);
        for (BeatTemplate* beatType : {static_cast<BeatTemplate*>(&blockable), static_cast<BeatTemplate*>(&hazard)}) {
            SCOPED_TRACE(testing::Message() << "type " << beatType->GetType() << ", period " << c.period);
            BeatInstance* beat = MakeBeat(beatType, 20.0f, 3.0f);
            beat->SetVelocity(Vector4(-6.0f, c.vy, 0.0f, 0.0f));
            for (int step = 0; step < 16; ++step) beatType->UpdateInstance(beat, kStep);
            EXPECT_NEAR(beat->GetPosition().y, c.yAfter16, 1e-3f);
            EXPECT_NEAR(beat->GetPosition().x, 20.0f - 6.0f * 16.0f / 60.0f, 1e-3f);
        }
    }
}

TEST_F(BlockableBeats, Types87And92RaiseLowPlacementsAnd87TakesTheNextVariant) {
    // Type 87 lifts the placements at 1, 4 and 4.09 to 4.25 and leaves 4.2 alone. Type 92 lifts 4
    // but neither 4.09 nor 1, so it does not take in everything low.
    struct Case {
        float y;
        float y87, y92;
    } const cases[] = {
        {4.0f, 4.25f, 4.25f},
        {4.09f, 4.25f, 4.09f},
        {4.2f, 4.2f, 4.2f},
        {1.0f, 4.25f, 1.0f},
    };
    auto& type87 = Own<BeatType87Template>(UnitBeatArgs());
    auto& type92 = Own<BeatType92Template>(UnitBeatArgs());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        int32_t counter = GetBlockVariantCounter();
        EXPECT_EQ(MakeBeat(&type87, 10.0f, c.y)->GetPosition().y, c.y87);
        EXPECT_EQ(GetBlockVariantCounter(), counter + 1);
        EXPECT_EQ(MakeBeat(&type92, 10.0f, c.y)->GetPosition().y, c.y92);
    }
}

TEST_F(BlockableBeats, Type77FliesBackAtTheRiderInTwoBeatsAndStrikesOnlyTheWorld3Boss) {
    auto& type77 = Own<BeatType77Template>(UnitBeatArgs());
    for (bool cyber : {true, false}) {
        SCOPED_TRACE(cyber ? "world-3 boss" : "no boss");
        auto* boss = cyber ? new CyberBoss() : nullptr;
        if (boss != nullptr) {
            boss->position = Vector4(16.5f, 68.0f, 0.0f, 0.0f);
            // The boss's position plus the rider's is (17, 68.5, 1). The target expected below
            // lies 2.5 back and 2 up from there, at (14.5, 70.5, 1).
            boss->rider.localPosition = Vector4(0.5f, 0.5f, 1.0f, 0.0f);
        }
        PlayLevel(3, 19, boss);
        ScriptDraws({kMiddle, kMiddle});
        m_player.position = b2Vec2(10.0f, 0.0f);
        BeatInstance* beat = MakeBeat(&type77, 11.0f, 1.0f);
        EXPECT_EQ(beat->GetPosition().y, 1.25f);
        if (boss != nullptr) {
            EXPECT_EQ(boss->GetUnassigned().Num(), 1);
        }
        Spawn(beat);
        Sounds().clear();
        type77.OnBlock(beat, 0);
        Vector4 v = beat->GetVelocity3();
        if (boss != nullptr) {
            // Rider target (14.5, 70.5, 1) from the runner at (10, 0), 1 higher, over 0.75 s, plus the run speed.
            EXPECT_NEAR(v.x, 4.5f / 0.75f + kRunSpeed, 1e-3f);
            EXPECT_NEAR(v.y, 71.5f / 0.75f, 1e-3f);
            EXPECT_NEAR(v.z, 1.0f / 0.75f, 1e-3f);
            ASSERT_EQ(Sounds().size(), 1u);
            EXPECT_EQ(Sounds()[0].timing, SoundTiming::kBeat);
        } else {
            EXPECT_NEAR(v.z, 0.0f, 1e-6f) << "deflected as a plain blockable beat";
        }
        int steps = 0;
        // Two beats are 0.75 s, or 45 steps, against the 90 steps of the one-bar flight without a
        // boss. The cap keeps a beat that stays in range from hanging the test.
        while (!type77.IsOutOfRange(beat) && steps < 200) {
            m_player.Step(kStep);
            type77.UpdateInstance(beat, kStep);
            ++steps;
        }
        EXPECT_NEAR(steps, boss != nullptr ? 45 : 90, 2);
        if (boss != nullptr) {
            EXPECT_TRUE(boss->struck);
        }
    }
}

TEST_F(BlockableBeats, HazardsBonkOnEveryTouchAndInPerfectModeALevelHazardIsRemovedWithANote) {
    auto& hazard = Own<BeatType03Template>(UnitBeatArgs());
    // The runner starts out hit, so the two touches counted below show that this state does not
    // shield it.
    m_player.hit = true;
    BeatInstance* beat = MakeBeat(&hazard, 10.0f, 0.0f);
    beat->SetVelocity(Vector4(-2.0f, 0.0f, 0.0f, 0.0f));
    hazard.OnContact(beat, 0);
    hazard.OnContact(beat, 0);
    EXPECT_EQ(m_player.hitCalls, 2) << "no guard";
    EXPECT_EQ(m_player.bonkFlags.size(), 2u);
    EXPECT_TRUE(beat->IsDone());
    EXPECT_EQ(beat->GetVelocity3(), Vector4());
    hazard.OnHit(beat, 0);
    EXPECT_FALSE(beat->IsMarkedForRemoval());

    // With flag 1 the hit removes the beat and requests a sound, which in world 6 carries no note
    // (event -1, volume 1). With flag 0 the beat is marked done but stays and makes no sound, so
    // note and volume go unread in that row.
    struct Case {
        int world;
        uint8_t flag;
        bool removed;
        int note;
        float volume;
    } const cases[] = {
        {2, 1, true, kNote, KeyVolume(1)},
        {6, 1, true, -1, 1.0f},
        {2, 0, false, 0, 0.0f},
    };
    Tuning::DebugPerfectMode = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "world " << c.world << ", flag " << int(c.flag));
        PlayLevel(c.world, 1);
        m_player.hitCalls = 0;
        Sounds().clear();
        BeatInstance* perfect = MakeBeat(&hazard, 10.0f, 0.0f, c.flag);
        hazard.OnContact(perfect, 0);
        EXPECT_EQ(m_player.hitCalls, 0);
        hazard.OnHit(perfect, 0);
        EXPECT_TRUE(perfect->IsDone());
        EXPECT_EQ(perfect->IsMarkedForRemoval(), c.removed);
        ASSERT_EQ(Sounds().size(), c.removed ? 1u : 0u);
        if (c.removed) {
            EXPECT_EQ(Sounds()[0].eventIndex, c.note);
            EXPECT_EQ(Sounds()[0].volume, c.volume);
            EXPECT_EQ(Sounds()[0].timing, SoundTiming::kHalfBeat);
        }
    }
}
