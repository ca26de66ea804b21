/*
 * Pauses the game under an overlay menu and takes it through intro, open, outro and closed, one
 * Update at a time. The menu is either built from the loaded resource and owned here or, in a
 * retro world, the HUD's own menu with its pause part shown; m_ownsMenu tells the two apart.
 * Opening halts rumble, sounds and the challenge, and they run again once the immediate form of
 * Close is reached, directly or after the outro. A missing menu does not stop the states from
 * advancing. Game queries and sounds go through the services object.
 */
#include "game/ui/PauseMenu.h"

#include <cstdio>

#include "engine/menu/InteractiveWidget.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuAnimation.h"
#include "engine/menu/MenuKeys.h"
#include "engine/menu/MenuResource.h"
#include "engine/menu/Widget.h"
#include "engine/platform/Events.h"
#include "game/levels/CurrentWorld.h"
#include "game/save/RunRecord.h"
#include "game/ui/GameScreen.h"
#include "game/ui/ScreenFade.h"
#include "game/zavuzi/InputMapping.h"

namespace {
constexpr int kPlayers = 4;
constexpr int kPluses = 4;
// Far past the end of any intro: OpenQuick shows the menu as it ends.
constexpr float kSkipIntroSeconds = 10000.0f;

void PlayOnceNamed(Menu* menu, const char* name) {
    if (MenuAnimation* animation = menu->FindAnimation(name)) menu->PlayAnimationOnce(animation);
}

void ShowHighlight(Menu* menu, const Widget* widget, bool visible) {
    if (widget == nullptr) return;
    char name[64];
    std::snprintf(name, sizeof name, "select%s", widget->name);
    menu->SetWidgetVisible(name, visible);
}

void SetNumber(Menu* menu, const char* element, int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    menu->SetWidgetText(element, text);
}
}  // namespace

PauseMenu::PauseMenu(ScreenFade* fade, GameScreen* screen) : m_screen(screen), m_fade(fade) {}

PauseMenu::~PauseMenu() {
    // A borrowed HUD menu belongs to someone else and must not be deleted here.
    if (m_ownsMenu) delete m_menu;
}

void PauseMenu::SetServices(PauseMenuServices* services) { m_services = services; }

// Without a set object the live game services are used, so callers need no null check.
PauseMenuServices& PauseMenu::Services() { return m_services != nullptr ? *m_services : GetLivePauseMenuServices(); }

bool PauseMenu::IsRetro() { return IsRetroWorld(Services().GetWorld()); }

void PauseMenu::Load() {
    // A retro world borrows the HUD's menu and needs no file. A resource already held is kept, so
    // Unload has one to release.
    if (IsRetro() || m_resource != nullptr) return;
    m_resource = Services().LoadMenuResource();
}

void PauseMenu::Unload() {
    if (m_resource != nullptr) m_resource->Release();
    m_resource = nullptr;
}

// Deletes an owned menu; of a borrowed one it only hides the pause part, since the HUD goes on
// using the rest. It can be called with no menu at all.
void PauseMenu::ReleaseMenu() {
    if (m_ownsMenu) {
        delete m_menu;
    } else if (IsRetro()) {
        if (Menu* retro = Services().GetRetroHudMenu()) retro->SetWidgetVisible("pause", false);
    }
    m_menu = nullptr;
    m_ownsMenu = false;
    // These point to widgets inside the menu that has just been given up.
    for (Widget*& plus : m_plus) plus = nullptr;
}

bool PauseMenu::CanOpen() {
    // The fade must be at rest because a restart from the pause menu uses the same fade object.
    return m_fade->GetMode() == kFadeSteady && Services().IsBossDone() &&
           (m_screen == nullptr || !m_screen->IsRetroTransitionBusy());
}

// May leave m_menu null; the callers set the intro state regardless, and Update then goes straight
// on to open.
void PauseMenu::BuildMenu() {
    // A menu left from an earlier open (a sleep during the outro) goes first.
    ReleaseMenu();
    if (IsRetro()) {
        m_menu = Services().GetRetroHudMenu();
        if (m_menu == nullptr) return;
        m_menu->SetWidgetVisible("pause", true);
        // The HUD's menu is not rebuilt for each pause, so a selection of quit left from the last
        // time has to be undone here.
        m_selection = kPauseSelectResume;
        m_menu->SetWidgetVisible("selectResume", true);
        m_menu->SetWidgetVisible("selectQuit", false);
        PlayOnceNamed(m_menu, "pauseIntro");
        m_menu->Update(0.0f);
        return;
    }
    // Without its file (not loaded, or a stand-in screen) the overlay still
    // pauses and resumes; it only shows nothing.
    if (m_resource == nullptr || m_resource->loaded == 0 || !m_resource->IsReady()) return;
    m_menu = new Menu(m_resource);
    m_ownsMenu = true;
    m_menu->Reset();
    m_menu->SetListener(this);
    for (int i = 0; i < m_menu->widgets.Num(); ++i) {
        Widget* widget = m_menu->widgets[i];
        if (widget->IsFocusable() && widget != m_menu->GetFocus()) ShowHighlight(m_menu, widget, false);
    }
    // "plus1" to "plus4" go to indices 0 to 3. FillMenu sets their alpha, so the lookup has to
    // come first.
    for (int i = 0; i < kPluses; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "plus%d", i + 1);
        m_plus[i] = m_menu->FindWidget(name);
    }
    FillMenu();
    PlayOnceNamed(m_menu, m_quickIntro ? "introQuick" : "Intro");
    m_menu->Update(0.0f);
}

void PauseMenu::FillMenu() {
    PauseMenuServices& s = Services();
    m_menu->SetWidgetText("levelName", s.GetLevelName());
    SetNumber(m_menu, "numGold", s.GetGold());
    SetNumber(m_menu, "totalGold", s.GetGoldTotal());
    char score[32];
    int32_t points = s.GetScore();
    // The formatter takes an unsigned value: a negative score would turn into a huge number, so it
    // shows as 0.
    FormatThousands(score, sizeof score, static_cast<uint64_t>(points > 0 ? points : 0));
    m_menu->SetWidgetText("score", score);
    // Mega shows one plus, Extra four.
    const int pluses = static_cast<int>(s.GetModeLevel()) - 1;
    // A mode level of 2 gives pluses = 1, and only index 0 gets alpha 1. Levels 0 and 1 give -1
    // and 0 and show none.
    for (int k = 0; k < kPluses; ++k)
        if (m_plus[k] != nullptr) m_plus[k]->SetAlpha(pluses > k ? 1.0f : 0.0f);
    const bool keys = s.GetKeyTotal() > 0;
    m_menu->SetWidgetVisible("keyEmpty", keys);
    // One key is enough for the full icon, whatever the total. The empty icon stays visible along
    // with it.
    m_menu->SetWidgetVisible("keyFull", keys && s.GetKeys() >= 1);
    const bool treasure = s.GetTreasureIndex() > 0;
    m_menu->SetWidgetVisible("coinEmpty", treasure);
    m_menu->SetWidgetVisible("coinFull", treasure && s.HasTreasure());
    // The boss level shows its icon in place of the pluses and the gold tag.
    const bool boss = s.GetLevel() == kBossLevelIndex;
    m_menu->SetWidgetVisible("bossIcon", boss);
    m_menu->SetWidgetVisible("pluses", !boss);
    m_menu->SetWidgetVisible("tagGold", !boss);
}

void PauseMenu::Freeze() {
    PauseMenuServices& s = Services();
    for (int player = 0; player < kPlayers; ++player)
        if (s.IsPlayerActive(player)) s.StopRumble(player);
    s.PauseAllSounds();
    s.PauseChallenge();
}

void PauseMenu::Open() {
    m_quickIntro = false;
    BuildMenu();
    m_state = kPauseIntro;
    // Comes before the pause sound is started, so that pausing all sounds does not catch that one
    // too.
    Freeze();
    PlayOnce(&m_pauseCue, IsRetro() ? kPauseSoundRetro : kPauseSound);
    m_pendingEvent = -1;
}

// Opens without the pause sound. The state is still intro after the long step, so the next Update
// starts the idle animation and makes the menu accept input.
void PauseMenu::OpenQuick() {
    m_quickIntro = true;
    BuildMenu();
    m_state = kPauseIntro;
    if (m_menu != nullptr) m_menu->Update(kSkipIntroSeconds);
    Freeze();
    m_pendingEvent = -1;
}

// Only rebuilds the menu: nothing is frozen and no sound plays, so it relies on the pause of an
// earlier open still being in force.
void PauseMenu::Reopen() {
    m_quickIntro = true;
    BuildMenu();
    m_state = kPauseIntro;
}

// The immediate form resumes the game and gives up the menu. The other only starts the outro and
// its sound; the game stays paused until Update finds the outro finished and calls the immediate
// form.
void PauseMenu::Close(bool immediate) {
    if (immediate) {
        Services().ResumeAllSounds();
        Services().ResumeChallenge();
        // Update turns this into closed at its end, and the pause buttons are polled from the
        // Update after that.
        m_state = kPauseClosing;
        ReleaseMenu();
        return;
    }
    // Kept in a member because Update asks for the outro by this name to learn when it has ended.
    m_outroName = IsRetro() ? "pauseOutro" : "Outro";
    if (m_menu != nullptr) {
        MenuAnimation* idle = m_menu->FindAnimation("Idle");
        // The idle animation may finish its current round beside the outro. That does not delay
        // the resume, as Update waits for the outro alone and not for all animations.
        if (m_menu->IsAnimationPlaying(idle)) idle->SetLooping(false);
        PlayOnceNamed(m_menu, m_outroName);
    }
    m_state = kPauseOutro;
    PlayOnce(&m_resumeCue, IsRetro() ? kResumeSoundRetro : kResumeSound);
}

void PauseMenu::Poll() {
    PauseMenuServices& s = Services();
    // The popup pauses the game without asking CanOpen.
    if (s.IsErrorPopupBlocking()) {
        Open();
        return;
    }
    for (int player = 0; player < kPlayers; ++player) {
        // The first active player with a press decides and ends the loop: if players 0 and 2 press
        // together, only player 0 is looked at, and at most one menu opens or one denied sound is
        // requested.
        if (!s.IsPlayerActive(player) || !s.WasPausePressed(player)) continue;
        if (CanOpen() && !s.IsPlayerFinished(player))
            Open();
        else
            PlayOnce(&m_deniedCue, kPauseDeniedSound);
        return;
    }
}

void PauseMenu::Update(float dt) {
    // Comes before the state switch, so an animation that ends in this step is noticed in the same
    // call.
    if (m_menu != nullptr) m_menu->Update(dt);
    switch (m_state) {
        case kPauseClosed:
            Poll();
            break;
        case kPauseIntro:
            if (m_menu == nullptr || m_menu->AreAnimationsStopped()) {
                if (m_menu != nullptr) {
                    if (MenuAnimation* idle = m_menu->FindAnimation("Idle")) m_menu->PlayAnimationLooped(idle);
                }
                m_state = kPauseOpen;
            }
            break;
        case kPauseOpen:
            if (Services().WasBackPressed(0)) OnEvent(kPauseEventResume, nullptr);
            break;
        case kPauseOutro:
            // The game waits for the outro that Close started.
            if (m_menu == nullptr || !m_menu->IsAnimationPlaying(m_outroName)) Close(true);
            break;
        case kPauseRestartFade:
            m_fade->Update();
            if (m_fade->IsDone()) {
                // The game is resumed and the menu given up before the level restarts, so the
                // pause does not carry over into the new run.
                Close(true);
                if (m_screen != nullptr) m_screen->RestartLevel();
            }
            break;
        case kPauseTransition:
            if (m_menu == nullptr || m_menu->AreAnimationsStopped()) {
                if (m_pendingEvent == kPauseEventOptions) {
                    // Set before the push: the next Update to run finds this state and plays the
                    // quick intro again.
                    m_state = kPauseOptions;
                    Services().Push(kMenuOptions);
                } else if (m_pendingEvent == kPauseEventRestart) {
                    m_fade->SetMode(kFadeOut);
                    m_state = kPauseRestartFade;
                } else if (m_pendingEvent == kPauseEventLeaderboards) {
                    m_state = kPauseLeaderboards;
                    Services().Push(kMenuLeaderboards);
                }
            }
            break;
        // The first Update in either state is taken as the return. This holds only while the pause
        // menu gets no updates under the pushed screen.
        case kPauseOptions:
        case kPauseLeaderboards:
            // The pushed screen has been popped.
            if (m_menu != nullptr) PlayOnceNamed(m_menu, "introQuick");
            m_state = kPauseIntro;
            break;
        default:
            break;
    }
    // Runs in each state, closed included, so a pointer to a finished cue is dropped at the next
    // Update.
    ForgetFinished(&m_pauseCue);
    ForgetFinished(&m_resumeCue);
    ForgetFinished(&m_deniedCue);
    if (m_state == kPauseClosing) m_state = kPauseClosed;
}

void PauseMenu::Draw() {
    if (m_state == kPauseClosed || m_menu == nullptr) return;
    // The HUD's menu has to be scaled before it is drawn; an owned menu is drawn as it is.
    if (IsRetro()) Services().ScaleRetroHud(m_menu);
    m_menu->Draw();
}

void PauseMenu::OnEvent(int32_t code, Widget*) {
    switch (code) {
        case kPauseEventResume:
            Close(false);
            break;
        case kPauseEventRestart:
            // Restart differs from the next two cases by this sound; the shared code below stores
            // the event, and Update acts on it after the transition animation.
            PlayOnce(&m_resumeCue, IsRetro() ? kResumeSoundRetro : kResumeSound);
            [[fallthrough]];
        case kPauseEventOptions:
        case kPauseEventLeaderboards: {
            m_pendingEvent = code;
            // Ends the looping idle animation. Left running, it would keep the transition state
            // from ever finding the animations stopped.
            if (m_menu != nullptr) m_menu->StopAnimations();
            m_state = kPauseTransition;
            if (m_menu != nullptr) PlayOnceNamed(m_menu, "transition");
            break;
        }
        case kPauseEventQuit:
            Services().PlaySound(kPauseQuitSound);
            Services().AddQuitTime();
            Services().SwitchTo(kMenuLevelMap);
            break;
        default:
            // 3, the menu's own back, and codes the file should not send.
            break;
    }
}

void PauseMenu::OnFocusMoved(Widget* from, Widget* to) {
    if (m_menu == nullptr) return;
    ShowHighlight(m_menu, from, false);
    ShowHighlight(m_menu, to, true);
    // Focus moves outside the open state shift the highlight silently.
    if (m_state == kPauseOpen) Services().PlaySound(kPauseMoveSound);
}

// For the retro menu, which has two entries and no focus handling here. Exactly one highlight is
// visible after a call with either constant. The menu must exist.
void PauseMenu::Select(int32_t selection) {
    m_selection = selection;
    m_menu->SetWidgetVisible("selectResume", selection == kPauseSelectResume);
    m_menu->SetWidgetVisible("selectQuit", selection == kPauseSelectQuit);
}

bool PauseMenu::OnKeyDown(const InputEvent& event) {
    if (m_state != kPauseOpen) return false;
    // Tested before the null check below, so a pause that shows no menu can still be left with
    // Escape.
    if (MenuKeyCode(event) == kMenuKeyEscape) {
        OnEvent(kPauseEventResume, nullptr);
        return true;
    }
    if (m_menu == nullptr) return false;
    if (IsRetro()) {
        if (IsKeyMenuUp(event)) {
            Select(kPauseSelectResume);
        } else if (IsKeyMenuDown(event)) {
            Select(kPauseSelectQuit);
        } else if (IsKeyMenuAccept(event)) {
            // Accept on quit sends the quit event; a selection of resume sends the same event as
            // Escape.
            OnEvent(m_selection == kPauseSelectQuit ? kPauseEventQuit : kPauseEventResume, nullptr);
        } else {
            return false;
        }
        return true;
    }
    if (!IsKeyMenuAccept(event)) return m_menu->OnKeyDown(event);
    InputEvent accept = event;
    // The menu is given Return for whichever accept key was pressed, as on the options screen.
    accept.key = kMenuKeyReturn;
    return m_menu->OnKeyDown(accept);
}

bool PauseMenu::OnPadButtonDown(const InputEvent& event) {
    if (m_state != kPauseOpen || m_menu == nullptr) return false;
    if (IsRetro()) {
        if (IsPadMenuUp(event)) {
            Select(kPauseSelectResume);
        } else if (IsPadMenuDown(event)) {
            Select(kPauseSelectQuit);
        } else if (IsPadMenuAccept(event)) {
            OnEvent(m_selection == kPauseSelectQuit ? kPauseEventQuit : kPauseEventResume, nullptr);
        } else {
            return false;
        }
        return true;
    }
    // A focused interactive widget takes the event and its answer is final; the back test below is
    // reached only without one.
    if (InteractiveWidget* focused = AsInteractiveWidget(m_menu->GetFocus())) return focused->OnPadButtonDown(event);
    if (!IsGamepadMenuBack(event)) return false;
    // OnEvent does nothing with this code, so the press is merely used up. The resume on back
    // comes from the WasBackPressed poll in Update.
    OnEvent(kMenuEventBack, nullptr);
    return true;
}

bool PauseMenu::OnPadButtonUp(const InputEvent& event) {
    if (m_state != kPauseOpen || m_menu == nullptr) return false;
    InteractiveWidget* focused = AsInteractiveWidget(m_menu->GetFocus());
    return focused != nullptr && focused->OnPadButtonUp(event);
}

void PauseMenu::OnPadRemoved() {
    // Losing a pad matters only to someone playing with it. The automatic pause then obeys the
    // same CanOpen rule as a pressed pause button, but makes no denied sound.
    if (Services().IsKeyboardInputActive()) return;
    if (!IsOpen() && CanOpen()) Open();
}

// Each caller passes the slot of its own sound. While the cue in it still plays, a new request is
// dropped, so quick repeated presses do not stack the sound.
void PauseMenu::PlayOnce(SoundCue** cue, int soundId) {
    if (*cue != nullptr && Services().IsCuePlaying(*cue)) return;
    *cue = Services().PlaySound(soundId);
}

void PauseMenu::ForgetFinished(SoundCue** cue) {
    // An empty slot makes the next PlayOnce start the sound without asking about an old cue.
    if (*cue != nullptr && !Services().IsCuePlaying(*cue)) *cue = nullptr;
}
