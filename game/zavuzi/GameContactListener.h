#pragma once
// The contact listener of the physics world: turns touches between a
// player's bodies and beats, rails and tiles into contact records and player
// flags, and disables every contact that involves a player body, so Box2D
// never pushes anything.

#include <box2d/b2_world_callbacks.h>

#include "engine/core/DynArray.h"
#include "game/zavuzi/ContactRecord.h"

class BeatFace;
class PhysicsPlayer;

class GameContactListener : public b2ContactListener {
public:
    // Touches go to contacts (not owned; the world's first contact list).
    explicit GameContactListener(DynArray<ContactRecord>* contacts) : m_contacts(contacts) {}

    // Runs inside PhysicsWorld::Step for every touching pair that passed the
    // filters; appends records and sets player fields, never touches bodies.
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;

private:
    DynArray<ContactRecord>* m_contacts;
};

// The immediate reaction of a player touching an unresolved beat: a bounce
// on a trampoline whose top is not too far above the feet, a fan, or a hit.
// Nothing while the player is hit or respawning.
void TouchBeat(PhysicsPlayer* player, BeatFace* instance);
