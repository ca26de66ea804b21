#pragma once
// A level whose music is the test's, for the tests of the level music.

#include "game/levels/play/Challenge.h"

class MusicResource;

class MusicChallenge : public Challenge {
public:
    // music is not owned and must outlive the challenge.
    MusicChallenge(int world, int level, const MusicResource* music)
        : Challenge(world, level, nullptr), m_music(music) {}
    const MusicResource* GetMusic() const override { return m_music; }

private:
    const MusicResource* m_music;
};
