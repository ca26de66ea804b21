#pragma once
// What the players manager calls outside itself: the runners' own steps and
// life cycle, the physics, the beats, the cameras, the boss and the start-up
// services. Each default is the game's own call (the beats' through
// RunnerBeats.h); tests derive from it to record or stand in. Main thread only.

class BeatListener;

class PlayersManagerCalls {
public:
    virtual ~PlayersManagerCalls() = default;

    // One step.
    // First: the beats' bodies within reach of the runners on, the rest off.
    virtual void ReachBeatBodies();
    virtual void BeginStep(int player);
    virtual void StepPhysics(float dt);
    virtual void ProbeAfterStep(int player);
    virtual void DispatchBeatContacts();
    virtual void UpdateBeatManager(int player, float dt);
    virtual void UpdateStates(int player, float dt);
    virtual void UpdateCamera(int player, float dt);
    virtual bool IsRunOver(int player);
    virtual void UpdateBoss(float dt);

    // Levels.
    virtual void LoadCharacter(int player);
    virtual void ResetPlayer(int player, float x, float y, int kind);
    virtual void ResetMode(int player);
    virtual void ResetCameraShake(int player);
    virtual void ForgetBodies(int player);

    // Characters.
    virtual void SetCharacterResource(int player, const char* name);
    virtual void ReleaseCharacter(int player);
    virtual void ReleaseCharacterResource(int player);

    // Start-up and shutdown.
    virtual void LoadCharacterList();
    virtual void UnloadCharacterList();
    virtual void LinkPlayer(int player);
    virtual void AddBeatListener(BeatListener* listener);
    virtual void RemoveBeatListener(BeatListener* listener);
    virtual void UnregisterCharacterAnimType();
};

// Installs calls (not owned) in place of the game's; null restores the game's.
void SetPlayersManagerCalls(PlayersManagerCalls* calls);
PlayersManagerCalls& GetPlayersManagerCalls();
