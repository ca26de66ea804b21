// The move states' sound side with a real sound manager: the retro stem the
// run-in and the count-in switch to through the music player, the base stem
// at the level end, and the retro sounds of the run-in and the jump.

#include <gtest/gtest.h>

#include <typeinfo>
#include <vector>

#include "engine/platform/FileRequest.h"
#include "engine/resource/ResourceManager.h"
#include "game/levels/GameResourcePools.h"
#include "game/sound/SoundId.h"
#include "game/sound/SoundManager.h"
#include "game/zavuzi/JumpingState.h"
#include "game/zavuzi/LevelEndState.h"
#include "game/zavuzi/PlayerInput.h"
#include "game/zavuzi/PlayerMoveState.h"
#include "game/zavuzi/RunningState.h"
#include "game/zavuzi/StartingState.h"
#include "game/zavuzi/clock/BeatClock.h"
#include "game/zavuzi/clock/GameBeatClock.h"
#include "tests/game/sound/SoundTestSupport.h"
#include "tests/game/zavuzi/PlayerTestKit.h"

namespace {

// Runs a linked player over a flat floor and checks which music stem is targeted and which sounds
// are played as its move states change. SetUp writes a small sound project to a temporary folder
// and loads it through the real resource manager. Step then feeds buttons, clock and player in a
// fixed order, and the play observer collects event indices in a global list. The current world
// and level choose the expected stem, so a test sets them before it loads the player.
constexpr float kStep = 1.0f / 60.0f;
std::vector<int> g_played;

void HearSound(const SoundPlayRequest& request) { g_played.push_back(request.eventIndex); }

class MoveStateSound : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        AudioTestReset();
        // The sound files must be on disk before the resource manager is pointed at the folder and
        // the sound manager asks for them.
        WriteSoundData(m_temp, TestSoundProject(), SoundProjectBytes(TestSoundProject()));
        InitFileRequests(PlatformConfig());
        ResourceManagerConfig config;
        StrCopyOrDie(config.resourceDir, m_temp.Join("data").c_str(), kPathSize);
        ResourceManager::Init(config);
        CreateGameResourcePools();
        CreateGameBeatClock();
        GetGameBeatClock()->SetTempo(160.0f, 4.0f);
        GetGameBeatClock()->Start();
        SoundManager::Create();
        g_played.clear();
        SoundManager::SetPlayObserver(&HearSound);
        GetPlayerInputSlot(0) = PlayerInputSlot();
        const PhysicsBox floor{0.0f, -0.5f, 200.0f, 0.5f};
        m_physics->CreateTileBody(b2Vec2(0.0f, 0.0f), &floor, 1, &m_tileData);
    }
    void TearDown() override {
        // The observer goes first, so nothing is recorded during the teardown; pending loads are
        // then finished before the sound manager that asked for them is destroyed.
        SoundManager::SetPlayObserver(nullptr);
        while (ResourceManager::IsLoading()) UpdateFileRequests();
        SoundManager::Destroy();
        GetGameBeatClock()->Stop();
        GetPlayerInputSlot(0) = PlayerInputSlot();
        PlayerFixture::TearDown();
        DestroyGameResourcePools();
        CancelFileRequests();
        ResourceManager::Shutdown();
        AudioTestReset();
    }
    void Load(Player* player) {
        LinkPlayer(player);
        player->Reset(0.0f, 0.0f, kResetLevelLoad);
        GivePlayerBox(player, kRunnerBox);
        // Far enough away that 400 steps, under 7 s, do not bring the runner to the level end.
        player->SetLevelEnd(1000.0f, 0.0f);
    }
    void Step(Player* player, uint32_t held) {
        PlayerInputSlot& slot = GetPlayerInputSlot(0);
        // Edges come from the previous step's held buttons, so held is overwritten last. Holding
        // jump for two steps gives pressed in the first and just held in the second.
        slot.pressed = held & ~slot.held;
        slot.released = slot.held & ~held;
        slot.held = held;
        GetGameBeatClock()->Update(kStep);
        player->BeginStep();
        player->UpdateStates(kStep);
    }
    template <typename T>
    static bool Is(StateMachineState* state) {
        // Matches the exact type, not subclasses. The null check comes first because typeid on a
        // null pointer's target throws.
        return state != nullptr && typeid(*state) == typeid(T);
    }
    static int Played(int soundId) {
        int n = 0;
        for (int e : g_played) n += e == SoundIdToEvent(soundId) ? 1 : 0;
        return n;
    }
    static MusicPlayer& Music() { return SoundManager::Instance()->GetMusicPlayer(); }

    TempDir m_temp;
    // The floor body receives this by address, so it is a member and not a local of SetUp.
    PhysicsUserData m_tileData{kPhysicsLevelTile, nullptr};
};

}  // namespace

// The run-in of a level to its end: a retro level switches to its stem on
// leaving the run-in, with the retro sound half way in; elsewhere the stem stays.
TEST_F(MoveStateSound, TheRunInSwitchesARetroLevelToItsStem) {
    const struct {
        int world, level, stem;  // stem -1: unchanged
    } cases[] = {{5, 7, 2}, {5, 16, 4}, {6, 0, 4}, {6, 3, 5}, {0, 3, -1}};
    for (const auto& c : cases) {
        SetCurrentWorldIndex(c.world);
        SetCurrentLevelIndex(c.level);
        // Kept for the rows with stem -1, which expect the target to be the same after the run-in
        // as before it.
        const int before = Music().GetTargetStem();
        g_played.clear();
        Player player(0);
        Load(&player);
        for (int i = 0; i < 400 && player.GetMoveState() == kMoveRunningIn; ++i) Step(&player, 0);
        ASSERT_NE(player.GetMoveState(), kMoveRunningIn) << c.world << " " << c.level;
        EXPECT_EQ(Music().GetTargetStem(), c.stem < 0 ? before : c.stem) << c.world << " " << c.level;
        EXPECT_EQ(Played(51), c.stem < 0 ? 0 : 1) << c.world << " " << c.level;
        // Checked for every row: the intro is marked as seen whether or not the stem changes.
        EXPECT_TRUE(SaveGame::IsIntroSeen(c.world, c.level)) << c.world << " " << c.level;
        // Back to stem 0 for the next row. Two neighbouring rows both expect stem 4, and without
        // this the second would pass even if nothing had switched.
        Music().SwitchStem(0);
        Music().SnapToTarget();
    }
}

// A count-in of a retro level ends on the level's stem; the level end drops
// back to the base stem; a retro jump sounds once.
TEST_F(MoveStateSound, CountInLevelEndAndJumpOfARetroLevel) {
    SetCurrentWorldIndex(5);
    SetCurrentLevelIndex(12);
    Player player(0);
    Load(&player);
    player.SetPosition(0.0f, 0.0f, 0.0f);
    // Replaces the run-in that Load set up, so the stem and sound checked next come from the
    // count-in.
    player.GetMoveMachine().Start(new StartingState(&player));
    for (int i = 0; i < 400 && !Is<RunningState>(player.GetMoveMachine().GetCurrent()); ++i) Step(&player, 0);
    EXPECT_EQ(Music().GetTargetStem(), 3);
    EXPECT_EQ(Played(51), 1) << "the count-in's own start sound";

    g_played.clear();
    // The first step carries the press and the second only holds the button. The single sound
    // expected below shows that holding does not repeat it.
    Step(&player, kInputJump);
    Step(&player, kInputJump);
    ASSERT_TRUE(Is<JumpingState>(player.GetMoveMachine().GetCurrent()));
    EXPECT_EQ(Played(52), 1);

    // Moves the level end to where the runner is now, so it is reached in the next few steps.
    player.SetLevelEnd(player.GetPosition().x, 0.0f);
    bool ended = false;
    for (int i = 0; i < 10; ++i) {
        Step(&player, 0);
        // Remembers the state once seen, so the check also holds if the machine has moved on
        // before the tenth step.
        ended = ended || Is<LevelEndState>(player.GetMoveMachine().GetCurrent());
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(Music().GetTargetStem(), 0);
}
