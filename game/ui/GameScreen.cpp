/*
 * Runs one level from loading to leaving it, including the detour into a retro world. Load settles
 * world, level and character, Start builds the level's objects, Update advances them and watches
 * for the end, and Stop and Unload take things down again. Two small state machines decide what an
 * update does: m_retroState and the mode of m_fade, which the pause menu is also given. A detour
 * goes through this same screen twice, since StartRetroTransition only notes the target, Update
 * requests the switch and the following Load applies it.
 */
#include "game/ui/GameScreen.h"

#include "game/levels/CurrentWorld.h"
#include "game/ui/GameDrawServices.h"
#include "game/ui/GameScreenServices.h"

namespace {
constexpr float kLevelEndSeconds = 7.5f;
constexpr float kShortLevelEndSeconds = 3.0f;
constexpr int32_t kFadeStep = 8;
constexpr uint32_t kBannerBeat = 9;
constexpr float kMusicFadeSeconds = 0.5f;
constexpr int kRetroCharacter = 5;
constexpr int kSoundRetroDefeat = 53;
constexpr int kSoundRetroWarp = 33;
}  // namespace

// Counts its own ticks up to 9 instead of using the argument, so clearing m_beatCount in Start or
// RestartLevel starts the count afresh. The ninth plays the outro outside retro worlds; later
// ticks return at once.
void GameScreenBeatListener::OnTick(uint32_t) {
    if (m_owner->m_beatCount >= kBannerBeat) return;
    ++m_owner->m_beatCount;
    if (m_owner->m_beatCount == kBannerBeat && !m_owner->IsCurrentWorldRetro()) m_owner->Services().PlayStartOutro();
}

GameScreen::GameScreen()
    : MenuScreen(kMenuGame),
      m_fade(kFadeIn, kFadeStep, Color(0, 0, 0, 255)),
      m_pauseMenu(&m_fade, this),
      m_levelEndTimer(kLevelEndSeconds),
      m_beatListener(this) {}

void GameScreen::SetServices(GameScreenServices* services) { m_services = services; }

GameScreenServices& GameScreen::Services() { return m_services != nullptr ? *m_services : GetLiveGameScreenServices(); }

void GameScreen::SetDrawServices(GameDrawServices* services) { m_drawServices = services; }

GameDrawServices& GameScreen::DrawServices() {
    return m_drawServices != nullptr ? *m_drawServices : GetLiveGameDrawServices();
}

bool GameScreen::IsCurrentWorldRetro() { return IsRetroWorld(Services().GetWorld()); }

bool GameScreen::WantsDepthOfField() { return !IsCurrentWorldRetro(); }

void GameScreen::SetLevelEndTimer() {
    m_levelEndTimer.Start(IsCurrentWorldRetro() ? kShortLevelEndSeconds : kLevelEndSeconds);
}

void GameScreen::Init() {
    m_pauseMenu.Init();
    SetLevelEndTimer();
    Services().RequestRetroMenu();
    Services().LoadTuning();
}

void GameScreen::Shutdown() {
    m_pauseMenu.ReleaseMenu();
    Services().ReleaseRetroMenu();
}

void GameScreen::Load() {
    GameScreenServices& s = Services();
    // The menu's file may still be on its way (the in-game screen can be the
    // first screen); then Start builds it, after IsLoaded has waited.
    if (s.IsRetroMenuReady()) s.BuildRetroMenu();
    // The game's first screen (the debug start past the menus) has no world
    // chosen yet and nobody signed in: the first level, player 0 on the keyboard.
    if (s.GetWorld() < 0) {
        s.SetWorld(0);
        s.SetLevel(0);
    }
    if (!s.IsAnyPlayerActive()) s.SignInFirstPlayer();
    if (m_retroState == kRetroSwitching) {
        // The world changes only here, not in StartRetroTransition, so the level being left can
        // still be stopped under its own world. Return level and saved character were noted before
        // the switch and must not be overwritten now.
        s.SetWorld(m_retroWorld);
        s.SetLevel(m_retroLevel);
        s.SetCharacter(kRetroCharacter, 0);
        m_retroState = kRetroInRetro;
    } else if (IsCurrentWorldRetro()) {
        // Entered directly, there is no level to go back to; -1 keeps a later win from marking one
        // completed.
        m_returnWorld = -1;
        m_returnLevel = -1;
        // Read before SetCharacter below replaces them; Stop puts them back.
        m_savedCharacter = s.GetCharacter();
        m_savedCostume = s.GetCostume();
        m_retroState = kRetroInRetro;
        s.SetCharacter(kRetroCharacter, 0);
    } else {
        m_returnWorld = -1;
        m_returnLevel = -1;
        m_retroState = kRetroNone;
    }
    int world = s.GetWorld();
    if (world >= 0 && world < kMainWorldCount) s.LoadWorldSounds(world);
    s.PrepareFirstStem();
    s.CreateChallenge();
    m_pauseMenu.Load();
    s.LoadHud();
}

bool GameScreen::IsLoaded() { return Services().IsRetroMenuReady() && MenuScreen::IsLoaded(); }

void GameScreen::Start() {
    GameScreenServices& s = Services();
    if (!s.HasRetroMenu()) s.BuildRetroMenu();
    s.CreatePhysicsWorld();
    s.CreateRailList();
    s.CreateDebugPlot();
    s.SetOverlayCameraOrthographic();
    m_fade.SetColor(Color(0, 0, 0, 255));
    m_fade.SetMode(kFadeIn);
    SetLevelEndTimer();
    s.ResetRunRecords();
    s.StartChallenge();
    s.StartHud();
    m_pauseMenu.Reset();
    s.ResetRaceState();
    float x = 0.0f;
    float y = 0.0f;
    s.GetStart(&x, &y);
    s.ResetPlayers(x, y, false);
    s.StartRunIns();
    // The run-in moved the runners after their reset laid the trails out.
    s.LayOutPlayerTrails();
    m_beatCount = 0;
    m_keyPalacePending = false;
    m_characterUnlockPending = false;
    s.SpawnDueBeats();
    // The listener is a member of this screen, so Stop has to remove it before the screen goes
    // away.
    s.AddBeatListener(&m_beatListener);
}

void GameScreen::PauseIfPlaying() {
    if (!m_pauseMenu.IsOpen() && m_pauseMenu.CanOpen() && !Services().IsPlayerFinished()) m_pauseMenu.Open();
}

void GameScreen::Update(float dt) {
    GameScreenServices& s = Services();
    // Stays paused for as long as the window has no focus.
    if (s.IsFocusLost()) PauseIfPlaying();
    // During the intro the level stands still; once the animations have stopped, the screen
    // switches to itself and Load enters the retro world.
    if (m_retroState == kRetroIntro) {
        s.UpdateRetroMenu(dt);
        if (s.AreRetroAnimationsStopped()) {
            m_retroState = kRetroSwitching;
            s.SwitchTo(kMenuGame);
        }
        EndStep(dt);
        return;
    }
    if (m_pauseMenu.IsOpen()) {
        // The sounds stay paused; the sound system keeps running.
        s.UpdateSound(0.0f);
        EndStep(dt);
        return;
    }
    s.UpdateSound(dt);
    if (m_retroState == kRetroInRetro || m_retroState == kRetroShowingResult) s.UpdateRetroMenu(dt);
    s.UpdateHud(dt);
    // While the result shows, only sound, retro menu and HUD run; the challenge, players and pause
    // menu stand still until it is done.
    if (m_retroState == kRetroShowingResult) {
        if (s.IsRetroResultDone()) {
            m_retroState = kRetroNone;
            s.SwitchTo(kMenuLevelMap);
        }
        return;
    }
    m_fade.Update();
    s.StepChallenge(dt);
    s.UpdatePlayers(dt);
    // The timer runs only once the level is complete, so the update that completes it takes
    // nothing off. A runner at the target or missed sets the wait to 3 seconds.
    if (s.IsLevelComplete()) {
        m_levelEndTimer.Update(dt);
    } else if (s.IsRaceFinished()) {
        if (s.IsAnyPlayerAtTheTargetOrMissed()) m_levelEndTimer.Start(kShortLevelEndSeconds);
        s.CompleteLevel();
    }
    s.UpdateBeatClock(dt);
    // Running out of lives shows the lost result. The state changes here, which keeps
    // UpdateLevelEnd below from turning the same update into a win.
    if (IsCurrentWorldRetro() && m_retroState == kRetroInRetro && s.GetLives() <= 0) {
        m_retroWon = false;
        s.CueRetroStem();
        s.PlaySound(kSoundRetroDefeat, 1.0f);
        s.ShowRetroResult(false);
        m_retroState = kRetroShowingResult;
    }
    if (UpdateLevelEnd()) return;
    EndStep(dt);
}

void GameScreen::EndStep(float dt) {
    m_pauseMenu.Update(dt);
    Services().UpdateDebugPlot();
}

// Moves the fade on by at most one mode per call: fade-in to steady, steady to fade-out when the
// level is complete and its timer is at 0, and from full black to the next screen. Only that last
// step returns true.
bool GameScreen::UpdateLevelEnd() {
    GameScreenServices& s = Services();
    if (!m_fade.IsDone()) return false;
    if (m_fade.GetMode() == kFadeIn) {
        m_fade.SetMode(kFadeSteady);
        return false;
    }
    if (m_fade.GetMode() == kFadeSteady) {
        if (!s.IsLevelComplete() || m_levelEndTimer.GetRemaining() != 0.0f) return false;
        // An ordinary level fades out; a retro level has its result shown instead and leaves
        // through Update.
        if (m_retroState == kRetroNone) {
            s.FadeOutMusic(kMusicFadeSeconds);
            m_fade.SetMode(kFadeOut);
        } else if (m_retroState != kRetroShowingResult) {
            m_retroWon = true;
            if (m_returnWorld >= 0 && m_returnLevel >= 0) s.MarkLevelCompleted(m_returnWorld, m_returnLevel);
            s.ShowRetroResult(true);
            m_retroState = kRetroShowingResult;
        }
        return false;
    }
    // Fully black: the screen that follows the level.
    if (s.GetLevel() == kBossLevelIndex) {
        s.SwitchTo(kMenuLevelResults);
    } else if (m_keyPalacePending) {
        s.SwitchTo(kMenuKeyPalaceUnlock);
        s.NoteKeyUnlocked();
    } else if (m_characterUnlockPending) {
        s.SwitchTo(kMenuCharacterUnlocked);
    } else {
        s.SwitchTo(kMenuLevelResults);
    }
    s.MarkLevelCompleted(s.GetWorld(), s.GetLevel());
    return true;
}

void GameScreen::PostUpdate(float time) {
    if (m_pauseMenu.IsOpen()) return;
    GameScreenServices& s = Services();
    s.UpdateEffectPools(time);
    s.UpdateChallenge(time);
    s.UpdatePlayerEffects(time);
    s.SetDepthOfFieldFocus();
}

void GameScreen::OnCovered() { m_pauseMenu.ReleaseMenu(); }

void GameScreen::OnResumed() { m_pauseMenu.Reopen(); }

bool GameScreen::OnButtonDown(const InputEvent& event) { return m_pauseMenu.IsOpen() && m_pauseMenu.OnKeyDown(event); }

bool GameScreen::OnPadButtonDown(const InputEvent& event) {
    return m_pauseMenu.IsOpen() && m_pauseMenu.OnPadButtonDown(event);
}

bool GameScreen::OnPadButtonUp(const InputEvent& event) {
    return m_pauseMenu.IsOpen() && m_pauseMenu.OnPadButtonUp(event);
}

void GameScreen::OnPadDisconnected(const InputEvent&) { m_pauseMenu.OnPadRemoved(); }

void GameScreen::Stop() {
    GameScreenServices& s = Services();
    s.RemoveBeatListener(&m_beatListener);
    if (!IsCurrentWorldRetro()) s.ReleaseShadowMap();
    DrawServices().ReleaseScene();
    s.ClearEffectPools();
    s.StopAllSounds();
    // From here on the reverse order of Start: the challenge goes before the plot, rail list and
    // physics world created ahead of it.
    s.EndChallenge();
    s.DestroyDebugPlot();
    s.DestroyRailList();
    s.DestroyPhysicsWorld();
    m_pauseMenu.ReleaseMenu();
    m_pauseMenu.Reset();
    s.StopHud();
    s.DeleteRetroMenu();
    // The world is still the one just played, so a retro world here means a borrowed character to
    // hand back; character 0 steps in when the saved one is not available.
    if (!IsCurrentWorldRetro()) {
        if (!s.IsCharacterAvailable(s.GetCharacter())) s.SetCharacter(0, 0);
    } else if (s.IsCharacterAvailable(m_savedCharacter)) {
        s.SetCharacter(m_savedCharacter, m_savedCostume);
    } else {
        s.SetCharacter(0, 0);
    }
}

void GameScreen::Unload() {
    GameScreenServices& s = Services();
    int world = s.GetWorld();
    if (world >= 0 && world < kMainWorldCount) s.UnloadWorldSounds(world);
    m_pauseMenu.Unload();
    s.UnloadHud();
}

void GameScreen::PauseOnFocusLost() { PauseIfPlaying(); }

void GameScreen::PauseOnSleep() {
    // Unlike PauseIfPlaying, this also acts on a menu that is just closing, provided CanOpen
    // allows it.
    if (m_pauseMenu.IsOpen() && !m_pauseMenu.IsClosing()) return;
    if (m_pauseMenu.CanOpen() && !Services().IsPlayerFinished()) m_pauseMenu.OpenQuick();
}

void GameScreen::StartRetroTransition(int world, int level) {
    // An invalid target leaves everything untouched; levels run from 0 to kBossLevelIndex
    // inclusive.
    if (!IsRetroWorld(world) || level < 0 || level > kBossLevelIndex) return;
    GameScreenServices& s = Services();
    m_retroWorld = world;
    m_retroLevel = level;
    m_returnWorld = s.GetWorld();
    m_returnLevel = s.GetLevel();
    m_savedCharacter = s.GetCharacter();
    m_savedCostume = s.GetCostume();
    s.PlayRetroIntro();
    s.StopLevelMusic();
    s.FadeOutSounds(0);
    // Started after the fade-out call, which would otherwise take in this sound too.
    s.PlaySound(kSoundRetroWarp, 1.0f);
    s.UnlockLevel(world, level);
    m_retroState = kRetroIntro;
}

bool GameScreen::GetRetroTransition(int* world, int* level) const {
    // Outputs are written only in these two states; after Load the target is the current world.
    if (m_retroState != kRetroIntro && m_retroState != kRetroSwitching) return false;
    *world = m_retroWorld;
    *level = m_retroLevel;
    return true;
}

void GameScreen::CompleteLevelNow() { Services().CompleteLevel(); }

// Replays the level on the objects Start created: physics world, rail list and beat listener stay.
// Clearing m_beatCount therefore lets the same listener count to its ninth beat again.
void GameScreen::RestartLevel() {
    GameScreenServices& s = Services();
    s.RestartBeatClock();
    s.FinishChallenge();
    // As at the start: a finish countdown that had run out would end the
    // restarted level again at once.
    s.ResetRaceState();
    float x = 0.0f;
    float y = 0.0f;
    s.GetStart(&x, &y);
    s.ResetPlayers(x, y, true);
    s.StartRunIns();
    s.LayOutPlayerTrails();
    m_pauseMenu.Reset();
    s.RestartHud();
    m_fade.SetColor(Color(0, 0, 0, 255));
    m_fade.SetMode(kFadeIn);
    s.RestartLevelMusic();
    m_beatCount = 0;
}

bool GameScreen::IsRetroTransitionBusy() const {
    // Play inside the retro world, kRetroInRetro, does not count as busy.
    return m_retroState == kRetroIntro || m_retroState == kRetroSwitching || m_retroState == kRetroShowingResult;
}

MenuResource* GameScreen::GetRetroTransitionResource() { return Services().GetRetroMenuResource(); }
