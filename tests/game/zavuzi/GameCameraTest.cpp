// The game cameras: the table and the players' cameras, the views and
// projections they hand renderers, attached scene nodes, the shake, the
// truck swing, the Run In start and the table's end.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "PhysicsTestKit.h"
#include "engine/scene/SceneCameraNode.h"
#include "game/levels/GameRandom.h"
#include "game/zavuzi/BasicCameraView.h"
#include "game/zavuzi/CameraSettings.h"
#include "game/zavuzi/CameraState.h"
#include "game/zavuzi/GameCamera.h"
#include "game/zavuzi/GameCameras.h"
#include "game/zavuzi/Player.h"
#include "game/zavuzi/PlayerSlots.h"
#include "game/zavuzi/RigCameraView.h"
#include "tests/game/tuning/TuningSnapshot.h"

namespace {

// One frame at 60 Hz. The shake test leans on this length: its 0.05 s shake is worn off by exactly
// three of these steps.
constexpr float kStep = 1.0f / 60.0f;

// The draws the scripted random source hands out, in turn.
std::vector<int32_t> g_draws;
// Counts each draw, even from an empty list, so an unchanged count proves that no random number
// was used.
size_t g_drawCount = 0;
// A plain function pointer has no object to keep its place in, hence the globals. The list repeats
// when it runs out, and an empty list gives 0 before the modulo could divide by zero.
int32_t ScriptedDraw() {
    int32_t draw = g_draws.empty() ? 0 : g_draws[g_drawCount % g_draws.size()];
    ++g_drawCount;
    return draw;
}

// Every test starts from a newly created camera table and a scripted random source, so positions
// and shakes can be compared exactly. Tests change a camera's lens or state, then step it with
// Update or RefreshView and read the resulting view.
class GameCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        CreateCameras();
        g_draws.clear();
        g_drawCount = 0;
        SetGameRandomSource(ScriptedDraw);
    }
    // The random source is taken out first, then the table is freed. A test may already have
    // called DestroyCameras itself, so this call has to cope with an empty table. Player slot 0 is
    // left empty for the next test.
    void TearDown() override {
        SetGameRandomSource(nullptr);
        DestroyCameras();
        SetPlayer(0, nullptr);
    }

    // Being a member, it is constructed before SetUp and destroyed after TearDown, so its lifetime
    // encloses everything a test does to the cameras and their settings.
    TuningSnapshot m_tuning;
};

// The comparison is exact, with no tolerance, and a mismatch does not stop the loop, so one run
// reports every element that differs.
void ExpectSameMatrix(const Matrix4& got, const Matrix4& want, const char* what) {
    for (int i = 0; i < 16; ++i) EXPECT_EQ(got.m[i], want.m[i]) << what << ", element " << i;
}

// A state that notes its Exit and its deletion.
class NotingState : public StateMachineState {
public:
    // Keeps a reference, so the log must outlive the state. The camera table deletes the state,
    // which means the log has to live longer than the cameras use it.
    explicit NotingState(std::vector<std::string>& log) : m_log(log) {}
    ~NotingState() override { m_log.push_back("deleted"); }
    void Update(float) override {}
    StateMachineState* Next() override { return nullptr; }
    void Exit() override { m_log.push_back("exit"); }

private:
    std::vector<std::string>& m_log;
};

}  // namespace

TEST_F(GameCameraTest, TheTableHoldsABasicCameraAndSevenRigsOfWhichFourArePlayers) {
    ASSERT_NE(GetCamera(0), nullptr);
    EXPECT_NE(dynamic_cast<BasicCameraView*>(GetCamera(0)->GetLens()), nullptr);
    // Starts at 1 because camera 0 has the other kind of lens, checked above.
    for (int i = 1; i < kCameraCount; ++i) {
        const auto* rig = dynamic_cast<RigCameraView*>(GetCamera(i)->GetLens());
        ASSERT_NE(rig, nullptr) << "camera " << i;
        EXPECT_FALSE(rig->IsTruckInViewSpace()) << "camera " << i << " trucks along world x and y";
        const CameraViewState& view = GetCamera(i)->GetView();
        EXPECT_FALSE(view.orthographic);
        EXPECT_EQ(view.aspect, 16.0f / 9.0f);
        EXPECT_EQ(view.zNear, 1.0f);
        EXPECT_EQ(view.zFar, 10000.0f);
        EXPECT_EQ(GetCamera(i)->GetStateId(), 0);
        EXPECT_FALSE(GetCamera(i)->IsScripted());
    }
    // An index just past either end gives null instead of reading outside the table.
    EXPECT_EQ(GetCamera(kCameraCount), nullptr);
    EXPECT_EQ(GetCamera(-1), nullptr);
    // Player n looks through camera n + 1, because camera 0 belongs to no player: player 3 gets
    // camera 4. Index 4 would land on camera 5, which exists, yet the lookup answers null.
    EXPECT_EQ(GetPlayerCamera(0), GetCamera(1));
    EXPECT_EQ(GetPlayerCamera(3), GetCamera(4));
    EXPECT_EQ(GetPlayerCameraIndex(3), 4);
    EXPECT_EQ(GetPlayerCamera(4), nullptr) << "camera 5 is nobody's";
}

TEST_F(GameCameraTest, AFreshCameraZeroLooksFromTenBackWithoutATurn) {
    Matrix4 matrix;
    GetCamera(0)->GetViewMatrix(matrix);
    // The first twelve values are an unturned basis and the last four the translation, so the -10
    // is the z offset.
    ExpectSameMatrix(matrix, Matrix4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -10, 1), "view matrix");
    Projection projection;
    GetCamera(0)->GetProjection(projection);
    // The angle is in radians; 0.55850536 is 32 degrees.
    EXPECT_EQ(projection.fovY, 0.55850536f);
    EXPECT_EQ(projection.aspect, 16.0f / 9.0f);
}

TEST_F(GameCameraTest, FlipsMirrorPerspectiveProjectionsOnly) {
    GameCamera* camera = GetCamera(0);
    Projection plain;
    camera->GetProjection(plain);
    struct Case {
        bool CameraView::*flip;
        // The loop below always checks two elements. Flips of x and y negate a single one, so its
        // index is listed twice; the z flip negates both 10 and 11.
        int elements[2];  // the elements a flip negates (two of a column)
    } const cases[] = {{&CameraView::flipX, {0, 0}}, {&CameraView::flipY, {5, 5}}, {&CameraView::flipZ, {10, 11}}};
    for (const Case& c : cases) {
        camera->GetLens()->*c.flip = true;
        // The flip flags are plain fields that are written directly, so the camera is told to
        // recompute before the projection is read.
        camera->RefreshView();
        Projection flipped;
        camera->GetProjection(flipped);
        for (int element : c.elements) {
            EXPECT_EQ(flipped.matrix.m[element], -plain.matrix.m[element]) << "element " << element;
        }
        // Cleared again so that the next case measures one axis alone. Leaving it set would negate
        // elements that belong to another case.
        camera->GetLens()->*c.flip = false;
    }

    // Orthographic: the 17 by 9.5625 rectangle whatever the flips say.
    Projection unflipped;
    camera->SetOrthographic();
    camera->GetProjection(unflipped);
    // Half of 17 is 8.5 and half of 9.5625 is 4.78125. The height follows from the 16:9 shape: 17
    // * 9 / 16 = 9.5625.
    EXPECT_EQ(unflipped.left, -8.5f);
    EXPECT_EQ(unflipped.right, 8.5f);
    EXPECT_EQ(unflipped.top, 4.78125f);
    EXPECT_EQ(unflipped.bottom, -4.78125f);
    EXPECT_EQ(unflipped.zNear, 1.0f);
    EXPECT_EQ(unflipped.zFar, 10000.0f);
    EXPECT_EQ(unflipped.matrix.m[0], 2.0f / 17.0f);
    EXPECT_EQ(unflipped.matrix.m[5], 2.0f / 9.5625f);
    camera->GetLens()->flipX = camera->GetLens()->flipY = camera->GetLens()->flipZ = true;
    camera->RefreshView();
    Projection flipped;
    camera->GetProjection(flipped);
    ExpectSameMatrix(flipped.matrix, unflipped.matrix, "orthographic with flips");

    // The three flags are still set from the orthographic part, and no RefreshView follows here:
    // switching back must by itself bring the mirrored projection and the old field of view.
    camera->SetPerspective();
    camera->GetProjection(flipped);
    EXPECT_EQ(flipped.fovY, plain.fovY);
    EXPECT_EQ(flipped.matrix.m[0], -plain.matrix.m[0]) << "the flips apply again";
}

TEST_F(GameCameraTest, AnAttachedNodeSuppliesTheMatricesAndIsHeldByReference) {
    GameCamera* camera = GetCamera(0);
    // Create hands the test one reference, which it keeps until the Release at the end. The count
    // of 2 after attaching is therefore the test's plus the camera's.
    SceneCameraNode* node = SceneCameraNode::Create("camera");
    node->SetPosition(Vector4(3.0f, 4.0f, 5.0f, 0.0f));
    node->projection.SetOrthographic(0.0f, 2.0f, 1.0f, 0.0f, 0.5f, 50.0f);

    camera->SetSceneNode(node);
    EXPECT_EQ(node->refCount, 2);
    EXPECT_EQ(camera->GetSceneNode(), node);
    Matrix4 matrix;
    camera->GetViewMatrix(matrix);
    EXPECT_EQ(matrix.m[12], 3.0f) << "the dirty node's world matrix is brought up to date";
    EXPECT_EQ(matrix.m[14], 5.0f);
    Projection projection;
    camera->GetProjection(projection);
    EXPECT_EQ(projection.right, 2.0f);
    EXPECT_EQ(projection.zFar, 50.0f);

    // Attaching it again counts nothing and leaves the view as it was.
    static_cast<BasicCameraView*>(camera->GetLens())->SetBasicPosition(Vector4(7.0f, 0.0f, 0.0f, 0.0f));
    // The lens has moved to x = 7 while the node is attached. Attaching the same node must neither
    // add a reference nor refresh, so the view still shows x = 0.
    camera->SetSceneNode(node);
    EXPECT_EQ(node->refCount, 2);
    EXPECT_EQ(camera->GetView().position.x, 0.0f);

    camera->SetSceneNode(nullptr);
    EXPECT_EQ(node->refCount, 1);
    EXPECT_EQ(camera->GetView().position.x, 7.0f) << "detaching refreshes the view";
    camera->GetViewMatrix(matrix);
    EXPECT_EQ(matrix.m[12], 7.0f);
    camera->GetProjection(projection);
    EXPECT_EQ(projection.fovY, 0.55850536f);

    // The table lets go of an attached node when it goes.
    camera->SetSceneNode(node);
    // The camera's reference goes with the table and the count falls from 2 to 1. The node itself
    // survives, since the test still holds its own reference.
    DestroyCameras();
    EXPECT_EQ(node->refCount, 1);
    node->Release();
}

TEST_F(GameCameraTest, AShakeDrawsWithinHalfItsStrengthAndClearsExactly) {
    GameCamera* camera = GetPlayerCamera(0);
    camera->GetLens()->Snap(Vector4(5.0f, 1.0f, 0.0f, 0.0f), 0.0f);
    // One step without a shake settles the view, and the copy taken next is the resting position
    // for all later comparisons.
    camera->Update(kStep);
    const Vector4 still = camera->GetView().position;

    // The lowest and the highest draws, then the middle one.
    g_draws = {0, 0x7FFFFFFF, 0x40000000, 0x40000000};
    // Each step takes two draws, x then y, and maps the draw range onto plus or minus half the
    // strength. With 0.8, a draw of 0 gives -0.4, 0x7FFFFFFF gives about 0.4, and 0x40000000, the
    // middle, gives 0. Nothing moves z.
    camera->Shake(0.8f, 0.05f);
    camera->Update(kStep);
    EXPECT_EQ(camera->GetShakeOffset().x, -0.4f);
    // Two bounds in place of one value, because the highest draw may or may not round up to the
    // full 0.4.
    EXPECT_LE(camera->GetShakeOffset().y, 0.4f);
    EXPECT_GT(camera->GetShakeOffset().y, 0.39f);
    EXPECT_EQ(camera->GetShakeOffset().z, 0.0f);
    EXPECT_EQ(camera->GetView().position.x, still.x - 0.4f) << "the view carries the offset";
    camera->Update(kStep);
    EXPECT_EQ(camera->GetShakeOffset().x, 0.0f);
    EXPECT_EQ(camera->GetShakeOffset().y, 0.0f);
    EXPECT_EQ(camera->GetViewPosition().x, still.x) << "what the beats measure leaves the shake out";

    // Two steps have already run. The limit of 10 keeps a timer that never runs out from hanging
    // the test.
    int steps = 2;
    while (camera->GetShakeTimer().GetRemaining() > 0.0f && steps < 10) {
        camera->Update(kStep);
        ++steps;
    }
    EXPECT_EQ(steps, 3);
    // The list has wrapped round to its lowest draw, which would give -0.4 in x, so the zero here
    // comes from the shake ending and not from the numbers drawn.
    EXPECT_EQ(camera->GetShakeOffset().x, 0.0f);
    EXPECT_EQ(camera->GetShakeOffset().y, 0.0f);
    EXPECT_EQ(camera->GetShakeStrength(), 0.0f);
    EXPECT_EQ(camera->GetShakeTimer().GetDuration(), 0.0f);
    // Exact equality shows that the offset is laid over the position and not added into it, where
    // rounding would leave a trace.
    EXPECT_EQ(camera->GetView().position.x, still.x);
    EXPECT_EQ(camera->GetView().position.y, still.y);

    // No time, no shake: nothing is drawn.
    const size_t drawn = g_drawCount;
    camera->Shake(0.8f, 0.0f);
    camera->Update(kStep);
    EXPECT_EQ(g_drawCount, drawn);
    EXPECT_EQ(camera->GetView().position.x, still.x);
}

TEST_F(GameCameraTest, ANewShakeRestartsAndAResetStopsIt) {
    GameCamera* camera = GetPlayerCamera(1);
    g_draws = {0};
    camera->Shake(0.8f, 1.0f);
    camera->Update(0.5f);
    // The newcomer is weaker and shorter than the shake still running, yet it replaces strength
    // and duration outright; nothing is summed or kept at the larger value. A draw of 0 then gives
    // -0.5 * 0.2 = -0.1.
    camera->Shake(0.2f, 0.25f);
    EXPECT_EQ(camera->GetShakeStrength(), 0.2f);
    EXPECT_EQ(camera->GetShakeTimer().GetDuration(), 0.25f);
    EXPECT_EQ(camera->GetShakeTimer().GetRemaining(), 0.25f);
    camera->Update(kStep);
    EXPECT_EQ(camera->GetShakeOffset().x, -0.1f);

    camera->ResetShake();
    EXPECT_EQ(camera->GetShakeOffset().x, 0.0f);
    EXPECT_EQ(camera->GetShakeStrength(), 0.0f);
    EXPECT_EQ(camera->GetShakeTimer().GetRemaining(), 0.0f);
    EXPECT_EQ(camera->GetView().position.x, 0.0f) << "the view is recomputed at once";
}

TEST_F(GameCameraTest, SwingTruckJumpsToTheMirrorAndEasesBack) {
    GameCamera* camera = GetPlayerCamera(0);
    camera->GetLens()->SetTruck(2.0f, 1.0f, 0.0f);
    // Only x is mirrored, from 2 to -2, and it happens in the call itself, before any Update. The
    // old value of 2 becomes the goal to ease back to.
    camera->SwingTruck();
    float x;
    float y;
    camera->GetLens()->GetTruck(x, y);
    EXPECT_EQ(x, -2.0f);
    EXPECT_EQ(y, 1.0f);
    // Halfway between -2 and 2 is 0 for a linear ease and for any symmetric one, so the curve's
    // shape is not pinned here.
    camera->Update(0.375f);
    camera->GetLens()->GetTruck(x, y);
    EXPECT_EQ(x, 0.0f) << "half way back at half the 0.75 s";
    camera->Update(0.375f);
    camera->GetLens()->GetTruck(x, y);
    EXPECT_EQ(x, 2.0f);
    EXPECT_EQ(y, 1.0f);
}

TEST_F(GameCameraTest, RunInParksAheadOfTheRunnerWithItsPresetAndNoOverrides) {
    Player runner(0);
    runner.SetPosition(10.0f, 2.0f, 0.0f);
    // Set beforehand so that the start has something to clear. If the override survived, the dolly
    // would not read as the preset's -14.
    CameraOverrides.dolly = 30.0f;
    GameCamera* camera = GetPlayerCamera(0);
    camera->StartRunIn(&runner);
    EXPECT_EQ(camera->GetStateId(), kCameraStateRunIn);
    // The runner stands at x = 10 and the camera goes 8 further along x, at the runner's own
    // height.
    EXPECT_EQ(camera->GetLens()->GetPosition().x, 18.0f);
    EXPECT_EQ(camera->GetLens()->GetPosition().y, 2.0f);
    EXPECT_EQ(camera->GetLens()->GetPosition().z, 0.0f);
    EXPECT_FALSE(IsCameraSettingSet(GetCameraOverrides().dolly));
    EXPECT_EQ(camera->GetLens()->GetDolly(), -14.0f) << "the preset lands at once";
    // Compared exactly, so the shortened pi matters: 55 degrees converted with more digits could
    // differ in the last bits.
    EXPECT_EQ(camera->GetLens()->GetZoom(), 55.0f * 3.14159f / 180.0f);

    // It holds the camera parked while the runner comes in.
    camera->GetLens()->SetTarget(Vector4(40.0f, 0.0f, 0.0f, 0.0f), 0.0f);
    runner.SetPosition(14.0f, 2.0f, 0.0f);
    // Half a second of steps. Following the runner would give 14 + 8 = 22, and following the lens
    // target would head for 40; staying at 18 rules out both.
    for (int i = 0; i < 30; ++i) camera->Update(kStep);
    EXPECT_EQ(camera->GetLens()->GetPosition().x, 18.0f);
}

TEST_F(GameCameraTest, DestroyCamerasEndsTheStatesAndEmptiesTheTable) {
    std::vector<std::string> log;
    // The camera takes ownership of the new state; the test never deletes it. The log then shows
    // the order: Exit runs first, while the object is whole, and the destructor after it.
    GetCamera(2)->GetStates().Start(new NotingState(log));
    DestroyCameras();
    EXPECT_EQ(log, (std::vector<std::string>{"exit", "deleted"}));
    for (int i = 0; i < kCameraCount; ++i) EXPECT_EQ(GetCamera(i), nullptr) << "camera " << i;
    DestroyCameras();  // nothing left to free
}
