// The boss beats of worlds 0 to 2 against stand-in bosses and runner: the
// fireball's hand-over and stop at the Sky boss, the rail beat's requests
// and kick, the depth drop's companion and splash, the barrels' slots and
// fall, the shot's cue, the dropped and landing beats, and that each beat
// tells only its own world's boss.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "authoring/BeatLibraryWriter.h"
#include "engine/platform/FileRequest.h"
#include "engine/resource/ResourceManager.h"
#include "game/beats/BeatLibraryResource.h"
#include "game/beats/BeatManager.h"
#include "game/beats/BossBeats.h"
#include "game/beats/BossThrownBeats.h"
#include "game/sound/SoundId.h"
#include "game/zavuzi/GameCamera.h"
#include "game/zavuzi/PlayerInput.h"
#include "tests/game/beats/BossBeatTestKit.h"

namespace {

using BossBeats = BossBeatTest;

// A common beat library holding the depth drop's companion, as type 21.
class DepthDropTest : public BossBeatTest {
protected:
    // The library file has to be on disk before the managers are created, because the loading that
    // follows reads it. The resource type is registered ahead of them for the same reason.
    void SetUp() override {
        BeatLibraryDef def;
        BeatLibraryRecordDef record;
        record.name = "BossDepthDrop2";
        record.type = 21;
        record.sceneLists = {"none.yet", "none.yet", "none.yet", "none.yet"};
        def.records.push_back(record);
        std::string bytes;
        std::string error;
        ASSERT_TRUE(BuildBeatLibraryFile(def, &bytes, &error)) << error;
        m_temp.WriteFile("data/Gameplay/Beats/common.beatlib", bytes);
        BossBeatTest::SetUp();
        RegisterBeatLibraryResourceType();
        // Loading goes on after this returns. The loop serves file requests until nothing is
        // pending, so that the tests can find the companion by name at once.
        CreateBeatManagers();
        while (ResourceManager::IsLoading()) UpdateFileRequests();
    }
    // Takes things down in the reverse order of SetUp, with the beats first, while the managers
    // and the resource type still exist.
    void TearDown() override {
        m_beats.clear();
        DestroyBeatManagers();
        UnregisterBeatLibraryResourceType();
        BossBeatTest::TearDown();
    }
};

}  // namespace

TEST_F(BossBeats, Type62ComesIntoPlayAheadHandsTheSkyBossItsVelocityOnceAndStopsDeadAfterAHit) {
    BeatTemplateArgs args = UnitBeatArgs();
    args.approachVelocity[0] = -5.0f;
    auto& fireball = Own<BeatType62Template>(args);
    EXPECT_EQ(fireball.GetType(), 62);

    // Runner at the run speed from 0, the beat 60 ahead: spawned 4.5 s of travel ahead.
    PlaySkyLevel();
    m_player.position = b2Vec2(0.0f, 0.0f);
    m_player.velocity = b2Vec2(kBossTestRunSpeed, 0.0f);
    BeatInstance* incoming = MakeBeat(&fireball, 60.0f, 2.0f);
    float spawnedAhead = 0.0f;
    // The spawn distance is 4.5 x 10.667 = 48 units, so the runner has to cover 12 of the 60
    // first, which takes about 68 steps, well inside the cap of 120.
    for (int step = 0; step < 120 && !incoming->IsSpawned(); ++step) {
        m_player.Step(kStep);
        fireball.UpdateInstance(incoming, kStep);
        spawnedAhead = 60.0f - m_player.position.x;
    }
    ASSERT_TRUE(incoming->IsSpawned());
    EXPECT_NEAR(spawnedAhead, 4.5f * kBossTestRunSpeed, kRunnerStep / 2.0f);
    EXPECT_EQ(incoming->GetVelocity().x, -5.0f) << "flies in";

    // A beat flying right through the boss's x, before and after the boss is struck.
    for (bool struck : {false, true}) {
        SCOPED_TRACE(struck);
        SkyBoss* boss = PlaySkyLevel();
        // The beat covers a third of a unit a step and reaches the boss's x of 5 after about 15 of
        // the 60 steps, so the rest show what it does afterwards.
        boss->position = Vector4(5.0f, 4.0f, 0.0f, 0.0f);
        boss->struck = struck;
        // A runner 100 units behind is out of reach of the 48-unit spawn distance, so the meeting
        // with the boss is what acts on the beat.
        m_player.position = b2Vec2(-100.0f, 0.0f);
        m_player.velocity = b2Vec2(0.0f, 0.0f);
        BeatInstance* beat = MakeBeat(&fireball, 0.0f, 2.0f);
        Vector4 v(20.0f, 1.0f, -2.0f, 0.0f);
        beat->SetVelocity3(v);
        int handed = 0;
        for (int step = 0; step < 60; ++step) {
            fireball.UpdateInstance(beat, kStep);
            if (boss->diveRequested) ++handed;
            // The flag is put back after each step. Left up, it would be counted again in every
            // later step even if the beat raised it once.
            boss->diveRequested = false;
        }
        EXPECT_EQ(handed, struck ? 0 : 1);
        EXPECT_EQ(beat->IsSuccess(), !struck);
        EXPECT_EQ(beat->IsDone(), struck);
        if (struck) {
            EXPECT_EQ(beat->GetVelocity3(), Vector4());
            // The beat may overshoot the boss by less than one step, 20 / 60 = 0.33.
            EXPECT_LT(beat->GetPosition().x, 5.0f + 20.0f / 60.0f) << "stopped at the boss";
        } else {
            EXPECT_EQ(boss->velocity, v);
        }
    }
}

TEST_F(BossBeats, Type62ScoresAndStrikesTheBossOnContactAndBonksAsATrampoline) {
    auto& fireball = Own<BeatType62Template>(UnitBeatArgs());
    SkyBoss* boss = PlaySkyLevel();
    BeatInstance* beat = MakeBeat(&fireball, 3.0f, 0.0f);
    fireball.OnContact(beat, 0);
    EXPECT_EQ(Score(), Tuning::XScoreBonusGoomba);
    ASSERT_EQ(Sounds().size(), 1u);
    EXPECT_EQ(Sounds()[0].eventIndex, SoundIdToEvent(224));
    EXPECT_EQ(Sounds()[0].volume, KeyVolume(105));
    EXPECT_TRUE(beat->IsDone());
    EXPECT_TRUE(boss->struck);

    BeatInstance* bonking = MakeBeat(&fireball, 3.0f, 0.0f);
    bonking->SetVelocity3(Vector4(3.0f, 0.0f, 0.0f, 0.0f));
    fireball.OnFailure(bonking, 0);
    EXPECT_TRUE(m_player.hit);
    EXPECT_EQ(m_player.trampolineBonk, 1);
    EXPECT_TRUE(bonking->IsDone());
    EXPECT_EQ(bonking->GetVelocity3(), Vector4());
    // OnFailure above has left the runner hit. Clearing struck lets the last check show that a
    // contact in that state does not reach the boss.
    boss->struck = false;
    fireball.OnContact(MakeBeat(&fireball, 3.0f, 0.0f), 0);
    EXPECT_FALSE(boss->struck) << "guarded while hit";
}

// The boss runs at the run speed towards a beat coming at 2 units a second.
TEST_F(BossBeats, Type64CallsTheWatersBossToTheRailAndAKickWhileHitStrikesWithoutAScore) {
    auto& rail = Own<BeatType64Template>(UnitBeatArgs());
    WatersBoss* boss = PlayWatersLevel();
    boss->position = Vector4(0.0f, -11.0f, 6.0f, 0.0f);
    boss->velocity = Vector4(kBossTestRunSpeed, 0.0f, 0.0f, 0.0f);
    m_player.position = b2Vec2(-100.0f, 0.0f);
    BeatInstance* beat = MakeBeat(&rail, 30.0f, 0.0f);
    Vector4 v(-2.0f, 0.0f, 0.0f, 0.0f);
    beat->SetVelocity3(v);
    // 22.5 frames are one beat, 0.375 s. The two close in at 12.667 units a second, so the lead is
    // 4.75 units and the first request is due when they are 5.75 apart.
    float lead = (kBossTestRunSpeed + 2.0f) * 22.5f / 60.0f;
    // Indexed by the request code, 1 or 2, and holding the gap at the step in which that code
    // first shows. Zero means not seen yet.
    float requestedAt[3] = {0.0f, 0.0f, 0.0f};
    // The gap of 30 shrinks by 0.211 a step and closes after about 142 steps, so 150 take the boss
    // just past the beat.
    for (int step = 0; step < 150; ++step) {
        boss->position.x += kBossTestRunSpeed * kStep;
        rail.UpdateInstance(beat, kStep);
        if (boss->railRequest != 0 && requestedAt[boss->railRequest] == 0.0f) {
            requestedAt[boss->railRequest] = beat->GetPosition().x - boss->position.x;
            EXPECT_EQ(boss->railVector, v);
        }
    }
    EXPECT_NEAR(requestedAt[1], lead + 1.0f, 0.1777778f);
    EXPECT_NEAR(requestedAt[2], 0.0f, 0.1777778f);
    EXPECT_EQ(boss->railRequest, 2);

    for (bool hit : {false, true}) {
        SCOPED_TRACE(hit);
        boss->struck = false;
        m_player.hit = hit;
        GetRunRecord(0)->SetScore(0);
        Sounds().clear();
        BeatInstance* kicked = MakeBeat(&rail, 2.0f, 0.0f);
        rail.OnKick(kicked, 0);
        EXPECT_TRUE(boss->struck);
        EXPECT_TRUE(kicked->IsDone());
        EXPECT_EQ(Score(), hit ? 0 : 1000);
        EXPECT_EQ(Sounds().size(), hit ? 0u : 1u) << "the note";
    }
    // The loop leaves the runner hit. It is cleared so that the contact can be seen to set it,
    // which happens here without a bonk flag.
    m_player.hit = false;
    rail.OnContact(MakeBeat(&rail, 2.0f, 0.0f), 0);
    EXPECT_TRUE(m_player.hit);
    EXPECT_TRUE(m_player.bonkFlags.empty());
}

TEST_F(DepthDropTest, Type66QueuesItsCompanionAtTheDropHeightSplashesOnceRisingAndStaysBelowTheSinkHeight) {
    auto& drop = Own<BossDepthDropTemplate>(UnitBeatArgs());
    m_player.position = b2Vec2(-100.0f, 0.0f);
    // The companion is queued at y -16 for both placements. A rise from -18 splashes once, while
    // one that starts at -15 does not, so the splash height lies between those two.
    struct Case {
        float y;
        int splashes;
    } const cases[] = {{-18.0f, 1}, {-15.0f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        GetBeatManager(0)->Reset();
        Sounds().clear();
        GetPlayerInputSlot(0).rumbleCount = 0;
        ScriptDraws({1});
        BeatInstance* beat = MakeBeat(&drop, 10.0f, c.y);
        const auto& queue = GetBeatManager(0)->GetSpawnQueue();
        ASSERT_EQ(queue.size(), 1u);
        const BeatSpawnRequest& companion = queue.front();
        EXPECT_STREQ(companion.beatTemplate->GetName(), "BossDepthDrop2");
        // 0.3555556 is two runner steps of 0.1777778, so the companion stands that far beyond the
        // drop.
        EXPECT_FLOAT_EQ(companion.x, 10.0f + 0.3555556f);
        EXPECT_EQ(companion.y, -16.0f);
        EXPECT_EQ(companion.flag, 1);
        EXPECT_EQ(companion.spawnTime, 0.0f);

        // At 3 units a second a step rises 0.05, so -14 is reached after 80 of the 120 steps from
        // -18 and after 20 from -15. Without a limit the beat would end at -12 or -9, and the
        // check on the highest point would fail.
        beat->SetVelocity3(Vector4(0.0f, 3.0f, 0.0f, 0.0f));
        float highest = c.y;
        for (int step = 0; step < 120; ++step) {
            drop.UpdateInstance(beat, kStep);
            highest = std::fmax(highest, beat->GetPosition().y);
        }
        EXPECT_LE(highest, -14.0f + 1e-4f);
        ASSERT_EQ(Sounds().size(), static_cast<size_t>(c.splashes));
        EXPECT_EQ(Rumbles(), c.splashes);
        if (c.splashes > 0) {
            EXPECT_EQ(Sounds()[0].eventIndex, SoundIdToEvent(231));
            EXPECT_EQ(Sounds()[0].volume, KeyVolume(204));
            const RumbleEntry& rumble = GetPlayerInputSlot(0).rumble[0];
            EXPECT_FLOAT_EQ(rumble.strength, Tuning::RumbleBigMagnitude);
            // The tuning value counts beats, and 60 / beats per minute turns it into seconds: one
            // beat at 160 is 0.375 s.
            EXPECT_FLOAT_EQ(rumble.duration, 60.0f * Tuning::RumbleSmallDuration / Tuning::TimingLevelBpm);
        }
    }
    m_player.position = b2Vec2(12.5f, 0.0f);
    BeatInstance* passed = MakeBeat(&drop, 10.0f, -15.0f);
    drop.UpdateInstance(passed, kStep);
    EXPECT_TRUE(passed->IsMarkedForRemoval()) << "2 behind the runner";
}

TEST_F(DepthDropTest, ACompanionThatIsItselfADepthDropQueuesNoFurtherOne) {
    // The library's companion is type 21; a drop whose lookup finds its own
    // type stands for a library that names a depth drop as the companion.
    class SelfCompanion : public BossDepthDropTemplate {
    public:
        using BossDepthDropTemplate::BossDepthDropTemplate;
        // 21 is the type of the library's record, so the companion that the lookup finds has this
        // beat's own type.
        int32_t GetType() const override { return 21; }
    };
    auto& drop = Own<SelfCompanion>(UnitBeatArgs());
    GetBeatManager(0)->Reset();
    // A drop at this height queued a companion in the test above, so the empty queue comes from
    // the matching type. Without that stop, each companion made would queue the next.
    MakeBeat(&drop, 10.0f, -18.0f);
    EXPECT_TRUE(GetBeatManager(0)->GetSpawnQueue().empty());
}

TEST_F(BossBeats, Type69FillsTheFreeBarrelSlotsInOrderFliesWhenNoneIsFreeAndRestsHiddenInTheWater) {
    BeatTemplateArgs args = UnitBeatArgs();
    args.approachVelocity[0] = -3.0f;
    args.approachVelocity[1] = 6.0f;
    auto& barrel = Own<BeatType69Template>(args);
    WatersBoss* boss = PlayWatersLevel();
    BeatInstance* made[4];
    // The barrels take the slots in the order they are made. The fourth, made[3], is meant to find
    // none free, so the test relies on there being fewer than four slots.
    for (BeatInstance*& instance : made) instance = MakeBeat(&barrel, 20.0f, -12.0f);
    for (int i = 0; i < kWatersBossBarrelCount; ++i) EXPECT_EQ(boss->introBarrels[i], made[i]);

    BeatInstance* spare = made[3];
    barrel.OnSpawn(spare, 0);
    EXPECT_FALSE(spare->IsSpawned()) << "launched by the boss only";
    boss->position = Vector4(20.0f, -13.5f, 6.0f, 0.0f);
    m_player.position = b2Vec2(-100.0f, 0.0f);
    ScriptDraws({4, 1});
    barrel.UpdateInstance(spare, kStep);
    ASSERT_TRUE(spare->IsSpawned());
    EXPECT_EQ(boss->launchHeight, -13.5f);
    EXPECT_EQ(spare->GetVelocity3().z, 1.5f);
    Vector4 launch = spare->GetPosition3();
    // The launch starts 3.5 above the boss, and the same update already flies one step: -13.5 +
    // 3.5 + 0.1 = -9.9.
    EXPECT_NEAR(launch.y, -13.5f + 3.5f + 6.0f * kStep, 1e-4f);

    bool fell = false;
    Vector4 rest;
    for (int step = 0; step < 240; ++step) {
        barrel.UpdateInstance(spare, kStep);
        // The first step with success set is the end of the fall. Keeping its position lets the
        // check after the loop prove that later steps do not move the barrel.
        if (!fell && spare->IsSuccess()) {
            fell = true;
            rest = spare->GetPosition3();
            EXPECT_LT(rest.y, -16.0f);
        }
    }
    ASSERT_TRUE(fell);
    EXPECT_FALSE(spare->IsVisible());
    EXPECT_EQ(spare->GetVelocity3(), Vector4());
    EXPECT_EQ(spare->GetPosition3(), rest) << "still once in the water";
    ASSERT_EQ(Sounds().size(), 1u);
    EXPECT_EQ(Sounds()[0].eventIndex, SoundIdToEvent(234));
    EXPECT_EQ(Sounds()[0].volume, KeyVolume(202));

    spare->Reset();
    EXPECT_EQ(spare->GetPosition3().z, 0.0f);
}

// The boss runs at the run speed towards a beat coming at 2 units a second.
TEST_F(BossBeats, Type71SchedulesItsSound22FramesAheadOfTheBossAndCuesTheShotThereOnce) {
    auto& shot = Own<BeatType71Template>(UnitBeatArgs());
    NatureBoss* boss = PlayNatureLevel();
    boss->position = Vector4(0.0f, 4.0f, 0.0f, 0.0f);
    boss->velocity = Vector4(kBossTestRunSpeed, 0.0f, 0.0f, 0.0f);
    m_player.position = b2Vec2(-100.0f, 0.0f);
    BeatInstance* beat = MakeBeat(&shot, 10.0f, 4.0f);
    beat->SetVelocity3(Vector4(-2.0f, 0.0f, 0.0f, 0.0f));
    int soundFrame = -1;
    int cueFrame = -1;
    Vector4 origin;
    // The gap of 10 closes by 0.211 a step, so the boss meets the beat about 48 steps in. The
    // remaining steps would bring out a repeated sound or cue.
    for (int step = 0; step < 90; ++step) {
        boss->position.x += kBossTestRunSpeed * kStep;
        shot.UpdateInstance(beat, kStep);
        if (soundFrame < 0 && !Sounds().empty()) soundFrame = step;
        if (boss->shotCue == 2 && cueFrame < 0) {
            cueFrame = step;
            origin = beat->GetPosition3();
        }
    }
    ASSERT_EQ(Sounds().size(), 1u);
    EXPECT_EQ(Sounds()[0].eventIndex, SoundIdToEvent(242));
    EXPECT_EQ(Sounds()[0].timing, SoundTiming::kDelayed);
    // This is 11 frames at 60 Hz. Scheduled 22 frames before the cue, the sound starts 11 frames
    // ahead of it.
    EXPECT_FLOAT_EQ(Sounds()[0].delaySeconds, 0.18333334f);
    EXPECT_EQ(Sounds()[0].volume, KeyVolume(306));
    EXPECT_EQ(cueFrame - soundFrame, 22);
    // The beat moves on at -2 after the cue, so a second write would leave a different origin.
    EXPECT_EQ(boss->shotOrigin, origin) << "written once";

    for (bool hit : {false, true}) {
        SCOPED_TRACE(hit);
        boss->struck = false;
        m_player.hit = hit;
        GetRunRecord(0)->SetScore(0);
        BeatInstance* kicked = MakeBeat(&shot, 2.0f, 0.0f);
        shot.OnKick(kicked, 0);
        EXPECT_TRUE(boss->struck);
        EXPECT_TRUE(kicked->IsDone());
        EXPECT_EQ(Score(), hit ? 0 : Tuning::XScoreBonusGoomba);
    }
}

// The runner closes in at the run speed; the spawn and idle triggers lie 24 ahead.
TEST_F(BossBeats, Type72FallsOnlyOnceIdleAndNearerThan12WithTheAttackCueAt16) {
    BeatTemplateArgs args = UnitBeatArgs();
    auto& dropped = Own<BeatType72Template>(args);
    NatureBoss* boss = PlayNatureLevel();
    m_player.position = b2Vec2(0.0f, 0.0f);
    m_player.velocity = b2Vec2(kBossTestRunSpeed, 0.0f);
    ScriptDraws({2});
    BeatInstance* beat = MakeBeat(&dropped, 30.0f, 8.0f);
    float cueAhead = 0.0f;
    float soundAhead = 0.0f;
    float fallAhead = 0.0f;
    // 150 steps bring the runner 26.7 units on, to 3.3 short of the beat, so it passes the
    // distances that matter here: 24, 17, 16 and 12.
    for (int step = 0; step < 150; ++step) {
        Step(beat);
        float ahead = 30.0f - m_player.position.x;
        if (cueAhead == 0.0f && boss->attackCue) cueAhead = ahead;
        if (soundAhead == 0.0f && !Sounds().empty()) soundAhead = ahead;
        if (fallAhead == 0.0f && beat->GetVelocity().y < 0.0f) fallAhead = ahead;
        if (ahead >= 12.0f) {
            EXPECT_EQ(beat->GetPosition().y, 8.0f);
        }
    }
    EXPECT_NEAR(cueAhead, 16.0f, kRunnerStep / 2.0f);
    EXPECT_NEAR(soundAhead, 17.0f, kRunnerStep / 2.0f);
    // The window runs from 12 - 0.178 up to 12: the fall starts in the first step that finds the
    // runner nearer than 12.
    EXPECT_NEAR(fallAhead, 12.0f - kRunnerStep / 2.0f, kRunnerStep / 2.0f);
    ASSERT_EQ(Sounds().size(), 1u);
    EXPECT_EQ(Sounds()[0].eventIndex, SoundIdToEvent(241));
    EXPECT_EQ(Sounds()[0].volume, KeyVolume(304));

    // Not idle: it stays where it is however near the runner.
    m_player.position = b2Vec2(0.0f, 0.0f);
    // At 8 ahead it is made inside the idle trigger's 24, so the runner does not cross that
    // distance and the beat does not turn idle, though 8 is already nearer than 12.
    BeatInstance* near = MakeBeat(&dropped, 8.0f, 8.0f);
    Step(near, 20);
    EXPECT_EQ(near->GetPosition(), Vector4(8.0f, 8.0f, 0.0f, 0.0f));
}

TEST_F(BossBeats, Type73LandsOnTheGroundWithACameraShakeAndABigRumble) {
    auto& falling = Own<BeatType73Template>(UnitBeatArgs());
    m_player.position = b2Vec2(0.0f, 0.0f);
    BeatInstance* beat = MakeBeat(&falling, 10.0f, 3.0f);
    beat->SetIdle(true);
    beat->SetVelocity3(Vector4(0.0f, -6.0f, 0.0f, 0.0f));
    // The target lies far below the ground. Falling 0.1 a step, the beat meets y 0 after about 30
    // steps, so the ground and not the target ends the fall. The steps left over show that the
    // rumble is not repeated.
    beat->SetTarget(Vector4(10.0f, -50.0f, 0.0f, 0.0f));
    for (int step = 0; step < 60; ++step) falling.UpdateInstance(beat, kStep);
    EXPECT_TRUE(beat->IsSuccess());
    EXPECT_EQ(beat->GetPosition(), Vector4(10.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(beat->GetVelocity(), Vector4());
    const GameCamera* camera = GetPlayerCamera(0);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->GetShakeStrength(), 0.5f);
    EXPECT_EQ(camera->GetShakeTimer().GetDuration(), 0.75f);
    ASSERT_EQ(Rumbles(), 1) << "once";
    const RumbleEntry& rumble = GetPlayerInputSlot(0).rumble[0];
    EXPECT_FLOAT_EQ(rumble.strength, Tuning::RumbleBigMagnitude);
    EXPECT_FLOAT_EQ(rumble.duration, 60.0f * Tuning::RumbleBigDuration / Tuning::TimingLevelBpm);
}

// Each beat in a run that reaches its boss's signals: its own world's boss
// hears from it; the bosses of the other worlds hear nothing. The runner
// runs from 0 at the run speed, a boss 10 ahead of it; fast shots fly from
// the runner, the others wait at 40.
TEST_F(BossBeats, EachBeatTellsOnlyItsOwnWorldsBoss) {
    BeatTemplateArgs args = UnitBeatArgs();
    struct Case {
        BeatTemplate* beatType;
        int world;
        bool fast;
    } const cases[] = {
        {&Own<BeatType61Template>(args), 0, true},  {&Own<BeatType62Template>(args), 0, true},
        {&Own<BeatType64Template>(args), 1, false}, {&Own<BeatType65Template>(args), 1, false},
        {&Own<BeatType67Template>(args), 1, false}, {&Own<BeatType68Template>(args), 1, false},
        {&Own<BeatType69Template>(args), 1, false}, {&Own<BeatType70Template>(args), 2, false},
        {&Own<BeatType71Template>(args), 2, false}, {&Own<BeatType72Template>(args), 2, false},
    };
    for (const Case& c : cases) {
        // The level stays that of the beat's own world and just the boss changes, so a beat that
        // went by the level's world alone would signal the wrong boss.
        for (int bossWorld = 0; bossWorld < 3; ++bossWorld) {
            SCOPED_TRACE(testing::Message() << "type " << c.beatType->GetType() << ", boss of world " << bossWorld);
            SkyBoss* sky = nullptr;
            WatersBoss* waters = nullptr;
            NatureBoss* nature = nullptr;
            LevelBoss* boss = nullptr;
            if (bossWorld == 0) boss = sky = new SkyBoss();
            if (bossWorld == 1) boss = waters = new WatersBoss();
            if (bossWorld == 2) boss = nature = new NatureBoss();
            PlayLevel(c.world, 19, boss);
            Vector4* position = sky ? &sky->position : waters ? &waters->position : &nature->position;
            *position = Vector4(10.0f, 4.0f, 0.0f, 0.0f);
            // The Sky boss gets no velocity, because IsTouched counts its velocity.x as a signal.
            // It still moves, since the loop below advances the position directly.
            if (waters) waters->velocity.x = kBossTestRunSpeed;
            if (nature) nature->velocity.x = kBossTestRunSpeed;
            m_player.position = b2Vec2(0.0f, 0.0f);
            m_player.velocity = b2Vec2(kBossTestRunSpeed, 0.0f);
            m_player.hit = false;
            BeatInstance* beat = MakeBeat(c.beatType, c.fast ? 0.0f : 40.0f, 0.0f);
            if (c.fast) beat->SetVelocity3(Vector4(30.0f, 0.0f, 0.0f, 0.0f));
            // A fast shot gains 19.3 units a second on the boss and makes up the 10 in about 31
            // steps. A beat at 40 is reached by the boss after about 169 steps and by the runner
            // after 225, all within the 300.
            for (int step = 0; step < 300; ++step) {
                position->x += kBossTestRunSpeed * kStep;
                Step(beat);
            }
            bool touched = sky ? IsTouched(*sky) : waters ? IsTouched(*waters) : IsTouched(*nature);
            EXPECT_EQ(touched, bossWorld == c.world);
        }
    }
}
