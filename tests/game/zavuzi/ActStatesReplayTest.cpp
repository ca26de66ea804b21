// A recorded run of button bits over a small level: a slide under a low
// ceiling, kicks, a block and a slide-kick, with what the act machine, the
// player body and the contact records show in each step, against a stored
// reference and again on a second run.

#include <box2d/b2_body.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/zavuzi/BeatClock.h"
#include "game/zavuzi/GameBeatClock.h"
#include "game/zavuzi/KickingActState.h"
#include "game/zavuzi/PlayerInput.h"
#include "game/zavuzi/SlideKickingActState.h"
#include "tests/game/zavuzi/PhysicsTestKit.h"
#include "tests/game/zavuzi/PlayerTestKit.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kSteps = 360;
// A runner low enough to pass under the ceiling without touching it.
constexpr PhysicsRect kLowBox = {-0.25f, 0.0f, 0.25f, 1.0f};

// The run set and the sets the acts choose on the ground (slide, kick, block,
// slide-kick), each one entry with the box, so that every act has a live hit box.
inline void GiveActSets(Player* player, const PhysicsRect& box) {
    GivePlayerBox(player, box);
    CharacterAnimator& animator = player->GetAnimator();
    const b2Vec2 centre((box.x0 + box.x1) * 0.5f, (box.y0 + box.y1) * 0.5f);
    for (int set : {6, 7, 11, 14}) animator.AddEntryWithBox(set, "Act", 1.0f, true, box, centre);
    animator.NormaliseWeights();
    animator.Play(1, 0);
}

// From step `from` on, these buttons are held; a press is a bit that was
// not held in the step before.
struct HeldFrom {
    int from;
    uint32_t held;
};

const HeldFrom kRecording[] = {
    {95, kInputSlide},  // a slide into the ceiling's gap
    {120, 0},           // released under the ceiling: the slide goes on
    {160, kInputKick},  // a kick
    {161, 0},
    {170, kInputKick},  // pressed while it runs: lost
    {171, 0},
    {183, kInputKick},  // pressed as it runs out: chained
    {184, 0},
    {230, kInputBlock},  // a block over a beat
    {260, 0},
    {290, kInputSlide},               // a slide,
    {300, kInputSlide | kInputKick},  // a slide-kick,
    {301, kInputSlide},
    {310, 0},  // stood up into a kick with the rest of the time
};

uint32_t HeldAt(int step) {
    uint32_t held = 0;
    for (const HeldFrom& h : kRecording)
        if (h.from <= step) held = h.held;
    return held;
}

float KickRemaining(const StateMachineState* state) {
    if (const auto* kick = dynamic_cast<const KickingActState*>(state)) return kick->GetTimer().GetRemaining();
    if (const auto* slideKick = dynamic_cast<const SlideKickingActState*>(state))
        return slideKick->GetTimer().GetRemaining();
    return -1.0f;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ActStatesReplay : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        CreateGameBeatClock();
        m_slot = GetPlayerInputSlot(0);
        for (int w = 0; w < 2; ++w)
            for (int l = 0; l < 20; ++l) SaveGame::SetIntroSeen(w, l, true);
    }
    void TearDown() override {
        GetPlayerInputSlot(0) = m_slot;
        PlayerFixture::TearDown();
    }

    // The recording over the level in a fresh physics world; one line per step.
    std::string Run() {
        DestroyPhysicsWorld();
        PhysicsWorld* physics = CreatePhysicsWorld();
        static PhysicsUserData tileData{kPhysicsLevelTile, nullptr};
        const PhysicsBox floor = {40.0f, -0.5f, 40.0f, 0.5f};
        physics->CreateTileBody(b2Vec2(0.0f, 0.0f), &floor, 1, &tileData);
        const PhysicsBox ceiling = {23.0f, 1.7f, 3.0f, 0.5f};  // x 20 .. 26, y 1.2 .. 2.2
        physics->CreateTileBody(b2Vec2(0.0f, 0.0f), &ceiling, 1, &tileData);
        BeatSet beats;
        beats.Add(2, 0, 31.0f, 0.0f);  // met while kicking
        beats.Add(2, 0, 45.0f, 0.0f);  // while blocking
        beats.Add(2, 0, 56.0f, 0.0f);  // while slide-kicking and kicking

        Player player(0);
        GiveActSets(&player, kLowBox);
        player.Reset(1.0f, 0.0f, kResetLevelLoad);
        player.GetAnimator().Play(1, 0);  // the run entry's hit box goes live
        player.SetPosition(1.0f, 0.0f, 0.0f);
        player.SetMoveState(kMoveStateRunning);
        PlayerInputSlot& slot = GetPlayerInputSlot(0);
        slot.held = 0;
        const float run = 4.0f * 160.0f / 60.0f;
        std::string log;
        char line[160];
        for (int step = 0; step < kSteps; ++step) {
            const uint32_t held = HeldAt(step);
            slot.pressed = held & ~slot.held;
            slot.held = held;
            player.BeginStep();
            physics->Step(kStep);
            player.ProbeAfterStep();
            player.SetVelocity(run, player.GetVelocity().y);
            player.ApplyAcceleration(kStep);
            player.Move(kStep);
            player.GetActMachine().Step(kStep);
            std::string codes;
            for (const ContactRecord& r : physics->contacts) codes += static_cast<char>('0' + r.code);
            std::snprintf(line, sizeof(line), "%3d x %.4f y %.4f in %02x act %d kick %.4f body %d hit %d codes %s\n",
                          step, player.GetPosition().x, player.GetPosition().y, held, player.GetActState(),
                          KickRemaining(player.GetActMachine().GetCurrent()), player.GetBody()->IsEnabled() ? 1 : 0,
                          player.IsHit() ? 1 : 0, codes.c_str());
            log += line;
            physics->contacts.Empty();
            physics->hits.Empty();
        }
        return log;
    }

    PlayerInputSlot m_slot;
};

}  // namespace

TEST_F(ActStatesReplay, TheRecordedRunGivesTheStoredTraceEveryTime) {
    const std::string first = Run();
    const std::string path = std::string(ZINTARO_SOURCE_DIR) + "/tests/game/zavuzi/reference/act_run.txt";
    const char* write = std::getenv("ZINTARO_WRITE_REFERENCE");
    if (write != nullptr && std::string(write) == "1") {
        std::ofstream(path, std::ios::binary) << first;
    } else {
        EXPECT_EQ(first, ReadFile(path)) << "the run differs from " << path << "; the run's trace:\n" << first;
    }
    EXPECT_EQ(Run(), first) << "a second run differs";
}
