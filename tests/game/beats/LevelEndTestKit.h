#pragma once
// Pieces for the tests of the beats that frame a level: a beat library of
// the start marker, end beats, cannons, bases, targets, balloons and
// checkpoints of every world loaded into the beat managers, the demo mode
// effects in the effect pools, and a runner that keeps its checkpoint and
// can be moved by the beats.

#include <string>
#include <vector>

#include "game/beats/BeatManager.h"
#include "tests/game/beats/BeatFamilyTestKit.h"

class EndRunner : public FamilyRunner {
public:
    void SetPosition2D(float x, float y) override { position.Set(x, y); }
    void SetCheckpoint(float x, float y) override {
        ++checkpointSaves;
        checkpointSet = true;
        checkpoint.Set(x, y);
    }
    bool HasCheckpoint() const override { return checkpointSet; }
    b2Vec2 GetCheckpointPosition() const override { return checkpoint; }

    bool checkpointSet = false;
    b2Vec2 checkpoint = b2Vec2(0.0f, 0.0f);
    int checkpointSaves = 0;
};

// A placement waiting in a manager's spawn queue.
struct QueuedBeat {
    std::string name;
    float x;
    float y;
};

class LevelEndTest : public BeatFamilyTest {
protected:
    void SetUp() override;
    void TearDown() override;

    static BeatManager* Manager() { return GetBeatManager(0); }
    // The named template's instance for player 0 spawned now at (x, y) with
    // the library's params; owned by the manager.
    BeatInstance* SpawnNamed(const char* name, float x, float y);
    // Player 0's queue, oldest first.
    static std::vector<QueuedBeat> Queue();
    // The names of the effects in pool 0, oldest first.
    static std::vector<std::string> PooledEffects();

    EndRunner m_end;
};
