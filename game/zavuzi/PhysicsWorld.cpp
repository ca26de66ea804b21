// The physics world, its global pointer and the box builders.
#include "game/zavuzi/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <vector>

#include "engine/platform/os/Log.h"
#include "game/zavuzi/PhysicsUserData.h"

namespace {

PhysicsWorld* g_physicsWorld = nullptr;

constexpr float kFriction = 0.2f;
constexpr float kBoxDensity = 25.0f;
constexpr int16_t kPlayerGroup = -1;
constexpr int16_t kBeatGroup = -2;
constexpr uint16_t kLevelCategory = 0x0001;
constexpr uint16_t kLevelMask = 0xFFFF;

// The category and mask of a layer; a layer outside 0..15 touches nothing.
uint16_t LayerBits(int layer) { return layer >= 0 && layer < 16 ? static_cast<uint16_t>(1u << layer) : 0; }

b2Body* CreateBody(b2World* world, b2BodyType type, PhysicsUserData* userData) {
    b2BodyDef def;
    def.type = type;
    def.userData.pointer = reinterpret_cast<uintptr_t>(userData);
    return world->CreateBody(&def);
}

void AddFixture(b2Body* body, const b2Shape& shape, float density, uint16_t category, uint16_t mask, int16_t group) {
    b2FixtureDef def;
    def.shape = &shape;
    def.friction = kFriction;
    def.restitution = 0.0f;
    def.density = density;
    def.filter.categoryBits = category;
    def.filter.maskBits = mask;
    def.filter.groupIndex = group;
    body->CreateFixture(&def);
}

// Box2D takes bodies, fixtures, shapes and contacts from blocks that it gets
// from the heap a chunk at a time, whenever more are alive than ever before.
// Room for this many of each is taken as the world is made, so that beats
// coming into reach during play reuse blocks instead.
constexpr int kReservedObjects = 1024;
constexpr int kReservedContacts = 256;

void ReserveBlocks(b2World* world) {
    b2BlockAllocator* blocks = world->GetContactManager().m_allocator;
    struct Reserve {
        int32 size;
        int count;
    };
    const Reserve reserves[] = {
        {static_cast<int32>(sizeof(b2Body)), kReservedObjects},
        {static_cast<int32>(sizeof(b2Fixture)), kReservedObjects},
        {static_cast<int32>(sizeof(b2PolygonShape)), kReservedObjects},
        {static_cast<int32>(sizeof(b2FixtureProxy)), kReservedObjects},
        {static_cast<int32>(sizeof(b2Contact)), kReservedContacts},
    };
    std::vector<void*> held(kReservedObjects);
    for (const Reserve& reserve : reserves) {
        for (int i = 0; i < reserve.count; ++i) held[static_cast<size_t>(i)] = blocks->Allocate(reserve.size);
        for (int i = 0; i < reserve.count; ++i) blocks->Free(held[static_cast<size_t>(i)], reserve.size);
    }
}

}  // namespace

const PhysicsUserData* GetPhysicsUserData(const b2Body* body) {
    if (body == nullptr) return nullptr;
    return reinterpret_cast<const PhysicsUserData*>(const_cast<b2Body*>(body)->GetUserData().pointer);
}

const PhysicsUserData* GetPhysicsUserData(const b2Fixture* fixture) {
    return fixture == nullptr ? nullptr : GetPhysicsUserData(fixture->GetBody());
}

PhysicsWorld::PhysicsWorld() : world(new b2World(b2Vec2(0.0f, 0.0f))), listener(&contacts) {
    // A world lives for one visit of a level: the step's lists start with
    // room for a crowded step, so that none grows while the level plays.
    contacts.Reserve(kReservedContactRecords);
    hits.Reserve(kReservedContactRecords);
    world->SetAllowSleeping(true);
    world->SetContactListener(&listener);
    ReserveBlocks(world);
}

PhysicsWorld::~PhysicsWorld() { delete world; }

void PhysicsWorld::Step(float dt) { world->Step(dt, 6, 2); }

b2Body* PhysicsWorld::CreateTileBody(const b2Vec2& position, const PhysicsBox* boxes, int count,
                                     PhysicsUserData* userData) {
    b2Body* body = CreateBody(world, b2_staticBody, userData);
    for (int i = 0; i < count; ++i) {
        b2PolygonShape shape;
        shape.SetAsBox(boxes[i].hx, boxes[i].hy, b2Vec2(boxes[i].cx, boxes[i].cy), 0.0f);
        AddFixture(body, shape, 0.0f, kLevelCategory, kLevelMask, 0);
    }
    body->SetTransform(position, 0.0f);
    body->SetEnabled(true);
    return body;
}

b2Body* PhysicsWorld::CreateInactiveBox(int layer, const b2Vec2& position, const PhysicsRect& rect,
                                        const b2Vec2& centre, PhysicsUserData* userData) {
    b2Body* body = CreateBody(world, b2_dynamicBody, userData);
    float hx = (rect.x1 - rect.x0) / 2.0f;
    float hy = (rect.y1 - rect.y0) / 2.0f;
    // Box2D asserts on a dynamic polygon without area when it computes the
    // mass; such a box is left out rather than given a size it does not have.
    if (hx > 0.0f && hy > 0.0f && 4.0f * hx * hy > 1e-6f) {
        b2PolygonShape shape;
        shape.SetAsBox(hx, hy, centre, 0.0f);
        AddFixture(body, shape, kBoxDensity, LayerBits(layer), LayerBits(layer), kPlayerGroup);
    } else {
        LogMessage("physics: player box %g x %g has no area and is left out", rect.x1 - rect.x0, rect.y1 - rect.y0);
    }
    body->SetTransform(position, 0.0f);
    body->SetSleepingAllowed(false);
    body->SetEnabled(false);
    return body;
}

b2Body* PhysicsWorld::CreateKinematicBox(int layer, const b2Vec2& position, const PhysicsRect& rect,
                                         PhysicsUserData* userData) {
    b2Body* body = CreateBody(world, b2_kinematicBody, userData);
    b2PolygonShape shape;
    shape.SetAsBox((rect.x1 - rect.x0) / 2.0f, (rect.y1 - rect.y0) / 2.0f, b2Vec2(0.0f, (rect.y0 + rect.y1) / 2.0f),
                   0.0f);
    AddFixture(body, shape, kBoxDensity, LayerBits(layer), LayerBits(layer), kBeatGroup);
    body->SetTransform(position, 0.0f);
    // Asleep it is still touched and probed (the runners never sleep, and a
    // new transform moves its proxy), but costs the solver nothing.
    body->SetSleepingAllowed(true);
    body->SetEnabled(true);
    return body;
}

b2Body* PhysicsWorld::CreateSplineChain(const Spline* spline, PhysicsUserData* userData) {
    DynArray<b2Vec2> vertices;
    if (spline != nullptr) SampleRailPath(*spline, &vertices);
    if (vertices.Num() < 2) {
        LogMessage("physics: rail of %d vertices left out", vertices.Num());
        return nullptr;
    }
    // Chain edges collide on one side only, so a runner above a rail drawn
    // left to right would never touch it; a two-sided edge per segment does.
    b2Body* body = CreateBody(world, b2_staticBody, userData);
    for (int i = 0; i + 1 < vertices.Num(); ++i) {
        b2EdgeShape edge;
        edge.SetTwoSided(vertices[i], vertices[i + 1]);
        AddFixture(body, edge, kBoxDensity, kLevelCategory, kLevelMask, 0);
    }
    body->SetTransform(b2Vec2(0.0f, 0.0f), 0.0f);
    return body;
}

PhysicsWorld* CreatePhysicsWorld() {
    DestroyPhysicsWorld();
    g_physicsWorld = new PhysicsWorld();
    return g_physicsWorld;
}

void DestroyPhysicsWorld() {
    delete g_physicsWorld;
    g_physicsWorld = nullptr;
}

PhysicsWorld* GetPhysicsWorld() { return g_physicsWorld; }
