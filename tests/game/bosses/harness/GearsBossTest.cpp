// The world-4 boss fought in the harness: its fight from the intro to the
// defeat as the level's beats drive it, the chase's decisions, its
// restarts, the camera lock, and the body, beam and loop of each step.

#include <cmath>
#include <cstdio>
#include <vector>

#include "game/bosses/GearsBoss.h"
#include "game/sound/SoundId.h"
#include "game/sound/SoundManager.h"
#include "tests/bossharness/GearsBossKind.h"
#include "tests/game/bosses/harness/BossHarnessFixture.h"

namespace {

std::string LineOf(const std::string& trace, int step) {
    std::string head = std::to_string(step) + " state";
    size_t at = trace.compare(0, head.size(), head) == 0 ? 0 : trace.find("\n" + head);
    if (at == std::string::npos) return "";
    if (at > 0) ++at;
    return trace.substr(at, trace.find('\n', at) - at);
}

std::string Sound(int soundId, float volume, char timing) {
    char text[32];
    std::snprintf(text, sizeof(text), "%d@%.3f%c", SoundIdToEvent(soundId), volume, timing);
    return text;
}

// The runner's and the body's x in a trace line.
float RunnerOf(const std::string& line) {
    size_t at = line.find("runner ");
    return at == std::string::npos ? NAN : std::strtof(line.c_str() + at + 7, nullptr);
}
Vector4 BodyOf(const std::string& line) {
    Vector4 p;
    size_t at = line.find(" | ");
    if (at != std::string::npos) std::sscanf(line.c_str() + at + 3, "%f %f %f", &p.x, &p.y, &p.z);
    return p;
}
// How far behind the runner the body is at that step.
float BehindAt(const std::string& trace, int step) {
    const std::string line = LineOf(trace, step);
    return RunnerOf(line) - BodyOf(line).x;
}

void ExpectQuaternion(const Quaternion& q, float x, float y, float z, float w, const std::string& what) {
    // q and -q are the same turn.
    const float sign = q.x * x + q.y * y + q.z * z + q.w * w < 0.0f ? -1.0f : 1.0f;
    EXPECT_NEAR(sign * q.x, x, 1e-4f) << what;
    EXPECT_NEAR(sign * q.y, y, 1e-4f) << what;
    EXPECT_NEAR(sign * q.z, z, 1e-4f) << what;
    EXPECT_NEAR(sign * q.w, w, 1e-4f) << what;
}

// Runs the script until the harness has made steps in all.
void RunTo(BossHarness& harness, const BossScript& script, int steps, std::string* trace) {
    std::string error;
    ASSERT_TRUE(harness.Run(script, steps - harness.GetStep(), trace, &error)) << error;
}

BossScript Parse(const std::string& text) {
    BossScript script;
    std::string error;
    EXPECT_TRUE(script.Parse(text, &error)) << error;
    return script;
}

// The intro lasts 7 bars (630 steps at 160 BPM), the arrival 4 (360).
constexpr int kArrivalStep = 630;
constexpr int kChaseStep = 990;

}  // namespace

TEST_F(BossHarnessTest, TheGearsFightRunsFromTheIntroToTheDefeatAsItsBeatsDriveIt) {
    BossHarness harness(kGearsBossKind);
    GearsBoss& boss = harness.GetBossAs<GearsBoss>();
    const BossScript script = Parse(std::string(kGearsBossKind.defeatScript) + "1750 set hit 1\n");
    std::string trace;

    // The intro: upside down, keeping pace 12 behind for 2.5 bars, then left
    // behind, and turned upright 3 bars later.
    RunTo(harness, script, 1, &trace);
    ExpectQuaternion(boss.rotation, 0.0f, 0.0f, 1.0f, 0.0f, "upside down and facing backwards");
    RunTo(harness, script, 480, &trace);
    ExpectQuaternion(boss.rotation, 0.0f, 0.0f, 1.0f, 0.0f, "before the flip");
    RunTo(harness, script, 520, &trace);
    ExpectQuaternion(boss.rotation, 0.0f, 0.0f, 0.0f, 1.0f, "after the flip");
    RunTo(harness, script, kGearsBossKind.defeatSteps, &trace);

    EXPECT_NEAR(BehindAt(trace, 0), 12.0f, 1e-3f);
    EXPECT_NEAR(BehindAt(trace, 200), 12.0f, 1e-3f);
    EXPECT_NEAR(BodyOf(LineOf(trace, 300)).x, 28.0f, 1e-3f) << "left behind";
    EXPECT_NEAR(BodyOf(LineOf(trace, 629)).x, 28.0f, 1e-3f);

    struct Expect {
        int step;
        const char* text;
    };
    const Expect expects[] = {
        {0, "0 state 3 phase 4 music 1 runner 0.178 | -11.822 1.250 0.000"},
        // The arrival: above the screen 12 ahead, the music, the landing 16
        // ahead, the shakes and rumbles, the lock and the move behind.
        {kArrivalStep, "state 4 phase 4 music 1 runner 112.178 | 124.178 19.000 0.000 | play body 0 set 501"},
        {kArrivalStep + 89, "music 1 runner 128.001 | 124.178 19.000"},
        {kArrivalStep + 90, "music 2 runner 128.178 | 124.178 19.000 0.000 | sounds "},
        {kArrivalStep + 112, "state 10 phase 4 music 2 runner 132.090 | 148.090 3.000 0.000 | play body 0 set 507"},
        {kArrivalStep + 123, "| shake 0 0.800 1.000; rumble 0 0.800 0.750"},
        {kArrivalStep + 135, "state 3 phase 4 music 2 runner 136.179 | 148.090 3.000 0.000 | play body 0 set 500"},
        {kArrivalStep + 191, "| shake 0 0.800 1.000; rumble 0 0.400 0.375"},
        {kArrivalStep + 202, "| scripted 0 1; framing 0 1; swing 0"},
        {kArrivalStep + 203, "runner 148.268 | 136.268 3.000 0.000"},
        {kArrivalStep + 225, "state 4 phase 4 music 2 runner 152.179 | 140.179 3.000 0.000 | play body 0 set 501"},
        // The chase 8 behind; the shot and its sound.
        {kChaseStep, "state 4 phase 4 music 2 runner 176.179 | 168.357 3.000 0.000"},
        {1001, "state 4 phase 4 music 2"},
        // Three hits through the hit state: its sound, the landing sound,
        // the music by phase and the drop 12 behind at its step 90.
        {1101, "state 12 phase 3 music 2 runner 195.913 | 187.913 3.000 0.000 | sounds "},
        {1168, "state 12 phase 3 music 2 runner 207.824 | 187.913 3.000 0.000 | sounds "},
        {1191, "state 10 phase 3 music 3 runner 211.913 | 199.913 3.000 0.000 | play body 0 set 507"},
        {1202, "| shake 0 0.800 1.000; rumble 0 0.400 0.375"},
        {1213, "state 4 phase 3 music 3"},
        {1281, "state 4 phase 3 music 3 runner 227.913 | 219.913 3.000 0.000"},
        {1301, "state 12 phase 2 music 3"},
        {1391, "state 10 phase 2 music 4"},
        {1501, "state 12 phase 1 music 4"},
        {1591, "state 10 phase 1 music 5"},
        {1681, "state 4 phase 1 music 5"},
        // The fourth hit: straight to the defeat, where it stays.
        {1701, "state 13 phase 0 music 5 runner 302.577 | 294.577 3.000 0.000 | sounds "},
        {1701, "play body 0 set 508; scripted 0 0"},
        {1799, "state 13 phase 0 music 5 runner 319.998 | 294.577 3.000 0.000"},
    };
    for (const Expect& e : expects) {
        std::string line = LineOf(trace, e.step);
        EXPECT_NE(line.find(e.text), std::string::npos) << "step " << e.step << ": " << line;
    }
    // The eased approach from 12 to 8 behind, flat at both ends.
    EXPECT_NEAR(BehindAt(trace, kArrivalStep + 226), 12.0f, 0.01f);
    EXPECT_NEAR(BehindAt(trace, kArrivalStep + 292), 10.0f, 0.05f);
    EXPECT_NEAR(BehindAt(trace, kChaseStep - 1), 8.0f, 0.01f);
    // The hit state's linear approach after its step 112.
    EXPECT_NEAR(BehindAt(trace, 1213 + 30), 12.0f - 4.0f * 31.0f / 60.0f, 0.01f);

    const std::string landing = "sounds " + Sound(245, 0.5f, 'd');
    EXPECT_NE(LineOf(trace, kArrivalStep + 90).find(landing), std::string::npos);
    EXPECT_NE(LineOf(trace, 1168).find(landing), std::string::npos);
    const std::string hitSound = "sounds " + Sound(224, 0.5f, 'n');
    for (int step : {1101, 1301, 1501}) EXPECT_NE(LineOf(trace, step).find(hitSound), std::string::npos) << step;
    const std::string defeat = LineOf(trace, 1701);
    EXPECT_NE(defeat.find("sounds " + Sound(223, 0.425f, 'n') + " |"), std::string::npos) << defeat;
    EXPECT_EQ(trace.find(Sound(224, 0.5f, 'n'), trace.find("\n1700 ")), std::string::npos)
        << "no hit state's sound at the fourth hit";

    // One of the four shot sounds at the shot's Enter.
    const std::string shot = LineOf(trace, 1001);
    int shotSounds = 0;
    for (int id = 246; id <= 249; ++id) shotSounds += shot.find("sounds " + Sound(id, 0.5f, 'n')) != std::string::npos;
    EXPECT_EQ(shotSounds, 1) << shot;
    const RecordingBossServices::ModelRecord& beam = harness.GetServices().GetModel(boss.activeBeam);
    const RecordingBossServices::ModelRecord& other = harness.GetServices().GetModel(1 - boss.activeBeam);
    EXPECT_NE(shot.find("restart model " + std::to_string(boss.activeBeam)), std::string::npos) << shot;
    EXPECT_EQ(beam.animated, 22) << "one frame a step for 22/60 s";
    EXPECT_FLOAT_EQ(beam.frames, 22.0f);
    EXPECT_EQ(other.animated, 0);
    EXPECT_NE(LineOf(trace, 1023).find("state 4"), std::string::npos);

    // The fade of the loop at the defeat; the fifth hit changes nothing.
    EXPECT_EQ(boss.GetLoop().GetEnvelope().to, 0.0f);
    EXPECT_FLOAT_EQ(boss.GetLoop().GetEnvelope().duration, 1.5f);
    EXPECT_EQ(boss.GetLoop().GetVolume(), 0.0f);
    EXPECT_EQ(boss.GetStateId(), kGearsDefeated);
    EXPECT_EQ(boss.phase, 0);
    EXPECT_EQ(harness.GetServices().GetRumbles(), 5);
}

TEST_F(BossHarnessTest, TheGearsChaseDecidesNothingWhileTheRunnerIsHeldAndServesHitsBeforeShots) {
    BossHarness harness(kGearsBossKind);
    GearsBoss& boss = harness.GetBossAs<GearsBoss>();
    const BossScript script = Parse(
        "700 set shootRequest 1\n"  // in the arrival: waits for the chase
        "1100 hit\n"
        "1100 set hit 1\n"
        "1100 set shootRequest 1\n"
        "1160 release\n"
        "1600 set hit 1\n");
    std::string trace;

    RunTo(harness, script, kChaseStep, &trace);
    EXPECT_TRUE(boss.shootRequest);
    EXPECT_FALSE(boss.beamVisible);
    RunTo(harness, script, kChaseStep + 2, &trace);
    EXPECT_FALSE(boss.shootRequest) << "the first chase step turned it into a shot";
    EXPECT_TRUE(boss.beamVisible);

    // Held while the runner is hit: nothing decided, the body eases back up
    // to full speed over 22/60 s.
    RunTo(harness, script, 1159, &trace);
    for (int step = 1100; step < 1159; ++step)
        EXPECT_NE(LineOf(trace, step).find("state 4 phase 4"), std::string::npos) << LineOf(trace, step);
    EXPECT_TRUE(boss.hit);
    EXPECT_TRUE(boss.shootRequest);
    const float speed = GearsBoss::LevelSpeed() / 60.0f;
    auto moved = [&trace](int step) { return BodyOf(LineOf(trace, step)).x - BodyOf(LineOf(trace, step - 1)).x; };
    EXPECT_NEAR(moved(1100), speed / 22.0f, 1e-3f);
    EXPECT_NEAR(moved(1110), speed * 11.0f / 22.0f, 1e-3f);
    EXPECT_NEAR(moved(1140), speed, 1e-3f);

    // Released: the hit wins, the shot stays pending and the first chase
    // step after the hit state serves it.
    RunTo(harness, script, 1162, &trace);
    EXPECT_NE(LineOf(trace, 1161).find("state 12 phase 3"), std::string::npos) << LineOf(trace, 1161);
    EXPECT_FALSE(boss.hit);
    EXPECT_TRUE(boss.shootRequest);
    RunTo(harness, script, 1341, &trace);
    EXPECT_FALSE(boss.beamVisible);
    RunTo(harness, script, 1345, &trace);
    EXPECT_TRUE(boss.beamVisible);
    EXPECT_FALSE(boss.shootRequest);

    // The level restarting holds the chase as a hit runner does.
    RunTo(harness, script, 1590, &trace);
    harness.GetRunner().restarting = true;
    RunTo(harness, script, 1620, &trace);
    EXPECT_EQ(boss.GetStateId(), kGearsRunning);
    EXPECT_EQ(boss.phase, 3);
    EXPECT_TRUE(boss.hit);
    harness.GetRunner().restarting = false;
    RunTo(harness, script, 1622, &trace);
    EXPECT_EQ(boss.GetStateId(), kGearsHit);
    EXPECT_EQ(boss.phase, 2);
}

TEST_F(BossHarnessTest, AGearsRestartBacksAwayRisesAndDropsInBehindTheRunner) {
    BossHarness harness(kGearsBossKind);
    GearsBoss& boss = harness.GetBossAs<GearsBoss>();
    const BossScript script = Parse(
        "1000 hit\n"
        "1030 set hit 1\n"
        "1030 set shootRequest 1\n"
        "1030 restart\n"
        "1030 hit\n"  // the runner stays hit while the level restarts
        "1100 release\n");
    std::string trace;
    RunTo(harness, script, 1260, &trace);

    // The restart state: still for 8 steps, then backing away at twice the
    // level speed; up to the raised height after 0.375 s.
    EXPECT_NE(LineOf(trace, 1030).find("state 11 phase 4 music 2"), std::string::npos) << LineOf(trace, 1030);
    const float x0 = BodyOf(LineOf(trace, 1030)).x;
    EXPECT_FLOAT_EQ(BodyOf(LineOf(trace, 1038)).x, x0);
    EXPECT_NEAR(BodyOf(LineOf(trace, 1039)).x, x0 - 2.0f * GearsBoss::LevelSpeed() / 60.0f, 1e-3f);
    EXPECT_FLOAT_EQ(BodyOf(LineOf(trace, 1051)).y, 3.0f);
    EXPECT_FLOAT_EQ(BodyOf(LineOf(trace, 1052)).y, 19.0f);
    EXPECT_NE(LineOf(trace, 1099).find("state 11"), std::string::npos) << "as long as the runner is hit";

    // The return: above the screen 12 behind, the drop within 8 steps of
    // its step 22, then closing in to 8 behind over a bar.
    const int back = 1101;
    EXPECT_NE(LineOf(trace, back).find("state 11"), std::string::npos);
    EXPECT_NE(LineOf(trace, back).find("sounds " + Sound(245, 0.5f, 'd')), std::string::npos);
    EXPECT_NEAR(BehindAt(trace, back), 12.0f, 1e-3f);
    EXPECT_FLOAT_EQ(BodyOf(LineOf(trace, back + 21)).y, 19.0f);
    EXPECT_NE(LineOf(trace, back + 22).find("state 10"), std::string::npos);
    EXPECT_FLOAT_EQ(BodyOf(LineOf(trace, back + 22)).y, 3.0f);
    EXPECT_NEAR(BehindAt(trace, back + 22), 1.5f, 1e-3f);
    EXPECT_NEAR(BehindAt(trace, back + 29), 12.0f, 0.01f);
    EXPECT_NEAR(BehindAt(trace, back + 44), 12.0f, 1e-3f);
    EXPECT_NE(LineOf(trace, back + 34).find("shake 0 0.800 1.000; rumble 0 0.800 0.750"), std::string::npos);
    EXPECT_NE(LineOf(trace, back + 45).find("state 4"), std::string::npos);
    EXPECT_NEAR(BehindAt(trace, back + 90), 12.0f - 4.0f * 46.0f / 90.0f, 0.01f);
    EXPECT_NEAR(BehindAt(trace, back + 134), 8.0f, 0.01f);
    // The restart cleared the flags: the chase after the return fires nothing.
    EXPECT_FALSE(boss.shootRequest);
    EXPECT_EQ(boss.phase, 4);
    EXPECT_FALSE(boss.beamVisible);
    EXPECT_EQ(boss.GetStateId(), kGearsRunning);
}

TEST_F(BossHarnessTest, AGearsRestartForcesTheMusicOfTheRestoredPhase) {
    const struct {
        int phase;  // -1: no checkpoint
        int music;
    } cases[] = {{-1, 2}, {4, 5}, {3, 3}, {2, 4}, {1, 5}};
    for (const auto& c : cases) {
        BossHarness harness(kGearsBossKind);
        std::string script = "10 set phase 2\n";
        if (c.phase >= 0) script += "20 set phase " + std::to_string(c.phase) + "\n20 checkpoint\n";
        script += "30 restart\n";
        std::string trace = RunScript(harness, script, 32);
        EXPECT_NE(LineOf(trace, 30).find("state 11 phase " + std::to_string(c.phase < 0 ? 4 : c.phase) + " music " +
                                         std::to_string(c.music)),
                  std::string::npos)
            << LineOf(trace, 30);
    }
}

TEST_F(BossHarnessTest, TheGearsCameraLockIsSetByTheArrivalAndLetGoEverywhereElse) {
    auto lockEvents = [](const std::string& line) {
        std::string out;
        for (const char* key : {"scripted 0 0", "scripted 0 1", "framing 0 0", "framing 0 1", "swing 0"})
            if (line.find(key) != std::string::npos) out += std::string(out.empty() ? "" : ", ") + key;
        return out;
    };
    BossHarness harness(kGearsBossKind);
    RecordingBossServices& services = harness.GetServices();
    std::string trace;
    ASSERT_TRUE(harness.RunDefeat(&trace, nullptr));
    std::vector<std::string> seen;
    for (int step = 0; step < kGearsBossKind.defeatSteps; ++step) {
        std::string events = lockEvents(LineOf(trace, step));
        if (!events.empty()) seen.push_back(std::to_string(step) + ": " + events);
    }
    const std::vector<std::string> expected = {
        "0: scripted 0 0",                          // Setup
        "630: scripted 0 0, framing 0 0",           // the arrival's Enter
        "832: scripted 0 1, framing 0 1, swing 0",  // its step 202
        "1701: scripted 0 0",                       // the defeat
    };
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(services.IsCameraScripted());
    EXPECT_TRUE(services.IsCameraFixedFraming()) << "the defeat leaves the lens's framing";

    services.Events().clear();
    harness.GetBoss().Finish();
    EXPECT_EQ(lockEvents(services.Events()), "scripted 0 0, framing 0 0");
    services.Events().clear();
    harness.GetBoss().Abort();
    EXPECT_EQ(lockEvents(services.Events()), "scripted 0 0");
    services.Events().clear();
    { GearsBoss other; }
    EXPECT_EQ(lockEvents(services.Events()), "framing 0 0") << "the destructor";
}

TEST_F(BossHarnessTest, AGearsStepRunsStatesBodyBeamLoopThenEffectInOrder) {
    BossHarness harness(kGearsBossKind);
    GearsBoss& boss = harness.GetBossAs<GearsBoss>();
    RecordingBossServices& services = harness.GetServices();
    const BossScript script = Parse("1000 set shootRequest 1\n");
    std::string trace;

    // Silent until the arrival fades the loop in at its step 225.
    RunTo(harness, script, kArrivalStep + 225, &trace);
    EXPECT_EQ(boss.GetLoop().GetVolume(), 0.0f);
    RunTo(harness, script, kArrivalStep + 240, &trace);
    EXPECT_GT(boss.GetLoop().GetVolume(), 0.0f);

    RunTo(harness, script, 1005, &trace);
    ASSERT_TRUE(boss.beamVisible);
    const int beam = boss.activeBeam;
    const std::string model = std::to_string(beam);
    std::vector<std::string>& journal = services.Journal();
    services.SetJournal(true);
    boss.rotation = Quaternion();  // so that the beam's own half turn shows
    harness.Step(nullptr);
    const std::vector<std::string> order = {"advance body 0",       "place body 0",   "animate model " + model,
                                            "place model " + model, "place effect 0", "update effect 0"};
    EXPECT_EQ(journal, order);
    const Matrix4& world = services.GetModel(beam).world;
    EXPECT_NEAR(world.m[12], boss.position.x, 1e-4f);
    EXPECT_NEAR(world.m[13], boss.position.y + 0.75f, 1e-4f);
    EXPECT_NEAR(world.m[14], 0.0f, 1e-4f);
    EXPECT_NEAR(world.m[0], -1.0f, 1e-4f) << "half a turn about y";
    EXPECT_NEAR(world.m[5], 1.0f, 1e-4f);
    EXPECT_NEAR(world.m[10], -1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(services.GetEffect(GearsBoss::kShootEffectSlot).position.x, boss.position.x);

    journal.clear();
    boss.Render(nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"render body 0", "render model " + model, "render effect 0"}));
    RunTo(harness, script, 1030, &trace);
    ASSERT_FALSE(boss.beamVisible);
    const int animated = services.GetModel(beam).animated;
    journal.clear();
    boss.Render(nullptr);
    harness.Step(nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"render body 0", "render effect 0", "advance body 0", "place body 0",
                                                 "place effect 0", "update effect 0"}));
    EXPECT_EQ(services.GetModel(beam).animated, animated);

    // Finish: the intro again at music 1, the loop silent until faded in.
    boss.SaveCheckpoint();
    boss.Finish();
    EXPECT_FALSE(boss.HasCheckpoint());
    EXPECT_EQ(boss.GetLoop().GetCue(), nullptr);
    for (int i = 0; i < 200; ++i) {
        harness.Step(nullptr);
        ASSERT_EQ(boss.GetLoop().GetVolume(), 0.0f) << i;
    }
    EXPECT_EQ(boss.GetStateId(), kGearsIntro);
    EXPECT_EQ(GetSoundManager()->GetMusicLevel(), 1);
    EXPECT_EQ(boss.phase, 4);
}
