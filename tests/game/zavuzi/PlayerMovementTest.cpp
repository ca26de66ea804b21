// The runner's movement against a real Box2D world: landing against
// running into a ledge, rising into a solid against a rail, the ground snap
// and its offsets, the rail slope while running and hanging, the rail
// counter, the after-step fan probe and beat sweeps, and a scripted run over
// a level built from a tile library file that must give the stored trace.

#include <box2d/b2_body.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "authoring/TileLibraryWriter.h"
#include "engine/resource/ResourceManager.h"
#include "game/levels/TileLibrary.h"
#include "game/zavuzi/LevelPlayBridge.h"
#include "tests/game/zavuzi/LevelPhysicsTestSupport.h"
#include "tests/game/zavuzi/PhysicsTestKit.h"
#include "tests/game/zavuzi/PlayerTestKit.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

struct Rect {
    float x0, y0, x1, y1;
};

class PlayerMovement : public PlayerFixture {
protected:
    void AddTile(const Rect& r) {
        const PhysicsBox box{(r.x0 + r.x1) * 0.5f, (r.y0 + r.y1) * 0.5f, (r.x1 - r.x0) * 0.5f, (r.y1 - r.y0) * 0.5f};
        m_physics->CreateTileBody(b2Vec2(0.0f, 0.0f), &box, 1, &m_tileData);
    }
    void AddRail(b2Vec2 from, b2Vec2 to) {
        m_rails.push_back(std::make_unique<PathSpline>(MakeSpline({from, to})));
        m_physics->CreateSplineChain(m_rails.back().get(), &m_railData);
    }

    PhysicsUserData m_tileData{kPhysicsLevelTile, nullptr};
    int m_railTag = 0;
    PhysicsUserData m_railData{kPhysicsRail, &m_railTag};
    std::vector<std::unique_ptr<PathSpline>> m_rails;
};

}  // namespace

// One Move of 1/60 s from (px, py) at (vx, vy) with the runner's box (its
// vertical centre c), through the case's tiles and rail.
TEST_F(PlayerMovement, MoveLandsHitsAndSnaps) {
    struct Case {
        const char* name;
        std::vector<Rect> tiles;
        bool rail;  // a flat rail along y 2
        float c;
        float px, py, vx, vy;
        float x, y, vyAfter;
        bool grounded, hit, railContact;
    } cases[] = {
        // The snap after landing starts 0.6 above it (c + ty - ny, not doubled)
        // and so misses the plate at 0.9.
        {"falls onto a ledge",
         {{0, -1, 10, 0}, {1.5f, 0.9f, 2.5f, 0.95f}},
         false,
         0.8f,
         2,
         0.3f,
         0,
         -30,
         2,
         0,
         0,
         true,
         false,
         false},
        {"runs into a ledge", {{3, -1, 10, 1}}, false, 0.8f, 2.5f, 0, 60, 0, 3.5f, 0, 0, true, true, false},
        {"steps up a low ledge", {{3, -1, 10, 0.3f}}, false, 0.8f, 2.5f, 0, 60, 0, 3.5f, 0.3f, 0, true, false, false},
        {"rises into a solid", {{0, 2, 10, 3}}, false, 0.8f, 2, 1.5f, 0, 60, 2, 2, 0, true, true, false},
        {"rises into a rail", {}, true, 0.8f, 2, 1.5f, 0, 60, 2, 2.5f, 60, false, false, true},
        {"stands still and still snaps", {{0, -1, 10, 0.2f}}, false, 0.8f, 2, 0, 0, 0, 2, 0.2f, 0, true, false, false},
        // Without a landing: c 0.3 is doubled to 0.6, c 0.8 stays 0.8.
        {"c 0.3 reaches a plate at 0.55",
         {{2.5f, 0.5f, 3.5f, 0.55f}},
         false,
         0.3f,
         2,
         0,
         60,
         0,
         3,
         0.55f,
         0,
         true,
         false,
         false},
        {"c 0.3 misses a plate at 0.7",
         {{2.5f, 0.65f, 3.5f, 0.7f}},
         false,
         0.3f,
         2,
         0,
         60,
         0,
         3,
         0,
         0,
         false,
         false,
         false},
        {"c 0.8 reaches a plate at 0.7",
         {{2.5f, 0.65f, 3.5f, 0.7f}},
         false,
         0.8f,
         2,
         0,
         60,
         0,
         3,
         0.7f,
         0,
         true,
         false,
         false},
        {"falls onto a rail", {}, true, 0.8f, 2, 2.3f, 0, -30, 2, 2, 0, true, false, true},
    };
    for (const Case& c : cases) {
        DestroyPhysicsWorld();
        m_physics = CreatePhysicsWorld();
        for (const Rect& r : c.tiles) AddTile(r);
        if (c.rail) AddRail(b2Vec2(0, 2), b2Vec2(10, 2));
        Player player(0);
        player.Reset(0.0f, 0.0f, kResetLevelLoad);
        GivePlayerBox(&player, PhysicsRect{-0.25f, 0.0f, 0.25f, 2.0f * c.c});
        player.SetPosition(c.px, c.py, 0.0f);
        player.BeginStep();
        player.SetVelocity(c.vx, c.vy);
        player.Move(kStep);
        EXPECT_NEAR(player.GetPosition().x, c.x, 1e-5f) << c.name;
        EXPECT_NEAR(player.GetPosition().y, c.y, 1e-5f) << c.name;
        EXPECT_EQ(player.GetVelocity().y, c.vyAfter) << c.name;
        EXPECT_EQ(player.IsGrounded(), c.grounded) << c.name;
        EXPECT_EQ(player.IsHit(), c.hit) << c.name;
        EXPECT_EQ(player.HasRailContact(), c.railContact) << c.name;
        if (c.railContact) {
            EXPECT_EQ(player.GetRailObject(), &m_railTag) << c.name;
        }
        EXPECT_EQ(player.GetPreviousPosition2D(), b2Vec2(c.px, c.py)) << c.name;
    }
}

TEST_F(PlayerMovement, AnEntryWithoutABoxMovesThroughWalls) {
    AddTile({3, -1, 10, 1});
    Player player(0);
    player.Reset(0.0f, 0.0f, kResetLevelLoad);
    player.GetAnimator().AddEntry(1, "Run", 1.0f, true);
    player.GetAnimator().Play(1, 0);
    player.SetPosition(2.5f, 0.0f, 0.0f);
    player.SetVelocity(60.0f, 0.0f);
    player.Move(kStep);
    EXPECT_EQ(player.GetPosition2D(), b2Vec2(3.5f, 0.0f));
    EXPECT_FALSE(player.IsHit());
}

// A flat rail at the given height above the step's target, under a runner
// that rail-runs or hangs: the slope probe 0.5 ahead reads it.
TEST_F(PlayerMovement, RailSlopeSignsWhileRunningAndHanging) {
    struct Case {
        bool hanging;
        float above;
        int slope;
    } cases[] = {
        {false, 0.06f, -1}, {false, 0.04f, 0}, {false, -0.06f, 1},
        {true, 0.06f, 1},   {true, 0.04f, 0},  {true, -0.06f, -1},
    };
    for (const Case& c : cases) {
        DestroyPhysicsWorld();
        m_physics = CreatePhysicsWorld();
        AddRail(b2Vec2(0.0f, 1.0f + c.above), b2Vec2(20.0f, 1.0f + c.above));
        Player player(0);
        player.Reset(0.0f, 0.0f, kResetLevelLoad);
        GivePlayerBox(&player, kRunnerBox);
        player.SetPosition(4.0f, 1.0f, 0.0f);
        player.BeginStep();
        player.SetVelocity(60.0f, 0.0f);
        if (c.hanging) {
            player.RailHangStep(kStep);
        } else {
            player.RailRunStep(kStep);
        }
        const std::string name = std::string(c.hanging ? "hanging" : "running") + " " + std::to_string(c.above);
        EXPECT_EQ(player.GetRailSlope(), c.slope) << name;
        EXPECT_NEAR(player.GetPosition().y, 1.0f + c.above, 1e-5f) << name;
        EXPECT_EQ(player.GetPosition().x, 5.0f) << name;
        EXPECT_TRUE(player.HasRailContact()) << name;
        // Running forgets which rail; hanging keeps it.
        EXPECT_EQ(player.GetRailObject(), c.hanging ? &m_railTag : nullptr) << name;
    }
}

TEST_F(PlayerMovement, StepsWithoutRailContactSaturate) {
    Player player(0);
    player.ProbeAfterStep();  // no animation yet: nothing counts
    EXPECT_EQ(player.GetStepsWithoutRailContact(), 0);
    player.Reset(0.0f, 0.0f, kResetLevelLoad);
    for (int step = 1; step <= 100; ++step) {
        player.BeginStep();
        player.ProbeAfterStep();
        ASSERT_EQ(player.GetStepsWithoutRailContact(), step < 96 ? step : 96) << "step " << step;
    }
    player.SetRailContact(nullptr);
    player.ProbeAfterStep();
    EXPECT_EQ(player.GetStepsWithoutRailContact(), 0);
}

TEST_F(PlayerMovement, AfterStepProbesFindTheFanAndTheBeatsPassed) {
    BeatSet beats;
    Player player(0);
    player.Reset(0.0f, 0.0f, kResetLevelLoad);
    GivePlayerBox(&player, kRunnerBox);
    player.SetPosition(5.0f, 10.0f, 0.0f);
    // Below: a beat 0.5 under the feet, a fan 5 under them; above: a beat
    // 0.9 over the box top; one more that already touched this step, and one
    // of player 1.
    BeatInstance* under = beats.Add(2, 0, 5.0f, 8.5f);
    BeatInstance* fan = beats.Add(35, 0, 5.0f, 4.0f);
    BeatInstance* over = beats.Add(1, 0, 5.0f, 12.5f);
    BeatInstance* touched = beats.Add(2, 0, 5.0f, 7.2f);
    beats.Add(2, 1, 5.0f, 8.2f);
    ContactRecord contact;
    contact.instance = touched;
    m_physics->contacts.Append(contact);

    player.BeginStep();
    player.ProbeAfterStep();
    EXPECT_FLOAT_EQ(player.GetFanValue(), 5.0f);
    EXPECT_EQ(player.GetFanKind(), 1);
    ASSERT_EQ(m_physics->hits.Num(), 2);
    EXPECT_EQ(m_physics->hits[0].instance, under);
    EXPECT_NEAR(m_physics->hits[0].distance, 0.5f, 1e-5f);
    EXPECT_EQ(m_physics->hits[1].instance, over);
    EXPECT_NEAR(m_physics->hits[1].distance, 0.9f, 1e-5f);
    for (const ContactRecord& hit : m_physics->hits) {
        EXPECT_EQ(hit.player, static_cast<PhysicsPlayer*>(&player));
        EXPECT_EQ(hit.code, -1);
    }
    // A fan already recorded this step is not looked for again.
    m_physics->hits.Empty();
    player.SetFan(1.5f, 36, nullptr);
    player.ProbeAfterStep();
    EXPECT_EQ(player.GetFanKind(), 2);
    (void)fan;
}

namespace {

// The determinism level: a tile library of a floor piece, a step and a
// wall, placed along the run with a gap, and a rail over the floor.
std::string BuildRunLibrary() {
    TileLibraryDef library;
    TileDef floor;
    floor.boxes = {TileBoxDef{4.0f, -0.5f, 4.0f, 0.5f}};  // 8 wide, top at 0
    TileDef step;
    step.boxes = {TileBoxDef{1.0f, 0.15f, 1.0f, 0.15f}};  // 2 wide, 0.3 high
    TileDef wall;
    wall.boxes = {TileBoxDef{0.5f, 0.5f, 0.5f, 0.5f}};  // 1 wide, 1 high
    TileDef rail;
    rail.rails = {StraightRail(0.0f, 0.0f, 6.0f, 0.0f)};
    library.tiles = {floor, step, wall, rail};
    return BuildTileLibraryFile(library);
}

class PlayerRunTest : public LevelPhysicsTest {
protected:
    void SetUp() override {
        LevelPhysicsTest::SetUp();
        SeedGameRandom(7);
        m_gravity = Tuning::GravityNormal;
        Tuning::GravityNormal = -85.333336f;
    }
    void TearDown() override {
        Tuning::GravityNormal = m_gravity;
        LevelPhysicsTest::TearDown();
    }
    float m_gravity = 0.0f;
};

std::string ReferencePath(const std::string& name) {
    return std::string(ZINTARO_SOURCE_DIR) + "/tests/game/zavuzi/reference/" + name + ".txt";
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the scripted velocities over the level in a fresh physics world and
// returns the trace: one line per step.
std::string RunScript(TileLibrary* library) {
    DestroyPhysicsWorld();
    PhysicsWorld* physics = CreatePhysicsWorld();
    static PhysicsUserData tileData{kPhysicsLevelTile, nullptr};
    const DynArray<LibraryTile*>& tiles = library->GetTileList();
    const struct {
        int tile;
        float x, y;
    } placed[] = {{0, 0, 0}, {1, 10, 0}, {0, 8, 0}, {2, 14, -0.2f}, {0, 19, 0}, {0, 27, 0}, {0, 35, 0}};
    for (const auto& p : placed) CreateTileBody(*tiles[p.tile], Vector4(p.x, p.y, 0, 0), &tileData);
    static PathSpline railPath = MakeSpline({b2Vec2(30.0f, 1.2f), b2Vec2(36.0f, 1.2f)});
    static int railTag = 0;
    static PhysicsUserData railData{kPhysicsRail, &railTag};
    physics->CreateSplineChain(&railPath, &railData);
    // Beats over and under the path for the sweeps.
    BeatSet beats;
    beats.Add(2, 0, 6.0f, 2.0f);
    beats.Add(2, 0, 25.0f, 2.2f);
    beats.Add(1, 0, 33.0f, -1.5f);

    Player player(0);
    player.Reset(1.0f, 0.0f, kResetLevelLoad);
    GivePlayerBox(&player, kRunnerBox);
    player.SetPosition(1.0f, 0.0f, 0.0f);
    const float run = 4.0f * 160.0f / 60.0f;
    std::string log;
    char line[160];
    for (int step = 0; step < 280; ++step) {
        player.BeginStep();
        physics->Step(kStep);
        player.ProbeAfterStep();
        // The script: run on, jump at some steps, stop for a while after a hit.
        float vy = player.GetVelocity().y;
        if (step == 40 || step == 125 || step == 205) vy = 16.0f;
        player.SetVelocity(player.IsHit() ? 0.0f : run, vy);
        if (step == 120) player.SetHit(false);
        player.ApplyAcceleration(kStep);
        player.Move(kStep);
        std::snprintf(line, sizeof(line), "%3d x %.4f y %.4f vy %.4f %c%c%c rail-free %d hits %d\n", step,
                      player.GetPosition().x, player.GetPosition().y, player.GetVelocity().y,
                      player.IsGrounded() ? 'g' : '-', player.IsHit() ? 'h' : '-', player.HasRailContact() ? 'r' : '-',
                      player.GetStepsWithoutRailContact(), physics->hits.Num());
        log += line;
        physics->hits.Empty();
        physics->contacts.Empty();
    }
    return log;
}

}  // namespace

TEST_F(PlayerRunTest, ScriptedRunGivesTheStoredTrace) {
    TileLibrary* library = LoadTileLibraryBytes(BuildRunLibrary());
    const std::string first = RunScript(library);
    const std::string path = ReferencePath("player_run");
    const char* write = std::getenv("ZINTARO_WRITE_REFERENCE");
    if (write != nullptr && std::string(write) == "1") {
        std::ofstream(path, std::ios::binary) << first;
    } else {
        EXPECT_EQ(first, ReadFile(path)) << "the run differs from " << path << "; the run's trace:\n" << first;
    }
    EXPECT_EQ(RunScript(library), first) << "a second run differs";
    library->Release();
}
