/*
 * Routes each request of the in-game screen to the world, players, beat clock, sound manager, HUD,
 * save data or screen stack that carries it out. Worlds, clocks, cameras and managers are looked
 * up again on each call, so a request made before its target exists is dropped, not queued, and a
 * query gets a default answer. The one instance keeps state of its own only for the retro
 * transition's menu: the resource is requested, polled until ready, and then a menu is built from
 * it. The screen stack is reached through a separate pointer to installed hooks.
 */
#include "game/ui/GameScreenServices.h"

#include "engine/math/Matrix4.h"
#include "engine/math/Projection.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuResource.h"
#include "engine/render/RenderLight.h"
#include "game/beats/BeatManager.h"
#include "game/levels/CurrentWorld.h"
#include "game/levels/DebugPlot.h"
#include "game/levels/EffectPools.h"
#include "game/levels/EnvironmentLibrary.h"
#include "game/levels/LevelRails.h"
#include "game/levels/PostEffects.h"
#include "game/levels/play/Challenge.h"
#include "game/levels/play/World.h"
#include "game/levels/play/Worlds.h"
#include "game/save/RunRecord.h"
#include "game/save/SaveGame.h"
#include "game/sound/SoundGroup.h"
#include "game/sound/SoundId.h"
#include "game/sound/SoundManager.h"
#include "game/tuning/TuningLoader.h"
#include "game/tuning/TuningValues.h"
#include "game/ui/DepthOfFieldFocus.h"
#include "game/ui/Hud.h"
#include "game/ui/LevelMapScreen.h"
#include "game/zavuzi/CharacterList.h"
#include "game/zavuzi/GameCamera.h"
#include "game/zavuzi/GameCameras.h"
#include "game/zavuzi/PhysicsWorld.h"
#include "game/zavuzi/Player.h"
#include "game/zavuzi/PlayerCharacters.h"
#include "game/zavuzi/PlayerInput.h"
#include "game/zavuzi/PlayerStatus.h"
#include "game/zavuzi/PlayersManager.h"
#include "game/zavuzi/clock/BeatClock.h"
#include "game/zavuzi/clock/GameBeatClock.h"

namespace {
// Run records are reset for a fixed four slots, whereas the per-player loops below run to
// GetMaxPlayers().
constexpr int kRunRecordPlayers = 4;
constexpr int kCannonMissedStage = 6;
constexpr int kOverlayCamera = 5;
constexpr int kNearEnvironment = 1;

// Goes from the current world to its challenge to the entry, and gives null as soon as a step is
// missing. ReleaseShadowMap tests for that, but SetDepthOfFieldFocus passes the result straight
// on, so ComputeDepthOfFieldFocus has to cope with null.
EnvironmentEntry* NearEnvironment() {
    World* world = GetCurrentWorld();
    Challenge* challenge = world != nullptr ? world->GetChallenge() : nullptr;
    return challenge != nullptr ? challenge->GetEnvironmentEntry(kNearEnvironment) : nullptr;
}

// Only the pointer is kept, so the installed struct must stay alive for as long as screens can
// switch. It is null until SetScreenStackHooks is called.
const ScreenStackHooks* g_stackHooks = nullptr;

// Several methods share their name with the free function they call. The leading :: is what
// reaches that function: a plain CreatePhysicsWorld() in the method of that name would call itself
// without end.
class LiveServices : public GameScreenServices {
public:
    int GetWorld() override { return GetCurrentWorldIndex(); }
    void SetWorld(int world) override { SetCurrentWorldIndex(world); }
    int GetLevel() override { return GetCurrentLevelIndex(); }
    // The index is set on whichever world is current at this moment. To go to level 3 of world 6,
    // call SetWorld(6) first and SetLevel(3) second; the other way round, the old world would get
    // the index.
    void SetLevel(int level) override {
        if (World* world = GetCurrentWorld()) world->SetLevelIndex(level);
    }

    int GetCharacter() override { return GetPlayerObject(0).GetCharacter(); }
    int GetCostume() override { return GetPlayerObject(0).GetCostume(); }
    // The casts to unsigned turn a negative index into a huge one (-1 becomes 4294967295), so
    // callers should pass real, non-negative indices.
    void SetCharacter(int character, int costume) override {
        SetPlayerCharacter(0, static_cast<uint32_t>(character), static_cast<uint32_t>(costume), true);
    }
    bool IsCharacterAvailable(int character) override { return ::IsCharacterAvailable(character); }
    int GetLives() override { return GetPlayerObject(0).GetLives(); }
    bool IsPlayerFinished() override { return ::IsPlayerFinished(0); }
    bool IsAnyPlayerActive() override { return CountActivePlayers() > 0; }
    void SignInFirstPlayer() override {
        SignInSlotWithoutDevice(0);
        // The player set changed after the start-up laid the views out for none.
        LayoutPlayerViewports();
    }

    // World 0 loads group 1 and world 6 loads group 7. The world is a parameter, not the current
    // one, so when the world changes, the unload must be given the index that was loaded.
    void LoadWorldSounds(int world) override { LoadSoundGroup(world + 1); }
    void UnloadWorldSounds(int world) override { UnloadSoundGroup(world + 1); }
    void PrepareFirstStem() override {
        if (SoundManager* sound = SoundManager::Instance()) sound->PrepareFirstStem();
    }

    void CreateChallenge() override {
        if (World* world = GetCurrentWorld()) world->CreateChallenge();
    }
    void StartChallenge() override {
        if (World* world = GetCurrentWorld()) world->StartChallenge();
    }
    void EndChallenge() override {
        if (World* world = GetCurrentWorld()) world->EndChallenge();
    }
    // The step, update and finish calls also ask for a challenge, because a world can be current
    // while it has none. Creating, starting and ending need only the world.
    void StepChallenge(float dt) override {
        World* world = GetCurrentWorld();
        if (world != nullptr && world->GetChallenge() != nullptr) world->StepChallenge(dt);
    }
    void UpdateChallenge(float time) override {
        World* world = GetCurrentWorld();
        if (world != nullptr && world->GetChallenge() != nullptr) world->UpdateChallenge(time);
    }
    void FinishChallenge() override {
        World* world = GetCurrentWorld();
        if (world != nullptr && world->GetChallenge() != nullptr) world->FinishChallenge();
    }
    bool IsLevelComplete() override {
        World* world = GetCurrentWorld();
        return world != nullptr && world->IsLevelComplete();
    }
    void CompleteLevel() override {
        if (World* world = GetCurrentWorld()) world->CompleteLevel(true);
    }
    // Both pointers are written on every path, so the caller may pass the results straight to
    // ResetPlayers, but neither pointer may be null.
    void GetStart(float* x, float* y) override {
        World* world = GetCurrentWorld();
        Challenge* challenge = world != nullptr ? world->GetChallenge() : nullptr;
        *x = challenge != nullptr ? challenge->GetStartX() : 0.0f;
        *y = challenge != nullptr ? challenge->GetStartY() : 0.0f;
    }

    void CreatePhysicsWorld() override { ::CreatePhysicsWorld(); }
    void DestroyPhysicsWorld() override { ::DestroyPhysicsWorld(); }
    void CreateRailList() override { CreateLevelRailList(); }
    void DestroyRailList() override { DestroyLevelRailList(); }
    void ResetRunRecords() override {
        for (int i = 0; i < kRunRecordPlayers; ++i)
            if (RunRecord* record = GetRunRecord(i)) record->ResetForLevel();
    }

    void ResetRaceState() override { PreparePlayersForLevel(); }
    void ResetPlayers(float x, float y, bool restart) override { ResetPlayersForLevel(x, y, restart ? 1 : 0); }
    // Slots are tested one by one, as active players need not be adjacent: with slots 0 and 2
    // active, only cameras 0 and 2 start, each handed its own slot's player.
    void StartRunIns() override {
        for (int i = 0; i < GetMaxPlayers(); ++i) {
            GameCamera* camera = GetPlayerCamera(i);
            if (IsPlayerActive(i) && camera != nullptr) camera->StartRunIn(&GetPlayerObject(i));
        }
    }
    void LayOutPlayerTrails() override { ::LayOutPlayerTrails(); }
    void SpawnDueBeats() override {
        for (int i = 0; i < GetMaxPlayers(); ++i) {
            BeatManager* manager = GetPlayerBeatManager(i);
            if (IsPlayerActive(i) && manager != nullptr) manager->SpawnDueRequests();
        }
    }
    void UpdatePlayers(float dt) override { ::UpdatePlayers(dt); }
    void UpdatePlayerEffects(float time) override { ::UpdatePlayerEffects(time); }
    // A lone runner's run is over only where the end beat left the level to
    // the end cannon: the shot landed or missed, and nothing else ends it.
    bool IsRaceFinished() override { return IsAllPlayersFinished(); }
    // One matching player is enough, and the search stops there. Inactive slots are passed over
    // first, so a state left in an unused slot cannot answer yes; with nobody active the answer is
    // no.
    bool IsAnyPlayerAtTheTargetOrMissed() override {
        for (int i = 0; i < GetMaxPlayers(); ++i) {
            if (!IsPlayerActive(i)) continue;
            const Player& player = GetPlayerObject(i);
            if (player.GetMoveState() == kMoveTargetImpact || player.GetCannonStage() == kCannonMissedStage)
                return true;
        }
        return false;
    }

    // Without a clock the listener is not remembered for later, so the clock must exist before
    // this is called for any beat to arrive.
    void AddBeatListener(BeatListener* listener) override {
        if (BeatClock* clock = GetGameBeatClock()) clock->AddBeatListener(listener);
    }
    void RemoveBeatListener(BeatListener* listener) override {
        if (BeatClock* clock = GetGameBeatClock()) clock->RemoveBeatListener(listener);
    }
    void UpdateBeatClock(float dt) override {
        if (BeatClock* clock = GetGameBeatClock()) clock->Update(dt);
    }
    void RestartBeatClock() override {
        if (BeatClock* clock = GetGameBeatClock()) {
            // The tempo is set before the start, so the first beat already runs at it: 60 / 160
            // gives 0.375 seconds a beat, and a bar of 4 beats lasts 1.5 seconds.
            clock->SetTempo(160.0f, 4.0f);
            clock->Start();
        }
    }

    void UpdateSound(float dt) override {
        if (SoundManager* sound = SoundManager::Instance()) sound->Update(dt);
    }
    // StopAll is a static call, so unlike its neighbours it goes ahead without asking for an
    // instance first.
    void StopAllSounds() override { SoundManager::StopAll(); }
    void FadeOutMusic(float seconds) override {
        if (SoundManager* sound = SoundManager::Instance()) sound->FadeOutMusic(seconds);
    }
    void StopLevelMusic() override {
        if (SoundManager* sound = SoundManager::Instance()) sound->StopLevelMusic();
    }
    // The length is in frames here, while FadeOutMusic takes seconds.
    void FadeOutSounds(int frames) override {
        if (SoundManager* sound = SoundManager::Instance()) sound->FadeOutSounds(frames);
    }
    // The game's sound id is translated into a sound manager event first; the two numberings must
    // not be mixed.
    void PlaySound(int soundId, float volume) override {
        if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(SoundIdToEvent(soundId), volume);
    }
    void CueRetroStem() override {
        if (SoundManager* sound = SoundManager::Instance()) sound->CueRetroStem();
    }
    void RestartLevelMusic() override {
        if (SoundManager* sound = SoundManager::Instance()) sound->RestartLevelMusic();
    }

    // The HUD calls are static and pass straight through with no test here, so keeping load,
    // start, stop and unload in order is up to the screen.
    void LoadHud() override { Hud::Load(); }
    void UnloadHud() override { Hud::Unload(); }
    void StartHud() override { Hud::Start(); }
    void StopHud() override { Hud::Stop(); }
    void RestartHud() override { Hud::Restart(); }
    void UpdateHud(float dt) override { Hud::Update(dt); }
    void PlayStartOutro() override { Hud::PlayStartOutro(); }
    void ShowRetroResult(bool won) override { Hud::ShowRetroResult(won); }
    bool IsRetroResultDone() override { return Hud::IsRetroResultDone(); }

    // The difficulty is read when the level is marked, not when it began, so a change made in
    // between counts.
    void MarkLevelCompleted(int world, int level) override {
        SaveGame::MarkLevelCompleted(world, level, SaveGame::GetDifficulty());
    }
    void UnlockLevel(int world, int level) override { SaveGame::UnlockLevel(world, level); }

    void SwitchTo(MenuId id) override {
        // The struct and the function pointer are tested separately, so hooks may be installed
        // with only one of the two functions filled in.
        if (g_stackHooks != nullptr && g_stackHooks->switchTo != nullptr) g_stackHooks->switchTo(id);
    }
    void NoteKeyUnlocked() override { LevelMapScreen::NoteKeyUnlocked(); }
    bool IsFocusLost() override {
        return g_stackHooks != nullptr && g_stackHooks->isFocusLost != nullptr && g_stackHooks->isFocusLost();
    }

    void LoadTuning() override {
        if (TuningLoader* loader = GetTuningLoader()) loader->Load();
    }

    void CreateDebugPlot() override {
        // The returned plot is ignored: the call is made because asking for the plot creates it.
        if (Tuning::DebugEnable) GetDebugPlot();
    }
    void UpdateDebugPlot() override {
        if (Tuning::DebugEnable) GetDebugPlot();
        // Stands outside the flag test on purpose. The step is also what deletes the plot once the
        // flag is clear, so moving it under the if would leave the plot alive after debugging is
        // switched off.
        UpdateDebugPlotStep();
    }
    void DestroyDebugPlot() override { ::DestroyDebugPlot(); }
    void SetOverlayCameraOrthographic() override {
        if (GameCamera* camera = GetCamera(kOverlayCamera)) camera->SetOrthographic();
    }
    void UpdateEffectPools(float time) override { ::UpdateEffectPools(time); }
    void ClearEffectPools() override { ::ClearEffectPools(); }
    // An entry can exist without a scene node, so the node is tested before the light is searched
    // for. Only the map is given up; the light itself stays.
    void ReleaseShadowMap() override {
        EnvironmentEntry* entry = NearEnvironment();
        RenderLight* light = entry != nullptr && entry->sceneNode != nullptr ? entry->FindShadowLight() : nullptr;
        if (light != nullptr) light->ReleaseShadowMap();
    }
    void SetDepthOfFieldFocus() override {
        // The depth buffer the blur reads is the player's view, not the level camera's.
        const GameCamera* camera = GetPlayerCamera(0);
        // Without a camera the parameters of an earlier call stay in force.
        if (camera == nullptr) return;
        Matrix4 view;
        Projection projection;
        camera->GetViewMatrix(view);
        camera->GetProjection(projection);
        const b2Vec2 runner = GetPlayerObject(0).GetPosition2D();
        // The focus follows the runner: player 0's 2D position is combined with the view and lens
        // of that player's camera, and the near environment and world index are passed along.
        const DepthOfFieldFocus focus =
            ComputeDepthOfFieldFocus(view, projection, runner.x, runner.y, NearEnvironment(), GetCurrentWorldIndex());
        SetDepthOfFieldParams(focus.zNear, focus.zFar, focus.distance, focus.range);
    }

    // A repeated request keeps the resource already held. If an earlier load gave null, the next
    // call tries again.
    void RequestRetroMenu() override {
        if (m_resource == nullptr) m_resource = MenuResource::Load("Menus/RetroTransition.qzmenu");
    }
    void ReleaseRetroMenu() override {
        if (m_resource != nullptr) m_resource->Release();
        // Clearing the pointer makes a second release do nothing and lets a later request load the
        // resource anew. The menu built from it is a separate object, deleted by DeleteRetroMenu.
        m_resource = nullptr;
    }
    MenuResource* GetRetroMenuResource() override { return m_resource; }
    // The loaded flag is tested before IsReady, so the resource is not asked until it has been
    // loaded. A resource never requested counts as not ready.
    bool IsRetroMenuReady() override {
        return m_resource != nullptr && m_resource->loaded != 0 && m_resource->IsReady();
    }
    void BuildRetroMenu() override {
        // The old menu goes first, even when the resource is not ready. A call made too early
        // therefore leaves no menu at all, which HasRetroMenu reports.
        DeleteRetroMenu();
        if (IsRetroMenuReady()) m_menu = new Menu(m_resource);
    }
    void DeleteRetroMenu() override {
        delete m_menu;
        m_menu = nullptr;
    }
    bool HasRetroMenu() override { return m_menu != nullptr; }
    void PlayRetroIntro() override {
        if (m_menu == nullptr) return;
        // If the menu has no animation of this name, nothing is started and the menu stays as it
        // is.
        if (MenuAnimation* intro = m_menu->FindAnimation("intro")) m_menu->PlayAnimationOnce(intro);
    }
    void UpdateRetroMenu(float dt) override {
        if (m_menu != nullptr) m_menu->Update(dt);
    }
    void DrawRetroMenu() override {
        if (m_menu != nullptr) m_menu->Draw();
    }
    // No menu counts as stopped, so a screen waiting for the animations to end is not held up
    // forever when none was built.
    bool AreRetroAnimationsStopped() override { return m_menu == nullptr || m_menu->AreAnimationsStopped(); }

private:
    // Held from RequestRetroMenu to ReleaseRetroMenu, and given back through Release, not delete.
    // The class has no destructor that frees either pointer, so those calls have to be made.
    MenuResource* m_resource = nullptr;
    // Owned here: made by BuildRetroMenu and deleted by DeleteRetroMenu.
    Menu* m_menu = nullptr;
};

LiveServices g_live;
}  // namespace

void SetScreenStackHooks(const ScreenStackHooks* hooks) { g_stackHooks = hooks; }

// Every caller gets the same object, and so shares its one retro menu.
GameScreenServices& GetLiveGameScreenServices() { return g_live; }
