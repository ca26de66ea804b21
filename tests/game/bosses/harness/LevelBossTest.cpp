// The boss base's pattern, shown on the harness's small boss: its states on
// the machine, the update's order, the checkpoint statics, the restarts, the
// ambient loop and a boss without a runner.

#include <cmath>
#include <memory>

#include "game/sound/SoundCue.h"
#include "game/sound/SoundId.h"
#include "game/sound/SoundManager.h"
#include "tests/game/bosses/harness/BossHarnessFixture.h"

namespace {

// Drives the small boss by whole scripts, single steps or direct calls, and compares what is left
// behind: state ids, phase, music level, effect positions and recorded calls. Where order matters,
// the states, the recording services and, through this pointer, the volume function append to one
// vector, which is compared as a whole. Those logs are raw pointers into a test's own data, so
// they are attached just before the steps of interest and detached before the data goes. The
// checkpoint and the level volume source outlive a single boss, so tests that depend on them clear
// or reset them.
std::vector<std::string>* g_volumeLog = nullptr;

// Gets nothing but the key, so it reaches the log through the global. The null check matters
// because the harness is built with this function installed before any log is attached. The
// constant 0.5 keeps the result independent of the level's real volumes.
float LoggedVolume(int key) {
    if (g_volumeLog != nullptr) g_volumeLog->push_back("volume " + std::to_string(key));
    return 0.5f;
}

// Gives the expected log the same type as the recorded one, so a single EXPECT_EQ checks content,
// order and count, and an extra or missing call fails it.
std::vector<std::string> Lines(std::initializer_list<const char*> lines) {
    return std::vector<std::string>(lines.begin(), lines.end());
}

}  // namespace

TEST_F(BossHarnessTest, SetupResetAndFinishEachInstallAState) {
    BossHarness harness(kDrillBossKind);
    DrillBoss& boss = harness.GetBossAs<DrillBoss>();
    EXPECT_EQ(boss.GetStateId(), kDrillIntro) << "Setup installs the intro";
    EXPECT_FALSE(boss.GetMachine().IsFinished());
    StepTo(harness, kDrillChaseStep + 1);
    ASSERT_EQ(boss.GetStateId(), kDrillChase);

    std::vector<std::string> log;
    boss.stateLog = &log;
    struct Case {
        const char* what;
        void (LevelBoss::*operation)();
        int stateId;
        std::vector<std::string> log;
    };
    // The cases run in turn on one boss, so each expected exit names the state the case before it
    // installed: Reset leaves the return state, Finish exits that for the intro, and the second
    // Reset exits the intro. Reordering them breaks the expected logs.
    const Case cases[] = {
        {"Reset", &LevelBoss::Reset, kDrillReturn, Lines({"exit chase", "enter return"})},
        {"Finish", &LevelBoss::Finish, kDrillIntro, Lines({"exit return", "enter intro"})},
        {"Reset again", &LevelBoss::Reset, kDrillReturn, Lines({"exit intro", "enter return"})},
    };
    for (const Case& c : cases) {
        log.clear();
        (boss.*c.operation)();
        EXPECT_EQ(log, c.log) << c.what;
        EXPECT_EQ(boss.GetStateId(), c.stateId) << c.what;
        EXPECT_NE(boss.GetMachine().GetCurrent(), nullptr) << c.what;
        EXPECT_FALSE(boss.GetMachine().IsFinished()) << c.what;
    }
    // The return state hands over to the chase on the next step; its Update
    // runs in the step of its Enter.
    log.clear();
    harness.Step(nullptr);
    harness.Step(nullptr);
    EXPECT_EQ(log, Lines({"update return", "next return", "exit return", "enter chase", "update chase", "next chase"}));
    // The log was declared after the harness and is destroyed before it, so the boss must not keep
    // the pointer until its own end.
    boss.stateLog = nullptr;
}

TEST_F(BossHarnessTest, ARefusedEnterFinishesTheMachineWhileBodyEffectsAndLoopRunOn) {
    struct Case {
        const char* what;
        bool refuseAtReset;  // else the intro's successor is refused inside the machine
    };
    // The first case has Reset itself install a state that refuses. The second lets the intro run
    // to its end, so the refusal comes during an ordinary update.
    for (const Case& c : {Case{"installed by Reset", true}, Case{"switched to by Next", false}}) {
        BossHarness harness(kDrillBossKind);
        DrillBoss& boss = harness.GetBossAs<DrillBoss>();
        StepTo(harness, 30);
        boss.refuseEnter = true;
        if (c.refuseAtReset) boss.Reset();
        // Two steps past the start of the chase, so that in the second case the switch has been
        // tried and refused by the time the machine is examined.
        StepTo(harness, kDrillChaseStep + 2);
        EXPECT_TRUE(boss.GetMachine().IsFinished()) << c.what;
        EXPECT_EQ(boss.GetMachine().GetCurrent(), nullptr) << c.what;
        EXPECT_EQ(boss.GetMachine().GetPending(), nullptr) << c.what;

        RecordingBossServices& services = harness.GetServices();
        std::vector<std::string> log;
        // Attached only after the refusal, so the exit and the refused Enter are not in it and any
        // line at all means that a state still runs.
        boss.stateLog = &log;
        int placed = services.GetEffect(1).placed;
        // Both readings are taken before the ten steps and compared as differences, since the
        // effects and the envelope have been running since the start. Ten steps add ten placements
        // and about 0.167 s.
        float envelope = boss.GetLoop().GetEnvelope().elapsed;
        services.SetJournal(true);
        StepTo(harness, harness.GetStep() + 10);
        EXPECT_TRUE(log.empty()) << c.what << ": no state runs";
        EXPECT_EQ(services.GetEffect(1).placed, placed + 10) << c.what;
        EXPECT_NEAR(boss.GetLoop().GetEnvelope().elapsed, envelope + 10.0f / 60.0f, 1e-4f) << c.what;
        EXPECT_EQ(std::count(services.Journal().begin(), services.Journal().end(), "advance body 0"), 10) << c.what;
        EXPECT_NE(boss.GetLoop().GetCue(), nullptr) << c.what;

        // Until a new state is installed.
        boss.refuseEnter = false;
        boss.Reset();
        EXPECT_FALSE(boss.GetMachine().IsFinished()) << c.what;
        EXPECT_EQ(boss.GetStateId(), kDrillReturn) << c.what;
        boss.stateLog = nullptr;
    }
}

TEST_F(BossHarnessTest, UpdateRunsMachineAnimatorsTransformsEffectsThenTheLoop) {
    BossHarnessSetup setup;
    setup.levelVolume = LoggedVolume;
    BossHarness harness(kDrillBossKind, setup);
    DrillBoss& boss = harness.GetBossAs<DrillBoss>();
    std::vector<std::string>& journal = harness.GetServices().Journal();
    harness.GetServices().SetJournal(true);
    // The volume function now writes into the services' journal, as the states do from the next
    // line on. With one shared vector, the order between states, body, effects and loop can be
    // seen, which separate logs would lose.
    g_volumeLog = &journal;
    boss.stateLog = &journal;
    // Calls the boss directly instead of stepping the harness, so the list holds the work of one
    // update and nothing the harness does around it.
    boss.Update(1.0f / 60.0f);
    EXPECT_EQ(journal, Lines({"update intro", "next intro", "advance body 0", "place body 0", "place effect 0",
                              "update effect 0", "place effect 1", "update effect 1", "volume 20"}));
    // A step of no time runs everything but the loop.
    journal.clear();
    boss.Update(0.0f);
    EXPECT_EQ(journal, Lines({"update intro", "next intro", "advance body 0", "place body 0", "place effect 0",
                              "update effect 0", "place effect 1", "update effect 1"}));
    boss.stateLog = nullptr;
    // The journal belongs to the harness and goes with it, while the global lives on into the next
    // tests.
    g_volumeLog = nullptr;
}

TEST_F(BossHarnessTest, TheEffectsFollowTheBodyAtTheirOffsets) {
    BossHarness harness(kDrillBossKind);
    DrillBoss& boss = harness.GetBossAs<DrillBoss>();
    // Set during the intro, whose step must leave the position alone for the exact values below to
    // hold. The spark sits one unit above the body (y 2 to 3) and the trail one unit behind it (x
    // 10 to 9).
    boss.position = Vector4(10.0f, 2.0f, -1.0f, 0.0f);
    harness.Step(nullptr);
    const Vector4& spark = harness.GetServices().GetEffect(0).position;
    const Vector4& trail = harness.GetServices().GetEffect(1).position;
    EXPECT_EQ(spark.x, 10.0f);
    EXPECT_EQ(spark.y, 3.0f);
    EXPECT_EQ(spark.z, -1.0f);
    EXPECT_EQ(trail.x, 9.0f);
    EXPECT_EQ(trail.y, 2.0f);
}

TEST(LevelBossCheckpointTest, TheCheckpointBelongsToTheClassAndClearingKeepsThePhase) {
    auto first = std::make_unique<DrillBoss>();
    // The checkpoint is shared by the whole class, so one left by an earlier test would make the
    // next check fail.
    first->ClearCheckpoint();
    EXPECT_FALSE(first->HasCheckpoint());
    first->phase = 2;
    first->SaveCheckpoint();
    // The first boss is gone before the second is made, so the phase can only have come through
    // the class.
    first.reset();

    // A boss made again, as when the level is entered again.
    DrillBoss second;
    EXPECT_TRUE(second.HasCheckpoint());
    EXPECT_EQ(second.phase, DrillBoss::kFullPhase);
    // A value that is neither the saved phase nor the full one, so the 2 below can only come from
    // the restore.
    second.phase = 0;
    second.RestoreCheckpoint();
    EXPECT_EQ(second.phase, 2);
    second.RestoreCheckpoint();
    EXPECT_EQ(second.phase, 2) << "a second restore in the same restart";

    second.ClearCheckpoint();
    EXPECT_FALSE(second.HasCheckpoint());
    EXPECT_EQ(DrillBoss::GetCheckpoint().phase, 2) << "the saved phase stays";
}

TEST_F(BossHarnessTest, ARestartResumesTheCheckpointsPhaseAndMusicOrStartsOver) {
    struct Case {
        const char* what;
        bool checkpoint;  // passed between the first and the second hit
        int phase;
        int music;
        float runnerX;
    };
    // The runner starts at 0 and runs 150 steps of 1/60 s before the checkpoint, which is where a
    // restart puts it back.
    const float checkpointX = 150 * ScriptedRunner::RunSpeed() / 60.0f;
    const Case cases[] = {
        {"after a checkpoint", true, 2, 2, checkpointX},
        {"without a checkpoint", false, DrillBoss::kFullPhase, 1, 0.0f},
    };
    for (const Case& c : cases) {
        BossHarness harness(kDrillBossKind);
        DrillBoss& boss = harness.GetBossAs<DrillBoss>();
        // Each strike takes one phase. The first takes 3 to 2, which the checkpoint may save, and
        // the second takes 2 to 1 with music 3. A restart then gives phase 2 and music 2 with the
        // checkpoint, or phase 3 and music 1 without it.
        std::string script = "100 set struck 1\n";
        if (c.checkpoint) script += "150 checkpoint\n";
        script += "200 set struck 1\n250 hit\n";
        RunScript(harness, script, 260);
        ASSERT_EQ(boss.phase, 1) << c.what;
        ASSERT_EQ(GetSoundManager()->GetMusicLevel(), 3) << c.what;

        // Step numbers run on from the last script: 260 steps were made, numbered 0 to 259, so
        // this command falls in the one step run here.
        RunScript(harness, "260 restart\n", 1);
        EXPECT_EQ(boss.phase, c.phase) << c.what;
        EXPECT_EQ(GetSoundManager()->GetMusicLevel(), c.music) << c.what;
        EXPECT_EQ(boss.GetStateId(), kDrillReturn) << c.what;
        // The restart and one step of running both happen in that step, so the runner is already
        // one step past the place it was put back to.
        EXPECT_NEAR(harness.GetRunner().x, c.runnerX + ScriptedRunner::RunSpeed() / 60.0f, 1e-3f) << c.what;
        harness.Step(nullptr);
        EXPECT_EQ(boss.GetStateId(), kDrillChase) << c.what << ": the runner is no longer hit";
    }
}

TEST_F(BossHarnessTest, LeavingAndEnteringTheLevelStartsTheFightAtFullPhase) {
    {
        // Its own scope destroys this harness and its boss before the second is built, as leaving
        // the level would.
        BossHarness harness(kDrillBossKind);
        RunScript(harness, "100 set struck 1\n150 checkpoint\n", 160);
        EXPECT_TRUE(harness.GetBoss().HasCheckpoint());
    }
    BossHarness again(kDrillBossKind);
    DrillBoss& boss = again.GetBossAs<DrillBoss>();
    EXPECT_FALSE(boss.HasCheckpoint()) << "a fresh start clears the checkpoint";
    EXPECT_EQ(boss.phase, DrillBoss::kFullPhase);
    EXPECT_EQ(GetSoundManager()->GetMusicLevel(), 1);
}

TEST_F(BossHarnessTest, FinishPutsTheFightBackToItsOpeningAndClearsTheCheckpoint) {
    BossHarness harness(kDrillBossKind);
    DrillBoss& boss = harness.GetBossAs<DrillBoss>();
    RunScript(harness, "100 set struck 1\n150 checkpoint\n", 200);
    // The loop must have a cue by now, or its absence after Finish would prove nothing.
    ASSERT_NE(boss.GetLoop().GetCue(), nullptr);
    boss.Finish();
    EXPECT_FALSE(boss.HasCheckpoint());
    EXPECT_EQ(boss.phase, DrillBoss::kFullPhase);
    EXPECT_EQ(boss.GetStateId(), kDrillIntro);
    EXPECT_EQ(boss.GetLoop().GetCue(), nullptr) << "the cue goes with the fight";
    EXPECT_EQ(boss.GetLoop().GetEnvelope().current, 0.0f);
}

TEST_F(BossHarnessTest, TheAmbientLoopEasesItsEnvelopeAndPlaysOnAsALoop) {
    BossAmbientLoop loop(DrillBoss::kLoopSound, DrillBoss::kLoopVolumeKey);
    // With a fixed level volume of 0.8, the loop's volume is 0.8 times its envelope: halfway
    // through the fade, 0.8 * 0.5 = 0.4.
    SoundManager::SetLevelVolumeSource([](int) { return 0.8f; });
    // Nothing exists yet: pausing and resuming are harmless.
    loop.Pause();
    loop.Resume();
    loop.Step(0.0f);
    EXPECT_EQ(loop.GetCue(), nullptr) << "a step of no time makes no cue";

    loop.FadeTo(1.0f, 1.0f);
    loop.Step(1.0f / 60.0f);
    SoundCue* cue = loop.GetCue();
    ASSERT_NE(cue, nullptr) << "the first step of some time makes the cue";
    EXPECT_EQ(cue->GetEventId(), SoundIdToEvent(DrillBoss::kLoopSound));
    loop.Pause();
    EXPECT_TRUE(cue->IsPaused());
    loop.Resume();
    EXPECT_FALSE(cue->IsPaused());

    struct Point {
        int steps;  // from the fade's start
        float current;
    };
    // The values follow (1 - cos(pi * t)) / 2 over the 60 steps of the fade: at step 15, t is 0.25
    // and the result (1 - 0.7071) / 2 = 0.1464. The point at 90 steps shows that the envelope
    // holds its target after the end.
    const Point points[] = {{15, 0.14644661f}, {30, 0.5f}, {45, 0.85355339f}, {60, 1.0f}, {90, 1.0f}};
    // The step that made the cue came after FadeTo and already counts towards the fade.
    int done = 1;
    for (const Point& p : points) {
        for (; done < p.steps; ++done) loop.Step(1.0f / 60.0f);
        EXPECT_NEAR(loop.GetEnvelope().current, p.current, 1e-4f) << p.steps << " steps";
        EXPECT_NEAR(loop.GetVolume(), 0.8f * p.current, 1e-4f) << p.steps << " steps";
    }
    // The event is 10 ms long: every step finds it ended and starts it again.
    cue->Stop();
    loop.Step(1.0f / 60.0f);
    EXPECT_EQ(loop.GetCue(), cue) << "the same cue plays on";
    EXPECT_EQ(cue->GetState(), kSoundCuePlaying);
    // The source is set on the sound manager itself, so it would otherwise stay in force for later
    // tests.
    SoundManager::SetLevelVolumeSource(nullptr);
}

TEST_F(BossHarnessTest, WithoutARunnerTheBossHoldsStillAndLeavesRumbleAndCameraAlone) {
    BossHarness harness(kDrillBossKind);
    DrillBoss& boss = harness.GetBossAs<DrillBoss>();
    RecordingBossServices& services = harness.GetServices();
    // The intro's end leaves the camera alone, the chase stays where it is
    // and spawns nothing; a hit still counts and sounds, without rumble or shake.
    std::string trace = RunScript(harness, "0 leave\n100 set struck 1\n", 120);
    BossRunner runner;
    EXPECT_FALSE(boss.GetRunner(&runner));
    EXPECT_EQ(boss.GetRunnerIndex(), -1);
    EXPECT_EQ(boss.position.x, 0.0f);
    EXPECT_EQ(boss.phase, 2);
    EXPECT_EQ(services.GetRumbles(), 0);
    EXPECT_EQ(services.GetShakes(), 0);
    EXPECT_EQ(services.GetSpawns(), 0);
    EXPECT_EQ(trace.find("scripted 0 0"), std::string::npos) << trace;
    EXPECT_NE(trace.find("sounds"), std::string::npos) << trace;
    const float x = boss.position.x;

    // The runner back: the chase and the feedback resume.
    RunScript(harness, "120 join\n130 set struck 1\n", 40);
    ASSERT_TRUE(boss.GetRunner(&runner));
    EXPECT_EQ(runner.x, harness.GetRunner().x) << "the runner is the scripted one";
    EXPECT_GT(boss.position.x, x);
    // One each, for the strike at step 130. The strike at step 100, made without a runner, is not
    // made up for when the runner returns.
    EXPECT_EQ(services.GetRumbles(), 1);
    EXPECT_EQ(services.GetShakes(), 1);
}

TEST_F(BossHarnessTest, IsDoneIsTrueAtEveryStepOfTheFight) {
    BossHarness harness(kDrillBossKind);
    BossScript script;
    std::string error;
    ASSERT_TRUE(script.Parse(kDrillBossKind.defeatScript, &error)) << error;
    EXPECT_TRUE(harness.GetBoss().IsDone());
    for (int step = 0; step < kDrillBossKind.defeatSteps; ++step) {
        // One step per call, so that the check below sees each step. The harness keeps the step
        // count between calls, so the whole script can be passed every time.
        ASSERT_TRUE(harness.Run(script, 1, nullptr, &error)) << error;
        ASSERT_TRUE(harness.GetBoss().IsDone()) << "step " << step;
    }
}
