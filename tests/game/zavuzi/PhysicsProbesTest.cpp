// The probes: what each accepts, keeps and flags, the nearest hit whatever
// order Box2D reports in, the cast guard and the probes' effects on players.

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "PhysicsTestKit.h"
#include "game/zavuzi/PhysicsProbes.h"

namespace {

// One thing of a probe scene.
struct Item {
    enum Type { kTile, kTurnedTile, kSensorTile, kRail, kBeat, kBody } type;
    b2Vec2 at;                           // tile and body centre, beat placement, rail start
    b2Vec2 size;                         // tile and body half extents; rail: the vector to its end
    int beatType = 0;                    // beats
    int layer = 0;                       // beats and bodies
    uint32_t kind = kPhysicsPlayerBody;  // bodies
    float angle = 0;                     // turned tiles
};

Item Tile(float x, float y, float hx, float hy) { return Item{Item::kTile, b2Vec2(x, y), b2Vec2(hx, hy)}; }
Item Rail(float x0, float y0, float x1, float y1) {
    return Item{Item::kRail, b2Vec2(x0, y0), b2Vec2(x1 - x0, y1 - y0)};
}
Item Beat(int type, int layer, float x, float y) {
    Item item{Item::kBeat, b2Vec2(x, y), b2Vec2(0, 0)};
    item.beatType = type;
    item.layer = layer;
    return item;
}
Item Body(uint32_t kind, float x, float y) {
    Item item{Item::kBody, b2Vec2(x, y), b2Vec2(0.5f, 0.5f)};
    item.kind = kind;
    return item;
}

// The items built into the current physics world, in a given order.
class Scene {
public:
    Scene(const std::vector<Item>& items, const std::vector<int>& order) {
        PhysicsWorld* physics = GetPhysicsWorld();
        m_data.resize(items.size());
        m_paths.resize(items.size());
        for (int i : order) {
            const Item& item = items[i];
            PhysicsUserData* data = &m_data[i];
            switch (item.type) {
                case Item::kTile:
                case Item::kSensorTile: {
                    *data = PhysicsUserData{kPhysicsLevelTile, nullptr};
                    const PhysicsBox box{0.0f, 0.0f, item.size.x, item.size.y};
                    b2Body* body = physics->CreateTileBody(item.at, &box, 1, data);
                    if (item.type == Item::kSensorTile) body->GetFixtureList()->SetSensor(true);
                    break;
                }
                case Item::kTurnedTile: {
                    *data = PhysicsUserData{kPhysicsLevelTile, nullptr};
                    b2BodyDef def;
                    def.position = item.at;
                    def.angle = item.angle;
                    def.userData.pointer = reinterpret_cast<uintptr_t>(data);
                    b2PolygonShape shape;
                    shape.SetAsBox(item.size.x, item.size.y);
                    physics->world->CreateBody(&def)->CreateFixture(&shape, 0.0f);
                    break;
                }
                case Item::kRail:
                    m_paths[i] = MakeSpline({item.at, item.at + item.size});
                    *data = PhysicsUserData{kPhysicsRail, &m_paths[i]};
                    physics->CreateSplineChain(&m_paths[i], data);
                    break;
                case Item::kBeat:
                    beats.Add(item.beatType, item.layer, item.at.x, item.at.y);
                    break;
                case Item::kBody: {
                    *data = PhysicsUserData{item.kind, nullptr};
                    b2Body* body = physics->CreateInactiveBox(
                        item.layer, item.at, PhysicsRect{-item.size.x, -item.size.y, item.size.x, item.size.y},
                        b2Vec2(0.0f, 0.0f), data);
                    body->SetEnabled(true);
                    break;
                }
            }
        }
    }

    const PathSpline* Path(int item) const { return &m_paths[item]; }

    BeatSet beats;

private:
    std::vector<PhysicsUserData> m_data;
    std::vector<PathSpline> m_paths;
};

std::vector<int> InOrder(size_t count) {
    std::vector<int> order(count);
    for (size_t i = 0; i < count; ++i) order[i] = static_cast<int>(i);
    return order;
}

// What a probe kept, as "kind@y" of the recorded hit, or "-".
std::string Recorded(const RayCastCallback& probe) {
    if (probe.fixture == nullptr) return "-";
    char text[64];
    std::snprintf(text, sizeof text, "%u@%.2f", GetPhysicsUserData(probe.fixture)->kind, probe.point.y);
    return text;
}

// Box2D's own report order along a ray, as kinds.
class ReportOrder : public b2RayCastCallback {
public:
    float ReportFixture(b2Fixture* fixture, const b2Vec2&, const b2Vec2&, float) override {
        kinds += std::to_string(GetPhysicsUserData(fixture)->kind);
        return 1.0f;
    }
    std::string kinds;
};

// The probes in the order of the acceptance table's columns.
std::unique_ptr<RayCastCallback> MakeProbe(int column, PhysicsPlayer* player) {
    switch (column) {
        case 0:
            return std::make_unique<LandingProbe>();
        case 1:
            return std::make_unique<SolidProbe>();
        case 2:
            return std::make_unique<RailSightProbe>();
        case 3:
            return std::make_unique<RailProbe>(player);
        case 4:
            return std::make_unique<ObstacleProbe>();
        case 5:
            return std::make_unique<BeatSweepProbe>(player);
        case 6:
            return std::make_unique<FanProbe>(player);
        default:
            return std::make_unique<StompProbe>(player);
    }
}

}  // namespace

// One fixture at a time, every probe cast through it: what it records (r),
// which flags it sets (h, w), what it lists (l) and what it gives the player
// (c rail contact, f fan) or itself (s a stomp, t its rail flag).
TEST_F(PhysicsTest, ProbesAcceptKeepAndFlagByTheirTable) {
    Item slope = Tile(0.0f, -0.5f, 1.0f, 0.5f);
    slope.type = Item::kTurnedTile;
    slope.angle = -std::asin(0.2f);  // the top's normal is (0.2, 0.98)
    Item sensor = Tile(0.0f, -0.5f, 1.0f, 0.5f);
    sensor.type = Item::kSensorTile;
    struct Case {
        const char* name;
        Item item;
        bool sideways;         // cast left to right at y -0.4 instead of straight down at x 0
        const char* expected;  // Landing Solid RailSight Rail Obstacle Sweep Fan Stomp
    } cases[] = {
        {"tile top", Tile(0.0f, -0.5f, 1.0f, 0.5f), false, "rh rh . . w . . r"},
        {"tile side", Tile(0.0f, -0.5f, 1.0f, 0.5f), true, "rw rh . . w . . r"},
        {"slope", slope, false, "rw rh . . w . . r"},
        {"sensor tile", sensor, false, "rh rh . . w . . ."},
        {"rail", Rail(-2.0f, 0.0f, 2.0f, 0.0f), false, "rh . rh rc r . . rt"},
        {"beat 1", Beat(1, 0, 0.0f, -1.0f), false, "rw . . . h l . ."},
        {"beat 27", Beat(27, 0, 0.0f, -1.0f), false, "rh . . . . l . rs"},
        {"beat 28", Beat(28, 0, 0.0f, -1.0f), false, "rh . . . . l . rs"},
        {"beat 35", Beat(35, 0, 0.0f, -1.0f), false, ". . . . . l rf ."},
        {"beat 37", Beat(37, 0, 0.0f, -1.0f), false, ". . . . . l rf ."},
        {"beat 2", Beat(2, 0, 0.0f, -1.0f), false, ". . . . . l . ."},
        {"beat 27 of player 1", Beat(27, 1, 0.0f, -1.0f), false, "rh . . . . . . ."},
        {"beat 35 of player 1", Beat(35, 1, 0.0f, -1.0f), false, ". . . . . . . ."},
        {"player body", Body(kPhysicsPlayerBody, 0.0f, -0.5f), false, ". . . . r . . r"},
        {"player hit box", Body(kPhysicsPlayerHitBox, 0.0f, -0.5f), false, ". . . . . . . ."},
        {"unknown kind", Body(7, 0.0f, -0.5f), false, ". . . . r . . r"},
    };
    for (const Case& c : cases) {
        std::string actual;
        for (int probeIndex = 0; probeIndex < 8; ++probeIndex) {
            m_physics = CreatePhysicsWorld();
            Scene scene({c.item}, {0});
            ScriptedPlayer player(0);
            player.position = b2Vec2(0.0f, 3.0f);
            b2Vec2 from = c.sideways ? b2Vec2(-3.0f, -0.4f) : b2Vec2(0.0f, 3.0f);
            b2Vec2 to = c.sideways ? b2Vec2(3.0f, -0.4f) : b2Vec2(0.0f, -3.0f);
            std::unique_ptr<RayCastCallback> probe = MakeProbe(probeIndex, &player);
            probe->from = from;
            probe->to = to;
            ASSERT_TRUE(CastProbe(probe.get(), from, to));
            std::string cell;
            if (probe->fixture != nullptr) cell += 'r';
            if (probe->hitFlag) cell += 'h';
            if (probe->wallFlag) cell += 'w';
            if (auto* sweep = dynamic_cast<BeatSweepProbe*>(probe.get()); sweep && sweep->HasHit()) cell += 'l';
            if (player.railContact) cell += 'c';
            if (player.fanType != 0) cell += 'f';
            if (!m_physics->contacts.IsEmpty()) cell += 's';
            if (auto* stomp = dynamic_cast<StompProbe*>(probe.get()); stomp && stomp->railFlag) cell += 't';
            actual += (actual.empty() ? "" : " ") + (cell.empty() ? std::string(".") : cell);
        }
        EXPECT_EQ(actual, c.expected) << c.name;
    }
}

// Fixtures stacked along one ray, built in every order: each probe's outcome
// is that of meeting them nearest first, however Box2D reports them.
TEST_F(PhysicsTest, OutcomesDoNotDependOnBox2DsReportOrder) {
    // Top to bottom: a type 1 beat (top at 7), a rail at 4, a tile (top at
    // 2), a trampoline below the tile (top at 0). The ray falls from 10 to -10.
    const std::vector<Item> items = {Beat(1, 0, 0.0f, 6.0f), Rail(-2.0f, 4.0f, 2.0f, 4.0f),
                                     Tile(0.0f, 1.5f, 1.0f, 0.5f), Beat(27, 0, 0.0f, -1.0f)};
    const b2Vec2 from(0.0f, 10.0f), to(0.0f, -10.0f);
    const std::string expected =
        "landing 2@7.00 w; obstacle 3@4.00 h; stomp 3@4.00 rail; solid 1@2.00 h; sight 3@4.00 h; "
        "sweep 3.00 10.00";
    std::vector<int> order = InOrder(items.size());
    std::set<std::string> reportOrders;
    do {
        m_physics = CreatePhysicsWorld();
        Scene scene(items, order);
        ScriptedPlayer player(0);
        LandingProbe landing;
        ObstacleProbe obstacle;
        StompProbe stomp(&player);
        SolidProbe solid;
        RailSightProbe sight;
        BeatSweepProbe sweep(&player);
        sweep.from = from;
        sweep.to = to;
        for (RayCastCallback* probe :
             std::vector<RayCastCallback*>{&landing, &obstacle, &stomp, &solid, &sight, &sweep})
            CastProbe(probe, from, to);
        auto flags = [](const RayCastCallback& p) {
            return std::string(p.hitFlag ? " h" : "") + (p.wallFlag ? " w" : "");
        };
        std::string actual = "landing " + Recorded(landing) + flags(landing) + "; obstacle " + Recorded(obstacle) +
                             flags(obstacle) + "; stomp " + Recorded(stomp) + (stomp.railFlag ? " rail" : "") +
                             (m_physics->contacts.IsEmpty() ? "" : " stomped") + "; solid " + Recorded(solid) +
                             flags(solid) + "; sight " + Recorded(sight) + flags(sight) + "; sweep";
        for (const BeatSweepHit& hit : sweep.hits) {
            char distance[16];
            std::snprintf(distance, sizeof distance, " %.2f", hit.distance);
            actual += distance;
        }
        EXPECT_EQ(actual, expected) << "built in order " << order[0] << order[1] << order[2] << order[3];
        EXPECT_EQ(stomp.rail, scene.Path(1));
        ReportOrder raw;
        m_physics->world->RayCast(&raw, from, to);
        reportOrders.insert(raw.kinds);
    } while (std::next_permutation(order.begin(), order.end()));
    EXPECT_GT(reportOrders.size(), 1u) << "the build orders should change Box2D's own report order";
}

// Hits at one fraction: two tiles meeting under the ray, a rail lying on a
// tile. The record and the flags are the same in either build order.
TEST_F(PhysicsTest, TiesAtOneFractionGoByKindAndPlace) {
    for (bool reversed : {false, true}) {
        m_physics = CreatePhysicsWorld();
        std::vector<Item> items = {Tile(-0.5f, 0.5f, 0.5f, 0.5f), Tile(0.5f, 0.5f, 0.5f, 0.5f)};
        std::vector<int> order = reversed ? std::vector<int>{1, 0} : std::vector<int>{0, 1};
        Scene tiles(items, order);
        SolidProbe solid;
        CastProbe(&solid, b2Vec2(0.0f, 3.0f), b2Vec2(0.0f, -3.0f));
        ASSERT_NE(solid.fixture, nullptr);
        EXPECT_EQ(solid.fixture->GetBody()->GetPosition().x, -0.5f) << "the tile further left";

        m_physics = CreatePhysicsWorld();
        Scene railOnTile({Tile(0.0f, 0.5f, 1.0f, 0.5f), Rail(-1.0f, 1.0f, 1.0f, 1.0f)}, order);
        ScriptedPlayer player(0);
        StompProbe stomp(&player);
        CastProbe(&stomp, b2Vec2(0.5f, 3.0f), b2Vec2(0.5f, -3.0f));
        EXPECT_TRUE(stomp.railFlag) << (reversed ? "rail made first" : "tile made first");
        EXPECT_EQ(GetPhysicsUserData(stomp.fixture)->kind, static_cast<uint32_t>(kPhysicsRail));
    }
}

// Segments no longer than 0.1 (or not finite) are not cast.
TEST_F(PhysicsTest, CastProbeSkipsShortSegments) {
    Scene scene({Tile(0.0f, 0.0f, 0.01f, 1.0f)}, {0});  // a thin wall at x -0.01 .. 0.01
    struct Case {
        b2Vec2 from, to;
        bool cast;
    } cases[] = {
        {b2Vec2(-0.02f, 0.0f), b2Vec2(0.03f, 0.0f), false},   {b2Vec2(-0.05f, 0.0f), b2Vec2(0.049f, 0.0f), false},
        {b2Vec2(-0.05f, 0.0f), b2Vec2(0.051f, 0.0f), true},   {b2Vec2(-0.1f, 0.0f), b2Vec2(0.1f, 0.0f), true},
        {b2Vec2(0.0f, 0.0f), b2Vec2(0.0f, 0.0f), false},      {b2Vec2(-1.0f, 0.0f), b2Vec2(NAN, 0.0f), false},
        {b2Vec2(-1.0f, 0.0f), b2Vec2(INFINITY, 0.0f), false},
    };
    for (const Case& c : cases) {
        SolidProbe probe;
        EXPECT_EQ(CastProbe(&probe, c.from, c.to), c.cast) << c.from.x << " to " << c.to.x;
        EXPECT_EQ(probe.HasHit(), c.cast);
    }
}

// A stomp on a trampoline of the player's own layer only: a contact record
// coded by the act state and the bounce by the beat type.
TEST_F(PhysicsTest, StompProbeRecordsStompsOnItsLayer) {
    const int codeByAct[5] = {2, 2, 0, 1, 0};
    for (int type : {27, 28}) {
        for (int act = kActStateIdle; act <= kActStateSlideKicking; ++act) {
            for (int playerIndex : {0, 1}) {
                m_physics = CreatePhysicsWorld();
                Scene scene({Beat(type, 1, 0.0f, 0.0f)}, {0});
                ScriptedPlayer player(playerIndex);
                player.actState = act;
                StompProbe probe(&player);
                CastProbe(&probe, b2Vec2(0.0f, 2.0f), b2Vec2(0.0f, 0.5f));
                std::string what = "type " + std::to_string(type) + ", act " + std::to_string(act) + ", player " +
                                   std::to_string(playerIndex);
                if (playerIndex == 0) {
                    EXPECT_FALSE(probe.HasHit()) << what;
                    EXPECT_TRUE(m_physics->contacts.IsEmpty()) << what;
                    EXPECT_EQ(player.bounceType, 0) << what;
                    continue;
                }
                EXPECT_TRUE(probe.HasHit()) << what;
                ASSERT_EQ(m_physics->contacts.Num(), 1) << what;
                const ContactRecord& record = m_physics->contacts[0];
                EXPECT_EQ(record.code, codeByAct[act]) << what;
                EXPECT_EQ(record.player, &player);
                EXPECT_EQ(player.bounceType, type == 27 ? 1 : 2) << what;
                EXPECT_EQ(player.bounceInstance, record.instance);
            }
        }
    }
}

// The sweep lists every beat of the player's layer that it crosses, nearest
// first, with its distance along the sweep.
TEST_F(PhysicsTest, BeatSweepListsBeatsOfItsLayer) {
    const std::vector<Item> items = {Beat(2, 0, 3.0f, 0.0f), Beat(5, 1, 5.0f, 0.0f), Beat(27, 0, 7.0f, 0.0f)};
    for (bool reversed : {false, true}) {
        m_physics = CreatePhysicsWorld();
        std::vector<int> order = InOrder(items.size());
        if (reversed) std::reverse(order.begin(), order.end());
        Scene scene(items, order);
        ScriptedPlayer player(0);
        BeatSweepProbe sweep(&player);
        EXPECT_FALSE(sweep.HasHit());
        sweep.from = b2Vec2(0.0f, 0.5f);
        sweep.to = b2Vec2(10.0f, 0.5f);
        CastProbe(&sweep, sweep.from, sweep.to);
        ASSERT_EQ(sweep.hits.Num(), 2);
        EXPECT_NEAR(sweep.hits[0].distance, 2.5f, 1e-4f);
        EXPECT_EQ(sweep.hits[0].instance->GetType(), 2);
        EXPECT_NEAR(sweep.hits[1].distance, 6.5f, 1e-4f);
        EXPECT_EQ(sweep.fraction, -1.0f) << "the sweep records nothing";
    }
}

// A fan met below gives the player its height above the fan's top, measured
// from the bottom of the player's box; a farther fan in a later cast does not.
TEST_F(PhysicsTest, FanProbeGivesTheHeightAboveTheFan) {
    Scene scene({Beat(36, 0, 0.0f, 1.0f), Beat(35, 0, 4.0f, -3.0f)}, {0, 1});
    ScriptedPlayer player(0);
    player.position = b2Vec2(0.0f, 5.0f);
    player.animBounds[1] = 0.2f;
    FanProbe probe(&player);
    CastProbe(&probe, b2Vec2(0.0f, 5.2f), b2Vec2(0.0f, -4.0f));
    EXPECT_EQ(player.fanType, 36);
    EXPECT_FLOAT_EQ(player.fanHeight, 5.0f + 0.2f - 2.0f);
    EXPECT_EQ(player.fanInstance->GetPosition().y, 1.0f);
    CastProbe(&probe, b2Vec2(4.0f, 5.2f), b2Vec2(4.0f, -4.0f));
    EXPECT_EQ(player.fanType, 36) << "the first, nearer record stays";
}
