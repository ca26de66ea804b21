#pragma once
// Everything the in-game screen asks of the game around it: the current world
// and level, player 0, the level's challenge, physics world and rails, the
// players, the game beat clock, the sound manager, the HUD, the save data,
// the screen stack and the retro transition's menu. The screen reaches them
// only through this, so that a test can stand in for any of them; the
// program's are GetLiveGameScreenServices(). The base does nothing: no world,
// no level, player 0 with a life and any character available, every other
// question answered no (but a retro menu ready, its animations and the retro
// result done). Main thread only.

#include "game/ui/MenuId.h"

class BeatListener;
class MenuResource;

class GameScreenServices {
public:
    virtual ~GameScreenServices() = default;

    // The current world index (-1 for none) and its level index.
    virtual int GetWorld() { return -1; }
    virtual void SetWorld(int /*world*/) {}
    virtual int GetLevel() { return -1; }
    virtual void SetLevel(int /*level*/) {}

    // Player 0's character and costume; setting them is not stored in the save.
    virtual int GetCharacter() { return 0; }
    virtual int GetCostume() { return 0; }
    virtual void SetCharacter(int /*character*/, int /*costume*/) {}
    virtual bool IsCharacterAvailable(int /*character*/) { return true; }
    virtual int GetLives() { return 1; }
    // Whether any player plays; signing player 0 in on the keyboard (its
    // split-screen view laid out with it).
    virtual bool IsAnyPlayerActive() { return true; }
    virtual void SignInFirstPlayer() {}
    virtual bool IsPlayerFinished() { return false; }

    // The world's sound group (group index world + 1).
    virtual void LoadWorldSounds(int /*world*/) {}
    virtual void UnloadWorldSounds(int /*world*/) {}
    virtual void PrepareFirstStem() {}

    // The current world's challenge (World.h).
    virtual void CreateChallenge() {}
    virtual void StartChallenge() {}
    virtual void EndChallenge() {}
    virtual void StepChallenge(float /*dt*/) {}
    virtual void UpdateChallenge(float /*time*/) {}
    virtual void FinishChallenge() {}
    virtual bool IsLevelComplete() { return false; }
    virtual void CompleteLevel() {}
    // The challenge's start position; 0, 0 without one.
    virtual void GetStart(float* x, float* y) {
        *x = 0.0f;
        *y = 0.0f;
    }

    virtual void CreatePhysicsWorld() {}
    virtual void DestroyPhysicsWorld() {}
    virtual void CreateRailList() {}
    virtual void DestroyRailList() {}
    // Players 0 to 3.
    virtual void ResetRunRecords() {}

    // The players: the race state (finished flags, the finish countdown),
    // the level reset of every slot, each active player's camera run-in and
    // due beat spawns, the fixed step and the per-frame update.
    virtual void ResetRaceState() {}
    virtual void ResetPlayers(float /*x*/, float /*y*/, bool /*restart*/) {}
    virtual void StartRunIns() {}
    // Each active player's trail laid out again where its runner now stands.
    virtual void LayOutPlayerTrails() {}
    virtual void SpawnDueBeats() {}
    virtual void UpdatePlayers(float /*dt*/) {}
    virtual void UpdatePlayerEffects(float /*time*/) {}
    // Every active player's run is over: several players all through (or
    // their countdown ran out), or a lone runner's end cannon shot done.
    virtual bool IsRaceFinished() { return false; }
    // An active player is on the final target, or the cannon shot missed it.
    virtual bool IsAnyPlayerAtTheTargetOrMissed() { return false; }

    // The game beat clock.
    virtual void AddBeatListener(BeatListener* /*listener*/) {}
    virtual void RemoveBeatListener(BeatListener* /*listener*/) {}
    virtual void UpdateBeatClock(float /*dt*/) {}
    // 160 BPM, 4 beats a bar, started.
    virtual void RestartBeatClock() {}

    // The sound manager.
    virtual void UpdateSound(float /*dt*/) {}
    virtual void StopAllSounds() {}
    virtual void FadeOutMusic(float /*seconds*/) {}
    virtual void StopLevelMusic() {}
    virtual void FadeOutSounds(int /*frames*/) {}
    virtual void PlaySound(int /*soundId*/, float /*volume*/) {}
    virtual void CueRetroStem() {}
    virtual void RestartLevelMusic() {}

    // The HUD.
    virtual void LoadHud() {}
    virtual void UnloadHud() {}
    virtual void StartHud() {}
    virtual void StopHud() {}
    virtual void RestartHud() {}
    virtual void UpdateHud(float /*dt*/) {}
    virtual void PlayStartOutro() {}
    virtual void ShowRetroResult(bool /*won*/) {}
    virtual bool IsRetroResultDone() { return true; }

    // The save data: completed at the player's difficulty; unlocked.
    virtual void MarkLevelCompleted(int /*world*/, int /*level*/) {}
    virtual void UnlockLevel(int /*world*/, int /*level*/) {}

    // The screen stack and the level map.
    virtual void SwitchTo(MenuId /*id*/) {}
    virtual void NoteKeyUnlocked() {}
    virtual bool IsFocusLost() { return false; }

    // Reads "Gameplay/tune.data" into the tuned variables.
    virtual void LoadTuning() {}

    // The developer overlay's plot: made while "Debug - Enable" is set,
    // stepped (which deletes it once the flag is clear), deleted.
    virtual void CreateDebugPlot() {}
    virtual void UpdateDebugPlot() {}
    virtual void DestroyDebugPlot() {}
    // Camera 5, which draws the overlay's 3D pieces, on its orthographic lens.
    virtual void SetOverlayCameraOrthographic() {}
    // The effects handed to the two shared effect pools: moved on by the
    // frame's time; released at once when the level is left.
    virtual void UpdateEffectPools(float /*time*/) {}
    virtual void ClearEffectPools() {}
    // The near environment's shadow light gives its shadow map back.
    virtual void ReleaseShadowMap() {}
    // The frame's depth-of-field focus, from player 0's camera.
    virtual void SetDepthOfFieldFocus() {}

    // The retro transition's menu, "Menus/RetroTransition.qzmenu": the
    // resource is requested at Init and kept until Shutdown; the menu is
    // built from it once it is ready.
    virtual void RequestRetroMenu() {}
    virtual void ReleaseRetroMenu() {}
    virtual MenuResource* GetRetroMenuResource() { return nullptr; }
    virtual bool IsRetroMenuReady() { return true; }
    virtual void BuildRetroMenu() {}
    virtual void DeleteRetroMenu() {}
    virtual bool HasRetroMenu() { return false; }
    virtual void PlayRetroIntro() {}
    virtual void UpdateRetroMenu(float /*dt*/) {}
    // Inside the overlay's 2D scene, while the menu exists.
    virtual void DrawRetroMenu() {}
    virtual bool AreRetroAnimationsStopped() { return true; }
};

// The screen stack's part, which sits above the screens: installed by the
// program's start-up; without it a switch is dropped and the focus is held.
struct ScreenStackHooks {
    void (*switchTo)(MenuId id);
    bool (*isFocusLost)();
};
void SetScreenStackHooks(const ScreenStackHooks* hooks);

// The program's services.
GameScreenServices& GetLiveGameScreenServices();
