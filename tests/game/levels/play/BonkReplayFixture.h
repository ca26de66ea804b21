#pragma once
// The bonk replays' level: ground with a low wall the runner bonks on the
// first time and jumps the second, in a world whose level is a challenge of
// its own that notes each restart request (with its step) and restarts as
// the game's does, so the beats are restored behind the respawn point.

#include <cstdio>
#include <string>
#include <vector>

#include "game/levels/play/Challenge.h"
#include "game/levels/play/World.h"
#include "game/levels/play/Worlds.h"
#include "game/zavuzi/PlayerMoveState.h"
#include "tests/game/levels/play/ReplayKit.h"

struct RestartRequest {
    float x, y, z;
    int step;
};

class RestartNotingChallenge : public Challenge {
public:
    RestartNotingChallenge(std::vector<RestartRequest>* requests, const int* step)
        : Challenge(GetCurrentWorldIndex(), GetCurrentLevelIndex(), nullptr), m_requests(requests), m_step(step) {}
    void Restart(const float* position) override {
        m_requests->push_back({position[0], position[1], position[2], *m_step});
        Challenge::Restart(position);
    }

private:
    std::vector<RestartRequest>* m_requests;  // not owned
    const int* m_step;                        // not owned: the step being run
};

class BonkReplay : public ReplayTest {
protected:
    // Ground from x -30 to 80 (its top at 0), the wall 0.8 high from x 30 to 31.
    static ReplayLevel WallLevel() {
        ReplayLevel level;
        level.library.tiles = {BoxTile(0.0f, -1.0f, 10.0f, 0.0f), BoxTile(0.0f, 0.0f, 1.0f, 0.8f)};
        for (float x = -30.0f; x < 80.0f; x += 10.0f) level.tiles.push_back({0, x, 0.0f});
        level.tiles.push_back({1, 30.0f, 0.0f});
        level.end = b2Vec2(70.0f, 0.0f);
        return level;
    }

    void StartRun(Player&) override {
        m_requests.clear();
        m_step = -1;
        m_respawnStep = -1;
        GetCurrentWorld()->SetChallenge(new RestartNotingChallenge(&m_requests, &m_step));
    }
    void StepRun(float dt) override {
        ++m_step;
        ReplayTest::StepRun(dt);
    }
    void EndRun(Player&) override { GetCurrentWorld()->SetChallenge(nullptr); }
    std::string SummaryLines(Player&) override {
        std::string lines;
        char line[96];
        for (const RestartRequest& r : m_requests) {
            std::snprintf(line, sizeof(line), "restart %g %g %g @%d\n", r.x, r.y, r.z, r.step);
            lines += line;
        }
        return lines;
    }
    void OnStep(int step, Player& player) override {
        if (player.GetMoveState() == kMoveStarting && m_respawnStep < 0 && !m_requests.empty()) {
            m_respawnStep = step;
            m_respawn = player.GetPosition();
        }
    }

    std::vector<RestartRequest> m_requests;
    int m_step = -1;
    int m_respawnStep = -1;  // the first step counting in after a restart request
    Vector4 m_respawn;
};
