#pragma once
// Pieces for physics tests: a scripted runner with its two bodies, beat
// templates that note the dispatch calls, beats with their kinematic boxes,
// and a test fixture that owns the physics world.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Spline.h"
#include "game/beats/BeatInstance.h"
#include "game/beats/BeatSpawnRequest.h"
#include "game/beats/BeatTemplate.h"
#include "game/zavuzi/PhysicsPlayer.h"
#include "game/zavuzi/PhysicsUserData.h"
#include "game/zavuzi/PhysicsWorld.h"
#include "tests/game/tuning/TuningSnapshot.h"

class b2Body;

// A runner whose fields the tests set and read directly.
class ScriptedPlayer : public PhysicsPlayer {
public:
    explicit ScriptedPlayer(int playerIndex);
    // Its user data records point at it.
    ScriptedPlayer(const ScriptedPlayer&) = delete;
    ScriptedPlayer& operator=(const ScriptedPlayer&) = delete;

    int GetIndex() const override { return index; }
    int GetActState() const override { return actState; }
    b2Vec2 GetPosition2D() const override { return position; }
    b2Vec2 GetVelocity() const override { return velocity; }
    b2Vec2 GetAcceleration() const override { return acceleration; }
    float GetGravityScale() const override { return gravityScale; }
    void GetAnimBounds(float out[4]) const override;
    bool IsHit() const override { return hit; }
    bool IsRespawnIssued() const override { return respawnIssued; }
    void SetHit(bool value) override;
    void SetBonkFlag(PlayerBonkFlag flag) override { bonk[flag] = true; }
    void SetGrounded(bool value) override { grounded = value; }
    void SetRailContact(void* rail) override;
    void SetBounce(int type, BeatFace* instance) override;
    void SetFan(float height, int type, BeatFace* instance) override;

    // The main body (the kick and block box ahead of the feet) and one hit
    // box from the animation bounds, both enabled, at the position.
    void CreateBodies(PhysicsWorld* physics);
    // Moves both bodies to the position.
    void PlaceBodies();
    // Clears what one step's contacts and probes set.
    void BeginStep();

    int index;
    int actState = kActStateIdle;
    b2Vec2 position = b2Vec2(0.0f, 0.0f);
    b2Vec2 velocity = b2Vec2(0.0f, 0.0f);
    b2Vec2 acceleration = b2Vec2(0.0f, -85.333336f);
    float gravityScale = 1.0f;
    float animBounds[4] = {-0.25f, 0.0f, 0.25f, 1.0f};
    bool hit = false;
    int hitsTaken = 0;  // changes of hit from clear to set
    bool respawnIssued = false;
    bool grounded = true;
    bool bonk[3] = {false, false, false};
    bool railContact = false;
    void* railObject = nullptr;
    int bounceType = 0;
    BeatFace* bounceInstance = nullptr;
    float fanHeight = -1.0f;
    int fanType = 0;
    BeatFace* fanInstance = nullptr;

    PhysicsUserData bodyData;
    PlayerHitBoxUserData hitBoxData;
    b2Body* body = nullptr;
    b2Body* hitBox = nullptr;
};

// A beat type whose dispatch calls are noted as "Kick 0" (operation, player).
class NotingTemplate : public BeatTemplate {
public:
    explicit NotingTemplate(int type);

    int32_t GetType() const override { return m_type; }
    BeatInstance* CreateInstance(int playerIndex, const BeatSpawnRequest& request) override;
    void OnContact(BeatInstance* instance, int player) override { Note("Contact", instance, player); }
    void OnHit(BeatInstance* instance, int player) override { Note("Hit", instance, player); }
    void OnKick(BeatInstance* instance, int player) override { Note("Kick", instance, player); }
    void OnBlock(BeatInstance* instance, int player) override { Note("Block", instance, player); }

    std::vector<std::string> calls;
    std::vector<const BeatInstance*> callInstances;  // the instance of each call
    std::string doneOn;                              // an operation that sets the instance's done flag

private:
    void Note(const char* operation, BeatInstance* instance, int player);
    int m_type;
};

// The beats of a test: templates by type and instances with their boxes.
class BeatSet {
public:
    NotingTemplate* Template(int type);
    std::vector<NotingTemplate*> Templates() const;
    // A beat of the type on the layer (its player) at (x, y), spawned with
    // its box in the global physics world, the template's bounds (-0.5, 0,
    // 1, 1): one unit wide, centred, standing on y.
    BeatInstance* Add(int type, int layer, float x, float y);
    // An instance without a body.
    BeatInstance* AddWithoutBody(int type, float x, float y);

private:
    std::vector<std::unique_ptr<NotingTemplate>> m_templates;
    std::vector<std::unique_ptr<BeatInstance>> m_instances;
};

// A spline through the points, with Catmull-Rom tangents (the chord for two points).
PathSpline MakeSpline(const std::vector<b2Vec2>& points);

// A test that runs inside a fresh global physics world with the built-in
// tuning and no debug plot, all put back afterwards.
class PhysicsTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    PhysicsWorld* m_physics = nullptr;
    // The tuning a test changes goes back to what it was when the test ends.
    TuningSnapshot m_tuningKept;
};
