#pragma once
// One local runner: its position and motion, its move and act state
// machines, its lives and hit flag, its character and animator, its
// checkpoint, its effects and trail, and its links to the per-player objects
// of the other subsystems. Four exist, one per local slot; slot n is player
// index n for the object's whole life. The runner does not move as a Box2D
// body: the move states integrate its velocity and call the movement steps
// (Player_Movement.cpp), which test each segment against the level with
// stomp probes. Main thread only.
//
// World units, x to the right along the level, y upwards; times in seconds;
// angles in radians.

#include <box2d/b2_math.h>

#include <cstdint>

#include "engine/math/Matrix4.h"
#include "engine/math/Vector4.h"
#include "game/zavuzi/CharacterAnimator.h"
#include "game/zavuzi/PhysicsPlayer.h"
#include "game/zavuzi/PhysicsProbes.h"
#include "game/zavuzi/PhysicsUserData.h"
#include "game/zavuzi/PlayerTrail.h"
#include "game/zavuzi/clock/StateMachine.h"

class BeatManager;
class CharacterAnimResource;
class EffectInstance;
class GameCamera;
class PlayerMode;
class PlayerRenderScene;
class RunRecord;

// What a Player::Reset starts.
enum PlayerResetKind : int {
    kResetLevelLoad = 0,  // the level's start point, new bodies
    kResetRestart = 1,    // the level again from the same point
    kResetRespawn = 2,    // after a bonk, from the respawn point
};

// Move-state ids the player itself sets.

constexpr int kPlayerModeEffectCount = 5;  // mode levels 1 to 5
constexpr int kPlayerStartLives = 3;
constexpr int kMaxStepsWithoutRail = 96;

class Player : public PhysicsPlayer {
public:
    // Construction at program start, installed in slot index (0..3); the
    // manager sets the links afterwards.
    explicit Player(int index);
    // Clears the slot; destroys the animator's models and the machines' states.
    ~Player() override;
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // The per-player objects of other subsystems; not owned, any may be null.
    void SetLinks(BeatManager* beats, GameCamera* camera, RunRecord* record, PlayerMode* mode);

    // Life cycle (the players manager).
    // Drops the held character resource and takes the named one (loaded later).
    void SetCharacterResource(const char* name);
    void ReleaseCharacterResource();
    // Fills the animator from the held resource, which must be loaded.
    void LoadCharacter();
    // Effects released, animator cleared, machines stopped.
    void ReleaseCharacter();
    // At a level load, restart or respawn from start (a PlayerResetKind).
    void Reset(float startX, float startY, int kind);
    // Once per step while active: both machines, the held-button counts.
    void UpdateStates(float dt);
    // Every game beat while active; nothing.
    void OnBeat(int count) { (void)count; }

    // Position and motion.
    b2Vec2 GetPosition2D() const override { return b2Vec2(m_position.x, m_position.y); }
    // (x, y, z, 0).
    Vector4 GetPosition() const { return m_position; }
    // Position and previous position both become (x, y, z).
    void SetPosition(float x, float y, float z);
    // The old x, y become the previous ones; z stays.
    void SetPosition2D(float x, float y) override;
    b2Vec2 GetPreviousPosition2D() const { return b2Vec2(m_previousPosition.x, m_previousPosition.y); }
    void SetPreviousPosition2D(float x, float y);
    float GetRotation() const { return m_rotation; }
    void SetRotation(float radians);
    b2Vec2 GetVelocity() const override { return m_velocity; }
    void SetVelocity(float vx, float vy) { m_velocity.Set(vx, vy); }
    b2Vec2 GetAcceleration() const override { return m_acceleration; }
    void SetAcceleration(float ax, float ay) { m_acceleration.Set(ax, ay); }
    float GetGravityScale() const override { return m_gravityScale; }
    void SetGravityScale(float scale) { m_gravityScale = scale; }

    // States; a change is told to the run statistics first, then stored.
    int GetMoveState() const override { return m_moveState; }
    void SetMoveState(int id);
    int GetActState() const override { return m_actState; }
    void SetActState(int id);
    StateMachine& GetMoveMachine() { return m_moveMachine; }
    StateMachine& GetActMachine() { return m_actMachine; }

    // Animation: the set shown (-1 none) and the current entry's box.
    int GetAnimationId() const { return m_animationId; }
    // Plays the set the move and act states choose (Player_Animation.cpp)
    // when it differs from the one shown.
    void UpdateAnimation();
    // x0, y0, x1, y1 of the current entry's box relative to the position; zero without an entry.
    void GetAnimBounds(float out[4]) const override;
    CharacterAnimator& GetAnimator() { return m_animator; }
    CharacterAnimResource* GetCharacterResource() const { return m_characterResource; }

    // Hits and lives: the first hit of a life costs one (not with the debug
    // invincibility); lives may go below 0.
    bool IsHit() const override { return m_hit; }
    void SetHit(bool hit) override;
    int GetLives() const { return m_lives; }
    // The checkpoint beat passed at (x, y): the run record's snapshot, the mode level and collected bits.
    void SetCheckpoint(float x, float y) override;
    bool HasCheckpoint() const override { return m_checkpoint.set; }
    b2Vec2 GetCheckpointPosition() const override { return b2Vec2(m_checkpoint.x, m_checkpoint.y); }

    // The kick and block box; nothing without a body.
    void SetBodyActive(bool enabled);
    b2Body* GetBody() const { return m_body; }
    // World matrix, model placement and bodies from the position and rotation.
    void UpdateTransform();
    const Matrix4& GetWorldMatrix() const { return m_worldMatrix; }

    // Movement against the level (Player_Movement.cpp). Each step ends by
    // committing the new x, y (the old ones become the previous position).
    // Before the physics step: clears the one-step contact fields.
    void BeginStep();
    // v += gravity scale x acceleration x dt.
    void ApplyAcceleration(float dt);
    // Moves by v x dt: landing, running into things, rail contact, ground snap.
    void Move(float dt);
    void RailRunStep(float dt);
    void RailHangStep(float dt);
    // progress 0..1 of the pull-up.
    void RailPullUpStep(float dt, float progress);
    void RailDropStep(float dt);
    // Along the loop instance's path at progress 0..1; nothing without a loop instance.
    void LoopStep(float progress);
    // Turns the world matrix and the model so that up is the given unit vector.
    void SetUpVector(const Vector4& up);
    // After the physics step: rail counter, the fan below and the beats passed over or under.
    void ProbeAfterStep();
    // The tuned maximum height of fan kind 1..3; 0 for others.
    static float GetFanMaxHeight(int kind);

    // What the contact listener, the probes and the beats set.
    int GetIndex() const override { return m_playerIndex; }
    bool IsRespawnIssued() const override { return m_respawnIssued; }
    void SetRespawnIssued(bool issued) { m_respawnIssued = issued; }
    void SetBonkFlag(PlayerBonkFlag flag) override { m_bonkFlags[flag] = true; }
    bool GetBonkFlag(PlayerBonkFlag flag) const { return m_bonkFlags[flag]; }
    bool IsGrounded() const { return m_grounded; }
    void SetGrounded(bool grounded) override { m_grounded = grounded; }
    void SetRailContact(void* rail) override;
    // Off the rail: no contact and no rail object.
    void ClearRailContact();
    bool HasRailContact() const override { return m_railContact; }
    void* GetRailObject() const { return m_railObject; }
    int GetRailSlope() const { return m_railSlope; }
    int GetStepsWithoutRailContact() const { return m_stepsWithoutRailContact; }
    bool IsBossLevel() const override { return m_bossLevel; }
    void SetBounce(int type, BeatFace* instance) override;
    int GetBounceType() const { return m_bounceType; }
    BeatFace* GetBounceInstance() const { return m_bounceInstance; }
    // height above the fan (-1 none), its beat type (36 gives fan kind 2, 37
    // kind 3, any other kind 1), the fan beat (not owned).
    void SetFan(float height, int type, BeatFace* instance) override;
    // Fan value -1, kind 0, no fan beat.
    void ClearFan();
    BeatFace* GetFanInstance() const { return m_fanInstance; }
    float GetFanValue() const { return m_fanValue; }
    int GetFanKind() const { return m_fanKind; }

    // The level's start and end points of the last level load.
    b2Vec2 GetStartPosition() const { return m_startPosition; }
    b2Vec2 GetLevelEnd() const { return m_levelEnd; }
    // For scripted runs without a challenge file.
    void SetLevelEnd(float x, float y) { m_levelEnd.Set(x, y); }
    uint8_t GetCollectedBits() const { return m_collectedBits; }
    void SetCollectedBits(uint8_t bits) { m_collectedBits = bits; }
    int GetJumpHeldSteps() const { return m_jumpHeldSteps; }
    int GetKickHeldSteps() const { return m_kickHeldSteps; }
    int GetCannonStage() const { return cannonStage; }
    // -1 none, else the end cannon's stage.
    void SetCannonStage(int stage) { cannonStage = static_cast<int8_t>(stage); }
    const char* GetModeEffectName() const { return m_modeEffectName; }
    EffectInstance* GetModeEffect(int modeLevel) const;
    const PlayerTrail& GetTrail() const { return m_trail; }
    // Once per frame after the steps (Player_Trail.cpp): the trail is wanted
    // in mode level 5 and follows the main model while an animation plays.
    void UpdateTrail(float dt);
    // The trail, except while transported or in move states 27 and 28, or
    // without an animation.
    void RenderTrail();
    // The trail laid out again at the model's pose where the runner stands,
    // its fade kept.
    void LayOutTrail();

    // The character list's indexes.
    int GetCharacter() const { return m_character; }
    int GetCostume() const { return m_costume; }
    void SetCharacter(int character, int costume);

    BeatManager* GetBeatManager() const { return m_beatManager; }
    GameCamera* GetCamera() const { return m_camera; }
    RunRecord* GetRunRecord() const { return m_runRecord; }
    PlayerMode* GetMode() const { return m_mode; }

    // Effects and drawing (Player_Effects.cpp, Player_Drawing.cpp).
    // Once per frame while active: the animator, then the mode, state and dust effects.
    void UpdateEffects(float dt);
    void UpdateModeEffects(float dt);
    // A non-null effect (owned from now on) replaces the slot's; null does nothing.
    void SetStateEffect(EffectInstance* effect);
    // The slot's effect stops emitting; its live particles run out.
    void StopStateEffect();
    void Render(PlayerRenderScene& scene);
    // Forgets the player body and the hit-box bodies, untouched: their world has gone.
    void ForgetBodies();

    // What other states and beats keep on the player.
    bool runOver = false;
    bool pastLevelEnd = false;
    bool railOffsetPending = false;
    bool railSound = false;
    bool jumping = false;
    bool leftRail = false;
    uint8_t loopTypePrevious = 0;
    EffectInstance* stateEffect = nullptr;  // owned
    bool footARaised = true;
    bool footBRaised = true;
    bool railDustOn = false;
    int difficulty = 1;
    bool active = false;
    bool finished = false;
    bool characterLoaded = false;

private:
    struct Checkpoint {
        bool set = false;
        float x = 0.0f;
        float y = 0.0f;
        int32_t modeLevel = 0;
        uint8_t collectedBits = 0;
    };

    // Previous position = position, then the new x, y, the debug path and UpdateTransform.
    void Commit(float x, float y);
    void ResetRunState(int kind);
    void ReplaceModeEffects();
    void StartRunIn(float startX, float startY);
    void DeleteEffects();

    b2Vec2 m_startPosition = b2Vec2(0.0f, 0.0f);
    b2Vec2 m_levelEnd = b2Vec2(0.0f, 0.0f);
    Vector4 m_position;
    Vector4 m_previousPosition;
    float m_rotation = 0.0f;
    b2Vec2 m_velocity = b2Vec2(0.0f, 0.0f);
    b2Vec2 m_acceleration = b2Vec2(0.0f, 0.0f);
    int32_t m_moveState = 0;
    int32_t m_actState = 0;
    int32_t m_animationId = -1;
    StateMachine m_moveMachine;
    StateMachine m_actMachine;
    int m_playerIndex;
    int32_t m_lives = 0;
    bool m_hit = false;
    bool m_grounded = false;
    bool m_bonkFlags[3] = {false, false, false};
    bool m_bossLevel = false;
    bool m_respawnIssued = false;
    uint8_t m_bounceType = 0;
    BeatFace* m_bounceInstance = nullptr;
    uint8_t m_collectedBits = 0;
    int8_t m_stepsWithoutRailContact = 0;
    bool m_railContact = false;
    int8_t m_railSlope = 0;
    float m_gravityScale = 1.0f;
    float m_fanValue = -1.0f;
    uint8_t m_fanKind = 0;
    BeatFace* m_fanInstance = nullptr;
    void* m_railObject = nullptr;
    char m_modeEffectName[16] = {};
    int32_t m_jumpHeldSteps = 0;
    int32_t m_kickHeldSteps = 0;
    Matrix4 m_worldMatrix;
    CharacterAnimResource* m_characterResource = nullptr;  // one reference
    CharacterAnimator m_animator;
    PlayerHitBoxUserData m_hitBoxData;
    PhysicsUserData m_bodyData;
    b2Body* m_body = nullptr;  // the physics world's
    Checkpoint m_checkpoint;
    PlayerTrail m_trail;
    EffectInstance* m_modeEffects[kPlayerModeEffectCount] = {};  // owned
    int32_t m_character = 0;
    int32_t m_costume = 0;
    BeatManager* m_beatManager = nullptr;
    GameCamera* m_camera = nullptr;
    RunRecord* m_runRecord = nullptr;
    PlayerMode* m_mode = nullptr;
    // Kept so that its list keeps its room from step to step.
    BeatSweepProbe m_sweep;
};
