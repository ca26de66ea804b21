// Scripted runs over the spring pad, a chain of bounce beats, a circle loop
// and a square loop, the beats met through their bodies as in a level: each
// run against its stored reference, and what the script's input must give
// (the states taken, the launches' ids, the loop's kind, presses, corners,
// rating, bonus and points).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

#include "game/beats/BeatInstance.h"
#include "game/beats/BeatManager.h"
#include "game/beats/BeatTemplate.h"
#include "game/levels/play/Challenge.h"
#include "game/levels/play/Worlds.h"
#include "game/tuning/TuningValues.h"
#include "game/ui/Hud.h"
#include "game/zavuzi/CameraState.h"
#include "game/zavuzi/GameCamera.h"
#include "game/zavuzi/LoopRunningState.h"
#include "game/zavuzi/PlayerInput.h"
#include "game/zavuzi/PlayerMoveState.h"
#include "game/zavuzi/RigCameraView.h"
#include "tests/game/levels/play/ReplayKit.h"

namespace {

constexpr uint32_t kCorners = kInputFaceRight | kInputFaceTop | kInputFaceLeft | kInputFaceBottom;

// A floor from x -24 to 160 at y 0, less the gap [gapFrom, gapTo) when it is not empty.
ReplayLevel Floor(float gapFrom = 0.0f, float gapTo = 0.0f) {
    ReplayLevel level;
    if (gapTo > gapFrom) {
        level.library.tiles = {BoxTile(-24.0f, -1.0f, gapFrom, 0.0f), BoxTile(gapTo, -1.0f, 160.0f, 0.0f)};
        level.tiles = {{0, 0.0f, 0.0f}, {1, 0.0f, 0.0f}};
    } else {
        level.library.tiles = {BoxTile(-24.0f, -1.0f, 160.0f, 0.0f)};
        level.tiles = {{0, 0.0f, 0.0f}};
    }
    level.end = b2Vec2(150.0f, 0.0f);
    return level;
}

// The buttons pressed for one step at each of the steps, nothing held between.
std::vector<ReplayHeld> Taps(const std::vector<int>& steps, uint32_t bits) {
    std::vector<ReplayHeld> held = {{0, 0}};
    for (int step : steps) {
        held.push_back({step, bits});
        held.push_back({step + 1, 0});
    }
    return held;
}

// What the loop state showed in the last step it ran.
struct LoopSeen {
    int kind = 0;  // the player's loop type as the loop was entered
    int presses = 0;
    int rating = -1;
    float points = 0.0f;
};

// What the camera did around the loop.
struct LoopCameraSeen {
    std::string ids;  // the camera state ids from the first Run on, a run of the same id once
    int lastId = -1;
    int loopFrom = -1;     // the step the Loop camera first ran
    int loopTo = -1;       // its last step
    float entryX = 0.0f;   // the runner's x as the Loop camera came in
    float targetX = 0.0f;  // the lens's x target in the Loop camera's last step
};

// The move ids the trace shows in order, a run of the same id once.
std::string MoveIds(const std::string& trace) {
    std::istringstream lines(trace);
    std::string line;
    std::string ids;
    int last = -1;
    while (std::getline(lines, line)) {
        int step = 0;
        float x = 0.0f;
        float y = 0.0f;
        int move = 0;
        if (std::sscanf(line.c_str(), "%d x %f y %f move %d", &step, &x, &y, &move) != 4 || move == last) continue;
        ids += (ids.empty() ? "" : " ") + std::to_string(move);
        last = move;
    }
    return ids;
}

class SpringLoopReplay : public ReplayTest {
protected:
    void StartRun(Player&) override {
        m_loop = LoopSeen();
        m_camera = LoopCameraSeen();
    }
    void OnStep(int step, Player& player) override {
        SeeCamera(step, player);
        const auto* loop = dynamic_cast<const LoopRunningState*>(player.GetMoveMachine().GetCurrent());
        if (loop == nullptr) return;
        if (m_loop.kind == 0) m_loop.kind = player.loopTypeNow != 0 ? player.loopTypeNow : player.loopTypePrevious;
        m_loop.presses = loop->GetPresses();
        m_loop.rating = loop->GetRating();
        m_loop.points = loop->GetPoints();
    }

    // The first beat of the manager's lists with the template's name.
    static const BeatInstance* FindBeat(const char* name) {
        const BeatManager* manager = GetBeatManager(0);
        for (const BeatInstance* head : {manager->GetActiveList(), manager->GetRetiredList()})
            for (const BeatInstance* b = head; b != nullptr; b = b->GetNext())
                if (std::string(b->GetTemplate()->GetName()) == name) return b;
        return nullptr;
    }

    void SeeCamera(int step, const Player& player) {
        const GameCamera* camera = player.GetCamera();
        const int id = camera->GetStateId();
        if (m_camera.ids.empty() && id != kCameraStateRun) return;
        if (id != m_camera.lastId) m_camera.ids += (m_camera.ids.empty() ? "" : " ") + std::to_string(id);
        m_camera.lastId = id;
        if (id != kCameraStateLoop) return;
        if (m_camera.loopFrom < 0) {
            m_camera.loopFrom = step;
            m_camera.entryX = player.GetPosition().x;
        }
        m_camera.loopTo = step;
        m_camera.targetX = static_cast<const RigCameraView*>(camera->GetLens())->GetSpring(0).target;
    }

    LoopSeen m_loop;
    LoopCameraSeen m_camera;
};

}  // namespace

TEST_F(SpringLoopReplay, HoldingUpOnASpringPadLaunchesTheLowSuperJump) {
    ReplayLevel level = Floor();
    level.beats = {{"SpringPad", 12.0f, 0.0f}};
    ReplayScript script;
    script.version = 1;
    script.steps = 700;
    script.held = {{0, 0}, {325, kInputUp}, {340, 0}};
    const ReplayRun run = PlayReplay("spring_run", level, script);

    EXPECT_EQ(run.StateNames(), "RunningIn>Starting>Running>SuperJumping>Running");
    // Touched while up is held: the pad's jump (id 5) off the pad, then running on.
    const int launch = run.StepOfState("SuperJumping");
    EXPECT_GE(launch, 325);
    EXPECT_LT(launch, 340);
    EXPECT_EQ(MoveIds(run.trace), "0 1 2 5 2");
    EXPECT_EQ(run.hits, 0);
    // The pad was told of its use: it scored and is done.
    EXPECT_EQ(run.score, GetRunRecord(0)->GetMultipliedPoints(Tuning::XScoreBonusSuperJump));
    const BeatInstance* pad = FindBeat("SpringPad");
    ASSERT_NE(pad, nullptr);
    EXPECT_TRUE(pad->IsDone());
    EXPECT_TRUE(pad->IsSuccess());
}

TEST_F(SpringLoopReplay, AJumpOntoABounceBeatChainsThroughTheNextOnes) {
    ReplayLevel level = Floor();
    // Each the next one down the arc of the one before.
    level.beats = {{"Bounce", 30.0f, 0.0f}, {"Bounce", 34.0f, 0.0f}, {"SuperBounce", 38.0f, 0.0f}};
    ReplayScript script;
    script.version = 1;
    script.steps = 700;
    script.held = Taps({422}, kInputJump);
    const ReplayRun run = PlayReplay("bounce_run", level, script);

    EXPECT_EQ(run.StateNames(), "RunningIn>Starting>Running>Jumping>GoombaJumping>GoombaJumping>GoombaJumping>Running");
    EXPECT_TRUE(run.HasStateTwiceInARow("GoombaJumping"));
    // Two bounces (15), then the super bounce (16).
    EXPECT_EQ(MoveIds(run.trace), "0 1 2 4 15 16 2");
    EXPECT_EQ(run.hits, 0);
    EXPECT_EQ(run.score, 3 * GetRunRecord(0)->GetMultipliedPoints(Tuning::XScoreBonusGoomba));
}

TEST_F(SpringLoopReplay, CircleLoopPressesRaiseItsRatingToGreat) {
    ReplayLevel level = Floor();
    level.beats = {{"CircleLoop", 20.0f, 0.0f}};
    ReplayScript script;
    script.version = 1;
    script.steps = 600;
    // Five presses of the loop button inside the loop, the stick left centred.
    script.held = Taps({395, 405, 415, 425, 435}, kInputLoop);
    const ReplayRun run = PlayReplay("circle_loop_run", level, script);

    EXPECT_EQ(run.StateNames(), "RunningIn>Starting>Running>LoopRunning>Running");
    EXPECT_EQ(m_loop.kind, 1);
    EXPECT_EQ(m_loop.presses, 5);
    // 37.5 good steps' worth: Great (24 or more, under 50).
    const float points = Tuning::LoopCirclePointsBase * std::pow(Tuning::LoopCirclePointsExp, 37.5f);
    EXPECT_NEAR(m_loop.points, points, 0.01f * points);
    EXPECT_EQ(m_loop.rating, 1);
    int bonuses = 0;
    EXPECT_EQ(Hud::GetLoopBonusShown(&bonuses), 1);
    EXPECT_EQ(bonuses, 1);
    EXPECT_EQ(run.score, GetRunRecord(0)->GetMultipliedPoints(static_cast<int32_t>(m_loop.points)));
    EXPECT_EQ(run.hits, 0);
    // The camera follows the loop a step behind the runner and settles, locked,
    // four units behind where the runner came in, however it goes round.
    EXPECT_EQ(m_camera.ids, "3 7 3");
    EXPECT_EQ(m_camera.loopFrom, run.StepOfState("LoopRunning") + 1);
    EXPECT_EQ(m_camera.loopTo, run.StepOfState("Running", 1));
    EXPECT_EQ(m_camera.targetX, m_camera.entryX - 4.0f);
}

TEST_F(SpringLoopReplay, SquareLoopCornersCountOnlyOnTheBeat) {
    // The square stands on its bottom corner over a gap: turned along the
    // first and last sides, the runner's box would reach into a floor there.
    // Entered just after a bar, it lasts almost the whole bar: its corners
    // come at the next four beats (steps 561.5, 584, 606.5 and 629).
    ReplayLevel level = Floor(47.5f, 49.5f);
    level.beats = {{"SquareLoop", 48.5f, 0.0f}};
    ReplayScript script;
    script.version = 1;
    script.steps = 700;
    // Right and left just after their beats, bottom just before its own;
    // top half a beat late, where it does not count.
    script.held = {{0, 0},   {563, kInputFaceRight},  {564, 0}, {595, kInputFaceTop}, {596, 0}, {607, kInputFaceLeft},
                   {608, 0}, {627, kInputFaceBottom}, {628, 0}};
    const ReplayRun run = PlayReplay("square_loop_run", level, script);

    EXPECT_EQ(run.StateNames(), "RunningIn>Starting>Running>LoopRunning>Running");
    EXPECT_EQ(run.StepOfState("LoopRunning"), 542);
    EXPECT_EQ(run.StepOfState("Running", 1), 629);
    EXPECT_EQ(m_loop.kind, 2);
    // Three corners: the rating counts from 1, the HUD shows Awesome.
    EXPECT_EQ(m_loop.rating, 4);
    const float points = Tuning::LoopSquarePointsBase * std::pow(Tuning::LoopSquarePointsExp, 3.0f);
    EXPECT_FLOAT_EQ(m_loop.points, points);
    int bonuses = 0;
    EXPECT_EQ(Hud::GetLoopBonusShown(&bonuses), 2);
    EXPECT_EQ(bonuses, 1);
    EXPECT_EQ(run.score, GetRunRecord(0)->GetMultipliedPoints(static_cast<int32_t>(points)));
    EXPECT_EQ(run.hits, 0);
}

TEST_F(SpringLoopReplay, ALevelEndingInsideALoopEndsTheLoopStateBeforeTheLoopGoes) {
    ReplayLevel level = Floor();
    level.beats = {{"CircleLoop", 20.0f, 0.0f}};
    ReplayScript script;
    script.steps = 400;  // the loop runs from step 381
    const ReplayRun run = Run(level, script);
    ASSERT_EQ(run.states.back().name, "LoopRunning");
    const BeatFace* loop = Runner().loopInstance;
    ASSERT_NE(loop, nullptr);

    // The loop state let go of its reference while the loop was there,
    // finished it and paid for it; the level's beats then went.
    Challenge(GetCurrentWorldIndex(), GetCurrentLevelIndex(), nullptr).End();
    EXPECT_EQ(Runner().GetMoveMachine().GetCurrent(), nullptr);
    EXPECT_EQ(Runner().loopInstance, nullptr);
    EXPECT_EQ(GetRunRecord(0)->GetScore(),
              GetRunRecord(0)->GetMultipliedPoints(static_cast<int32_t>(Tuning::LoopCirclePointsBase)));
    EXPECT_EQ(GetBeatManager(0)->GetActiveList(), nullptr);
    // The next level's reset starts afresh.
    const ReplayRun again = Run(level, script);
    EXPECT_EQ(again.Text(), run.Text());
}
