#pragma once
// The Box2D world of the level being played, used for detection only: it
// has no gravity, every contact that involves a player body is disabled in
// the contact listener, and the game moves all bodies itself.
//
// Collision layers: layer n is player n; its bit 1 << n is a body's 16-bit
// category and mask. Player bodies (group -1) and beat parts (group -2) of
// one layer touch each other; level tiles and rails (category 1) touch only
// layer 0's bodies. Ray casts are not filtered; the probes filter by kind.
//
// One world exists while a level is loaded (CreatePhysicsWorld ..
// DestroyPhysicsWorld). Main thread only; nothing may create or destroy
// bodies inside Step.

#include <box2d/b2_math.h>
#include <cstdint>

#include "engine/core/DynArray.h"
#include "game/zavuzi/ContactRecord.h"
#include "game/zavuzi/GameContactListener.h"

class Spline;
class b2Body;
class b2World;
struct PhysicsUserData;
struct Transform;

// One box of a tile body: centre and half extents in the body's frame.
struct PhysicsBox {
    float cx, cy, hx, hy;
};

// A rectangle x0, y0, x1, y1.
struct PhysicsRect {
    float x0, y0, x1, y1;
};

// The stretches of the level within reach of a runner in this step: up to
// one per runner, from x0 to x1. Until a step sets it, everything is within
// reach.
struct PhysicsReach {
    static constexpr int kMostSpans = 4;
    bool known = false;
    int count = 0;
    float x0[kMostSpans] = {};
    float x1[kMostSpans] = {};

    // The stretch left .. right overlaps a span (always before it is known).
    bool Covers(float left, float right) const {
        if (!known) return true;
        for (int i = 0; i < count; ++i)
            if (right >= x0[i] && left <= x1[i]) return true;
        return false;
    }
};

// Room the contact and hit lists of a new world start with.
constexpr int kReservedContactRecords = 64;

class PhysicsWorld {
public:
    // An empty world without gravity that may sleep, with Box2D's blocks for
    // a thousand bodies taken at once.
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One Box2D step of dt seconds (6 velocity, 2 position iterations); the
    // contact listener appends to contacts.
    void Step(float dt);

    // A static body of count boxes (none for count <= 0) at position: level
    // tile geometry, category 1, mask 0xFFFF.
    b2Body* CreateTileBody(const b2Vec2& position, const PhysicsBox* boxes, int count, PhysicsUserData* userData);
    // A dynamic one-box body for a player's body or hit box on layer 0..3,
    // created disabled; centre is the box centre relative to the body. A box
    // without area (Box2D cannot give it a mass) is left out with a log line:
    // the body then touches nothing.
    b2Body* CreateInactiveBox(int layer, const b2Vec2& position, const PhysicsRect& rect, const b2Vec2& centre,
                              PhysicsUserData* userData);
    // A kinematic one-box beat part on layer 0..3, enabled and allowed to
    // sleep (the game moves it by its transform, never by a velocity): the box is
    // centred horizontally on the body whatever rect.x0 and rect.x1 are and
    // spans rect.y0 .. rect.y1.
    b2Body* CreateKinematicBox(int layer, const b2Vec2& position, const PhysicsRect& rect, PhysicsUserData* userData);
    // A static rail body along the spline: one two-sided edge per segment
    // between the rail's samples (SampleRailPath), in world coordinates. A
    // spline that gives fewer than two samples gets no body (null) and a log line.
    b2Body* CreateSplineChain(const Spline* spline, PhysicsUserData* userData);

    // Debug drawing into the current render scene with the default flat
    // material; nothing unless "Debug - Enable" is set and body is not null.
    // Colours are packed RGBA (red in the lowest byte).
    static void DebugDrawBody(const b2Body* body, uint32_t fill, uint32_t outline);
    static void DebugDrawPlayerBody(const b2Body* body, const Transform* transform, uint32_t fill, uint32_t outline);

    b2World* world;                    // owned
    DynArray<ContactRecord> contacts;  // touches of this step: the listener and the stomp probe append
    DynArray<ContactRecord> hits;      // beats met by the players' after-step sweeps
    GameContactListener listener;      // installed in world
    PhysicsReach reach;                // where beats' bodies are enabled this step
};

// Makes a new world the global one and returns it (a previous one is destroyed first).
PhysicsWorld* CreatePhysicsWorld();
// Deletes the global world with every body still in it; nothing without one.
void DestroyPhysicsWorld();
// The global world, null while no level is loaded.
PhysicsWorld* GetPhysicsWorld();

// The samples of a rail along the spline into out (emptied first): about one
// unit of arc apart, one at every knot and one at the end; a sample within
// 0.005 of the one kept before it, or not finite, is dropped; then every
// sample where the path bends by less than about 2.4 degrees is merged away.
void SampleRailPath(const Spline& spline, DynArray<b2Vec2>* out);
// The vertices of a rail body in path order, read back from its edges into
// out (emptied first); nothing for a null body or one without edges.
void GetRailVertices(const b2Body* rail, DynArray<b2Vec2>* out);
