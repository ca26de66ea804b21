/*
 * Brings the game up and down as lists of named module calls, where the order of the lines
 * matters. InitEngineServices builds the layer that InitGame's modules stand on, and StartGame
 * then only files a screen request, which the frame update carries out. The shutdown functions
 * take the game down before the engine, though not as an exact mirror of the start. The file-level
 * variables hold what must outlive a single call: the shader path and id tables given to the
 * engine, the shader references and the frame pool.
 */
#include "game/app/GameInit.h"

#include "game/app/PlayHooks.h"

#include <cstdlib>

#include "engine/anim/AnimResource.h"
#include "engine/core/Path.h"
#include "engine/core/Str.h"
#include "engine/effects/EffectsResource.h"
#include "engine/menu/MenuSystem.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/debug/DebugPanel.h"
#include "engine/platform/os/ExitHook.h"
#include "engine/platform/os/Log.h"
#include "engine/render/RenderFramePool.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ShaderResource.h"
#include "engine/resource/ResourceManager.h"
#include "engine/scene/SceneResource.h"
#include "engine/text/FontResource.h"
#include "game/app/GameApp.h"
#include "game/app/LoadingOverlay.h"
#include "game/app/MenuManager.h"
#include "game/beats/BeatLibraryResource.h"
#include "game/beats/BeatManager.h"
#include "game/levels/CallTrace.h"
#include "game/levels/EffectPools.h"
#include "game/levels/EnvironmentLibrary.h"
#include "game/levels/GameFonts.h"
#include "game/levels/GameViewport.h"
#include "game/levels/play/GameResources.h"
#include "game/levels/play/Worlds.h"
#include "game/save/LeaderboardTracker.h"
#include "game/save/RunRecord.h"
#include "game/save/RunStats.h"
#include "game/save/SaveGame.h"
#include "game/save/SaveGameStorage.h"
#include "game/sound/SoundManager.h"
#include "game/tuning/GameOptions.h"
#include "game/tuning/TuningValues.h"
#include "game/ui/ErrorPopup.h"
#include "game/ui/FrameTicks.h"
#include "game/ui/FrameTiming.h"
#include "game/ui/GameWidgets.h"
#include "game/ui/Hud.h"
#include "game/ui/MenuMusic.h"
#include "game/ui/MenuScreen.h"
#include "game/zavuzi/GameCameras.h"
#include "game/zavuzi/LevelPlayBridge.h"
#include "game/zavuzi/PlayerInput.h"
#include "game/zavuzi/PlayerMode.h"
#include "game/zavuzi/PlayersManager.h"
#include "game/zavuzi/clock/BeatClock.h"
#include "game/zavuzi/clock/GameBeatClock.h"

namespace {
constexpr uint32_t kFramePoolSize = 0x80000;
constexpr int kFramePoolCount = 2;
constexpr int kLeaderboardCount = 108;
constexpr int kAchievementCount = 26;
constexpr int kScoresPerBoard = 10;
// Screens whose menus are read before the screen stack starts.
constexpr MenuId kPreloadedScreens[] = {kMenuBoot, kMenuProducts, kMenuSplash, kMenuAutosaveNotification, kMenuSplash};

char g_shaderDir[kPathSize];
// Passed by pointer with a count; being static, the table is still there after
// InitPlatformServices returns.
uint32_t g_leaderboardIds[kLeaderboardCount];
uint32_t g_achievementIds[kAchievementCount];
RenderFramePool* g_framePool = nullptr;
// LoadLitShaders takes one reference to each shader and ReleaseLitShaders gives it back; null
// while not loaded.
Resource* g_lambertShader = nullptr;
Resource* g_phongShader = nullptr;
bool g_gameStarted = false;
UserProfile* g_userHandle = nullptr;

// The name is traced before the module runs, so if start-up or shutdown stops midway, the last
// traced name tells which module it was in. Only functions without arguments or result fit; a step
// that needs an argument traces its own name, as CreateLoadingOverlay's does in InitGame.
void Call(const char* name, void (*module)()) {
    TraceCall(name);
    module();
}

void InitRenderer() {
    StrFormatOrDie(g_shaderDir, kPathSize, "%s/Shaders", ResourceManager::GetDataDir());
    RenderSettings settings;
    settings.shaderDirectory = g_shaderDir;
    settings.errorShader = "error.qzshader";
    settings.flatShader = "flat.qzshader";
    settings.textureShader = "texture.qzshader";
    settings.nullTexture = "Textures/null.qztex";
    settings.invalidTexture = "Textures/invalid.qztex";
    RenderInit(settings);
    LogMessage("finished initializing renderer");
}

void InitPlatformServices() {
    PlatformServicesSettings settings;
    // A board's id is its index, 0 to 107.
    for (int i = 0; i < kLeaderboardCount; ++i) g_leaderboardIds[i] = static_cast<uint32_t>(i);
    settings.leaderboardIds = g_leaderboardIds;
    settings.leaderboardCount = kLeaderboardCount;
    settings.achievementIds = g_achievementIds;
    settings.achievementCount = kAchievementCount;
    settings.listener = new GameAppListener;
    settings.scoreFileName = "scores.dat";
    settings.entriesPerBoard = kScoresPerBoard;
    PlatformServices::Init(settings);
}

void RegisterEngineResourceTypes() {
    FontResource::RegisterType();
    AnimResource::RegisterType();
    SceneResource::RegisterType();
    EffectsResource::RegisterType();
}

// The reverse of the order of registration.
void UnregisterEngineResourceTypes() {
    EffectsResource::UnregisterType();
    SceneResource::UnregisterType();
    AnimResource::UnregisterType();
    FontResource::UnregisterType();
}

void RegisterGameWidgets() {
    RegisterCustomWidget("ScrollBox", CreateScrollBox);
    RegisterCustomWidget("ProceduralImage", CreateProceduralImage);
}

void CreateFramePool() {
    g_framePool = RenderFramePool::Create(kFramePoolSize, kFramePoolCount);
    SetRenderFramePool(g_framePool);
}

void DestroyFramePool() {
    // Taken from the renderer before the delete, so that it does not keep a pointer to a freed
    // set.
    SetRenderFramePool(nullptr);
    // The set itself is heap storage too, not only its pools.
    delete g_framePool;
    g_framePool = nullptr;
}

// Multiplies the clock in microseconds by the clock in milliseconds and keeps the low 32 bits. If
// both readings give 5000000, the product 5000000 * 5000 = 25000000000 wraps to the seed
// 3525163520. The seed follows the start-up time, so a run that must repeat needs its own seed
// later.
void SeedRandom() {
    uint64_t micro = static_cast<uint64_t>(GetFrameTicks());
    uint64_t milli = static_cast<uint64_t>(GetFrameTicks()) / 1000;
    srandom(static_cast<uint32_t>(micro) * static_cast<uint32_t>(milli));
}

void LoadLitShaders() {
    g_lambertShader = ResourceManager::Load("lambert.qzshader");
    g_phongShader = ResourceManager::Load("phong.qzshader");
}

void ReleaseLitShaders() {
    // A null shader is skipped, and clearing both pointers below makes a second call do nothing.
    if (g_lambertShader != nullptr) g_lambertShader->Release();
    if (g_phongShader != nullptr) g_phongShader->Release();
    g_lambertShader = nullptr;
    g_phongShader = nullptr;
}

// A screen's Load runs here before its Init, and twice for the splash
// screen: loads only what is not loaded yet.
void PreloadScreens() {
    for (MenuId id : kPreloadedScreens)
        if (MenuScreen* screen = MenuManager::GetMenu(id)) screen->Load();
}

// An options volume change fades over one beat of the game clock (at once
// while that clock has no tempo).
void RetargetVolume(GameOptions::VolumeKind kind, float volume) {
    SoundManager* sound = SoundManager::Instance();
    if (sound == nullptr) return;
    BeatClock* clock = GetGameBeatClock();
    // A clock that gives 0.5 seconds per beat makes the fade last half a second; without a clock
    // the time is 0.
    float seconds = clock != nullptr ? clock->GetSecondsPerBeat() : 0.0f;
    SoundRamp& ramp = kind == GameOptions::kMusicVolume ? sound->GetMusicVolume() : sound->GetSfxVolume();
    ramp.Set(volume, seconds);
}

void CreateSoundManager() {
    SoundManager::Create();
    GameOptions::SetVolumeHook(RetargetVolume);
}

void DestroySoundManager() {
    // Unhooked first, so that an option change cannot reach for a manager that is being destroyed.
    GameOptions::SetVolumeHook(nullptr);
    SoundManager::Destroy();
}

void InitLeaderboardsAndStats() {
    CreateLeaderboardTracker();
    RunStats::Init();
}

// Uses a ramp time of 0 where RetargetVolume uses a beat, so the volumes hold at once at the end
// of start-up.
void SetVolumesFromOptions() {
    SoundManager* sound = SoundManager::Instance();
    if (sound == nullptr) return;
    sound->GetMusicVolume().Set(GameOptions::GetMusicVolume(), 0.0f);
    sound->GetSfxVolume().Set(GameOptions::GetSfxVolume(), 0.0f);
}

void StopMenuMusicIfActive() {
    // With no menu music active, none of the three calls below is made. Otherwise the sounds are
    // stopped before their data is unloaded.
    if (!IsMenuMusicActive()) return;
    StopMenuMusic();
    StopMenuLoopSound();
    UnloadMenuSounds();
}

void WaitForSaveWrite() {
    // The report of a finished save arrives through these updates, so without them the loop would
    // not end. There is no time limit, and the platform, the resource manager and the services
    // must all still be running, so this has to happen before ShutdownEngineServices.
    while (SaveGame::IsSavePending()) {
        PlatformUpdate();
        ResourceManager::Update();
        PlatformServices::Update();
    }
}
}  // namespace

void InitEngineServices() {
    // Set first, so that a fatal error in one of the modules below already finds the hook.
    SetExitHook(GameApp::WaitForPendingSave);
    Call("RenderInit", InitRenderer);
    Call("PlatformServices::Init", InitPlatformServices);
    Call("RegisterEngineResourceTypes", RegisterEngineResourceTypes);
    Call("InitMenuSystem", InitMenuSystem);
    Call("RegisterCustomWidget", RegisterGameWidgets);
    Call("RenderFramePool::Create", CreateFramePool);
}

void ShutdownEngineServices() {
    Call("ShutdownMenuSystem", ShutdownMenuSystem);
    Call("UnregisterEngineResourceTypes", UnregisterEngineResourceTypes);
    Call("PlatformServices::Shutdown", PlatformServices::Shutdown);
    // Comes before RenderShutdown, because DestroyFramePool still calls SetRenderFramePool to
    // clear the pool.
    Call("RenderFramePool::Destroy", DestroyFramePool);
    Call("RenderShutdown", RenderShutdown);
}

void InitGame(int width, int height) {
    LogMessage("starting game initialization");
    Call("InitGameFonts", InitGameFonts);
    TraceCall("CreateLoadingOverlay");
    CreateLoadingOverlay(GameOptions::GetVSync());
    Call("SeedRandom", SeedRandom);
    Call("CreateGameBeatClock", CreateGameBeatClock);
    Call("RegisterGameResourceTypes", RegisterGameResourceTypes);
    Call("InitEnvironmentLibrary", InitEnvironmentLibrary);
    Call("SoundManager::Create", CreateSoundManager);
    Call("LoadLitShaders", LoadLitShaders);
    Call("PreloadScreens", PreloadScreens);
    // Runs after the beat clock and the sound manager are made, because the volume hook uses both
    // if the load changes a volume.
    Call("GameOptions::Load", GameOptions::Load);
    // Wiring of the layers, not a module of its own: the play layer reaches
    // the screens, and the levels the physics, through what is installed here.
    InstallPlayHooks();
    InstallLevelPlayServices();
    Call("InitPlayerInput", InitPlayerInput);
    Call("LoadPopupMenus", LoadPopupMenus);
    // The lambda gives Call the plain form it needs, whatever SaveGame::Init returns or takes by
    // default.
    Call("SaveGame::Init", [] { SaveGame::Init(); });
    Call("RegisterBeatLibraryResourceType", RegisterBeatLibraryResourceType);
    Call("CreateCameras", CreateCameras);
    Call("InitEffectPools", InitEffectPools);
    Call("CreateWorlds", CreateWorlds);
    Call("MenuManager::Init", MenuManager::Init);
    Call("CreatePlayerModes", CreatePlayerModes);
    Call("Hud::Init", Hud::Init);
    Call("CreateRunRecords", CreateRunRecords);
    Call("CreateBeatManagers", CreateBeatManagers);
    Call("InitPlayers", InitPlayers);
    Call("CreateLeaderboardTracker", InitLeaderboardsAndStats);
    SetGameViewport(ComputeGameViewport(width, height));
    SetVolumesFromOptions();
    LogMessage("finished initializing game");
}

void ShutdownGame() {
    g_userHandle = nullptr;
    // Done near the top because stopping the music needs the sound manager, which is destroyed
    // further down.
    Call("StopMenuMusic", StopMenuMusicIfActive);
    Call("ReleaseLitShaders", ReleaseLitShaders);
    Call("DestroyLeaderboardTracker", DestroyLeaderboardTracker);
    Call("GameOptions::Shutdown", GameOptions::Shutdown);
    Call("ShutdownEffectPools", ShutdownEffectPools);
    // The screens go before the players, modes, worlds and cameras, so that none of these is taken
    // from under a live screen.
    Call("MenuManager::Shutdown", MenuManager::Shutdown);
    Call("ShutdownPlayers", ShutdownPlayers);
    Call("DestroyBeatManagers", DestroyBeatManagers);
    Call("DestroyPlayerModes", DestroyPlayerModes);
    Call("DestroyRunRecords", DestroyRunRecords);
    Call("DestroyWorlds", DestroyWorlds);
    Call("DestroyCameras", DestroyCameras);
    Call("UnregisterBeatLibraryResourceType", UnregisterBeatLibraryResourceType);
    Call("ShutdownPlayerInput", ShutdownPlayerInput);
    RemoveLevelPlayServices();
    RemovePlayHooks();
    Call("ShutdownEnvironmentLibrary", ShutdownEnvironmentLibrary);
    Call("ReleaseGameResources", ReleaseGameResources);
    Call("SoundManager::Destroy", DestroySoundManager);
    // The wait comes while the popup menus and the save game still exist: the save game reports
    // its problems through the popups, and the loop asks it whether a save is pending.
    Call("WaitForSaveWrite", WaitForSaveWrite);
    Call("FreePopupMenus", FreePopupMenus);
    Call("SaveGame::Shutdown", SaveGame::Shutdown);
    Call("ShutdownGameFonts", ShutdownGameFonts);
}

void StartGame() {
    g_gameStarted = true;
    Call("LayoutPlayerViewports", LayoutPlayerViewports);
    MenuManager::SwitchTo(Tuning::DebugSkipMenu ? kMenuGame : kMenuBoot);
    LogMessage("starting game");
}

// Stays true from StartGame on; ShutdownGame does not clear it.
bool IsGameStarted() { return g_gameStarted; }

UserProfile* GetLoggedInUserHandle() { return g_userHandle; }

UserProfile* RefreshUserHandle() {
    if (GetSlotUserProfile(0) == nullptr) return nullptr;
    // The kept handle would be replaced by a new one from the platform
    // services, which hand out none here.
    g_userHandle = nullptr;
    return g_userHandle;
}

uint64_t SampleFrameClock() {
    BeginFrameTiming();
    return static_cast<uint64_t>(GetFrameTicks());
}

void BeginFrameTimers() {
    EndDebugPanelsFrame();
    EndFrameTiming(MenuManager::GetCurrentMenuId() == kMenuGame);
}

// The argument must be a past sample: 2000 taken at 5000 gives 3000, while a time still to come
// wraps to a huge unsigned value.
uint64_t ElapsedMicroseconds(uint64_t since) { return static_cast<uint64_t>(GetFrameTicks()) - since; }
