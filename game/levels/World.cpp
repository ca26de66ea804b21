/*
 * Ties the life of a challenge to the world that holds it.
 */
#include "game/levels/World.h"

#include "game/levels/Challenge.h"

World::World(int index, const char* name, bool retro, float beatsPerMinute)
    : m_index(index), m_name(name), m_beatsPerMinute(beatsPerMinute), m_retro(retro) {}

World::~World() { delete m_challenge; }

void World::SetChallenge(Challenge* challenge) {
    // Passing the challenge already held must not delete it, or m_challenge would dangle.
    if (challenge != m_challenge) {
        delete m_challenge;
    }
    m_challenge = challenge;
}
