#pragma once
// The boss of a boss level (level 19 of worlds 0 to 4). The challenge owns it
// for as long as the level is loaded and drives it through these operations;
// the level's boss beats reach the concrete class of their world. Main thread
// only, inside the fixed steps and the draw pass.
//
// Every boss holds a small state id, a machine of boss states and its body's
// animator. Its states are made with new by the boss (Setup, Reset, Finish)
// or by the previous state's Next, and the machine deletes them; they time
// themselves in seconds, steps or bars and beats of the game beat clock and
// talk to the beats only through the boss's public fields and getters.

#include <cstdint>

#include "game/zavuzi/clock/StateMachine.h"

class BossServices;
class CharacterAnimator;
class SceneNode;
struct BossRunner;
struct Quaternion;
struct Vector4;

class LevelBoss {
public:
    // worldIndex: the world whose boss this is (0..4); beats test it before
    // they touch a subclass's fields, as a level file can place a boss beat in
    // any level. No state; an empty body animator from the boss services.
    explicit LevelBoss(int worldIndex);
    LevelBoss(const LevelBoss&) = delete;
    LevelBoss& operator=(const LevelBoss&) = delete;
    // Clears and deletes the animator; the machine deletes the current and
    // pending state.
    virtual ~LevelBoss();

    // At every start of a run of the level (after ClearCheckpoint on a fresh start).
    virtual void Setup() = 0;
    // Just before the challenge deletes the boss.
    virtual void Abort() = 0;
    virtual void ReservedHook1() {}
    virtual void ReservedHook2() {}
    // A restart from a checkpoint or the level start after a bonk.
    virtual void Reset() = 0;
    // The level's end: the fight is ended in place and the checkpoint cleared.
    virtual void Finish() = 0;
    // dt in seconds, once per fixed step.
    virtual void Update(float dt) = 0;
    // Once per view: attaches the boss's models under node.
    virtual void Render(SceneNode* node) = 0;
    // The checkpoint beat: the class keeps the phase counter.
    virtual void SaveCheckpoint() = 0;
    virtual void RestoreCheckpoint() = 0;
    virtual void ClearCheckpoint() = 0;
    virtual bool HasCheckpoint() const = 0;
    virtual void PauseSound() = 0;
    virtual void ResumeSound() = 0;
    // No boss ends its level itself.
    virtual bool IsDone() const { return true; }

    int GetStateId() const { return m_stateId; }
    void SetStateId(int stateId) { m_stateId = stateId; }
    int GetWorldIndex() const { return m_worldIndex; }

    // The runner the boss fights, the first active player, into runner;
    // false when no player is active ("no runner"). Then a boss holds still
    // and leaves the rumble and the cameras alone.
    bool GetRunner(BossRunner* runner) const;
    // The first active player's index, -1 when none.
    int GetRunnerIndex() const;

    StateMachine& GetMachine() { return m_machine; }
    const StateMachine& GetMachine() const { return m_machine; }
    // The body's animator; null where the services animate nothing.
    CharacterAnimator* GetAnimator() { return m_animator; }

protected:
    // Installs a new first state (made with new): the states held are
    // deleted without Exit (the caller has exited the current one), the
    // finished flag cleared and state entered; a refused Enter deletes it and
    // leaves the machine finished. Not from inside a state.
    void InstallState(StateMachineState* state) { m_machine.Start(state); }
    // The current state's Exit, then current and pending deleted; the
    // machine stays finished until the next InstallState.
    void EndStates() { m_machine.Stop(); }
    // Step 1 of an update: the machine's pending switch, Update and Next.
    void StepMachine(float dt) { m_machine.Step(dt); }

    // The body animators through the boss services; body 0 is this boss's own.
    void AdvanceBody(int body, CharacterAnimator* animator, float dt);
    // The world matrix from position and rotation at unit scale.
    void PlaceBody(int body, CharacterAnimator* animator, const Vector4& position, const Quaternion& rotation);
    void PlayBodySet(int body, CharacterAnimator* animator, int32_t setId);
    void RenderBody(int body, CharacterAnimator* animator, SceneNode* node);

    // Feedback on the runner, skipped when there is none.
    void RumbleRunner(float strength, float seconds);
    void ShakeRunnerCamera(float strength, float seconds);
    void SetRunnerCameraScripted(bool scripted);

private:
    int m_stateId = 0;
    StateMachine m_machine;
    CharacterAnimator* m_animator;  // made by m_animatorServices, which also ends it
    BossServices* m_animatorServices;
    int m_worldIndex;
};

// The boss of world worldIndex cast to Boss, or null when boss is null or of
// another world.
template <class Boss>
Boss* BossOfWorld(LevelBoss* boss) {
    return boss != nullptr && boss->GetWorldIndex() == Boss::kWorldIndex ? static_cast<Boss*>(boss) : nullptr;
}
