// The music around a bonk and a rail ride, with the level's music playing in
// the sound manager and read from the audio layer: a retro world drops to the
// base stem as the bonk begins and cues the level's retro stem again at the
// respawn; the main worlds drop to the base stem at the respawn, except on a
// boss level. A ride fades the beat loop in; its end fades or cuts it.

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "authoring/MusicFileWriter.h"
#include "game/levels/GameRandom.h"
#include "game/levels/play/Challenge.h"
#include "game/levels/play/World.h"
#include "game/levels/play/Worlds.h"
#include "game/save/RunRecord.h"
#include "game/save/RunStats.h"
#include "game/save/SaveGame.h"
#include "game/save/SaveGameData.h"
#include "game/sound/MusicResource.h"
#include "game/sound/SoundId.h"
#include "game/ui/Hud.h"
#include "game/zavuzi/BonkPauseState.h"
#include "game/zavuzi/GameCamera.h"
#include "game/zavuzi/PhysicsWorld.h"
#include "game/zavuzi/PlayerInput.h"
#include "game/zavuzi/PlayerMode.h"
#include "game/zavuzi/PlayersManager.h"
#include "game/zavuzi/RailFeedback.h"
#include "game/zavuzi/RailHangingState.h"
#include "game/zavuzi/RailRunningState.h"
#include "game/zavuzi/RunningState.h"
#include "game/zavuzi/StartingState.h"
#include "tests/game/levels/play/MusicChallenge.h"
#include "tests/game/sound/SoundManagerFixture.h"
#include "tests/game/zavuzi/PhysicsTestKit.h"
#include "tests/game/zavuzi/PlayerTestKit.h"
#include "tools/mkdata/DemoLevelMusic.h"

namespace {

class LevelMusicPlayTest : public SoundManagerTest {
protected:
    AudioProjectDef Project() const override {
        AudioProjectDef project = ManagerProject();
        project.events.push_back({SoundIdToEvent(34), "base", -1, -1, 2, 2});
        for (int s = 1; s <= 5; ++s) project.events.push_back({1200 + s - 1, "layer", -1, -1, 2, 2});
        project.events.push_back({SoundIdToEvent(46), "loop", -1, 6000, 2, 2});
        return project;
    }

    void SetUp() override {
        std::string bytes;
        std::string error;
        ASSERT_TRUE(BuildMusicFile(DemoLevelMusic(), &bytes, &error)) << error;
        m_temp.WriteFile(std::string("data/") + kDemoLevelMusicFile, bytes);
        SoundManagerTest::SetUp();
        RegisterMusicResourceType();
        m_music = static_cast<MusicResource*>(ResourceManager::LoadNow(kDemoLevelMusicFile));
        PumpLoads();

        ResetSaveGameData(*SaveGame::GetData());
        SeedGameRandom(1);
        CreateWorlds();
        RunStats::Init();
        RunStats::Reset();
        CreateRunRecords();
        CreatePlayerModesWithoutEffects();
        Hud::ClearShown();
        CreatePhysicsWorld();
        ActivatePlayer(0);
        GetPlayerInputSlot(0) = PlayerInputSlot();
        ResetRailRumble();
    }
    void TearDown() override {
        ResetRailRumble();
        GetPlayerInputSlot(0) = PlayerInputSlot();
        Manager().StopLevelMusic();
        DeactivatePlayer(0);
        DestroyPhysicsWorld();
        DestroyPlayerModes();
        DestroyRunRecords();
        RunStats::Reset();
        RunStats::FlushLevel();
        SetCurrentWorldIndex(-1);
        DestroyWorlds();
        Hud::ClearShown();
        ResetSaveGameData(*SaveGame::GetData());
        m_music->Release();
        UnregisterMusicResourceType();
        SoundManagerTest::TearDown();
    }

    // The level entered, its music going on layer 3 and a runner loaded in it.
    void Begin(int world, int level, Player* player) {
        SetCurrentWorldIndex(world);
        GetWorld(world)->SetLevelIndex(level);
        GetWorld(world)->SetChallenge(new MusicChallenge(world, level, m_music));
        Manager().PrepareFirstStem();
        Manager().StartLevelMusic(m_music);
        Manager().SetLevelMusicHold(false);
        Music().StartStems();
        for (int i = 0; i < 200 && Clock().GetBarCount() == 0; ++i) Step();
        Step(20);
        player->SetLinks(nullptr, &m_camera, GetRunRecord(0), GetPlayerMode(0));
        player->Reset(0.0f, 0.0f, kResetLevelLoad);
        GivePlayerBox(player, kRunnerBox);
        player->SetLevelEnd(10000.0f, 0.0f);
        player->SetPosition(60.0f, 0.0f, 0.0f);
        Music().SwitchStem(3);
    }
    // One fixed step: the player's states with the buttons held, then the music, then the clock.
    static void StepWith(Player* player, uint32_t held) {
        PlayerInputSlot& slot = GetPlayerInputSlot(0);
        slot.pressed = held & ~slot.held;
        slot.released = slot.held & ~held;
        slot.held = held;
        player->BeginStep();
        player->UpdateStates(kSoundStep);
        player->ProbeAfterStep();
        Step();
    }
    static MusicPlayer& Music() { return Manager().GetMusicPlayer(); }
    static StateMachineState* Current(Player& player) { return player.GetMoveMachine().GetCurrent(); }
    template <typename T>
    static bool Is(StateMachineState* state) {
        return state != nullptr && typeid(*state) == typeid(T);
    }

    MusicResource* m_music = nullptr;
    int m_railTag = 0;
    PhysicsUserData m_railData{kPhysicsRail, &m_railTag};
    GameCamera m_camera{kRigCameraKind};
};

}  // namespace

TEST_F(LevelMusicPlayTest, ARetroWorldDropsToBaseAtTheBonkAndCuesItsStemAtTheRespawn) {
    const struct {
        const char* name;
        int world, level;
        int stemAfterEnter;  // the music's target stem once the bonk has begun
        int stemAfterExit;
        int retroStem;  // the stem the respawn cues again, -1 for none
    } cases[] = {
        {"main world", 0, 3, 3, 0, -1},
        {"boss level", 0, 19, 3, 3, -1},
        {"first retro world", 5, 7, 0, 0, 2},
        {"second retro world", 6, 0, 0, 0, 4},
    };
    for (const auto& c : cases) {
        Player player(0);
        Begin(c.world, c.level, &player);
        ASSERT_EQ(Music().GetTargetStem(), 3) << c.name;
        player.SetHit(true);
        player.GetMoveMachine().Start(new BonkPauseState(&player));
        EXPECT_EQ(Music().GetTargetStem(), c.stemAfterEnter) << c.name;

        // The bonk's steps with the music going; the respawn is seen before the music's next update.
        bool respawned = false;
        for (int i = 0; i < 400 && !respawned; ++i) {
            player.BeginStep();
            player.UpdateStates(kSoundStep);
            respawned = !Is<BonkPauseState>(Current(player));
            if (!respawned) Step();
        }
        ASSERT_TRUE(respawned) << c.name;
        EXPECT_FALSE(player.IsHit()) << c.name;
        EXPECT_EQ(Music().GetTargetStem(), c.stemAfterExit) << c.name;
        for (int s = 1; s < 6; ++s) {
            const SoundCue& cue = Music().GetStem(s).cue;
            if (s == c.retroStem) {
                EXPECT_EQ(cue.GetState(), kSoundCuePlaying) << c.name;
                EXPECT_TRUE(cue.IsPaused()) << c.name << ": the retro stem waits to be brought in";
                EXPECT_EQ(SoundInstance(cue.GetEvent().GetHandle()).positionMs, 0) << c.name << ": from its start";
            }
        }
        Manager().StopLevelMusic();
        GetWorld(c.world)->SetChallenge(nullptr);
    }
}

// A grind fades the beat loop in over half a beat from where the music will be at the next bar; a jump
// off the top fades it out over a beat until it stops; a drop from below into a run cuts it at once.
TEST_F(LevelMusicPlayTest, ARideFadesTheBeatLoopInAndItsEndFadesOrCutsIt) {
    PathSpline rail = MakeSpline({b2Vec2(0.0f, 2.0f), b2Vec2(8.0f, 2.0f)});
    GetPhysicsWorld()->CreateSplineChain(&rail, &m_railData);
    Player player(0);
    Begin(0, 3, &player);
    player.SetPosition(4.5f, 2.0f, 0.0f);
    const SoundCue& loop = Manager().GetBeatLoop();
    const float volume = Manager().GetLevelVolume(18);
    ASSERT_GT(volume, 0.0f);

    const double toBar = Clock().GetSecondsPerBar() + Clock().GetLastBarTime() - Clock().GetElapsedTime();
    player.GetMoveMachine().Start(new RailRunningState(&player));
    ASSERT_EQ(loop.GetState(), kSoundCuePlaying);
    const AudioEventHandle handle = loop.GetEvent().GetHandle();
    EXPECT_NEAR(SoundInstance(handle).positionMs, toBar * 1000.0, 1.0);
    float last = -1.0f;
    for (int i = 0; i < 12; ++i) {
        StepWith(&player, 0);
        const float now = SoundInstance(handle).volume;
        EXPECT_GT(now, last) << "step " << i;
        last = now;
    }
    EXPECT_FLOAT_EQ(SoundInstance(handle).volume, volume) << "in after half a beat";

    StepWith(&player, kInputJump);
    ASSERT_TRUE(Manager().IsBeatLoopFading()) << "a jump off the top";
    int steps = 1;
    last = SoundInstance(handle).volume;
    while (loop.GetState() == kSoundCuePlaying && steps < 60) {
        StepWith(&player, kInputJump);
        ++steps;
        AudioInstanceView view = {};
        if (!FindSoundInstance(handle, &view)) break;
        EXPECT_LT(view.volume, last) << "step " << steps;
        last = view.volume;
    }
    EXPECT_NE(loop.GetState(), kSoundCuePlaying);
    EXPECT_NEAR(steps, Clock().GetSecondsPerBeat() / kSoundStep, 1.5f) << "out over a beat";
    EXPECT_FALSE(Manager().IsBeatLoopActive());

    // Hanging below, then dropping off into a run.
    player.SetPosition(4.0f, 2.0f, 0.0f);
    player.railOffsetPending = true;
    GetPlayerInputSlot(0) = PlayerInputSlot();
    player.GetMoveMachine().Start(new RailHangingState(&player));
    StepWith(&player, 0);
    ASSERT_EQ(loop.GetState(), kSoundCuePlaying);
    ASSERT_TRUE(Sounds(&loop));
    for (int i = 0; i < 3 && player.GetMoveState() != kMoveRunning; ++i) StepWith(&player, kInputJump);
    ASSERT_EQ(player.GetMoveState(), kMoveRunning);
    EXPECT_FALSE(Sounds(&loop));
    EXPECT_NE(loop.GetState(), kSoundCuePlaying) << "cut, not faded";
    EXPECT_FALSE(IsRailRumbleOn(0));
}
