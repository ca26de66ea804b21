/*
 * Answers the pause overlay's questions by asking the running game at the moment of the call: the
 * current world and its challenge, player 0's record, the sound manager, the screen switching. One
 * shared object without fields does this, so no answer is kept between calls and a level change
 * needs no refresh here. Where a method tests a lookup for null, it falls back to a neutral answer
 * such as 0, false, an empty name or no action.
 */
#include "game/ui/PauseMenuServices.h"

#include "engine/menu/MenuResource.h"
#include "engine/resource/ResourceCache.h"
#include "game/levels/CurrentWorld.h"
#include "game/levels/GameResourcePools.h"
#include "game/levels/LevelTable.h"
#include "game/levels/play/Challenge.h"
#include "game/levels/play/World.h"
#include "game/levels/play/Worlds.h"
#include "game/save/RunRecord.h"
#include "game/save/RunStats.h"
#include "game/sound/SoundCue.h"
#include "game/sound/SoundId.h"
#include "game/sound/SoundManager.h"
#include "game/ui/ErrorPopup.h"
#include "game/ui/Hud.h"
#include "game/ui/PauseMenu.h"
#include "game/ui/ScreenSwitch.h"
#include "game/zavuzi/PlayerInput.h"
#include "game/zavuzi/PlayerMode.h"
#include "game/zavuzi/PlayerStatus.h"
#include "game/zavuzi/PlayersManager.h"

namespace {
constexpr int kMenuPool = 2;

// Null both between worlds and in a world without a challenge; callers treat the two alike.
Challenge* CurrentChallenge() {
    World* world = GetCurrentWorld();
    return world != nullptr ? world->GetChallenge() : nullptr;
}

class LiveServices : public PauseMenuServices {
public:
    MenuResource* LoadMenuResource() override {
        // The scope has to be alive while Load runs, because it is what directs the new resource
        // into the pool.
        ResourceCacheScope scope(GetGameResourcePool(kMenuPool));
        return MenuResource::Load(kPauseMenuFile);
    }
    int GetWorld() override { return GetCurrentWorldIndex(); }
    int GetLevel() override { return GetCurrentLevelIndex(); }
    const char* GetLevelName() override {
        int world = GetWorld();
        int level = GetLevel();
        // Both indices are checked before the table is read, so a world from kMainWorldCount up,
        // or no valid level, gives an empty name.
        if (world < 0 || world >= kMainWorldCount || level < 0 || level >= kLevelTableLevels) return "";
        const char* name = GetLevelInfo(world, level).name;
        return name != nullptr ? name : "";
    }

    // The leading :: reaches the global function; without it the method would call itself without
    // end.
    bool IsPlayerActive(int player) override { return ::IsPlayerActive(player); }
    bool IsPlayerFinished(int player) override { return ::IsPlayerFinished(player); }
    bool WasPausePressed(int player) override { return WasStart1Pressed(player); }
    bool WasBackPressed(int player) override { return WasStart2Pressed(player); }
    void StopRumble(int player) override { StopSlotRumble(player); }
    bool IsKeyboardInputActive() override { return ::IsKeyboardInputActive(); }

    int32_t GetGold() override { return Record() != nullptr ? Record()->GetGold() : 0; }
    int32_t GetGoldTotal() override { return Record() != nullptr ? Record()->GetGoldTotal() : 0; }
    int32_t GetScore() override { return Record() != nullptr ? Record()->GetScore() : 0; }
    // Comes from player 0's mode, not from the record as the figures around it do.
    uint32_t GetModeLevel() override {
        PlayerMode* mode = GetPlayerMode(0);
        return mode != nullptr ? mode->level : 0;
    }
    int32_t GetKeys() override { return Record() != nullptr ? Record()->GetKeys() : 0; }
    int32_t GetKeyTotal() override { return Record() != nullptr ? Record()->GetKeyTotal() : 0; }
    int32_t GetTreasureIndex() override { return Record() != nullptr ? Record()->GetTreasureIndex() : 0; }
    bool HasTreasure() override { return Record() != nullptr && Record()->HasTreasure(); }

    SoundCue* PlaySound(int soundId) override {
        SoundManager* sound = SoundManager::Instance();
        return sound != nullptr ? sound->PlaySound(SoundIdToEvent(soundId), 1.0f) : nullptr;
    }
    // A null cue counts as not playing, so the result of a PlaySound that gave none can be passed
    // straight in.
    bool IsCuePlaying(SoundCue* cue) override { return cue != nullptr && !cue->IsStopped() && cue->IsPlaying(); }
    void PauseAllSounds() override {
        if (SoundManager* sound = SoundManager::Instance()) sound->PauseAll();
    }
    void ResumeAllSounds() override {
        if (SoundManager* sound = SoundManager::Instance()) sound->ResumeAll();
    }

    bool IsBossDone() override {
        Challenge* challenge = CurrentChallenge();
        // No challenge counts as a finished boss, so it cannot keep the overlay from opening.
        return challenge == nullptr || challenge->IsBossDone();
    }
    void PauseChallenge() override {
        // A challenge is only found through a world, so the world needs no null test of its own
        // here.
        if (CurrentChallenge() != nullptr) GetCurrentWorld()->PauseChallenge();
    }
    void ResumeChallenge() override {
        if (CurrentChallenge() != nullptr) GetCurrentWorld()->ResumeChallenge();
    }

    bool IsErrorPopupBlocking() override { return ErrorPopup::IsBlockingInput(); }
    void SwitchTo(MenuId id) override { SwitchToScreen(id); }
    void Push(MenuId id) override { PushScreen(id); }
    void AddQuitTime() override { RunStats::AddQuitTime(); }
    Menu* GetRetroHudMenu() override { return ::GetRetroHudMenu(); }
    void ScaleRetroHud(Menu* menu) override { ScaleRetroHudToScreen(menu); }

private:
    // Looked up anew by each caller and null when there is no run, hence the test before every
    // use.
    static RunRecord* Record() { return GetRunRecord(0); }
};

LiveServices g_live;
}  // namespace

PauseMenuServices& GetLivePauseMenuServices() { return g_live; }
