// The physics world: which bodies touch, what the contact listener makes of
// a touch, the beat reactions, the builders' edge cases and the dispatch.

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "PhysicsTestKit.h"
#include "game/beats/BeatManager.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/GameContactListener.h"
#include "game/zavuzi/PhysicsProbes.h"
#include "tests/support/CapturedLog.h"

namespace {

// The names of both bodies of every touching contact, in name order.
std::vector<std::pair<std::string, std::string>> TouchingPairs(b2World* world,
                                                               const std::map<const b2Body*, std::string>& names) {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (b2Contact* c = world->GetContactList(); c != nullptr; c = c->GetNext()) {
        if (!c->IsTouching()) continue;
        std::string a = names.at(c->GetFixtureA()->GetBody());
        std::string b = names.at(c->GetFixtureB()->GetBody());
        pairs.push_back(a < b ? std::make_pair(a, b) : std::make_pair(b, a));
    }
    return pairs;
}

std::vector<int> Codes(const DynArray<ContactRecord>& records) {
    std::vector<int> codes;
    for (const ContactRecord& r : records) codes.push_back(r.code);
    std::sort(codes.begin(), codes.end());
    return codes;
}

// A static body of one box with level-tile user data, turned by angle.
b2Body* AddTurnedTile(b2World* world, PhysicsUserData* data, b2Vec2 centre, float half, float angle) {
    b2BodyDef def;
    def.userData.pointer = reinterpret_cast<uintptr_t>(data);
    def.position = centre;
    def.angle = angle;
    b2Body* body = world->CreateBody(&def);
    b2PolygonShape shape;
    shape.SetAsBox(half, half);
    body->CreateFixture(&shape, 0.0f);
    return body;
}

}  // namespace

// Every body kind overlapping every other in one place: the touching pairs
// after a step form the layer table's matrix, and each of them is disabled.
TEST_F(PhysicsTest, LayerTableAsAMatrixOfBodyPairs) {
    ScriptedPlayer p0(0), p1(1);
    for (ScriptedPlayer* p : {&p0, &p1}) {
        const float wide[4] = {-1.0f, 0.0f, 1.0f, 2.0f};
        std::copy(wide, wide + 4, p->animBounds);
        p->CreateBodies(m_physics);
    }
    BeatSet beats;
    BeatInstance* beat0a = beats.Add(2, 0, 0.6f, 0.5f);
    BeatInstance* beat0b = beats.Add(3, 0, 0.6f, 0.5f);
    BeatInstance* beat1 = beats.Add(2, 1, 0.6f, 0.5f);
    PhysicsUserData tileData{kPhysicsLevelTile, nullptr};
    const PhysicsBox box{0.6f, 1.0f, 0.5f, 0.5f};
    b2Body* tile = m_physics->CreateTileBody(b2Vec2(0.0f, 0.0f), &box, 1, &tileData);
    PathSpline path = MakeSpline({b2Vec2(-2.0f, 1.0f), b2Vec2(3.0f, 1.0f)});
    PhysicsUserData railData{kPhysicsRail, &path};
    b2Body* rail = m_physics->CreateSplineChain(&path, &railData);

    const std::vector<std::pair<const b2Body*, std::string>> bodies = {{p0.body, "P0body"},
                                                                       {p0.hitBox, "P0box"},
                                                                       {p1.body, "P1body"},
                                                                       {p1.hitBox, "P1box"},
                                                                       {beat0a->GetBody(), "beat0a"},
                                                                       {beat0b->GetBody(), "beat0b"},
                                                                       {beat1->GetBody(), "beat1"},
                                                                       {tile, "tile"},
                                                                       {rail, "rail"}};
    std::map<const b2Body*, std::string> names(bodies.begin(), bodies.end());
    m_physics->Step(1.0f / 60.0f);

    auto pairs = TouchingPairs(m_physics->world, names);
    std::string matrix;
    for (const auto& row : bodies) {
        matrix += row.second + std::string(8 - row.second.size(), ' ');
        for (const auto& column : bodies) {
            std::string a = std::min(row.second, column.second), b = std::max(row.second, column.second);
            bool touching = std::find(pairs.begin(), pairs.end(), std::make_pair(a, b)) != pairs.end();
            matrix += row.first == column.first ? '-' : (touching ? 'x' : '.');
        }
        matrix += "\n";
    }
    // Columns in the order of the rows.
    EXPECT_EQ(matrix,
              "P0body  -...xx.xx\n"
              "P0box   .-..xx.xx\n"
              "P1body  ..-...x..\n"
              "P1box   ...-..x..\n"
              "beat0a  xx..-....\n"
              "beat0b  xx...-...\n"
              "beat1   ..xx..-..\n"
              "tile    xx.....-.\n"
              "rail    xx......-\n");
    for (b2Contact* c = m_physics->world->GetContactList(); c != nullptr; c = c->GetNext())
        if (c->IsTouching()) {
            EXPECT_FALSE(c->IsEnabled()) << "a contact with a player body stays enabled";
        }
}

// The hit box's code follows the act state; the main body's is always 1. The
// records pile up step by step until the dispatch, and Box2D moves nothing.
TEST_F(PhysicsTest, ContactCodesByActStateAndNothingIsPushed) {
    const int hitBoxCode[5] = {2, 2, 0, 2, 0};
    for (int act = kActStateIdle; act <= kActStateSlideKicking; ++act) {
        m_physics = CreatePhysicsWorld();
        ScriptedPlayer player(0);
        player.actState = act;
        player.CreateBodies(m_physics);
        BeatSet beats;
        BeatInstance* beat = beats.Add(2, 0, 0.5f, 0.5f);
        m_physics->Step(1.0f / 60.0f);
        std::vector<int> expected = {1, hitBoxCode[act]};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Codes(m_physics->contacts), expected) << "act state " << act;
        for (const ContactRecord& r : m_physics->contacts) {
            EXPECT_EQ(r.instance, beat);
            EXPECT_EQ(r.player, &player);
        }
        for (int i = 0; i < 9; ++i) m_physics->Step(1.0f / 60.0f);
        EXPECT_EQ(m_physics->contacts.Num(), 20) << "records stay until the dispatch";
        for (b2Body* b : {player.body, player.hitBox, beat->GetBody()}) {
            EXPECT_EQ(b->GetPosition().x, b == beat->GetBody() ? 0.5f : 0.0f);
            EXPECT_EQ(b->GetPosition().y, b == beat->GetBody() ? 0.5f : 0.0f);
            EXPECT_EQ(b->GetLinearVelocity().LengthSquared(), 0.0f);
        }
        DispatchBeatContacts();
        EXPECT_EQ(m_physics->contacts.Num(), 0);
    }
}

// A hit box that runs into a tile side ahead is hit, whichever of the two
// fixtures Box2D made A; floors, ceilings, walls behind and ledges at the
// feet are not.
TEST_F(PhysicsTest, WallBonksWhicheverFixtureBox2DMadeA) {
    struct Case {
        const char* name;
        PhysicsBox box;  // the hit box spans x -0.25 .. 0.25, y 0 .. 1 (the feet at 0)
        bool bonk;
    } cases[] = {
        {"wall ahead", {0.74f, 1.0f, 0.5f, 2.0f}, true},
        {"wall behind", {-0.74f, 1.0f, 0.5f, 2.0f}, false},
        {"floor", {0.0f, -0.49f, 2.0f, 0.5f}, false},
        {"ceiling", {0.0f, 1.49f, 2.0f, 0.5f}, false},
        {"ledge at the feet", {0.74f, -0.95f, 0.5f, 1.0f}, false},
    };
    for (const Case& c : cases) {
        for (bool tileFirst : {true, false}) {
            m_physics = CreatePhysicsWorld();
            ScriptedPlayer player(0);
            PhysicsUserData tileData{kPhysicsLevelTile, nullptr};
            if (tileFirst) m_physics->CreateTileBody(b2Vec2(0.0f, 0.0f), &c.box, 1, &tileData);
            b2Body* hitBox = m_physics->CreateInactiveBox(0, b2Vec2(0.0f, 0.0f), PhysicsRect{-0.25f, 0.0f, 0.25f, 1.0f},
                                                          b2Vec2(0.0f, 0.5f), &player.hitBoxData.base);
            hitBox->SetEnabled(true);
            if (!tileFirst) m_physics->CreateTileBody(b2Vec2(0.0f, 0.0f), &c.box, 1, &tileData);
            m_physics->Step(1.0f / 60.0f);
            b2Contact* contact = m_physics->world->GetContactList();
            ASSERT_NE(contact, nullptr) << c.name;
            // Box2D makes the fixture of the lower proxy A: here the one made first.
            ASSERT_EQ(contact->GetFixtureA()->GetBody() == hitBox, !tileFirst) << c.name;
            EXPECT_EQ(player.hit, c.bonk) << c.name << (tileFirst ? ", tile made first" : ", player made first");
            EXPECT_EQ(player.bonk[kBonkProbe], c.bonk) << c.name;
        }
    }
}

// A turned tile whose corner pokes into the hit box gives a manifold of one
// point: the wall test takes that point's height alone.
TEST_F(PhysicsTest, WallTestReadsOnlyTheManifoldPointsThereAre) {
    struct Case {
        float cornerAboveFeet;
        bool bonk;
    } cases[] = {{0.6f, true}, {0.15f, true}, {0.05f, false}, {-0.05f, false}};
    for (const Case& c : cases) {
        m_physics = CreatePhysicsWorld();
        ScriptedPlayer player(0);
        player.position = b2Vec2(0.0f, 5.0f);
        player.animBounds[1] = -1.0f;  // the box reaches below the feet
        player.CreateBodies(m_physics);
        player.body->SetEnabled(false);
        PhysicsUserData tileData{kPhysicsLevelTile, nullptr};
        const float half = 0.5f, diagonal = 0.70710678f;
        AddTurnedTile(m_physics->world, &tileData, b2Vec2(0.25f + diagonal - 0.01f, 5.0f + c.cornerAboveFeet), half,
                      b2_pi / 4.0f);
        m_physics->Step(1.0f / 60.0f);
        b2Contact* contact = m_physics->world->GetContactList();
        ASSERT_NE(contact, nullptr);
        ASSERT_EQ(contact->GetManifold()->pointCount, 1) << "the case needs a one-point manifold";
        EXPECT_EQ(player.hit, c.bonk) << "corner " << c.cornerAboveFeet << " above the feet";
    }
}

// The immediate reaction to a beat by type; the forgiveness is the tuning
// value "Beats- Goomba Forgiveness", read at each touch.
TEST_F(PhysicsTest, TouchBeatByBeatType) {
    struct Case {
        int type;
        float feetBelowTop;  // the beat stands at y 2, its top at 3
        float forgiveness;
        bool alreadyHit, respawning;
        int bounceType;
        int fanType;
        bool hit;
    } cases[] = {
        {27, 0.05f, 0.1f, false, false, 1, 0, false}, {27, 0.2f, 0.1f, false, false, 0, 0, true},
        {27, 0.2f, 0.3f, false, false, 1, 0, false},  {28, 0.05f, 0.1f, false, false, 2, 0, false},
        {28, 0.2f, 0.1f, false, false, 0, 0, true},   {62, 0.9f, 0.1f, false, false, 1, 0, false},
        {62, 1.1f, 0.1f, false, false, 0, 0, true},   {35, 0.5f, 0.1f, false, false, 0, 35, false},
        {36, 0.5f, 0.1f, false, false, 0, 36, false}, {37, 0.5f, 0.1f, false, false, 0, 37, false},
        {2, 2.0f, 0.1f, false, false, 0, 0, false},   {1, 2.0f, 0.1f, false, false, 0, 0, false},
        {27, 0.2f, 0.1f, true, false, 0, 0, true},    {27, 0.05f, 0.1f, false, true, 0, 0, false},
        {35, 0.5f, 0.1f, false, true, 0, 0, false},
    };
    for (const Case& c : cases) {
        BeatSet beats;
        BeatInstance* beat = beats.AddWithoutBody(c.type, 4.0f, 2.0f);
        ScriptedPlayer player(0);
        player.position = b2Vec2(4.0f, 3.0f - c.feetBelowTop);
        player.hit = c.alreadyHit;
        player.respawnIssued = c.respawning;
        Tuning::BeatsGoombaForgiveness = c.forgiveness;
        TouchBeat(&player, beat);
        std::string what =
            "type " + std::to_string(c.type) + ", feet " + std::to_string(c.feetBelowTop) + " below the top";
        EXPECT_EQ(player.bounceType, c.bounceType) << what;
        EXPECT_EQ(player.bounceInstance, c.bounceType != 0 ? beat : nullptr) << what;
        EXPECT_EQ(player.fanType, c.fanType) << what;
        if (c.fanType != 0) {
            EXPECT_FLOAT_EQ(player.fanHeight, player.position.y - 2.0f) << what;
            EXPECT_EQ(player.fanInstance, beat) << what;
        }
        EXPECT_EQ(player.hit, c.hit) << what;
        EXPECT_EQ(player.hitsTaken, c.hit && !c.alreadyHit ? 1 : 0) << what;
        EXPECT_EQ(player.bonk[kBonkFall], c.hit && !c.alreadyHit) << what;
    }
}

// Rails, drawn either way, touch a hit box from above and from below, and
// rays meet them from both sides; the runner's kick box records nothing.
TEST_F(PhysicsTest, RailsTouchFromBothSidesAndRaysMeetBothSides) {
    for (bool leftToRight : {true, false}) {
        for (float side : {1.0f, -1.0f}) {
            m_physics = CreatePhysicsWorld();
            std::vector<b2Vec2> knots = {b2Vec2(0.0f, 2.0f), b2Vec2(6.0f, 2.0f)};
            if (!leftToRight) std::reverse(knots.begin(), knots.end());
            PathSpline path = MakeSpline(knots);
            PhysicsUserData railData{kPhysicsRail, &path};
            ASSERT_NE(m_physics->CreateSplineChain(&path, &railData), nullptr);
            ScriptedPlayer player(0);
            // The hit box (0 .. 1 above the feet) reaches 0.05 over the rail.
            player.position = b2Vec2(3.0f, side > 0 ? 1.95f : 1.05f);
            player.CreateBodies(m_physics);
            player.body->SetEnabled(false);
            m_physics->Step(1.0f / 60.0f);
            std::string what = std::string(leftToRight ? "left to right" : "right to left") +
                               (side > 0 ? ", runner above" : ", runner below");
            EXPECT_TRUE(player.railContact) << what;
            EXPECT_EQ(player.railObject, &path) << what;
            EXPECT_FALSE(player.grounded) << what;

            RailSightProbe probe;
            EXPECT_TRUE(CastProbe(&probe, b2Vec2(1.0f, 2.0f + side), b2Vec2(1.0f, 2.0f - side)));
            EXPECT_TRUE(probe.HasHit()) << what;
            EXPECT_NEAR(probe.point.y, 2.0f, 1e-5f) << what;
            EXPECT_EQ(probe.normal.y, side) << what << ": the normal faces the ray";
        }
    }
    // The main body does not take rail contact.
    m_physics = CreatePhysicsWorld();
    PathSpline path = MakeSpline({b2Vec2(0.0f, 2.0f), b2Vec2(6.0f, 2.0f)});
    PhysicsUserData railData{kPhysicsRail, &path};
    m_physics->CreateSplineChain(&path, &railData);
    ScriptedPlayer player(0);
    player.position = b2Vec2(3.0f, 1.0f);  // the body spans 1.375 .. 2.625
    player.CreateBodies(m_physics);
    player.hitBox->SetEnabled(false);
    m_physics->Step(1.0f / 60.0f);
    EXPECT_NE(m_physics->world->GetContactCount(), 0);
    EXPECT_FALSE(player.railContact);
}

// Boxes of the builders: tile boxes sit at their centres around the body's
// position; a beat's box is centred on its body whatever its rectangle's x.
TEST_F(PhysicsTest, BuildersPlaceTheirBoxes) {
    PhysicsUserData tileData{kPhysicsLevelTile, nullptr};
    const PhysicsBox boxes[2] = {{0.5f, 0.5f, 0.5f, 0.5f}, {3.0f, 1.0f, 1.0f, 0.25f}};
    b2Body* tile = m_physics->CreateTileBody(b2Vec2(10.0f, 2.0f), boxes, 2, &tileData);
    EXPECT_EQ(tile->GetType(), b2_staticBody);
    SolidProbe down;
    CastProbe(&down, b2Vec2(13.5f, 9.0f), b2Vec2(13.5f, 0.0f));
    EXPECT_TRUE(down.HasHit());
    EXPECT_NEAR(down.point.y, 3.25f, 1e-5f);
    EXPECT_EQ(m_physics->CreateTileBody(b2Vec2(0.0f, 0.0f), boxes, 0, &tileData)->GetFixtureList(), nullptr);

    PhysicsUserData beatData{kPhysicsBeat, nullptr};
    b2Body* beat = m_physics->CreateKinematicBox(1, b2Vec2(5.0f, 0.0f), PhysicsRect{2.0f, 0.5f, 3.0f, 1.5f}, &beatData);
    EXPECT_EQ(beat->GetType(), b2_kinematicBody);
    EXPECT_TRUE(beat->IsEnabled());
    b2AABB aabb = beat->GetFixtureList()->GetAABB(0);
    EXPECT_NEAR(aabb.lowerBound.x, 4.5f - b2_polygonRadius, 1e-5f);
    EXPECT_NEAR(aabb.upperBound.x, 5.5f + b2_polygonRadius, 1e-5f);
    EXPECT_NEAR(aabb.lowerBound.y, 0.5f - b2_polygonRadius, 1e-5f);
    EXPECT_NEAR(aabb.upperBound.y, 1.5f + b2_polygonRadius, 1e-5f);

    ScriptedPlayer player(0);
    b2Body* box = m_physics->CreateInactiveBox(0, b2Vec2(1.0f, 1.0f), PhysicsRect{0.25f, 0.375f, 0.5f, 1.625f},
                                               b2Vec2(0.625f, 1.0f), &player.bodyData);
    EXPECT_EQ(box->GetType(), b2_dynamicBody);
    EXPECT_FALSE(box->IsEnabled());
    EXPECT_FALSE(box->IsSleepingAllowed());
}

// A player box without area cannot be given a mass: Box2D would abort, so
// the box is left out with one log line and the body touches nothing.
TEST_F(PhysicsTest, PlayerBoxWithoutAreaIsLeftOut) {
    CapturedLog log;
    ScriptedPlayer player(0);
    const PhysicsRect flat[] = {{0.25f, 0.0f, 0.25f, 1.0f}, {0.0f, 0.5f, 1.0f, 0.5f}, {0.5f, 0.0f, 0.0f, 1.0f}};
    for (const PhysicsRect& r : flat) {
        b2Body* body = m_physics->CreateInactiveBox(0, b2Vec2(0.0f, 0.0f), r, b2Vec2(0.0f, 0.0f), &player.bodyData);
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->GetFixtureList(), nullptr);
        body->SetEnabled(true);
    }
    EXPECT_EQ(log.Lines().size(), 3u) << log.Text();
    EXPECT_EQ(log.Lines()[0], "physics: player box 0 x 1 has no area and is left out");
    b2Body* small = m_physics->CreateInactiveBox(0, b2Vec2(0.0f, 0.0f), PhysicsRect{0.0f, 0.0f, 0.01f, 0.01f},
                                                 b2Vec2(0.0f, 0.0f), &player.bodyData);
    EXPECT_NE(small->GetFixtureList(), nullptr);
    small->SetEnabled(true);
    m_physics->Step(1.0f / 60.0f);
    EXPECT_EQ(log.Lines().size(), 3u);
}

// The dispatch hands each first-list record to the block, kick and contact
// hooks by its code, the second list to the hit hook, stops at a beat once
// it is done, skips beats without a body and empties both lists.
TEST_F(PhysicsTest, DispatchBeatContactsByCode) {
    struct Case {
        int code;  // -1: a record of the second list
        int player;
        const char* doneOn;  // the hook that settles the beat
        bool withoutBody, doneBefore;
        std::vector<std::string> calls;
    } cases[] = {
        {kContactCodeBody, 0, "", false, false, {"Block 0", "Contact 0"}},
        {kContactCodeKick, 1, "", false, false, {"Kick 1", "Contact 1"}},
        {kContactCodeOther, 0, "", false, false, {"Contact 0"}},
        {kContactCodeKick, 0, "Kick", false, false, {"Kick 0"}},
        {kContactCodeBody, 0, "Block", false, false, {"Block 0"}},
        {kContactCodeOther, 0, "", true, false, {}},
        {kContactCodeOther, 0, "", false, true, {}},
        {-1, 1, "", false, false, {"Hit 1"}},
        {-1, 0, "", true, false, {"Hit 0"}},
        {-1, 0, "", false, true, {}},
    };
    ScriptedPlayer players[2] = {ScriptedPlayer(0), ScriptedPlayer(1)};
    for (const Case& c : cases) {
        BeatSet beats;
        BeatInstance* beat = c.withoutBody ? beats.AddWithoutBody(2, 0.0f, 0.0f) : beats.Add(2, 0, 0.0f, 0.0f);
        static_cast<NotingTemplate*>(beat->GetTemplate())->doneOn = c.doneOn;
        beat->SetDone(c.doneBefore);
        ContactRecord record;
        record.instance = beat;
        record.player = &players[c.player];
        record.code = c.code;
        (c.code < 0 ? m_physics->hits : m_physics->contacts).Append(record);
        DispatchBeatContacts();
        EXPECT_EQ(static_cast<NotingTemplate*>(beat->GetTemplate())->calls, c.calls)
            << "code " << c.code << ", done on " << c.doneOn;
        EXPECT_EQ(m_physics->contacts.Num() + m_physics->hits.Num(), 0);
    }
    EXPECT_GT(m_physics->contacts.Capacity(), 0) << "the lists keep their storage";
}

TEST_F(PhysicsTest, WorldLifetime) {
    EXPECT_EQ(GetPhysicsWorld(), m_physics);
    EXPECT_EQ(m_physics->world->GetGravity().LengthSquared(), 0.0f);
    DestroyPhysicsWorld();
    EXPECT_EQ(GetPhysicsWorld(), nullptr);
    DestroyPhysicsWorld();
    DispatchBeatContacts();
    // Drawing needs no scene while debug drawing is off.
    PhysicsWorld::DebugDrawBody(nullptr, 0, 0);
    m_physics = CreatePhysicsWorld();
    PhysicsUserData tileData{kPhysicsLevelTile, nullptr};
    const PhysicsBox box{0.0f, 0.0f, 1.0f, 1.0f};
    b2Body* tile = m_physics->CreateTileBody(b2Vec2(0.0f, 0.0f), &box, 1, &tileData);
    PhysicsWorld::DebugDrawBody(tile, 0xFFFFFFFF, 0xFFFFFFFF);
    PhysicsWorld::DebugDrawPlayerBody(tile, nullptr, 0xFFFFFFFF, 0xFFFFFFFF);
}
