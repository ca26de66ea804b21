// Scenery, the retro cartridge and the pacer: the drifting piece's depth
// across a restart, the piece held in front, when a cartridge leaves the
// level and is done, and when the pacer runs.

#include <gtest/gtest.h>

#include "game/app/MenuManager_local.h"
#include "game/app/PlayHooks.h"
#include "game/beats/BeatFamilyRules.h"
#include "game/beats/BeatInstance.h"
#include "game/beats/SceneryBeats.h"
#include "game/tuning/TuningValues.h"
#include "game/ui/GameScreen.h"
#include "game/ui/GameScreenServices.h"
#include "game/ui/ScreenTable.h"
#include "game/zavuzi/PlayerSlots.h"
#include "tests/game/beats/BeatFamilyTestKit.h"

namespace {

// Adds nothing to the family fixture; it gives these tests a suite name of their own.
class SceneryBeatsTest : public BeatFamilyTest {};

// The move state is a public field so that a test can change it between two updates. The pacer
// moves while it is 2 and holds still while it is 17.
class LoopingRunner : public FamilyRunner {
public:
    int GetMoveState() const override { return moveState; }
    int moveState = 2;
};

// Word 1 carries the world and word 2 the level that the cartridge leads to.
BeatParams RetroParams(int32_t world, int32_t level) {
    BeatParams params;
    params.type = 95;
    params.SetInt(1, world);
    params.SetInt(2, level);
    return params;
}

}  // namespace

// The first draw picks the side and the second the number of steps. Draws 1 and 3 give 3 * 0.75 =
// 2.25 further behind, from -5 to -7.25; draws 0 and 2 give 2 * 0.7 = 1.4 further in front, from
// 3.5 to 4.9.
TEST_F(SceneryBeatsTest, DriftingSceneryDrawsItsDepthOnceAndKeepsItAcrossARestart) {
    BeatType57Template scenery(UnitBeatArgs());
    // Odd: behind, 3 steps of 0.75; even: in front, 2 steps of 0.7.
    ScriptDraws({1, 3, 0, 2});
    BeatInstance* behind = MakeBeat(&scenery, 10.0f, 2.0f);
    // Half a second at (2, -1) takes the piece from (10, 2) to (11, 1.5), so the drift is checked
    // together with the depth.
    behind->SetVelocity(Vector4(2.0f, -1.0f, 0.0f, 0.0f));
    scenery.UpdateInstance(behind, 0.5f);
    Vector4 at = behind->GetPosition3();
    EXPECT_FLOAT_EQ(at.z, -7.25f);
    EXPECT_FLOAT_EQ(at.x, 11.0f);
    EXPECT_FLOAT_EQ(at.y, 1.5f);

    behind->Reset();
    scenery.UpdateInstance(behind, kStep);
    EXPECT_FLOAT_EQ(behind->GetPosition3().z, -7.25f) << "no new depth after a restart";
    EXPECT_FLOAT_EQ(behind->GetPosition().x, 10.0f);

    BeatInstance* front = MakeBeat(&scenery, 10.0f, 2.0f);
    scenery.UpdateInstance(front, kStep);
    EXPECT_FLOAT_EQ(front->GetPosition3().z, 4.9f) << "the restart drew nothing: the next draws are the new piece's";
}

TEST_F(SceneryBeatsTest, SceneryInFrontSitsAtItsDepthAndTurnsAtIdle) {
    BeatType60Template scenery(UnitBeatArgs());
    BeatInstance* piece = MakeBeat(&scenery, 4.0f, 1.0f);
    // A speed of 5 over half a second would carry the piece to 6.5 if this type used its velocity.
    piece->SetVelocity(Vector4(5.0f, 0.0f, 0.0f, 0.0f));
    scenery.UpdateInstance(piece, 0.5f);
    Vector4 at = piece->GetPosition3();
    EXPECT_FLOAT_EQ(at.x, 4.0f) << "it does not move";
    EXPECT_FLOAT_EQ(at.z, 3.2f);
    scenery.OnIdle(piece, 0);
    EXPECT_EQ(piece->GetRotation().z, 45.0f);
    EXPECT_EQ(piece->GetCurrentPartGroup(), 0);
    scenery.OnContact(piece, 0);
    EXPECT_TRUE(piece->IsDone());
}

TEST_F(SceneryBeatsTest, ARetroCartridgeLeavesForItsLevelUnlessPerfectModeAndIsDoneEitherWay) {
    auto* screen = static_cast<GameScreen*>(GetScreen(kMenuGame));
    MenuManager::State& stack = MenuManager::GetState();
    // The menu stack is global, so its current screen and active state are kept here and put back
    // at the end of the test.
    MenuScreen* wasCurrent = stack.current;
    bool wasActive = stack.active;
    stack.current = screen;
    stack.active = true;
    InstallPlayHooks();          // the beat reaches the screen through the game's hooks
    GameScreenServices noLevel;  // the screen alone, no level behind it
    PauseMenuServices noPause;   // and no pause menu file
    screen->SetServices(&noLevel);
    screen->GetPauseMenu().SetServices(&noPause);

    // A cartridge leaves for worlds 5 and 6 up to level 19; world 4 and level 20 are just outside.
    // Perfect mode or a bad target still uses the cartridge up without leaving, while a guarded
    // runner leaves it untouched and not done.
    const struct {
        int32_t world, level;
        bool perfect, guarded;
        bool leaves, done;
    } cases[] = {
        {5, 3, false, false, true, true},  {6, 19, false, false, true, true},  {5, 3, true, false, false, true},
        {4, 3, false, false, false, true}, {5, 20, false, false, false, true}, {5, 3, false, true, false, false},
    };
    BeatType95Template cartridge(UnitBeatArgs());
    for (const auto& c : cases) {
        // Loading and starting the screen clears a transition left by the previous case, so what
        // is read below comes from this touch.
        screen->Load();
        screen->Start();
        Tuning::DebugPerfectMode = c.perfect;
        m_player.hit = c.guarded;
        BeatSpawnRequest request = Placement(&cartridge, 5.0f, 0.0f);
        request.params = RetroParams(c.world, c.level);
        m_beats.emplace_back(cartridge.CreateInstance(0, request));
        BeatInstance* beat = m_beats.back().get();
        cartridge.OnContact(beat, 0);
        int world = -1;
        int level = -1;
        EXPECT_EQ(screen->GetRetroTransition(&world, &level), c.leaves) << c.world << "-" << c.level;
        if (c.leaves) {
            EXPECT_EQ(world, c.world);
            EXPECT_EQ(level, c.level);
        }
        EXPECT_EQ(beat->IsDone(), c.done) << c.world << "-" << c.level;
        // A done cartridge is not touched again.
        Tuning::DebugPerfectMode = false;
        // Perfect mode and the guard are both off for the second touch, which leaves the done
        // state as the only thing that can stop it. Otherwise the perfect mode case would pass for
        // the wrong reason.
        m_player.hit = false;
        screen->Load();
        screen->Start();
        if (c.done) {
            cartridge.OnContact(beat, 0);
            EXPECT_FALSE(screen->GetRetroTransition(&world, &level));
        }
    }
    // The services are locals of this test while the screen lives on, so the screen must let go of
    // them before they are destroyed.
    RemovePlayHooks();
    screen->SetServices(nullptr);
    screen->GetPauseMenu().SetServices(nullptr);

    // Passed by 4 units.
    BeatInstance* passed = MakeBeat(&cartridge, 5.0f, 0.0f);
    // The limit is 4 units and must be exceeded: with the beat at 5, a runner at 9.0 leaves it
    // live and 9.01 ends it.
    m_player.position.x = 9.0f;
    cartridge.UpdateInstance(passed, kStep);
    EXPECT_FALSE(passed->IsDone());
    m_player.position.x = 9.01f;
    cartridge.UpdateInstance(passed, kStep);
    EXPECT_TRUE(passed->IsDone());

    stack.current = wasCurrent;
    stack.active = wasActive;
}

TEST_F(SceneryBeatsTest, APacerRunsFromItsActivationEvenWhileHitAndWaitsWhileTheRunnerLoops) {
    LoopingRunner runner;
    SetPlayer(0, &runner);
    BeatType96Template pacer(UnitBeatArgs());
    BeatSpawnRequest request = Placement(&pacer, 6.0f, 2.0f);
    request.params.type = 96;
    // A placed value far from the position shows that creation overwrites words 1 to 3 with the
    // beat's own x, y and z: 6, 2 and 0.
    request.params.SetFloat(1, 99.0f);
    m_beats.emplace_back(pacer.CreateInstance(0, request));
    BeatInstance* beat = m_beats.back().get();
    const BeatParams& made = beat->GetParams();
    EXPECT_EQ(made.type, 96);
    EXPECT_EQ(made.GetFloat(1), 6.0f) << "where it was made, not what was placed";
    EXPECT_EQ(made.GetFloat(2), 2.0f);
    EXPECT_EQ(made.GetFloat(3), 0.0f);

    pacer.UpdateInstance(beat, 0.5f);
    EXPECT_EQ(beat->GetPosition().x, 6.0f) << "still until activated";
    // The runner is hit before the activation, so the movement that follows shows that the guard
    // blocks collecting but not running.
    runner.hit = true;
    pacer.OnActivate(beat, 0);
    EXPECT_FLOAT_EQ(beat->GetVelocity().x, GetBeatRunSpeed());
    pacer.UpdateInstance(beat, 0.5f);
    EXPECT_FLOAT_EQ(beat->GetPosition().x, 6.0f + 0.5f * GetBeatRunSpeed());
    runner.moveState = 17;
    pacer.UpdateInstance(beat, 0.5f);
    EXPECT_FLOAT_EQ(beat->GetPosition().x, 6.0f + 0.5f * GetBeatRunSpeed()) << "waits on a loop";
    // The reference still reads 6 after the beat has moved, so the stored start is not updated
    // along the way.
    EXPECT_EQ(made.GetFloat(1), 6.0f);

    pacer.OnContact(beat, 0);
    EXPECT_FALSE(beat->IsSuccess()) << "guarded";
    runner.hit = false;
    // With the guard gone, OnHit alone makes the pacer a success, and unlike a cartridge it is not
    // done afterwards.
    pacer.OnHit(beat, 0);
    EXPECT_TRUE(beat->IsSuccess());
    EXPECT_FALSE(beat->IsDone());
    // The runner is a local, so the beat is dropped and the fixture's player takes slot 0 back
    // before the runner goes out of scope.
    m_beats.clear();
    SetPlayer(0, &m_player);
}
