// The sound side of the rail states and the bonk, with a sound manager on a
// data directory: the beat loop started by a ride and faded or cut when it
// ends, a ride from below going on without a new start, and the bonk sound.

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>
#include <vector>

#include "engine/platform/FileRequest.h"
#include "engine/resource/ResourceManager.h"
#include "game/sound/SoundId.h"
#include "game/sound/SoundManager.h"
#include "game/zavuzi/BonkPauseState.h"
#include "game/zavuzi/PlayerInput.h"
#include "game/zavuzi/RailFeedback.h"
#include "game/zavuzi/RailRunningState.h"
#include "game/zavuzi/RunningState.h"
#include "tests/game/sound/SoundTestSupport.h"
#include "tests/game/zavuzi/PhysicsTestKit.h"
#include "tests/game/zavuzi/PlayerTestKit.h"
#include "tests/support/TempDir.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

std::vector<SoundPlayRequest> g_heard;
void Hear(const SoundPlayRequest& request) { g_heard.push_back(request); }

class RailSoundTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        AudioTestReset();
        WriteSoundData(m_temp, TestSoundProject(), SoundProjectBytes(TestSoundProject()));
        InitFileRequests(PlatformConfig());
        ResourceManagerConfig config;
        StrCopyOrDie(config.resourceDir, m_temp.Join("data").c_str(), kPathSize);
        ResourceManager::Init(config);
        CreateGameResourcePools();
        SoundManager::Create();
        g_heard.clear();
        SoundManager::SetPlayObserver(&Hear);
        GetPlayerInputSlot(0) = PlayerInputSlot();
        ResetRailRumble();
        AddRail(b2Vec2(0.0f, 2.0f), b2Vec2(60.0f, 2.0f));
    }
    void TearDown() override {
        ResetRailRumble();
        GetPlayerInputSlot(0) = PlayerInputSlot();
        SoundManager::SetPlayObserver(nullptr);
        while (ResourceManager::IsLoading()) UpdateFileRequests();
        SoundManager::Destroy();
        DestroyGameResourcePools();
        CancelFileRequests();
        ResourceManager::Shutdown();
        AudioTestReset();
        PlayerFixture::TearDown();
    }
    void AddRail(b2Vec2 from, b2Vec2 to) {
        m_rails.push_back(std::make_unique<PathSpline>(MakeSpline({from, to})));
        m_physics->CreateSplineChain(m_rails.back().get(), &m_railData);
    }
    // A runner on top of the rail.
    void Load(Player* player) {
        LinkPlayer(player);
        player->Reset(0.0f, 0.0f, kResetLevelLoad);
        GivePlayerBox(player, kRunnerBox);
        player->SetLevelEnd(10000.0f, 0.0f);
        player->SetPosition(5.0f, 2.0f, 0.0f);
    }
    static void Step(Player* player, uint32_t held) {
        PlayerInputSlot& slot = GetPlayerInputSlot(0);
        slot.pressed = held & ~slot.held;
        slot.released = slot.held & ~held;
        slot.held = held;
        player->BeginStep();
        player->UpdateStates(kStep);
        player->ProbeAfterStep();
    }
    static SoundManager& Sound() { return *SoundManager::Instance(); }

    TempDir m_temp;
    int m_railTag = 0;
    PhysicsUserData m_railData{kPhysicsRail, &m_railTag};
    std::vector<std::unique_ptr<PathSpline>> m_rails;
};

}  // namespace

// A grind starts the beat loop; a jump off the top fades it out over a beat; a run cuts a playing loop.
TEST_F(RailSoundTest, ARideStartsTheBeatLoopAndItsEndStopsIt) {
    Player player(0);
    Load(&player);
    player.GetMoveMachine().Start(new RailRunningState(&player));
    EXPECT_TRUE(Sound().IsBeatLoopActive());
    EXPECT_FALSE(Sound().IsBeatLoopFading());
    EXPECT_TRUE(IsRailRumbleOn(0));
    Step(&player, 0);
    Step(&player, kInputJump);
    EXPECT_TRUE(Sound().IsBeatLoopFading()) << "a jump off the top fades the loop";
    EXPECT_FALSE(IsRailRumbleOn(0));

    Sound().StartBeatLoop();
    ASSERT_TRUE(Sound().GetBeatLoop().IsPlaying());
    StartRailFeedback(0);
    player.GetMoveMachine().Start(new RunningState(&player));
    EXPECT_FALSE(Sound().IsBeatLoopActive()) << "a run cuts the loop at once";
    EXPECT_FALSE(IsRailRumbleOn(0));
}

// Onto the top from below (the rail sound flag set) the ride goes on while the loop plays, and starts
// afresh when the loop is fading or has stopped.
TEST_F(RailSoundTest, ARideFromBelowGoesOnWithAPlayingLoop) {
    const struct {
        const char* name;
        bool railSound;
        int loop;  // 0 stopped, 1 playing, 2 fading
        bool starts;
    } cases[] = {
        {"from below, loop playing", true, 1, false},
        {"from below, loop fading", true, 2, true},
        {"from below, loop stopped", true, 0, true},
        {"from a run, loop playing", false, 1, true},
    };
    for (const auto& c : cases) {
        ResetRailRumble();
        Sound().StopBeatLoop(true);
        if (c.loop >= 1) Sound().StartBeatLoop();
        if (c.loop == 2) Sound().StopBeatLoop(false);
        Player player(0);
        Load(&player);
        player.railSound = c.railSound;
        player.GetMoveMachine().Start(new RailRunningState(&player));
        EXPECT_EQ(IsRailRumbleOn(0), c.starts) << c.name;
        EXPECT_FALSE(player.railSound) << c.name;
        EXPECT_TRUE(Sound().IsBeatLoopActive()) << c.name;
    }
}

// The bonk sound is asked for once, on the beat, when the bonk begins.
TEST_F(RailSoundTest, ABonkSoundsOnceOnTheBeat) {
    Player player(0);
    Load(&player);
    player.GetMoveMachine().Start(new BonkPauseState(&player));
    for (int i = 0; i < 10; ++i) Step(&player, 0);
    const int bonk = SoundIdToEvent(7);
    int heard = 0;
    for (const SoundPlayRequest& request : g_heard) {
        if (request.eventIndex != bonk) continue;
        ++heard;
        EXPECT_EQ(request.timing, SoundTiming::kBeat);
    }
    EXPECT_EQ(heard, 1);
}
