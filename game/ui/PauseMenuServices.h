#pragma once
// Everything the pause overlay asks of the game around it, so that a test
// can stand in for any of it; the program's are GetLivePauseMenuServices().
// The base answers as a level of world 0 with no boss, player 0 alone and
// nothing pressed, and does nothing. Main thread only.

#include <cstdint>

#include "game/ui/MenuId.h"

class Menu;
class MenuResource;
class SoundCue;

class PauseMenuServices {
public:
    virtual ~PauseMenuServices() = default;

    // The menu file in the "menu" pool (a new reference), null for none.
    virtual MenuResource* LoadMenuResource() { return nullptr; }
    virtual int GetWorld() { return 0; }
    virtual int GetLevel() { return 0; }
    virtual const char* GetLevelName() { return ""; }

    virtual bool IsPlayerActive(int player) { return player == 0; }
    virtual bool IsPlayerFinished(int /*player*/) { return false; }
    // The step's pause and back presses of the player's input slot.
    virtual bool WasPausePressed(int /*player*/) { return false; }
    virtual bool WasBackPressed(int /*player*/) { return false; }
    virtual void StopRumble(int /*player*/) {}
    // The last input came from the keyboard (or the pointer).
    virtual bool IsKeyboardInputActive() { return true; }

    // Player 0's run: gold taken and in the level, score, mode level
    // (0 none to 5 Extra), keys held and in the level, the level's treasure
    // number (0 or less: none) and whether it was taken in this run.
    virtual int32_t GetGold() { return 0; }
    virtual int32_t GetGoldTotal() { return 0; }
    virtual int32_t GetScore() { return 0; }
    virtual uint32_t GetModeLevel() { return 0; }
    virtual int32_t GetKeys() { return 0; }
    virtual int32_t GetKeyTotal() { return 0; }
    virtual int32_t GetTreasureIndex() { return 0; }
    virtual bool HasTreasure() { return false; }

    // The sound manager: a sound by id at full volume (the cue, null when
    // none sounds) and whether a cue still plays; pausing and resuming all.
    virtual SoundCue* PlaySound(int /*soundId*/) { return nullptr; }
    virtual bool IsCuePlaying(SoundCue* /*cue*/) { return false; }
    virtual void PauseAllSounds() {}
    virtual void ResumeAllSounds() {}

    // The current challenge; its boss is done when it has none.
    virtual bool IsBossDone() { return true; }
    virtual void PauseChallenge() {}
    virtual void ResumeChallenge() {}

    virtual bool IsErrorPopupBlocking() { return false; }
    virtual void SwitchTo(MenuId /*id*/) {}
    virtual void Push(MenuId /*id*/) {}
    // The visit's play time onto the level's record.
    virtual void AddQuitTime() {}
    // The retro HUD's menu, null while it does not exist.
    virtual Menu* GetRetroHudMenu() { return nullptr; }
    // Scales a retro HUD root to the 1280 x 720 screen.
    virtual void ScaleRetroHud(Menu* /*menu*/) {}
};

PauseMenuServices& GetLivePauseMenuServices();
