#pragma once
// The user data of a beat's physics box: kind kPhysicsBeat and the face of
// the instance that owns the box, laid out as every body's PhysicsUserData so
// that the probes and the contact listener read it like any other body's.

#include "game/zavuzi/PhysicsUserData.h"

class BeatFace;

struct BeatContactTag : PhysicsUserData {
    explicit BeatContactTag(BeatFace* owner) : PhysicsUserData{kPhysicsBeat, owner} {}
};
static_assert(sizeof(BeatContactTag) == sizeof(PhysicsUserData), "a beat's tag reads as a PhysicsUserData");
