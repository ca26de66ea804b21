// The world-2 boss fought in the harness: its fight from the intro to the
// defeat as the level's beats drive it, the order it takes its cues in, its
// restarts and its return to the intro, and the kick effect the thrown beat
// places.

#include <cmath>
#include <cstdio>
#include <memory>

#include "game/bosses/NatureBoss.h"
#include "game/bosses/NatureBossStates.h"
#include "game/sound/SoundId.h"
#include "game/sound/SoundManager.h"
#include "game/tuning/TuningValues.h"
#include "tests/bossharness/NatureBossKind.h"
#include "tests/game/bosses/harness/BossHarnessFixture.h"

namespace {

// Runs a boss in a scripted harness at 60 steps a second and checks the text trace of each step,
// along with the boss's own fields and the harness services' counters. Scripts set cues, hits,
// checkpoints and restarts at numbered steps; the helpers run the harness up to a step, cut one
// step's line out of the trace and read positions from it. Each test builds its own harness, so no
// fight state passes between tests. Inside a test the order counts: fields show only the last step
// run, while the trace keeps earlier steps for later checks.
constexpr float kPi = 3.14159265358979f;
// Steps of the fight: the intro's 7 bars, the rise's 5 with its slam.
constexpr int kRiseStep = 630;
// Step 900, three of the rise's five 90-step bars in; the body is still waiting below the track at
// this point.
constexpr int kRiseMusicStep = kRiseStep + 270;
// Step 1013. The restart test counts the same 383 steps from its own arrival, so the two must
// change together.
constexpr int kSlamStep = kRiseStep + 383;
// 630 + 5 bars of 90 steps = 1080, the first step after the rise, when the body keeps pace and the
// camera is scripted.
constexpr int kFollowStep = 1080;

// Returns the trace line of one step without its newline, or an empty string if the step was not
// traced. The last line needs no newline: find then gives npos and substr stops at the end of the
// text.
std::string LineOf(const std::string& trace, int step) {
    std::string head = std::to_string(step) + " state";
    // The leading newline ties the number to the start of a line; without it step 41 would also
    // match inside "1241 state". The trace's first line has no newline before it, hence the
    // separate compare.
    size_t at = trace.compare(0, head.size(), head) == 0 ? 0 : trace.find("\n" + head);
    if (at == std::string::npos) return "";
    // Steps over the newline that was part of the search; a match at 0 is the first line and has
    // none.
    if (at > 0) ++at;
    return trace.substr(at, trace.find('\n', at) - at);
}

// Builds a sound entry as the trace prints it: the event number mapped from the id, the volume to
// three decimals, then the timing letter. Volume 0.5 with 'd' ends in "@0.500d".
std::string Sound(int soundId, float volume, char timing) {
    char text[32];
    std::snprintf(text, sizeof(text), "%d@%.3f%c", SoundIdToEvent(soundId), volume, timing);
    return text;
}

// The big rumble and a shake, as the trace writes them.
std::string SlamFeedback(float shake, float seconds) {
    char text[96];
    // Both events go into one string, so a match also proves that the rumble directly follows the
    // shake. The rumble's tuning duration is scaled by 60 / BPM, which turns beats into the
    // seconds the trace shows.
    std::snprintf(text, sizeof(text), "shake 0 %.3f %.3f; rumble 0 %.3f %.3f", shake, seconds,
                  Tuning::RumbleBigMagnitude, Tuning::RumbleBigDuration * 60.0f / Tuning::TimingLevelBpm);
    return text;
}

// The body's position in a trace line.
Vector4 BodyOf(const std::string& line) {
    Vector4 p;
    // The first bar separator precedes the position; later ones in the same line precede events,
    // so searching from the end would read the wrong field. A line without a separator, such as
    // the empty one for an untraced step, gives a default Vector4.
    size_t at = line.find(" | ");
    if (at != std::string::npos) std::sscanf(line.c_str() + at + 3, "%f %f %f", &p.x, &p.y, &p.z);
    return p;
}

// Reads the runner's x, the number after "runner "; strtof stops at the following space. Gives 0
// when the line has no such field, so a missing step shows up as a wrong distance rather than a
// crash.
float RunnerOf(const std::string& line) {
    size_t at = line.find("runner ");
    return at == std::string::npos ? 0.0f : std::strtof(line.c_str() + at + 7, nullptr);
}

// Checks where a fade is heading and how long it takes, not its current value, so it has to be
// called before another fade replaces this one.
void ExpectEnvelope(const BossEnvelope& e, float to, float duration, const char* what) {
    EXPECT_FLOAT_EQ(e.to, to) << what;
    EXPECT_FLOAT_EQ(e.duration, duration) << what;
}

// Runs the script to the step (exclusive) with the harness's own trace.
void RunTo(BossHarness& harness, const BossScript& script, int step, std::string* trace) {
    // The count is relative to the harness's present step, so calls must go forward: RunTo 201
    // leaves step 200 as the last one run. The fatal assert returns from this helper only; the
    // calling test carries on.
    std::string error;
    ASSERT_TRUE(harness.Run(script, step - harness.GetStep(), trace, &error)) << error;
}

// Uses a non-fatal check because gtest's ASSERT macros cannot be used in a function that returns a
// value. After a parse error the test goes on with whatever the script holds.
BossScript Parsed(const std::string& text) {
    BossScript script;
    std::string error;
    EXPECT_TRUE(script.Parse(text, &error)) << error;
    return script;
}

}  // namespace

// Runs the kind's own defeat script in pieces, stopping where a field has to be read before later
// steps overwrite it, then checks the whole trace at the end. The same string goes to every RunTo,
// so it holds the fight from step 0.
TEST_F(BossHarnessTest, TheNatureFightRunsFromTheIntroToTheDefeatAsItsBeatsDriveIt) {
    BossHarness harness(kNatureBossKind);
    NatureBoss& boss = harness.GetBossAs<NatureBoss>();
    const BossHarnessKind& kind = kNatureBossKind;
    const BossScript script = Parsed(kind.defeatScript);
    std::string trace;

    // The envelope's fades, read in the step after each one starts.
    RunTo(harness, script, 201, &trace);
    ExpectEnvelope(boss.GetLoop().GetEnvelope(), 0.4f, 0.375f, "the swell at frame 200");
    RunTo(harness, script, 291, &trace);
    ExpectEnvelope(boss.GetLoop().GetEnvelope(), 0.0f, 4.83f, "the fade as the crossing starts");
    RunTo(harness, script, kSlamStep + 1, &trace);
    ExpectEnvelope(boss.GetLoop().GetEnvelope(), 1.0f, 0.1875f, "full at the slam");
    // The rotation is a quaternion, so a half turn about y has sin(pi / 2) = 1 as its y part.
    EXPECT_FLOAT_EQ(boss.rotation.y, std::sin(kPi / 2.0f)) << "facing back from the rise";
    EXPECT_FALSE(harness.GetServices().IsCameraScripted()) << "the camera is held only from the rise's end";
    // Stops with step 1240 as the last one run: the hit has dropped the phase to 2, but the recoil
    // only begins on step 1241.
    RunTo(harness, script, 1241, &trace);
    ExpectEnvelope(boss.GetLoop().GetEnvelope(), 1.5f, 0.083333336f, "the swell of a hit");
    EXPECT_EQ(boss.effectOffsets[kNatureBossShootEffect], Vector4(-4.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(boss.effectOffsets[kNatureBossKickEffect], Vector4(-2.0f, 1.0f, 0.0f, 0.0f));
    RunTo(harness, script, 1242, &trace);
    EXPECT_EQ(boss.shotOrigin, Vector4()) << "cleared as the firing ends";
    RunTo(harness, script, kind.defeatSteps, &trace);

    // One fragment that a step's line must contain. Matching by substring lets several rows test
    // separate parts of the same line, and leaves events that no row names unchecked.
    struct Expect {
        int step;
        const char* text;
    };
    // The runner covers about 0.1778 a step and has already moved once in step 0, so step 630
    // shows 631 x 0.1778 = 112.178. At home the body is 16 ahead: 180.268 + 16 = 196.268 at the
    // slam. While the first shot holds it at 231.468, the lead shrinks from 16 at step 1211 to
    // 11.022 at step 1239.
    const Expect expects[] = {
        // The intro: deep below until frame 290, at double animation speed.
        {0, "0 state 3 phase 3 music 1 runner 0.178 | 0.000 -64.000 0.000 | clear body 0; load body 0"},
        {0, "speed body 0 2.000"},
        {0, "create effect 0 BossShoot; create effect 1 BossKick; create effect 2 BossSaw"},
        {289, "| 0.000 -64.000 0.000"},
        {290, "| -82.493 -18.000 102.000"},
        {579, "| 64.000 -18.000 102.000"},
        // The rise: waiting 48 ahead and 60 down, music 2 at frame 270, the slam at 383.
        {kRiseStep, "state 4 phase 3 music 1 runner 112.178 | 160.178 -60.000 0.000"},
        {kRiseStep, "speed body 0 1.000; play body 0 set 301"},
        {kRiseMusicStep - 1, "music 1"},
        {kRiseMusicStep, "music 2"},
        {kSlamStep - 1, "| 228.090 -60.000 0.000"},
        {kSlamStep, "state 9 phase 3 music 2 runner 180.268 | 196.268 4.000 0.000"},
        {kSlamStep, "play body 0 set 314"},
        {kRiseStep + 405, "state 4 phase 3 music 2"},
        {kFollowStep, "| 208.179 4.000 0.000 | scripted 0 1"},
        // The attack and throw moves, a beat each.
        {1101, "state 7 phase 3 music 2 runner 195.913 | 211.913 4.000 0.000 | play body 0 set 304"},
        {1124, "state 4 phase 3"},
        {1151, "state 8 phase 3 music 2 runner 204.802 | 220.802 4.000 0.000 | play body 0 set 306"},
        {1174, "state 4 phase 3"},
        // The first shot: moving while aiming, standing still firing.
        {1211, "state 4 phase 3 music 2 runner 215.468 | 231.468 4.000 0.000"},
        {1212, "state 5 phase 3 music 2 runner 215.646 | 231.468 4.000 0.000 | play body 0 set 310"},
        {1217, "| 231.468 4.000 0.000 | reset effect 0"},
        {1239, "runner 220.446 | 231.468 4.000 0.000"},
        {1240, "state 5 phase 2 music 3"},
        {1240, "reset effect 1"},
        {1241, "state 6 phase 2 music 3"},
        {1241, "play body 0 set 312"},
        {1264, "state 4 phase 2"},
        // Back home once it has closed on it.
        {1275, "runner 226.846 | 243.024 4.000 0.000"},
        // The last phase stands still from the start of its shot.
        {1600, "| 300.800 4.000 0.000"},
        {1645, "state 4 phase 1 music 4 runner 292.622 | 300.800 4.000 0.000"},
        {1646, "state 5 phase 1 music 4 runner 292.800 | 300.800 4.000 0.000 | play body 0 set 311"},
        {1441, "play body 0 set 313"},
        {1660, "state 5 phase 0 music 5"},
        {1660, "reset effect 1"},
        {1661, "scripted 0 0"},
    };
    // A step missing from the trace gives an empty line, which contains none of the fragments, so
    // it fails here instead of being passed over.
    for (const Expect& e : expects) {
        std::string line = LineOf(trace, e.step);
        EXPECT_NE(line.find(e.text), std::string::npos) << "step " << e.step << ": " << line;
    }
    // Including "sounds " in the search requires this to be the first sound listed for the step.
    EXPECT_NE(LineOf(trace, kSlamStep).find("sounds " + Sound(236, 0.5f, 'd')), std::string::npos);
    EXPECT_NE(LineOf(trace, kSlamStep).find(SlamFeedback(0.5f, 0.75f)), std::string::npos) << LineOf(trace, kSlamStep);
    // The first steps of the two recoils, one step after each hit.
    for (int step : {1241, 1441})
        EXPECT_NE(LineOf(trace, step).find("sounds " + Sound(224, 0.5f, 'd')), std::string::npos) << step;
    EXPECT_NE(LineOf(trace, 1661).find("sounds " + Sound(223, 0.3f, 'd')), std::string::npos);

    // Keeping pace at home through the moves and after each recoil (which
    // puts it home before the step's move).
    const float oneStep = NatureBoss::LevelSpeed() / 60.0f;
    // The first three steps come before any hit and expect the plain home distance. The two after
    // step 1240 expect one step's travel more, as at step 1275, where 243.024 - 226.846 = 16.178.
    for (int step : {kFollowStep + 10, 1110, 1160, 1300, 1500}) {
        std::string line = LineOf(trace, step);
        EXPECT_NEAR(BodyOf(line).x - RunnerOf(line), NatureBoss::kHomeDistance + (step > 1240 ? oneStep : 0.0f), 2e-3f)
            << line;
    }
    // The recoil carries the body forward faster than the runner in the last phase.
    const float second = BodyOf(LineOf(trace, 1242)).x - BodyOf(LineOf(trace, 1241)).x;
    // Measured over the second step of each recoil. The factors give about 0.311 and 0.333 a step
    // against the runner's 0.178, which is how the body wins back the lead it lost while standing
    // to fire.
    const float third = BodyOf(LineOf(trace, 1442)).x - BodyOf(LineOf(trace, 1441)).x;
    EXPECT_NEAR(second, NatureBoss::LevelSpeed() * 1.75f / 60.0f, 1e-3f);
    EXPECT_NEAR(third, NatureBoss::LevelSpeed() * 1.875f / 60.0f, 1e-3f);

    // The defeat: up, forward and out, then falling under the settle
    // velocity, spinning about z, with the loop silent.
    float top = -100.0f;
    int topStep = 0;
    // Finds the highest point of the defeat and its step. The strict comparison keeps the earliest
    // step if two heights are equal.
    for (int step = 1661; step < kind.defeatSteps; ++step) {
        Vector4 p = BodyOf(LineOf(trace, step));
        if (p.y > top) {
            top = p.y;
            topStep = step;
        }
    }
    EXPECT_GT(top, 10.0f);
    EXPECT_LT(topStep, 1661 + 90) << "the peak within the fall bar";
    // The fields from here on are those left by the script's last step, long after the peak, so
    // the fall has settled to its constant velocity.
    EXPECT_NEAR(boss.velocity.x, 0.5f * NatureBoss::LevelSpeed(), 1e-4f);
    EXPECT_FLOAT_EQ(boss.velocity.y, -18.0f);
    EXPECT_FLOAT_EQ(boss.velocity.z, 0.0f);
    EXPECT_EQ(boss.rotation.x, 0.0f);
    EXPECT_EQ(boss.rotation.y, 0.0f);
    // 2.0943952 radians a second is a third of a turn, so a full turn takes 180 steps. The
    // remainder keeps the angle within one turn.
    const float spin = std::fmod(2.0943952f * (kind.defeatSteps - 1661) / 60.0f, 2.0f * kPi);
    // For a turn about z alone the quaternion's z is the sine of half the angle: 60 steps give
    // 2.094 radians and sin(1.047) = 0.866. Absolute values are compared because a quaternion and
    // its negative are the same rotation, and dropping a full turn flips the sign.
    EXPECT_NEAR(std::fabs(boss.rotation.z), std::fabs(std::sin(spin / 2.0f)), 1e-3f);
    EXPECT_EQ(boss.GetLoop().GetEnvelope().current, 0.0f);
    EXPECT_EQ(boss.GetLoop().GetVolume(), 0.0f);
    // One rumble in the whole fight, the slam's; the hits and the defeat add none.
    EXPECT_EQ(harness.GetServices().GetRumbles(), 1);
    EXPECT_EQ(boss.phase, 0);
}

// Sets every cue combination by hand on a boss already in the wanted state, then steps twice: the
// first step picks the pending state, the second enters it and uses up its cues. A last scripted
// fight checks cues that arrive in states which do not test them.
TEST_F(BossHarnessTest, TheNatureBossTakesTheShotOverTheAttackOverTheThrowAndKeepsCuesForLater) {
    enum Next { kStay, kShoot, kAttack, kThrow, kFollow };
    struct Case {
        const char* what;
        int stateId;  // the state the cues meet: 4 follow, 7 attack, 8 throw
        bool shot, attack, throwing;
        Next next;
    };
    // The rows repeat the same ranking from three states, to show that an attack or throw under
    // way can be cut short by a new cue. The throw wins only when neither of the others is set.
    const Case cases[] = {
        {"all three while keeping pace", kNaturePace, true, true, true, kShoot},
        {"attack and throw while keeping pace", kNaturePace, false, true, true, kAttack},
        {"the throw alone", kNaturePace, false, false, true, kThrow},
        {"nothing", kNaturePace, false, false, false, kStay},
        {"all three in an attack", kNatureAttack, true, true, true, kShoot},
        {"another attack in an attack", kNatureAttack, false, true, true, kAttack},
        {"a throw in an attack", kNatureAttack, false, false, true, kThrow},
        {"the shot in a throw", kNatureThrow, true, false, true, kShoot},
    };
    for (const Case& c : cases) {
        BossHarness harness(kNatureBossKind);
        NatureBoss& boss = harness.GetBossAs<NatureBoss>();
        std::string setup;
        if (c.stateId == kNatureAttack) setup = "1090 set attackCue 1\n";
        if (c.stateId == kNatureThrow) setup = "1090 set throwCue 1\n";
        // Runs steps 0 to 1091. A cue set at 1090 is picked on that step and its state entered on
        // 1091, so the boss has just begun the attack or throw.
        RunScript(harness, setup, 1092);
        ASSERT_EQ(boss.GetStateId(), c.stateId) << c.what;
        // Written after the setup run, so these values replace anything the setup left behind.
        boss.shotCue = c.shot ? 2 : 0;
        boss.attackCue = c.attack;
        boss.throwCue = c.throwing;
        harness.Step(nullptr);
        // Has to be read between the two steps, since the next one makes the pending state
        // current.
        StateMachineState* pending = boss.GetMachine().GetPending();
        // The state's class tells the outcome. A null pending state means that nothing was chosen,
        // and a class outside the list also counts as staying.
        Next next = pending == nullptr                                         ? kStay
                    : dynamic_cast<NatureBossShootState*>(pending) != nullptr  ? kShoot
                    : dynamic_cast<NatureBossAttackState*>(pending) != nullptr ? kAttack
                    : dynamic_cast<NatureBossThrowState*>(pending) != nullptr  ? kThrow
                    : dynamic_cast<NatureBossFollowState*>(pending) != nullptr ? kFollow
                                                                               : kStay;
        EXPECT_EQ(next, c.next) << c.what;
        // The cues the next state does not take stay for a later one.
        harness.Step(nullptr);
        // Entering the shot clears its own cue and the throw's but leaves the attack's, so an
        // attack asked for at the same time still follows the shot.
        if (c.next == kShoot) {
            EXPECT_EQ(boss.shotCue, 0) << c.what;
            EXPECT_FALSE(boss.throwCue) << c.what << ": the shot drops the throw";
            EXPECT_EQ(boss.attackCue, c.attack) << c.what;
        }
        if (c.next == kAttack) {
            EXPECT_EQ(boss.throwCue, c.throwing) << c.what;
        }
    }

    // Cues that meet the intro, the rise and the firing wait for the next
    // state that tests them.
    BossHarness harness(kNatureBossKind);
    NatureBoss& boss = harness.GetBossAs<NatureBoss>();
    // The attack cue waits from step 100 through the intro and the rise until step 1081. The throw
    // is cued at 1220, after the shot has begun; set before it, the throw would be dropped as the
    // shot is entered.
    std::string trace = RunScript(harness,
                                  "100 set attackCue 1\n"
                                  "1200 set shotCue 2\n"
                                  "1220 set throwCue 1\n"
                                  "1230 set struck 1\n",
                                  1300);
    EXPECT_NE(LineOf(trace, kFollowStep).find("state 4"), std::string::npos) << LineOf(trace, kFollowStep);
    EXPECT_NE(LineOf(trace, kFollowStep + 1).find("state 7"), std::string::npos) << "the intro's cue, at last";
    // The throw cued while firing: taken on the first step back at pace after the recoil.
    int recoilEnd = 0;
    // Looks for the first step in recoil whose next step is back at pace. It starts after the hit
    // at 1230 has had time to lead into the recoil; with the 23 steps a recoil takes in the first
    // test, the return falls near step 1254.
    for (int step = 1232; step < 1300 && recoilEnd == 0; ++step)
        if (LineOf(trace, step).find("state 6") != std::string::npos &&
            LineOf(trace, step + 1).find("state 4") != std::string::npos)
            recoilEnd = step + 1;
    // Without this stop, a recoil that was not found would leave 0 and the next check would read
    // step 1.
    ASSERT_GT(recoilEnd, 0);
    EXPECT_NE(LineOf(trace, recoilEnd + 1).find("state 8"), std::string::npos) << LineOf(trace, recoilEnd + 1);
    EXPECT_FALSE(boss.throwCue);
}

// Runs each fight to its bonk, checks the reset on that very step, holds the boss until the runner
// is released, and then follows its return. A boss at full phase goes through the whole rise
// again; one restored at a lower phase drops from above home within a bar.
TEST_F(BossHarnessTest, ANatureRestartWaitsForTheRunnerThenRisesAtFullPhaseOrDropsWithItsPhasesMusic) {
    // The bonk at 1500 with the runner still hit until 1600; the boss comes
    // back on the step after.
    constexpr int kArrival = 1601;
    // The phase, music and animation set are those expected on the restart step itself. Rise
    // chooses which return is checked, and checkpoint tells whether the camera stays scripted.
    struct Case {
        const char* what;
        const char* fight;  // run before the bonk
        int32_t phase;
        int music;
        int32_t set;
        bool rise;
        bool checkpoint;
    };
    // The place of the checkpoint decides the phase that comes back: saved before the hit at 1240
    // it restores 3, after it 2, and after the second hit 1. Without one the fight returns to
    // phase 3 with music 1, even though a hit had landed.
    const Case cases[] = {
        {"no checkpoint", "1200 set shotCue 2\n1240 set struck 1\n", 3, 1, 301, true, false},
        {"a checkpoint at full phase", "1100 checkpoint\n1200 set shotCue 2\n1240 set struck 1\n", 3, 3, 301, true,
         true},
        {"a checkpoint after one hit", "1200 set shotCue 2\n1240 set struck 1\n1300 checkpoint\n", 2, 3, 302, false,
         true},
        {"a checkpoint after two hits",
         "1200 set shotCue 2\n1240 set struck 1\n1300 set shotCue 2\n1340 set struck 1\n1400 checkpoint\n", 1, 4, 303,
         false, true},
    };
    for (const Case& c : cases) {
        BossHarness harness(kNatureBossKind);
        NatureBoss& boss = harness.GetBossAs<NatureBoss>();
        // Runs steps 0 to 1600, so the release is the last step and the boss is still in its
        // restart state when the fields are read.
        std::string trace =
            RunScript(harness, std::string(c.fight) + "1500 restart\n1500 hit\n1600 release\n", kArrival);
        const std::string reset = LineOf(trace, 1500);
        EXPECT_NE(reset.find("phase " + std::to_string(c.phase) + " music " + std::to_string(c.music)),
                  std::string::npos)
            << c.what << ": " << reset;
        EXPECT_NE(reset.find("play body 0 set " + std::to_string(c.set)), std::string::npos) << c.what << ": " << reset;
        // The camera is let go on the restart step only when there is no checkpoint; with one, the
        // release event must be absent.
        EXPECT_EQ(reset.find("scripted 0 0") != std::string::npos, !c.checkpoint) << c.what << ": " << reset;
        // The hop up and back, then holding while the runner is hit.
        const Vector4 start = BodyOf(LineOf(trace, 1499));
        const Vector4 hop = BodyOf(reset);
        // The hop's speeds over one 60th of a second: about 0.533 back and 1.422 up on its first
        // step.
        EXPECT_NEAR(hop.x - start.x, -32.0f / 60.0f, 1e-3f) << c.what;
        EXPECT_NEAR(hop.y - start.y, 85.33f / 60.0f, 1e-3f) << c.what;
        // Equal heights 29 steps apart show that the body hangs still while it waits for the
        // runner.
        EXPECT_EQ(BodyOf(LineOf(trace, 1570)).y, BodyOf(LineOf(trace, 1599)).y) << c.what << ": the hop is over";
        EXPECT_NE(dynamic_cast<NatureBossRestartState*>(boss.GetMachine().GetCurrent()), nullptr) << c.what;
        EXPECT_NEAR(boss.rotation.y, std::sin(kPi / 2.0f), 1e-6f) << c.what << ": still facing back";

        // Covers the five bars of the rise or the single bar of the drop, plus two steps so that
        // the change to keeping pace is surely inside. For a rise that is 1601 + 450 = 2051, with
        // one step after it.
        trace = RunScript(harness, "", (c.rise ? 450 : 90) + 2);
        const std::string arrival = LineOf(trace, kArrival);
        if (c.rise) {
            EXPECT_NE(arrival.find("state 4"), std::string::npos) << c.what << ": " << arrival;
            EXPECT_EQ(BodyOf(arrival).y, -60.0f) << c.what << ": the rise again";
            const std::string slam = LineOf(trace, kArrival + 383);
            EXPECT_NE(slam.find("state 9"), std::string::npos) << c.what << ": " << slam;
            EXPECT_NE(slam.find(SlamFeedback(0.5f, 0.75f)), std::string::npos) << c.what << ": " << slam;
        } else {
            // The track height of 4 plus the 16 of the drop.
            EXPECT_EQ(BodyOf(arrival).y, 20.0f) << c.what << ": the drop from 16 above home";
            EXPECT_NEAR(BodyOf(arrival).x - RunnerOf(arrival), NatureBoss::kHomeDistance, 2e-3f) << c.what;
            // Still at full height one step before the slam and on the track at the next, which
            // pins the landing to step 68 after the arrival.
            EXPECT_EQ(BodyOf(LineOf(trace, kArrival + 67)).y, 20.0f) << c.what;
            const std::string slam = LineOf(trace, kArrival + 68);
            EXPECT_NE(slam.find("state 9"), std::string::npos) << c.what << ": " << slam;
            // The drop lands with a stronger and longer shake than the rise: 0.8 for 1 second
            // against 0.5 for 0.75.
            EXPECT_NE(slam.find(SlamFeedback(0.8f, 1.0f)), std::string::npos) << c.what << ": " << slam;
            EXPECT_NE(slam.find("sounds " + Sound(236, 0.5f, 'd')), std::string::npos) << c.what;
            EXPECT_NEAR(BodyOf(slam).x - RunnerOf(slam), NatureBoss::kHomeDistance, 2e-3f) << c.what;
            EXPECT_EQ(BodyOf(slam).y, NatureBoss::kTrackHeight) << c.what;
        }
        EXPECT_NE(dynamic_cast<NatureBossFollowState*>(boss.GetMachine().GetCurrent()), nullptr)
            << c.what << ": keeping pace after one bar of drop or the whole rise";
        EXPECT_EQ(boss.phase, c.phase) << c.what;
        // Holds for the row without a checkpoint too: its camera was let go at the restart and is
        // taken again by the end of the rise.
        EXPECT_TRUE(harness.GetServices().IsCameraScripted()) << c.what;
        EXPECT_NEAR(boss.rotation.y, std::sin(kPi / 2.0f), 1e-6f) << c.what;
    }
}

// Plays up to a scripted camera, a running loop and a stored checkpoint, so that the later checks
// have something to undo. Then it finishes the boss, sets it up again and aborts it, counting
// effect releases along the way.
TEST_F(BossHarnessTest, TheNatureBossLetsTheCameraGoOnAbortAndFinishReturnsItToASilentIntro) {
    BossHarness harness(kNatureBossKind);
    NatureBoss& boss = harness.GetBossAs<NatureBoss>();
    RunScript(harness, "1100 checkpoint\n1200 set shotCue 2\n1240 set struck 1\n", 1250);
    // These three must hold first; otherwise the checks after the finish would pass without the
    // finish having done anything.
    ASSERT_TRUE(harness.GetServices().IsCameraScripted());
    ASSERT_NE(boss.GetLoop().GetCue(), nullptr);
    ASSERT_TRUE(boss.HasCheckpoint());

    std::string trace = RunScript(harness, "1250 finish\n", 2);
    EXPECT_NE(LineOf(trace, 1250).find("state 3 phase 3 music 1"), std::string::npos) << LineOf(trace, 1250);
    EXPECT_NE(LineOf(trace, 1250).find("play body 0 set 300"), std::string::npos) << LineOf(trace, 1250);
    EXPECT_EQ(boss.rotation, Quaternion()) << "the rise's facing goes with the intro";
    EXPECT_EQ(boss.GetLoop().GetEnvelope().current, 0.0f);
    EXPECT_EQ(boss.GetLoop().GetEnvelope().to, 0.0f);
    EXPECT_EQ(boss.GetLoop().GetVolume(), 0.0f) << "the loop starts again silent";
    EXPECT_FALSE(boss.HasCheckpoint());
    EXPECT_EQ(boss.animSet, 300);
    EXPECT_EQ(boss.phase, 3);

    // The level played again: Setup on the finished boss gives back the last
    // run's effects and empties the animator before it loads and makes them anew.
    harness.GetServices().Events().clear();
    boss.Setup();
    const std::string setup = harness.GetServices().Events();
    // Position 0 demands that the releases and the clearing come before anything else. Loading
    // first would fail here even if the same events all took place.
    EXPECT_EQ(setup.find("release effect 0; release effect 1; release effect 2; clear body 0; load body 0"), 0u)
        << setup;
    EXPECT_NE(setup.find("create effect 0 BossShoot; create effect 1 BossKick; create effect 2 BossSaw"),
              std::string::npos)
        << setup;
    for (int slot = 0; slot < kNatureBossEffectCount; ++slot)
        EXPECT_EQ(harness.GetServices().GetEffect(slot).released, 1) << slot;

    boss.Abort();
    EXPECT_FALSE(harness.GetServices().IsCameraScripted()) << "let go when the level is left";
    for (int slot = 0; slot < kNatureBossEffectCount; ++slot) {
        // The count runs on per slot: one release by Setup for the old run's effect, one by Abort
        // for the effect Setup had just made.
        EXPECT_EQ(harness.GetServices().GetEffect(slot).released, 2) << slot;
        // The boss drops its pointer with the release, so no reference to a released effect is
        // left in the slot.
        EXPECT_EQ(boss.GetEffect(slot).instance, nullptr) << slot;
    }
}

// Places the effect at two points, one ahead of the body and one behind and to the side, and steps
// once after each to see that the stored offset carries it along with the moving body.
TEST_F(BossHarnessTest, TheNatureKickEffectStartsOverAtTheThrownBeatTwoUnitsUp) {
    BossHarness harness(kNatureBossKind);
    NatureBoss& boss = harness.GetBossAs<NatureBoss>();
    // Ends on the first step at pace, with the body at height 4 and moving forward.
    RunScript(harness, "", kFollowStep + 1);
    // The point's x from the body, its y and z.
    const Vector4 points[] = {Vector4(3.0f, 1.0f, 0.0f, 0.0f), Vector4(-0.5f, 6.0f, -2.0f, 0.0f)};
    // The count so far is the baseline; each placement must add exactly one reset, even when the
    // effect was already placed before.
    int resets = harness.GetServices().GetEffect(kNatureBossKickEffect).reset;
    for (const Vector4& c : points) {
        // A copy, because the step below moves the body and the checks need the position at the
        // time of placing.
        const Vector4 body = boss.position;
        const Vector4 point(body.x + c.x, c.y, c.z, 0.0f);
        boss.PlaceKickEffect(point);
        EXPECT_EQ(harness.GetServices().GetEffect(kNatureBossKickEffect).reset, ++resets);
        // The offset is relative to the body, with 2 added to the height. With the body at 4, the
        // first point's height of 1 gives 1 - 4 + 2 = -1 and the second's 6 gives 4.
        EXPECT_EQ(boss.effectOffsets[kNatureBossKickEffect], Vector4(point.x - body.x, c.y - body.y + 2.0f, c.z, 0.0f));
        // It follows the body from there.
        harness.Step(nullptr);
        const Vector4 placed = harness.GetServices().GetEffect(kNatureBossKickEffect).position;
        // Taking away what the body moved in the step leaves the x of the original point. Height
        // and z need no such correction, as the body moves along x only while keeping pace.
        EXPECT_NEAR(placed.x - (boss.position.x - body.x), point.x, 1e-3f);
        EXPECT_NEAR(placed.y, c.y + 2.0f, 1e-4f);
        EXPECT_NEAR(placed.z, c.z, 1e-4f);
    }
    EXPECT_EQ(harness.GetServices().GetEffect(kNatureBossSawEffect).reset, 0) << "the saw is never touched";
}

// Checks the whole table of state and phase against the lookup, then that asking for the set
// already playing does not start it over.
TEST_F(BossHarnessTest, TheNatureBossPlaysTheSetOfItsStateAndPhase) {
    // Columns run from phase 3 down to 0, hence the index 3 - phase below. The recoil has sets for
    // phases 2 and 1 only, since a hit lowers the phase before the recoil begins and the last hit
    // leads to the defeat; -1 fills the other two.
    const struct {
        int stateId;
        int32_t sets[4];  // phase 3, 2, 1, 0
    } rows[] = {
        {2, {317, 317, 317, 317}},
        {10, {317, 317, 317, 317}},
        {kNatureIntro, {300, 300, 300, 300}},
        {kNaturePace, {301, 302, 303, 303}},
        {1, {301, 302, 303, 303}},
        {kNatureFiring, {310, 309, 311, 311}},
        {kNatureRecoil, {-1, 312, 313, -1}},
        {kNatureAttack, {304, 305, 305, 305}},
        {kNatureThrow, {306, 307, 308, 308}},
        {kNatureSlam, {314, 315, 316, 316}},
    };
    for (const auto& row : rows)
        for (int32_t phase = 3; phase >= 0; --phase)
            EXPECT_EQ(NatureBoss::AnimationSetFor(row.stateId, phase), row.sets[3 - phase])
                << "id " << row.stateId << " phase " << phase;

    // A set plays only when it changes.
    BossHarness harness(kNatureBossKind);
    NatureBoss& boss = harness.GetBossAs<NatureBoss>();
    // Counted after the boss has started, because its intro set has already been played by then.
    const size_t played = harness.GetServices().GetSetsPlayed().size();
    boss.SetStateAnimated(kNatureIntro);
    EXPECT_EQ(harness.GetServices().GetSetsPlayed().size(), played);
    // A different set is played once, and at phase 3 the throw's is 306.
    boss.SetStateAnimated(kNatureThrow);
    ASSERT_EQ(harness.GetServices().GetSetsPlayed().size(), played + 1);
    EXPECT_EQ(harness.GetServices().GetSetsPlayed().back().second, 306);
}
