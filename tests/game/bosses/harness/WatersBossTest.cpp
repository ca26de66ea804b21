// The world-1 boss fought in the harness: its fight from the entrance to
// the defeat as the level's beats drive it, the requests its states take and
// pass over, its restarts, its effects and its motion state by state.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "game/bosses/WatersBoss.h"
#include "game/bosses/WatersBossMotion.h"
#include "game/bosses/WatersBossStates.h"
#include "game/sound/SoundId.h"
#include "game/sound/SoundManager.h"
#include "tests/bossharness/WatersBossKind.h"
#include "tests/game/bosses/harness/BossHarnessFixture.h"

namespace {

// Fights the WatersBoss without a renderer, on services that record what it spawns, plays and
// places. Most tests feed script lines that set the boss's request fields at given steps, then
// read the result from the boss, the recorded services or the text trace, which the helpers here
// cut into lines and numbers. Step numbers count from the harness's construction and carry on over
// successive RunScript calls, so a later script has to name steps not yet made. The last test
// calls Update itself instead, which leaves the runner standing and makes each curve checkable by
// hand.
std::string LineOf(const std::string& trace, int step) {
    std::string head = std::to_string(step) + " state";
    size_t at = trace.compare(0, head.size(), head) == 0 ? 0 : trace.find("\n" + head);
    if (at == std::string::npos) return "";
    if (at > 0) ++at;
    return trace.substr(at, trace.find('\n', at) - at);
}

// Builds a sound the way the trace prints it, volume to three decimals, so a volume of 0.575 with
// timing h ends in "@0.575h". The text has to match the trace character for character.
std::string Sound(int soundId, float volume, char timing) {
    char text[32];
    std::snprintf(text, sizeof(text), "%d@%.3f%c", SoundIdToEvent(soundId), volume, timing);
    return text;
}

// Compares component by component, so q and -q count as different although they are the same
// rotation. Expected values need the sign the boss's own arithmetic produces.
void ExpectQuaternion(const Quaternion& q, float x, float y, float z, float w, const char* what) {
    EXPECT_NEAR(q.x, x, 1e-4f) << what;
    EXPECT_NEAR(q.y, y, 1e-4f) << what;
    EXPECT_NEAR(q.z, z, 1e-4f) << what;
    EXPECT_NEAR(q.w, w, 1e-4f) << what;
}

// The position is allowed a small error, but w has to be exactly zero: a position that picked up a
// w from an offset or a product fails here.
void ExpectAt(const Vector4& p, float x, float y, float z, const char* what) {
    EXPECT_NEAR(p.x, x, 1e-3f) << what;
    EXPECT_NEAR(p.y, y, 1e-3f) << what;
    EXPECT_NEAR(p.z, z, 1e-3f) << what;
    EXPECT_EQ(p.w, 0.0f) << what;
}

// The body's position in a trace line.
Vector4 BodyOf(const std::string& line) {
    Vector4 p;
    size_t at = line.find(" | ");
    // The runner's x stands before the first bar and the body's three numbers right after it; the
    // 3 skips the bar and its two spaces. Events come behind later bars and are not reached. The
    // values carry only the three decimals printed.
    if (at != std::string::npos) std::sscanf(line.c_str() + at + 3, "%f %f %f", &p.x, &p.y, &p.z);
    return p;
}

// The x of the "spawn effect 4 BossRail x y z" event in a line; false without one.
bool TrailX(const std::string& line, float* x) {
    const std::string key = "spawn effect 4 BossRail ";
    size_t at = line.find(key);
    // Without the event x is left untouched, so a caller has to look at the result before using
    // it.
    if (at == std::string::npos) return false;
    *x = std::strtof(line.c_str() + at + key.size(), nullptr);
    return true;
}

const char kFakeBarrel[] = "a barrel, never followed";
// Gives a non-null pointer to stand in a barrel slot. It points at characters, not at a beat, so
// it may be compared or cleared but must not be dereferenced.
BeatInstance* FakeBarrel() { return reinterpret_cast<BeatInstance*>(const_cast<char*>(kFakeBarrel)); }

}  // namespace

TEST_F(BossHarnessTest, TheWatersFightRunsFromTheEntranceToTheDefeatAsItsBeatsDriveIt) {
    BossHarness harness(kWatersBossKind);
    std::string trace;
    std::string error;
    ASSERT_TRUE(harness.RunDefeat(&trace, &error)) << error;

    struct Expect {
        int step;
        const char* text;
    };
    const Expect expects[] = {
        // The entrance: the barrels at the level start, the throws as the body passes them.
        {0, "0 state 3 phase 4 music 1 runner 0.178 | -27.787 16.469 0.000"},
        {0,
         "spawn 0 Boss2IntroBarrel -28.000 -12.000 1; spawn 0 Boss2IntroBarrel -20.000 -12.000 1; "
         "spawn 0 Boss2IntroBarrel -16.000 -12.000 1"},
        {17, "state 4 phase 4"},
        {17, "play body 0 set 201"},
        {36, "state 5 phase 4"},
        {36, "play body 0 set 202"},
        {55, "play body 0 set 201; play body 0 set 202"},
        {74, "state 3 phase 4 music 1 runner 13.333 | -12.000 14.167 0.000 | play body 0 set 201"},
        // The rise after 7 bars, its event as the runner takes the rail beside it.
        {630, "state 4 phase 4 music 1"},
        {700, "spawn effect 4 BossRail 121.529 1.627 0.000"},
        // Swimming in its place, music 2; dips deep and shallow, surfacing.
        {902, "state 4 phase 4 music 2 runner 160.534 | 174.534 -11.000 6.000"},
        {951, "state 5 phase 4 music 2"},
        {973, "| 187.157 -13.500 6.000 | play body 0 set 201"},
        {1023, "| 196.046 -11.500 6.000 | play body 0 set 201"},
        {1041, "state 6 phase 4 music 2"},
        {1041, "play body 0 set 203"},
        {1064, "| 203.335 -11.000 6.000 | play body 0 set 201"},
        // The rail: the approach, the run with its trail, the strikes.
        {1201, "state 8 phase 4 music 2"},
        {1201, "play body 0 set 205"},
        {1233, "| 233.646 -11.500 0.533 | spawn effect 4 BossRail 229.178 -11.750 0.000"},
        {1301, "state 9 phase 3 music 3"},
        {1301, "stop effect 0; play body 0 set 206; reset effect 3; rumble 0 0.400 0.375"},
        {1394, "state 4 phase 3 music 3"},
        {1501, "state 9 phase 2 music 4"},
        {1701, "state 9 phase 1 music 4"},
        {1901, "state 10 phase 0 music 5"},
        {1901, "play body 0 set 207; rumble 0 0.800 0.375; stop effect 1"},
        // The defeat's arc down to the drop height, then drifting with splashes.
        {1990, "| 378.140 -16.000 32.000"},
        {1992, "| 379.562 -16.000 32.000 | spawn effect 5 waterSplash 379.562 -16.000 32.000"},
        {1996, "spawn effect 5 waterSplash 382.406 -16.000 32.000"},
        {2036, "spawn effect 5 waterSplash 410.851 -16.000 32.000"},
    };
    for (const Expect& e : expects) {
        // A step absent from the trace gives an empty line, which fails the search below instead
        // of passing unnoticed.
        std::string line = LineOf(trace, e.step);
        EXPECT_NE(line.find(e.text), std::string::npos) << "step " << e.step << ": " << line;
    }

    // 39 to 42 by the random source: the harness's seed draws 3 here.
    const std::string rise = "sounds " + Sound(45, 0.5f, 'd') + " " + Sound(39 + 3, 0.5f, 'd');
    // The two sounds must follow each other in this order in one event. The second depends on the
    // random source, so a changed seed or an additional draw before step 700 changes the 3 above.
    EXPECT_NE(LineOf(trace, 700).find(rise), std::string::npos) << LineOf(trace, 700);
    for (int step : {1301, 1501, 1701})
        EXPECT_NE(LineOf(trace, step).find("sounds " + Sound(224, 0.5f, 'h')), std::string::npos) << step;
    // The fourth strike is the defeat and has a sound and a volume of its own, so it is kept out
    // of the loop over the other three.
    EXPECT_NE(LineOf(trace, 1901).find("sounds " + Sound(223, 0.575f, 'h')), std::string::npos);
    // Past 4.5 the root in the trail's curve would be taken of a negative number: at z 6 it is 1 -
    // 36 / 20.25 = -0.78, which prints as nan.
    EXPECT_EQ(trace.find("nan"), std::string::npos) << "the trail past 4.5 deep stays at the body";
    // Four strikes land, at 1301, 1501, 1701 and 1901; the drifting after the defeat adds no
    // rumble.
    EXPECT_EQ(harness.GetServices().GetRumbles(), 4);

    // The run's trail: every fourth step of the run, behind the body until
    // 4.5 deep, then at its x.
    int trails = 0;
    // The window ends before the strike is answered at step 1301, so only this first run is
    // counted.
    for (int step = 1230; step < 1300; ++step) {
        std::string line = LineOf(trace, step);
        float x = 0.0f;
        if (!TrailX(line, &x)) continue;
        ++trails;
        Vector4 body = BodyOf(line);
        // The trail lies on a circle of radius 4.5 around the body, and 20.25 is that radius
        // squared. At step 1233 z is 0.533, the root 0.993 and the trail 4.468 behind: 233.646 -
        // 4.468 = 229.178.
        float expected = body.z > 4.5f ? body.x : body.x - 4.5f * std::sqrt(1.0f - body.z * body.z / 20.25f);
        // Both x values and the z under the root were rounded to three decimals in the text, hence
        // the wider tolerance.
        EXPECT_NEAR(x, expected, 2e-3f) << line;
    }
    // Events fall on steps 1233, 1237 and so on to 1297: 64 / 4 + 1 = 17.
    EXPECT_EQ(trails, 17) << "from the run's first step to the strike";
}

// Asks for the next action directly and only looks at the state it returns. That state is not
// entered, so what changes in the requests is the doing of the choice alone.
TEST_F(BossHarnessTest, TheWatersBossPassesOverARequestForWhatItIsDoing) {
    BossHarness harness(kWatersBossKind);
    WatersBoss& boss = harness.GetBossAs<WatersBoss>();
    struct Case {
        const char* what;
        int stateId;
        uint8_t dip, rail;
        bool surface;
        const char* next;  // "dip", "surface", "rail" or "none"
        float dipHeight;
        uint8_t dipLeft;
    };
    // A dip goes before a surfacing and the rail when several are asked for, as the row with dip 7
    // shows. A request for the action already under way is skipped and the next one gets its turn.
    // The dip request is used up only when the dip is chosen, so it stays 1 where the boss is
    // already dipping.
    const Case cases[] = {
        {"deep dip", kWatersSwimming, 1, 0, false, "dip", -13.5f, 0},
        {"shallow dip", kWatersSwimming, 2, 0, false, "dip", -11.5f, 0},
        {"any other dip value", kWatersSwimming, 7, 1, true, "dip", -11.5f, 0},
        {"a dip while dipping", kWatersDip, 1, 0, true, "surface", 0.0f, 1},
        {"a dip while dipping, then the rail", kWatersDip, 1, 1, false, "rail", 0.0f, 1},
        {"a surfacing while surfacing", kWatersSurfacing, 0, 1, true, "rail", 0.0f, 0},
        {"a dip while surfacing", kWatersSurfacing, 2, 0, true, "dip", -11.5f, 0},
        {"the rail while on it", kWatersRail, 0, 1, false, "none", 0.0f, 0},
        {"the rail's run without its call", kWatersSwimming, 0, 2, false, "none", 0.0f, 0},
        {"nothing", kWatersSwimming, 0, 0, false, "none", 0.0f, 0},
    };
    for (const Case& c : cases) {
        // One boss serves all rows, and a row can leave requests standing, so state and requests
        // are all written anew each time.
        boss.SetStateId(c.stateId);
        boss.dipRequest = c.dip;
        boss.railRequest = c.rail;
        boss.surfaceRequested = c.surface;
        boss.position.y = -11.25f;
        // The caller owns the returned state; null means that the boss carries on with what it is
        // doing.
        std::unique_ptr<StateMachineState> next(boss.ChooseNextAction());
        const char* kind = next == nullptr                                            ? "none"
                           : dynamic_cast<WatersDipState*>(next.get()) != nullptr     ? "dip"
                           : dynamic_cast<WatersSurfaceState*>(next.get()) != nullptr ? "surface"
                           : dynamic_cast<WatersRailState*>(next.get()) != nullptr    ? "rail"
                                                                                      : "other";
        EXPECT_STREQ(kind, c.next) << c.what;
        // The height is compared only for a dip; the zeros in the other rows are placeholders. The
        // body was put at -11.25, which is neither depth, so a target merely copied from the body
        // would be noticed.
        if (auto* dip = dynamic_cast<WatersDipState*>(next.get())) {
            EXPECT_EQ(dip->GetTargetHeight(), c.dipHeight) << c.what;
        }
        EXPECT_EQ(boss.dipRequest, c.dipLeft) << c.what;
        EXPECT_EQ(boss.surfaceRequested, c.surface) << c.what << ": only the surfacing's Enter clears it";
    }
}

TEST_F(BossHarnessTest, TheWatersRailWaitsForItsRunAtTheSwimmingSpeedAndOnlyThereTakesAStrike) {
    BossHarness harness(kWatersBossKind);
    WatersBoss& boss = harness.GetBossAs<WatersBoss>();
    // A strike while swimming stays unanswered; a surfacing leaves a dip
    // begun from it in its own state id.
    std::string trace = RunScript(harness,
                                  "950 set struck 1\n"
                                  "960 set surfaceRequested 1\n"
                                  "965 set dipRequest 2\n"
                                  "1040 set struck 0\n"
                                  "1050 set railRequest 1\n",
                                  1150);
    EXPECT_NE(LineOf(trace, 961).find("state 6 phase 4"), std::string::npos) << LineOf(trace, 961);
    // The dip asked for at 965 does not show the 5 that a dip begun from swimming shows; the line
    // still reads 6.
    EXPECT_NE(LineOf(trace, 984).find("state 6 phase 4"), std::string::npos) << "the dip after the surfacing";
    EXPECT_NE(LineOf(trace, 1007).find("state 4 phase 4"), std::string::npos) << LineOf(trace, 1007);
    // The strike stood from step 950 to 1040 and cost nothing. The script takes it back before
    // calling the rail at 1050, as the rail would otherwise have answered it.
    EXPECT_EQ(boss.phase, 4);

    // Called, never sent on its run: it keeps the swimming velocity at the rail's height.
    EXPECT_EQ(boss.GetStateId(), kWatersRail);
    EXPECT_EQ(boss.velocity, Vector4(WatersBoss::RunSpeed(), 0.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(boss.position.y, -11.5f);
    // Still out in its swimming lane: it is the run, not the call, that brings z towards 0.
    EXPECT_FLOAT_EQ(boss.position.z, 6.0f);
    EXPECT_NEAR(boss.position.x - harness.GetRunner().x, 14.0f, 1e-2f);
    EXPECT_EQ(harness.GetServices().GetEffect(kWatersTrailEffect).spawned, 0) << "no run, no trail";

    // Leaving the rail clears its request and its run's velocity.
    RunScript(harness, "1150 set railVector 16\n1150 set struck 1\n", 2);
    EXPECT_EQ(boss.GetStateId(), kWatersHit);
    EXPECT_EQ(boss.phase, 3);
    EXPECT_EQ(boss.railRequest, 0);
    // The script put 16 in here just before the strike, so that there is something for leaving the
    // rail to clear.
    EXPECT_EQ(boss.railVector, Vector4());
    // The hit uses up the flag, so one strike costs one phase.
    EXPECT_FALSE(boss.struck);
}

TEST_F(BossHarnessTest, AWatersRestartWaitsForTheRunnerThenRegroupsAtItsCheckpointOrRisesAgain) {
    struct Case {
        const char* what;
        int checkpointStep;  // -1: none passed
        int32_t phase;
        int music;
        bool regroup;
    };
    // Both strikes land in each case, so the fight is in phase 2 with music 4 before the restart.
    // The phase and music expected afterwards therefore come from the checkpoint, or from the lack
    // of one.
    const Case cases[] = {
        {"checkpoint after the first strike", 1350, 3, 3, true},
        {"checkpoint after the second strike", 1550, 2, 4, true},
        {"checkpoint before any strike", 1000, 4, 4, true},  // the level playing stays
        {"no checkpoint", -1, 4, 1, false},
    };
    for (const Case& c : cases) {
        BossHarness harness(kWatersBossKind);
        WatersBoss& boss = harness.GetBossAs<WatersBoss>();
        std::vector<std::pair<int, std::string>> lines = {
            {1200, "set railRequest 1"}, {1230, "set railRequest 2"}, {1300, "set struck 1"},
            {1400, "set railRequest 1"}, {1430, "set railRequest 2"}, {1500, "set struck 1"},
        };
        if (c.checkpointStep >= 0) lines.emplace_back(c.checkpointStep, "checkpoint");
        // The checkpoint was appended last and has to move to its step: 1350 belongs between the
        // first strike at 1300 and the second rail call at 1400.
        std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::string ordered;
        for (const auto& line : lines) ordered += std::to_string(line.first) + " " + line.second + "\n";
        RunScript(harness, ordered + "1600 hit\n", 1620);
        ASSERT_EQ(boss.phase, 2) << c.what;

        // The bonk's restart with the runner still down: the return leaps up
        // and waits.
        RunScript(harness, "1620 restart\n1620 hit\n", 40);
        EXPECT_EQ(boss.phase, c.phase) << c.what;
        EXPECT_EQ(GetSoundManager()->GetMusicLevel(), c.music) << c.what;
        EXPECT_NE(dynamic_cast<WatersReturnState*>(boss.GetMachine().GetCurrent()), nullptr) << c.what;
        // The return goes under the swimming id, so the id alone could not tell it from swimming;
        // hence the look at the state's class.
        EXPECT_EQ(boss.GetStateId(), kWatersSwimming) << c.what;
        EXPECT_NEAR(boss.position.y, -11.0f + 16.0f, 1e-3f) << c.what << ": up 16 from the surface";
        EXPECT_NEAR(boss.position.z, 0.0f, 1e-3f) << c.what;

        // The 40 steps above bring the count to 1660, so the release falls on the first of these
        // two steps.
        RunScript(harness, "1660 release\n", 2);
        StateMachineState* next = boss.GetMachine().GetCurrent();
        // What decides is whether a checkpoint was passed, not the phase: the one taken before any
        // strike still has phase 4 and regroups.
        if (c.regroup) {
            EXPECT_NE(dynamic_cast<WatersRegroupState*>(next), nullptr) << c.what;
        } else {
            EXPECT_NE(dynamic_cast<WatersRiseState*>(next), nullptr) << c.what;
        }
        // Back to swimming in its place.
        RunScript(harness, "", 280);
        // 280 steps are 4.67 s, enough for the longer way back, a rise with 3 s of climb and 1.65
        // s of settling.
        EXPECT_NE(dynamic_cast<WatersCruiseState*>(boss.GetMachine().GetCurrent()), nullptr) << c.what;
        EXPECT_NEAR(boss.position.x - harness.GetRunner().x, 14.0f, 1e-2f) << c.what;
        EXPECT_NEAR(boss.position.y, -11.0f, 1e-3f) << c.what;
        EXPECT_NEAR(boss.position.z, 6.0f, 1e-3f) << c.what;
    }
}

TEST_F(BossHarnessTest, TheWatersEffectsStartAtTheBodyAndTheFanFollowsItUntilTheDefeat) {
    BossHarness harness(kWatersBossKind);
    WatersBoss& boss = harness.GetBossAs<WatersBoss>();
    RecordingBossServices& services = harness.GetServices();
    const std::vector<std::string> files = {"Models/Characters/Boss2.charanim", "Effects/Beats/level2.qzefx"};
    EXPECT_EQ(services.GetResourcesLoaded(), files);

    harness.Step(nullptr);
    const Vector4 body = boss.position;
    for (int slot : {kWatersRailEffect, kWatersShootEffect, kWatersKickEffect}) {
        ExpectAt(services.GetEffect(slot).position, body.x, body.y, body.z, "an offset nothing set yet is zero");
    }
    // This is a reference to the live record, so the counts read further down are those of the
    // latest step.
    const RecordingBossServices::EffectRecord& fan = services.GetEffect(kWatersFanEffect);
    EXPECT_EQ(fan.reset, 1) << "the fan starts once it has finished";
    ExpectAt(fan.position, body.x, body.y - 1.0f, body.z, "the fan below the body");
    EXPECT_EQ(fan.transformed, 1);
    ExpectQuaternion(fan.rotation, boss.rotation.x, boss.rotation.y, boss.rotation.z, boss.rotation.w, "fan");

    // Still playing: not restarted.
    harness.Step(nullptr);
    EXPECT_EQ(fan.reset, 1);
    services.SetEffectFinished(kWatersFanEffect, true);
    harness.Step(nullptr);
    EXPECT_EQ(fan.reset, 2);

    // The beats' aim.
    SetWatersBossTargetOffset(boss, Vector4(boss.position.x + 3.0f, boss.position.y, 6.0f, 0.0f));
    EXPECT_EQ(services.GetEffect(kWatersShootEffect).reset, 1);
    harness.Step(nullptr);
    // The body has moved on a step since it was aimed, and the effect is still 3 ahead of it: the
    // aim is kept as an offset from the body, not as a fixed point.
    ExpectAt(services.GetEffect(kWatersShootEffect).position, boss.position.x + 3.0f, boss.position.y, 6.0f, "aimed");

    // Defeated: the fan stops once and stays where it was.
    boss.phase = 1;
    // With phase 1 a single strike defeats. It is taken only on the rail, and the rail is called
    // once the boss swims, which in the full fight it does by step 902; hence the late steps.
    RunScript(harness, "905 set railRequest 1\n915 set struck 1\n", 920);
    ASSERT_EQ(boss.GetStateId(), kWatersDefeated);
    const int placed = fan.placed;
    const int railPlaced = services.GetEffect(kWatersRailEffect).placed;
    EXPECT_EQ(fan.stopped, 1);
    RunScript(harness, "", 10);
    EXPECT_EQ(fan.placed, placed);
    EXPECT_EQ(fan.stopped, 1);
    // The other effects go on following the body, one placing a step, so ten steps add ten. This
    // also shows that the fan's unchanged count is not due to a boss standing still.
    EXPECT_EQ(services.GetEffect(kWatersRailEffect).placed, railPlaced + 10);
}

TEST_F(BossHarnessTest, TheWatersBarrelsAreSpawnedOnlyWhileNoneIsRegisteredAndAbortForgetsThem) {
    BossHarness harness(kWatersBossKind);
    WatersBoss& boss = harness.GetBossAs<WatersBoss>();
    RecordingBossServices& services = harness.GetServices();
    // Building the harness has already set the boss up, and that spawned the first three.
    EXPECT_EQ(services.GetSpawns(), 3);

    boss.introBarrels[0] = FakeBarrel();
    boss.Finish();
    EXPECT_EQ(boss.GetStateId(), kWatersEntrance);
    // One occupied slot is enough to hold back all three barrels when the entrance starts over.
    EXPECT_EQ(services.GetSpawns(), 3) << "the barrels of the first entrance are there";

    boss.Abort();
    for (BeatInstance* barrel : boss.introBarrels) EXPECT_EQ(barrel, nullptr);
    boss.Setup();
    // The slots are empty again after Abort, so this Setup spawns a second three: 3 + 3 = 6.
    EXPECT_EQ(services.GetSpawns(), 6);

    // Without a runner nobody's beat manager takes them.
    RunScript(harness, "0 leave\n", 1);
    boss.Abort();
    boss.Setup();
    // Setup ran with empty slots here too, so it is the missing runner that keeps the count at 6.
    EXPECT_EQ(services.GetSpawns(), 6);
}

TEST_F(BossHarnessTest, TheWatersMotionFollowsItsCurvesStateByState) {
    BossHarness harness(kWatersBossKind);
    WatersBoss& boss = harness.GetBossAs<WatersBoss>();
    // The runner stands at (0, 0); each Update takes the time named.
    boss.Update(11.0f);  // the entrance's 7 bars
    // Seven bars at 1.5 s are 10.5 s, so the 11 s above are past the entrance's end.
    boss.Update(3.0f);   // the rise's climb
    ExpectAt(boss.position, -5.0f, 1.0f, 0.0f, "climbed");
    boss.Update(0.55f);  // a third of its settling: ease 0.25
    // A quarter of the way from (-5, 1, 0) to the swimming place (14, -11, 6): x is -5 + 19 / 4 =
    // -0.25, y 1 - 12 / 4 = -2 and z 6 / 4 = 1.5.
    ExpectAt(boss.position, -0.25f, -2.0f, 1.5f, "settling");
    ExpectQuaternion(boss.rotation, -0.0144006f, -0.3298277f, -0.0910768f, 0.9395272f, "settling");
    boss.Update(2.0f);
    // An Update of no time lets the machine change state without adding time to the new one. The
    // same step follows each request below, so that the next Update measures its state from zero.
    boss.Update(0.0f);
    ASSERT_NE(dynamic_cast<WatersCruiseState*>(boss.GetMachine().GetCurrent()), nullptr);
    ExpectAt(boss.position, 14.0f, -11.0f, 6.0f, "in its place");

    boss.dipRequest = 1;
    boss.Update(0.0f);
    boss.Update(0.18333334f);  // half the dip
    // Half way down from -11 to -13.5 is -12.25, while x keeps moving at the running speed.
    ExpectAt(boss.position, 14.0f + WatersBoss::RunSpeed() * 0.18333334f, -12.25f, 6.0f, "dipping");
    EXPECT_EQ(boss.launchHeight, -13.5f);
    boss.Update(1.0f);
    boss.Update(0.0f);
    boss.position.x = 14.0f;

    boss.railRequest = 1;
    boss.Update(0.0f);
    boss.Update(0.09375f);  // half the approach, from the dip's depth
    // The approach starts from the dip's depth, not from the surface: half way from -13.5 to the
    // rail's -11.5 is -12.5.
    ExpectAt(boss.position, 14.0f + WatersBoss::RunSpeed() * 0.09375f, -12.5f, 6.0f, "approaching the rail");
    boss.Update(1.0f);
    boss.struck = true;
    boss.Update(0.0f);
    boss.Update(0.1f);  // half the knock-back
    // At half its time the knock-back has made 0.7071 of its way, so it starts fast and slows:
    // 0.3536 of the 0.5 down from -11.5 and 1.0607 of the 1.5 out from 6.
    ExpectAt(boss.position, 0.1529668f, -11.8535534f, 7.0606602f, "knocked back");
    ExpectQuaternion(boss.rotation, 0.0264033f, 0.6047340f, 0.0347206f, 0.7952321f, "knocked back");
    boss.Update(0.2f);
    boss.Update(0.65f);  // half the way back
    // Half way from the knock-back's end at height -12 and z 7.5 to the swimming place at -11 and
    // 6.
    ExpectAt(boss.position, 8.4553818f, -11.5f, 6.75f, "on its way back");
    ExpectQuaternion(boss.rotation, -0.0325174f, -0.7447706f, -0.0290735f, -0.6658935f, "on its way back");
    boss.Update(1.0f);
    boss.Update(0.0f);
    ExpectAt(boss.position, 14.0f, -11.0f, 6.0f, "back in its place");
    const Quaternion swim = WatersSwimPose();
    ExpectQuaternion(boss.rotation, swim.x, swim.y, swim.z, swim.w, "back in its place");

    // A restart at the checkpoint: the return turns half way in an eighth
    // of its time, then the regroup comes down from above the runner.
    boss.SaveCheckpoint();
    harness.GetRunner().hit = true;
    // A known starting pose, no turn about y and -7.5 degrees about z, lets the turn below be
    // worked out without the swimming pose.
    boss.rotation = WatersProduct(WatersRotationY(0.0f), WatersRotationZ(WatersDegrees(-7.5f)));
    boss.Reset();
    boss.Update(0.0f);
    boss.Update(0.046875f);
    // Half of a 180 degree turn is 90 about y with the -7.5 about z kept: cos 45 times cos 3.75 is
    // 0.7056, and sin 45 times sin 3.75 is 0.0462.
    ExpectQuaternion(boss.rotation, -0.0462470f, 0.7055928f, -0.0462470f, 0.7055928f, "turning to the runner");
    // An eighth of the leap of 16 is 2 up, and seven eighths of x and z are still left on the way
    // to the runner at 0.
    ExpectAt(boss.position, 14.0f * 0.875f, -11.0f + 2.0f, 6.0f * 0.875f, "leaping");
    harness.GetRunner().hit = false;
    boss.Update(0.0f);
    boss.Update(1.125f);  // half the regroup
    // Half way out to 14 and 6 from the runner's place; the height is half way between 1 and -11.
    ExpectAt(boss.position, 7.0f, -5.0f, 3.0f, "regrouping");
    ExpectQuaternion(boss.rotation, 0.0433961f, 0.9939344f, 0.0044077f, 0.1009540f, "regrouping");
}
