#pragma once
// The villain riding the world-3 boss's machine: a second animated body
// with a machine of states of its own, which the boss embeds, updates inside
// its own Update and draws in its own Render. Its place is relative to the
// machine; its orientation is its own (the machine's rotation is not
// applied). The boss sets its hit and defeated flags and picks its paths;
// its states read them.
//
// State ids: 0 intro flight, 1 drop-in, 4 seated (and hidden between the
// intro's fly-bys), 5 flying a path, 6 hit, 7 defeated.

#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector4.h"
#include "game/zavuzi/clock/StateMachine.h"

class BossServices;
class CharacterAnimator;
class CyberBoss;
class PathSpline;
class Resource;
class SceneNode;

constexpr int kCyberRiderPathCount = 4;

class CyberBossRider {
public:
    // The set the rider takes at every (re)start of the fight.
    static constexpr int32_t kStartSet = 407;
    // The rider's animators are body 1 of the boss services.
    static constexpr int kBody = 1;
    // The seat on the machine, start and end of every path.
    static constexpr Vector4 kSeat{0.5f, 0.5f, 1.0f, 0.0f};
    // Where it flinches when hit.
    static constexpr Vector4 kHitSeat{1.75f, 1.5f, 1.0f, 0.0f};
    static constexpr float kSeatYaw = 0.5235988f;  // pi / 6
    // The defeat fling's travel over its beat.
    static constexpr Vector4 kDefeatDrift{8.0f, -1.0f, -20.0f, 0.0f};

    // The set of a rider state id.
    static int32_t SetFor(int stateId);
    // The path statics, shared by every rider: points relative to the
    // machine, and yaw angles (radians) in the x of each point.
    static PathSpline& PositionPath(int path);
    static PathSpline& YawCurve(int path);
    // Fills those of the eight that hold no point yet, with computed tangents.
    static void BuildPaths();
    // Empties the four position paths (the yaw curves stay built).
    static void ClearPositionPaths();

    // An empty machine and animator.
    explicit CyberBossRider(CyberBoss* owner_);
    // The states go with the machine; the animator is ended, the file given back.
    ~CyberBossRider();
    CyberBossRider(const CyberBossRider&) = delete;
    CyberBossRider& operator=(const CyberBossRider&) = delete;

    // Asks for the rider's file (the boss does, between its own two).
    void RequestFile();
    // The boss's Setup: the body loaded, at the machine, unrotated, flags
    // clear, the intro installed, then set 407 over the intro's.
    void Setup();
    // The boss's Reset: flags and path cleared, set 407; the current state stays.
    void Reset();
    // The boss's Finish: also back at the machine, unrotated, with a new intro.
    void FullReset();
    // The boss's Abort: the states exited and ended.
    void Abort();
    // Step 4 of the boss's Update: the machine, the animator, then the
    // world matrix at the machine's position plus localPosition.
    void Update(float dt);
    // Attaches the body's model under node.
    void Render(SceneNode* node);
    // Plays set on the body when it differs from animSet, recording it.
    void SelectSet(int32_t set);
    // Plays set on the body whatever was played before, recording it.
    void PlaySet(int32_t set);

    StateMachine& GetMachine() { return m_machine; }
    CharacterAnimator* GetAnimator() { return m_animator; }
    // The world position: the machine's plus localPosition (w 0).
    Vector4 GetWorldPosition() const;

    int stateId = 0;
    int32_t animSet = -1;
    Vector4 localPosition;   // relative to the machine's position (w kept 0)
    Quaternion rotation;     // world orientation
    int32_t pathIndex = -1;  // the path to fly next or now, 0..3; -1 none
    CyberBoss* owner;
    bool defeated = false;  // the boss's last hit landed
    bool hit = false;       // any other hit landed

private:
    StateMachine m_machine;
    CharacterAnimator* m_animator;  // made by m_services, which also ends it
    BossServices* m_services;
    Resource* m_file = nullptr;  // "Models/Characters/BossPipesGrubbleWick.charanim", a reference of ours
};
