// The level's rails: which rails join and how, the order after FinishRails,
// the chain bodies the runner meets from both sides, and the debug drawing
// read back from a window.

#include <GL/gl.h>
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Image.h"
#include "engine/math/Matrix4.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/gl/SDLRenderDevice.h"
#include "game/levels/LevelRails.h"
#include "game/zavuzi/GameCamera.h"
#include "game/zavuzi/GameCameras.h"
#include "tests/game/zavuzi/LevelPhysicsTestSupport.h"
#include "tests/support/RenderTestRenderer.h"

namespace {

// A path through (x, y) points, each with tangent (tx, ty) = (index, 1).
PathSpline RailPath(const std::vector<std::pair<float, float>>& points) {
    PathSpline path;
    for (size_t i = 0; i < points.size(); ++i) {
        path.points.Append(Vector4(points[i].first, points[i].second, 0.0f, 0.0f));
        path.tangents.Append(Vector4(static_cast<float>(i), 1.0f, 0.0f, 0.0f));
    }
    return path;
}

// A straight path: the chord as both tangents.
PathSpline Straight(float x0, float y0, float x1, float y1) {
    PathSpline path;
    path.points.Append(Vector4(x0, y0, 0.0f, 0.0f));
    path.points.Append(Vector4(x1, y1, 0.0f, 0.0f));
    path.tangents.Append(Vector4(x1 - x0, y1 - y0, 0.0f, 0.0f));
    path.tangents.Append(Vector4(x1 - x0, y1 - y0, 0.0f, 0.0f));
    return path;
}

std::vector<float> FirstXs(const LevelRailList& rails) {
    std::vector<float> xs;
    for (LevelRail* rail = rails.GetFirst(); rail != nullptr; rail = rail->next) xs.push_back(rail->path.points[0].x);
    return xs;
}

// The body of the first fixture a ray from p1 to p2 meets.
class FirstHit : public b2RayCastCallback {
public:
    float ReportFixture(b2Fixture* fixture, const b2Vec2&, const b2Vec2&, float fraction) override {
        body = fixture->GetBody();
        return fraction;
    }
    b2Body* body = nullptr;
};

b2Body* CastRay(b2World* world, b2Vec2 from, b2Vec2 to) {
    FirstHit hit;
    world->RayCast(&hit, from, to);
    return hit.body;
}

// Whether a small box at p, after one step, touches the body.
bool BoxTouches(PhysicsWorld* physics, b2Vec2 p, const b2Body* target) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = p;
    b2Body* box = physics->world->CreateBody(&def);
    b2PolygonShape shape;
    shape.SetAsBox(0.25f, 0.25f);
    box->CreateFixture(&shape, 1.0f);
    physics->Step(1.0f / 60.0f);
    bool touching = false;
    for (b2ContactEdge* edge = box->GetContactList(); edge != nullptr; edge = edge->next)
        if (edge->other == target && edge->contact->IsTouching()) touching = true;
    physics->world->DestroyBody(box);
    return touching;
}

class LevelRailsTest : public LevelPhysicsTest {
protected:
    LevelRailList m_rails;
};

}  // namespace

// Facing ends nearer than the join distance (in x and y) join into one rail
// of one point fewer; the joint's tangent is the mean of the two. Which end
// meets which: the new path's start an old rail's end (an earlier rail), or
// its end an old rail's start (a later rail).
TEST_F(LevelRailsTest, FacingEndsNearerThanTheJoinDistanceJoin) {
    struct Case {
        float dx, dy;
        bool joins;
    };
    const std::vector<Case> cases = {
        {1.7f, 0.0f, true},   {0.0f, 1.71f, true},   {1.2f, 1.2f, true},  {0.0f, 0.0f, true},
        {1.72f, 0.0f, false}, {0.0f, -1.72f, false}, {1.3f, 1.3f, false},
    };
    for (const Case& c : cases) {
        for (bool earlier : {true, false}) {
            SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy) + (earlier ? " after" : " before"));
            LevelRailList rails;
            PathSpline old = RailPath({{0, 0}, {2, 0}, {4, 0}});
            AddRail(&rails, old);
            // The new rail of two points runs on from old's end, or up to its start.
            PathSpline path =
                earlier ? RailPath({{4 + c.dx, c.dy}, {8, 0}}) : RailPath({{-8, 0}, {0 - c.dx, 0 - c.dy}});
            AddRail(&rails, path);
            if (!c.joins) {
                ASSERT_EQ(rails.GetCount(), 2);
                EXPECT_EQ(rails.GetLast()->path.points.Num(), 2) << "appended unchanged";
                continue;
            }
            ASSERT_EQ(rails.GetCount(), 1);
            const PathSpline& joined = rails.GetFirst()->path;
            ASSERT_EQ(joined.points.Num(), 4);
            ASSERT_EQ(joined.tangents.Num(), 4);
            // Old's tangents are (0, 1), (1, 1), (2, 1); the path's (0, 1), (1, 1).
            if (earlier) {
                EXPECT_EQ(joined.points[2], Vector4(4, 0, 0, 0)) << "the joint is old's last point";
                EXPECT_EQ(joined.points[3], Vector4(8, 0, 0, 0));
                EXPECT_EQ(joined.tangents[2], Vector4(1.0f, 1.0f, 0, 0)) << "(2, 1) and (0, 1)";
                EXPECT_EQ(joined.tangents[3], Vector4(1, 1, 0, 0));
            } else {
                EXPECT_EQ(joined.points[0], Vector4(-8, 0, 0, 0));
                EXPECT_EQ(joined.points[1], Vector4(0 - c.dx, 0 - c.dy, 0, 0)) << "the joint is the path's last point";
                EXPECT_EQ(joined.points[2], Vector4(2, 0, 0, 0));
                EXPECT_EQ(joined.tangents[1], Vector4(0.5f, 1.0f, 0, 0)) << "(1, 1) and (0, 1)";
                EXPECT_EQ(joined.tangents[3], Vector4(2, 1, 0, 0));
            }
        }
    }
}

// A rail between two others that it meets at both ends joins all three and
// stands last; of two rails that meet the same end, the later one joins.
TEST_F(LevelRailsTest, JoinsTakeBothNeighboursAndTheLaterOfTwoCandidates) {
    AddRail(&m_rails, RailPath({{0, 0}, {4, 0}}));
    AddRail(&m_rails, RailPath({{50, 0}, {54, 0}}));
    AddRail(&m_rails, RailPath({{8, 0}, {10, 0}, {12, 0}}));
    AddRail(&m_rails, RailPath({{4, 0}, {6, 0}, {8, 0}}));
    ASSERT_EQ(m_rails.GetCount(), 2);
    EXPECT_EQ(FirstXs(m_rails), (std::vector<float>{50, 0}));
    const PathSpline& all = m_rails.GetLast()->path;
    std::vector<float> xs;
    for (const Vector4& p : all.points) xs.push_back(p.x);
    EXPECT_EQ(xs, (std::vector<float>{0, 4, 6, 8, 10, 12})) << "one point fewer at each joint";

    // Two rails end near the new start: the later of them in the list joins.
    LevelRailList two;
    AddRail(&two, RailPath({{0, 0}, {4, 0}}));
    AddRail(&two, RailPath({{0, 1}, {4, 1}}));
    AddRail(&two, RailPath({{4, 0.5f}, {8, 0.5f}}));
    ASSERT_EQ(two.GetCount(), 2);
    EXPECT_EQ(two.GetFirst()->path.points[0].y, 0.0f) << "the first stays apart";
    EXPECT_EQ(two.GetLast()->path.points[0].y, 1.0f);
    EXPECT_EQ(two.GetLast()->path.points.Num(), 3);
    // And two rails start near the new end.
    LevelRailList starts;
    AddRail(&starts, RailPath({{10, 0}, {14, 0}}));
    AddRail(&starts, RailPath({{10, 1}, {14, 1}}));
    AddRail(&starts, RailPath({{6, 0.5f}, {10, 0.5f}}));
    ASSERT_EQ(starts.GetCount(), 2);
    EXPECT_EQ(starts.GetLast()->path.points[2].y, 1.0f);
}

// Sorted by first x, stable; every rail's body carries its tag, which holds
// its own path; rays meet the rail from above and below, and boxes touch it
// from both sides. A tile without boxes gives its rails all the same.
TEST_F(LevelRailsTest, FinishRailsSortsAndGivesEveryRailATaggedTwoSidedBody) {
    TileDef railTile;
    railTile.rails = {StraightRail(0, 0, 6, 0), StraightRail(0, 5, 3, 5)};
    TileLibraryDef def;
    def.tiles = {railTile};
    TileLibrary* library = LoadTileLibraryBytes(BuildTileLibraryFile(def));
    const LibraryTile& tile = *library->GetRailList()[0];
    EXPECT_EQ(CreateTileBody(tile, Vector4(20, 2, 0, 0), nullptr), nullptr);

    AddRail(&m_rails, RailPath({{30, 9}, {34, 9}}));
    AddRail(&m_rails, RailPath({{-5, 9}, {-1, 9}}));
    AddTileRails(&m_rails, Vector4(20, 2, 0, 0), tile);  // first x 20 twice
    AddRail(&m_rails, RailPath({{20, -9}, {24, -9}}));
    EXPECT_EQ(FirstXs(m_rails), (std::vector<float>{30, -5, 20, 20, 20}));
    // The tile's rails moved by the offset, tangents as in the file.
    const LevelRail* moved = m_rails.GetFirst()->next->next;
    EXPECT_EQ(moved->path.points[1], Vector4(26, 2, 0, 0));
    EXPECT_EQ(moved->path.tangents[1], Vector4(6, 0, 0, 0));

    FinishRails(&m_rails);
    EXPECT_EQ(FirstXs(m_rails), (std::vector<float>{-5, 20, 20, 20, 30}));
    std::vector<float> sameXs;
    for (LevelRail* rail = m_rails.GetFirst()->next; rail->path.points[0].x == 20; rail = rail->next)
        sameXs.push_back(rail->path.points[0].y);
    EXPECT_EQ(sameXs, (std::vector<float>{2, 7, -9})) << "equal first x keep their order";

    int bodies = 0;
    for (LevelRail* rail = m_rails.GetFirst(); rail != nullptr; rail = rail->next) {
        ASSERT_NE(rail->body, nullptr);
        ++bodies;
        EXPECT_EQ(rail->tag.kind, 3u);
        EXPECT_EQ(rail->tag.path, &rail->path);
        EXPECT_EQ(rail->body->GetUserData().pointer, reinterpret_cast<uintptr_t>(&rail->tag));
        EXPECT_EQ(rail->body->GetType(), b2_staticBody);
        const Vector4& a = rail->path.points[0];
        const Vector4& b = rail->path.points[rail->path.points.Num() - 1];
        b2Vec2 middle((a.x + b.x) / 2, (a.y + b.y) / 2);
        for (float side : {1.0f, -1.0f}) {
            std::string what = "rail at x " + std::to_string(a.x) + (side > 0 ? " from above" : " from below");
            EXPECT_EQ(CastRay(m_physics->world, middle + b2Vec2(0, side), middle - b2Vec2(0, side)), rail->body)
                << what;
            EXPECT_TRUE(BoxTouches(m_physics, middle + b2Vec2(0, 0.2f * side), rail->body)) << what;
        }
    }
    EXPECT_EQ(bodies, 5);
    EXPECT_EQ(m_physics->world->GetBodyCount(), 5);
    library->Release();
}

namespace {

constexpr uint32_t kClear = PackColor(0, 64, 0, 255);
constexpr uint32_t kTube = 0xFF8000C4u;
constexpr uint32_t kVertex = 0xFF40C480u;

// One frame through a camera at (cameraX, 0) whose orthographic window
// shows view +- half around (viewX, viewY), with the rails drawn; then the
// centre pixel. Player 0's camera stands at cameraX too.
uint32_t CentrePixel(LevelRailList* rails, float cameraX, float viewX, float viewY, float half) {
    auto* device = static_cast<SDLRenderDevice*>(CurrentRenderDevice);
    RenderBeginFrame();
    device->SetViewport(0, 0, kGLTestWindowSize, kGLTestWindowSize);
    const float clear[4] = {0.0f, 64.0f / 255.0f, 0.0f, 1.0f};
    device->SetClearColor(clear);
    device->Clear(kClearColor | kClearDepth);
    RenderScene scene;
    float x = viewX - cameraX;
    scene.projection.SetOrthographic(x - half, x + half, viewY + half, viewY - half, -1, 1);
    Matrix4 camera;
    camera.m[12] = cameraX;
    GetPlayerCamera(0)->GetLens()->Snap(Vector4(cameraX, 0.0f, 0.0f, 0.0f), 0.0f);
    scene.Begin(camera);
    DrawRailsDebug(rails, 0);
    scene.End();
    device->Flush();
    uint8_t rgba[4];
    glReadPixels(kGLTestWindowSize / 2, kGLTestWindowSize / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    RenderEndFrame();
    return PackColor(rgba[0], rgba[1], rgba[2], 255);
}

void CheckCentre(const char* what, uint32_t got, uint32_t want) {
    if (got != want) std::printf("FAIL %s: %08x, not %08x\n", what, got, want);
}

class LevelRailsDrawTest : public DemoDataTest {};

}  // namespace

// The camera stands at x 25. A rail from 0 to 50 spans it with both ends far
// outside the 10 units either side and is drawn, with a square on each of
// its body's vertices; a rail that starts 11 units ahead and one that ends
// 11 units behind are not; one that starts within the window is.
TEST_F(LevelRailsDrawTest, RailsNearOrAcrossTheCameraAreDrawn) {
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartRenderer(dir, false);
        CreatePhysicsWorld();
        InstallLevelPlayServices();
        CreateCameras();
        {
            LevelRailList rails;
            AddRail(&rails, Straight(0, 0, 50, 0));
            AddRail(&rails, Straight(36, 3, 60, 3));
            AddRail(&rails, Straight(-20, 6, 14, 6));
            AddRail(&rails, Straight(34.5f, 9, 80, 9));
            FinishRails(&rails);
            CheckCentre("the spanning rail", CentrePixel(&rails, 25, 25, 0, 0.2f), kTube);
            // Just off the tube's ends, inside the squares.
            CheckCentre("its first vertex", CentrePixel(&rails, 25, -0.03f, 0, 0.2f), kVertex);
            CheckCentre("its last vertex", CentrePixel(&rails, 25, 50.03f, 0, 0.2f), kVertex);
            CheckCentre("beside it", CentrePixel(&rails, 25, 25, 0.3f, 0.2f), kClear);
            CheckCentre("the rail starting 11 ahead", CentrePixel(&rails, 25, 40, 3, 0.2f), kClear);
            CheckCentre("the rail ending 11 behind", CentrePixel(&rails, 25, 10, 6, 0.2f), kClear);
            CheckCentre("the rail starting 9.5 ahead", CentrePixel(&rails, 25, 40, 9, 0.2f), kTube);
            // With the camera moved on, the rail ending at 14 is near it.
            CheckCentre("the rail ending 9 behind", CentrePixel(&rails, 23, 10, 6, 0.2f), kTube);
            ClearRails(&rails);
        }
        DestroyCameras();
        RemoveLevelPlayServices();
        DestroyPhysicsWorld();
        StopRenderer();
    }));
}
