#pragma once
// The runner of a headless boss run: the PhysicsPlayer that GetPlayer hands
// the boss. It runs along x at the level's run speed while not hit, stands
// on y 0 and keeps the x of the last checkpoint passed; nothing else of a
// player moves.

#include "game/zavuzi/PhysicsPlayer.h"

class ScriptedRunner : public PhysicsPlayer {
public:
    // Tuning::TimingLevelSpeedX x Tuning::TimingLevelBpm / 60 units a second.
    static float RunSpeed();

    // At startX, running, not hit, no checkpoint.
    void Start(float startX);
    // One step of dt seconds: x moves on unless hit.
    void Step(float dt);
    // Back to the checkpoint's x (the start's without one), not hit.
    void Restart();

    int GetIndex() const override { return 0; }
    int GetActState() const override { return kActStateIdle; }
    int GetMoveState() const override { return moveState; }
    b2Vec2 GetPosition2D() const override { return b2Vec2(x, 0.0f); }
    b2Vec2 GetVelocity() const override { return b2Vec2(hit ? 0.0f : RunSpeed(), 0.0f); }
    b2Vec2 GetAcceleration() const override { return b2Vec2(0.0f, 0.0f); }
    float GetGravityScale() const override { return 1.0f; }
    void GetAnimBounds(float out[4]) const override;
    bool IsHit() const override { return hit; }
    bool IsRespawnIssued() const override { return restarting; }
    void SetHit(bool hit_) override { hit = hit_; }
    void SetBonkFlag(PlayerBonkFlag) override {}
    void SetGrounded(bool) override {}
    void SetRailContact(void*) override {}
    bool IsBossLevel() const override { return true; }
    void SetBounce(int, BeatFace*) override {}
    void SetFan(float, int, BeatFace*) override {}
    void SetCheckpoint(float x_, float) override {
        checkpointX = x_;
        checkpointSet = true;
    }
    bool HasCheckpoint() const override { return checkpointSet; }
    b2Vec2 GetCheckpointPosition() const override { return b2Vec2(checkpointX, 0.0f); }

    float x = 0.0f;
    float startX = 0.0f;
    float checkpointX = 0.0f;
    bool checkpointSet = false;
    bool hit = false;
    bool restarting = false;  // set by a test: the level restarts after a bonk
    int moveState = 2;        // Running
};
