// A recorded run of button bits over a small level: a slide under a low
// ceiling, kicks, a block and a slide-kick, with what the act machine, the
// player body and the contact records show in each step, against a stored
// reference and again on a second run. The runner is held at run speed and
// only its act machine runs, so that the acts are all the run shows.

#include <box2d/b2_body.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "game/zavuzi/KickingActState.h"
#include "game/zavuzi/PlayerInput.h"
#include "game/zavuzi/SlideKickingActState.h"
#include "tests/game/levels/play/ReplayKit.h"
#include "tests/game/zavuzi/PhysicsTestKit.h"

namespace {

// A runner low enough to pass under the ceiling without touching it.
constexpr PhysicsRect kLowBox = {-0.25f, 0.0f, 0.25f, 1.0f};
constexpr float kRunSpeed = 4.0f * 160.0f / 60.0f;

ReplayScript Recording() {
    ReplayScript script;
    script.version = 1;
    script.steps = 360;
    script.held = {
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
    return script;
}

// A floor 80 long and a ceiling from x 20 to 26, y 1.2 to 2.2.
ReplayLevel ActLevel() {
    ReplayLevel level;
    TileDef floor;
    floor.boxes = {TileBoxDef{40.0f, -0.5f, 40.0f, 0.5f}};
    TileDef ceiling;
    ceiling.boxes = {TileBoxDef{23.0f, 1.7f, 3.0f, 0.5f}};
    level.library.tiles = {floor, ceiling};
    level.tiles = {{0, 0.0f, 0.0f}, {1, 0.0f, 0.0f}};
    level.start = b2Vec2(1.0f, 0.0f);
    level.end = b2Vec2(1000.0f, 0.0f);
    return level;
}

float KickRemaining(const StateMachineState* state) {
    if (const auto* kick = dynamic_cast<const KickingActState*>(state)) return kick->GetTimer().GetRemaining();
    if (const auto* slideKick = dynamic_cast<const SlideKickingActState*>(state))
        return slideKick->GetTimer().GetRemaining();
    return -1.0f;
}

class ActStatesReplay : public ReplayTest {
protected:
    // The run set and the sets the acts choose on the ground (slide, kick,
    // block, slide-kick), each one entry with the box, so that every act has
    // a live hit box.
    void GiveSets(Player& player) override {
        GivePlayerBox(&player, kLowBox);
        CharacterAnimator& animator = player.GetAnimator();
        const b2Vec2 centre((kLowBox.x0 + kLowBox.x1) * 0.5f, (kLowBox.y0 + kLowBox.y1) * 0.5f);
        for (int set : {6, 7, 11, 14}) animator.AddEntryWithBox(set, "Act", 1.0f, true, kLowBox, centre);
        animator.NormaliseWeights();
        animator.Play(1, 0);
    }
    void StartRun(Player& player) override {
        // Beats met while kicking, while blocking, and while slide-kicking and kicking.
        m_beats = std::make_unique<BeatSet>();
        for (float x : {31.0f, 45.0f, 56.0f}) m_beats->Add(2, 0, x, 0.0f);
        player.GetAnimator().Play(1, 0);  // the run entry's hit box goes live
        player.SetPosition(1.0f, 0.0f, 0.0f);
        player.SetMoveState(kMoveRunning);
    }
    // The runner's own steps around the physics step, and its camera; the
    // contacts stay in the world's lists until the next step.
    void StepRun(float dt) override {
        Player& player = Runner();
        PhysicsWorld* physics = GetPhysicsWorld();
        physics->contacts.Empty();
        physics->hits.Empty();
        player.BeginStep();
        physics->Step(dt);
        player.ProbeAfterStep();
        player.SetVelocity(kRunSpeed, player.GetVelocity().y);
        player.ApplyAcceleration(dt);
        player.Move(dt);
        player.GetActMachine().Step(dt);
        player.GetCamera()->Update(dt);
    }
    std::string TraceColumns(int, Player& player) override {
        std::string codes;
        for (const ContactRecord& r : GetPhysicsWorld()->contacts) codes += static_cast<char>('0' + r.code);
        char line[96];
        std::snprintf(line, sizeof(line), " in %02x kick %.4f body %d hit %d codes %s", GetPlayerInputSlot(0).held,
                      KickRemaining(player.GetActMachine().GetCurrent()), player.GetBody()->IsEnabled() ? 1 : 0,
                      player.IsHit() ? 1 : 0, codes.c_str());
        return line;
    }

    void EndRun(Player&) override { m_beats.reset(); }

    std::unique_ptr<BeatSet> m_beats;
};

}  // namespace

TEST_F(ActStatesReplay, TheRecordedRunGivesTheStoredTraceEveryTime) { PlayReplay("act_run", ActLevel(), Recording()); }
