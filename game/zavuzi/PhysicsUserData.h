#pragma once
// What a Box2D body stands for. Every body of the game carries a pointer to
// one of these records as its body user data (b2BodyUserData::pointer); the
// object that the body represents owns the record. Fixture user data stays 0.

#include <cstddef>
#include <cstdint>
#include <type_traits>

class b2Body;
class b2Fixture;

enum PhysicsObjectKind : uint32_t {
    kPhysicsPlayerHitBox = 0,  // object: the PhysicsPlayer (all its animation hit boxes share one record)
    kPhysicsLevelTile = 1,     // object: the level's tile data
    kPhysicsBeat = 2,          // object: the beat's BeatFace
    kPhysicsRail = 3,          // object: the rail's path
    kPhysicsPlayerBody = 4,    // object: the PhysicsPlayer
};

struct PhysicsUserData {
    uint32_t kind;  // a PhysicsObjectKind; other values are kinds the probes do not know
    void* object;
};

// The record of a player's animation hit boxes: the shared record first, so
// that the bodies' user data reads as a PhysicsUserData.
struct PlayerHitBoxUserData {
    PhysicsUserData base;
    int32_t playerIndex;
};
static_assert(std::is_standard_layout<PlayerHitBoxUserData>::value && offsetof(PlayerHitBoxUserData, base) == 0,
              "hit-box user data must read as a PhysicsUserData");

// The record of the body (of the fixture's body), null for a body without one.
const PhysicsUserData* GetPhysicsUserData(const b2Body* body);
const PhysicsUserData* GetPhysicsUserData(const b2Fixture* fixture);
