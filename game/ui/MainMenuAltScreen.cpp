/*
 * Drives the front menu as a small state machine that Update steps once a frame: the intro runs
 * out into idle, a chosen button moves it to leaving, and Leave changes screen when the outro has
 * ended. The chosen code waits in m_pendingEvent between OnMenuEvent and Leave. Load must come
 * before Start, which builds the Menu from the loaded resource; Stop deletes only that Menu, so
 * Start can run again without a new Load. Sign-in results arrive as listener calls and merely set
 * the state for the next Update. The world preview runs beside this, limited by what the save game
 * has unlocked.
 */
#include "game/ui/MainMenuAltScreen.h"

#include <cstdio>

#include "engine/math/Matrix4.h"
#include "engine/menu/ButtonWidget.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuAnimation.h"
#include "engine/menu/MenuResource.h"
#include "engine/menu/SubMenuWidget.h"
#include "engine/menu/Widget.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/RenderScene.h"
#include "engine/resource/ResourceCache.h"
#include "game/levels/GameResourcePools.h"
#include "game/levels/play/LevelResults.h"
#include "game/save/SaveGame.h"
#include "game/save/SaveGameStorage.h"
#include "game/ui/ErrorPopup.h"
#include "game/ui/MenuMusic.h"
#include "game/ui/ProfileStorageMachine.h"
#include "game/ui/ScreenSwitch.h"
#include "game/zavuzi/InputMapping.h"
#include "game/zavuzi/PlayerInput.h"

namespace {

constexpr int kMenuPool = 2;
constexpr int kMainMenuPresence = 8;
constexpr SoundId kMainMenuTrack = 183;
constexpr int kWorldPictures = 5;
// The previews run over worlds 1 to 4 beside world 0.
constexpr int kLastPreviewedWorld = 4;

bool NobodyOnline() { return false; }

// Both hooks hold a function at all times, because their setters turn null into the default; the
// calls below therefore need no null check.
void (*g_quit)(int32_t) = RequestQuit;
bool (*g_userOnline)() = NobodyOnline;

// "select" followed by the widget's name.
void SetHighlight(Menu* menu, const Widget* widget, bool visible) {
    // The buffer leaves 57 characters for the widget's name after "select"; snprintf cuts a longer
    // one, and the lookup would then use the shortened name.
    char name[64];
    std::snprintf(name, sizeof name, "select%s", widget->name);
    menu->SetWidgetVisible(name, visible);
}

// The codes accepted here must match the cases in Leave. A code added only here would play the
// outro and then stay in kMainMenuLeaving, where buttons are ignored, since Leave would do nothing
// for it.
bool LeavesWithOutro(int32_t code) {
    switch (code) {
        case kMainMenuPlay:
        case kMainMenuRewards:
        case kMainMenuOptions:
        case kMainMenuLeaderboards:
        case kMainMenuStats:
        case kMainMenuQuit:
            return true;
        default:
            return false;
    }
}

}  // namespace

void MainMenuAltScreen::SetQuitRequester(void (*requester)(int32_t)) {
    g_quit = requester != nullptr ? requester : RequestQuit;
}

void MainMenuAltScreen::SetUserOnlineSource(bool (*source)()) {
    g_userOnline = source != nullptr ? source : NobodyOnline;
}

void MainMenuAltScreen::Load() {
    {
        ResourceCacheScope scope(GetGameResourcePool(kMenuPool));
        // A second Load keeps the resource it already has, so the single Release in Unload stays
        // in balance.
        if (m_menuResource == nullptr) m_menuResource = MenuResource::Load(kMainMenuFile);
    }
    if (!AreMenuSoundsRequested()) LoadMenuSounds();
}

void MainMenuAltScreen::Start() {
    PlatformServices::AddListener(this);
    m_state = kMainMenuIntro;
    m_pendingEvent = 0;
    // Covers a Start that follows another without a Stop between them; after Stop the pointer is
    // null and the delete does nothing.
    delete m_menu;
    m_menu = new Menu(m_menuResource);
    m_menu->SetListener(this);
    m_menu->Reset();
    for (int i = 0; i < m_menu->widgets.Num(); ++i) {
        Widget* widget = m_menu->widgets[i];
        // Later highlight changes come from focus moves alone, so the starting picture must be
        // right: each focusable widget except the focused one loses its highlight here.
        if (widget->IsFocusable() && widget != m_menu->GetFocus()) SetHighlight(m_menu, widget, false);
        if (widget->GetType() == kWidgetSubMenu) {
            Menu* nested = static_cast<SubMenuWidget*>(widget)->nested;
            if (nested != nullptr) {
                if (MenuAnimation* run = nested->FindAnimation("mgRun")) nested->PlayAnimationLooped(run);
            }
        }
    }
    if (MenuAnimation* intro = m_menu->FindAnimation("intro")) m_menu->PlayAnimationOnce(intro);
    // Stays set while the save game is still loading; Update then calls RefreshPreview on the
    // first frame after the load has ended.
    m_worldsPending = true;
    ShowWorldPicture(1);
    m_lastPreviewWorld = 0;
    m_previewWorld = 0;
    m_previewAnimation = nullptr;
    SetRichPresence(kMainMenuPresence);
    // The state is still the intro, so this only works out the range of worlds; the first preview
    // animation starts when the intro ends.
    if (!SaveGame::IsLoadPending()) RefreshPreview();
    ShowButtonPrompts(IsKeyboardInputActive());
    // On a return from a pushed screen the player is normally still active. Starting it again
    // would append all its tracks a second time, so then only the switch below is made.
    if (!IsMenuMusicActive()) {
        StartMenuMusic();
        PrimeMenuMusic();
    }
    SwitchMenuMusic(kMainMenuTrack);
}

void MainMenuAltScreen::Stop() {
    PlatformServices::RemoveListener(this);
    delete m_menu;
    m_menu = nullptr;
    // The animation was looked up in the menu just deleted, so the pointer is dropped along with
    // it.
    m_previewAnimation = nullptr;
}

void MainMenuAltScreen::Unload() {
    if (m_menuResource != nullptr) m_menuResource->Release();
    m_menuResource = nullptr;
}

void MainMenuAltScreen::Update(float dt) {
    if (m_menu == nullptr) return;
    // The menu advances first, so the state checks below see animations that ended in this same
    // frame.
    m_menu->Update(dt);
    if (m_worldsPending && !SaveGame::IsLoadPending()) RefreshPreview();
    switch (m_state) {
        case kMainMenuIntro:
            if (m_menu->AreAnimationsStopped()) {
                if (MenuAnimation* idle = m_menu->FindAnimation("idle")) m_menu->PlayAnimationLooped(idle);
                // RefreshPreview and Start both leave m_previewWorld at 0, so the cycle opens with
                // "idleWorld1".
                ShowWorldPreview(m_previewWorld);
                m_state = kMainMenuIdle;
            }
            break;
        case kMainMenuIdle:
            NextPreview();
            break;
        case kMainMenuConnected: {
            // The code is taken and the state set to idle before OnMenuEvent, because that call
            // may store the code again and set kMainMenuLeaving; doing it afterwards would undo
            // the choice. A code of 0 starts no outro and the menu simply stays idle.
            int32_t code = m_pendingEvent;
            m_pendingEvent = 0;
            m_state = kMainMenuIdle;
            OnMenuEvent(code, nullptr);
            NextPreview();
            break;
        }
        case kMainMenuLeaving: {
            MenuAnimation* outro = m_menu->FindAnimation("outro");
            // A menu file without an outro leaves on the first update after the choice.
            if (outro == nullptr || !m_menu->IsAnimationPlaying(outro)) Leave();
            break;
        }
    }
}

void MainMenuAltScreen::RenderOverlay(bool smallView) {
    ::RenderScene scene;
    scene.projection.SetOrthographic(0.0f, smallView ? 854.0f : 1280.0f, 0.0f, smallView ? 480.0f : 720.0f, 0.0f, 1.0f);
    scene.Begin(Matrix4::Identity);
    if (!smallView && m_menu != nullptr) m_menu->Draw();
    scene.End();
}

void MainMenuAltScreen::OnNoticeClosed(int id) { ProfileStorageMachine::OnNoticeClosed(id); }

void MainMenuAltScreen::OnQuestionAccepted(int id) {
    // The go-online question belongs to this menu and accepting it needs no step here; other
    // answers go on to the storage follow-up.
    if (id != kQuestionGoOnline) ProfileStorageMachine::OnQuestionAccepted(id);
}

void MainMenuAltScreen::OnQuestionDeclined(int id) {
    if (id != kQuestionGoOnline) {
        ProfileStorageMachine::OnQuestionDeclined(id);
        return;
    }
    // Staying offline ends a sign-in that was under way.
    if (m_menu != nullptr && m_menu->IsAnimationPlaying("connecting")) {
        EndConnecting();
        // Forgets the button that led to the sign-in, so a later connection has no old choice to
        // act on.
        m_state = kMainMenuIdle;
        m_pendingEvent = 0;
    }
}

bool MainMenuAltScreen::OnButtonDown(const InputEvent& event) {
    // Outside idle the press is returned as not handled. This keeps a second button from replacing
    // m_pendingEvent while the outro plays.
    if (m_state != kMainMenuIdle || m_menu == nullptr) return false;
    if (!IsKeyMenuAccept(event)) return m_menu->OnKeyDown(event);
    if (ButtonWidget* button = AsButtonWidget(m_menu->GetFocus())) OnMenuEvent(button->eventCode, button);
    // An accept key counts as handled even when the focus is on no button.
    return true;
}

bool MainMenuAltScreen::OnPadButtonDown(const InputEvent& event) {
    if (m_state != kMainMenuIdle || m_menu == nullptr) return false;
    return m_menu->OnPadButtonDown(event);
}

void MainMenuAltScreen::OnInputModeChanged(bool keyboard) { ShowButtonPrompts(keyboard); }

void MainMenuAltScreen::OnMenuEvent(int32_t code, Widget*) {
    // Back, 25 and codes the menu does not know leave the screen idle.
    if (!LeavesWithOutro(code)) return;
    if (MenuAnimation* outro = m_menu->FindAnimation("outro")) m_menu->PlayAnimationOnce(outro);
    m_state = kMainMenuLeaving;
    // Leave reads this code once the outro has ended; until then the state alone blocks further
    // choices.
    m_pendingEvent = code;
    PlayMenuAcceptSound();
}

void MainMenuAltScreen::OnMenuFocusMoved(Widget* from, Widget* to) {
    if (m_menu == nullptr) return;
    if (from != nullptr) SetHighlight(m_menu, from, false);
    if (to != nullptr) SetHighlight(m_menu, to, true);
    // Highlights follow the focus in each state, but a move during the intro or the outro makes no
    // sound.
    if (m_state == kMainMenuIdle) PlayMenuMoveSound();
}

void MainMenuAltScreen::OnSignedIn() {
    // Only marks the result; the next Update replays the pending button through OnMenuEvent.
    m_state = kMainMenuConnected;
    EndConnecting();
}

void MainMenuAltScreen::OnSignInFailed(int32_t allowed) {
    if (allowed == 0) ErrorPopup::ShowNotice(kNoticeOnlineBarred);
    // With the default source nobody counts as online, so a failed sign-in is then cancelled each
    // time.
    if (!g_userOnline()) PlatformServices::CancelConnect();
    EndConnecting();
    m_state = kMainMenuIdle;
    m_pendingEvent = 0;
}

// Runs once per Start, as soon as the save game can be read, and takes the highest unlocked world
// as the end of the cycle. With worlds 1 and 2 unlocked m_lastPreviewWorld becomes 2; with neither
// it stays 0.
void MainMenuAltScreen::RefreshPreview() {
    m_worldsPending = false;
    ShowWorldPicture(1);
    m_lastPreviewWorld = 0;
    for (int w = 1; w <= kLastPreviewedWorld; ++w)
        if (SaveGame::IsWorldUnlocked(w)) m_lastPreviewWorld = w;
    m_previewWorld = 0;
    if (m_previewAnimation != nullptr) m_previewAnimation->Stop();
    m_previewAnimation = nullptr;
    // A load that outlasted the intro: the previews start again from world 1
    // rather than stand still.
    if (m_state == kMainMenuIdle) ShowWorldPreview(0);
}

void MainMenuAltScreen::ShowWorldPreview(int world) {
    // Ends the previous preview before its pointer is replaced, as nothing else would stop it
    // afterwards.
    if (m_previewAnimation != nullptr) m_previewAnimation->Stop();
    char name[32];
    // Worlds count from 0 in the code but from 1 in the menu file: world 2 plays "idleWorld3" and
    // shows "world3". If the animation is missing the picture still changes, but the null pointer
    // makes NextPreview hold the cycle there.
    std::snprintf(name, sizeof name, "idleWorld%d", world + 1);
    m_previewAnimation = m_menu->FindAnimation(name);
    if (m_previewAnimation != nullptr) m_menu->PlayAnimationOnce(m_previewAnimation);
    ShowWorldPicture(world + 1);
}

void MainMenuAltScreen::ShowWorldPicture(int shown) {
    for (int i = 1; i <= kWorldPictures; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "world%d", i);
        m_menu->SetWidgetVisible(name, i == shown);
    }
}

void MainMenuAltScreen::NextPreview() {
    if (m_previewAnimation == nullptr || m_menu->IsAnimationPlaying(m_previewAnimation)) return;
    // Wraps after the last world: with m_lastPreviewWorld 2 the order is 0, 1, 2, 0. With 0 the
    // same preview is played again.
    m_previewWorld = m_previewWorld + 1 > m_lastPreviewWorld ? 0 : m_previewWorld + 1;
    ShowWorldPreview(m_previewWorld);
}

// Update calls this each frame while the state is kMainMenuLeaving. Play, statistics, rewards and
// quit keep that state, so input stays blocked, and the cleared code sends repeated calls to the
// default case.
void MainMenuAltScreen::Leave() {
    int32_t code = m_pendingEvent;
    // Once: the screen stays until the next frame carries the change out.
    m_pendingEvent = 0;
    switch (code) {
        case kMainMenuPlay:
            SwitchToScreen(kMenuWorldMap);
            break;
        case kMainMenuOptions:
            // A pushed screen comes back to this object, so the leaving state ends here; OnResumed
            // then runs Start, which sets the intro again.
            m_state = kMainMenuIdle;
            PushScreen(kMenuOptions);
            break;
        case kMainMenuLeaderboards:
            m_state = kMainMenuIdle;
            PushScreen(kMenuLeaderboards);
            break;
        case kMainMenuStats:
            SwitchToScreen(kMenuStats);
            break;
        case kMainMenuRewards:
            SwitchToScreen(kMenuRewards);
            break;
        case kMainMenuQuit:
            g_quit(0);
            break;
        default:
            break;
    }
}

void MainMenuAltScreen::ShowButtonPrompts(bool keyboard) {
    if (m_menu == nullptr) return;
    m_menu->SetWidgetVisible("buttonsDefault", keyboard);
    m_menu->SetWidgetVisible("buttonsController", !keyboard);
}

void MainMenuAltScreen::EndConnecting() {
    if (m_menu == nullptr) return;
    // It ends its pass rather than stopping at once.
    if (MenuAnimation* connecting = m_menu->FindAnimation("connecting")) connecting->SetLooping(false);
    m_menu->SetWidgetVisible("buttons", true);
}
