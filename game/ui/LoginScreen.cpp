/*
 * Asks whether to sign in online and then moves on to the product menu, whatever the answer. Input
 * is taken only in the choice state; a yes starts connecting, and the platform's callbacks then
 * lead to the outro or back to the choice. EnterState makes these changes, and Update leaves the
 * screen once the outro has played. The calls go Load, IsLoaded until true, Start, Stop, Unload.
 */
#include "game/ui/LoginScreen.h"

#include "engine/math/Matrix4.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuAnimation.h"
#include "engine/menu/MenuResource.h"
#include "engine/platform/LocalUserProfile.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/RenderScene.h"
#include "game/ui/ErrorPopup.h"
#include "game/ui/MainMenuAltScreen.h"
#include "game/ui/MenuMusic.h"
#include "game/ui/ScreenSwitch.h"
#include "game/zavuzi/InputMapping.h"

namespace {

bool IsLocalUserOnline() {
    const LocalUserProfile* user = PlatformServices::GetLocalUser();
    return user != nullptr && user->isOnline != 0;
}

void PlayOnce(Menu* menu, const char* name) {
    if (MenuAnimation* animation = menu->FindAnimation(name)) menu->PlayAnimationOnce(animation);
}

}  // namespace

void LoginScreen::Load() {
    // A repeated Load keeps the reference already held, so a single Unload balances it.
    if (m_menuResource == nullptr) m_menuResource = MenuResource::Load(kLoginMenuFile);
}

bool LoginScreen::IsLoaded() {
    return m_menuResource != nullptr && m_menuResource->loaded != 0 && m_menuResource->IsReady();
}

void LoginScreen::Start() {
    delete m_menu;
    m_menu = new Menu(m_menuResource);
    m_menu->SetListener(this);
    m_menu->Reset();
    // The two widgets and m_yesSelected have to agree, because the input handlers go by the flag
    // while the player sees the widgets.
    m_menu->SetWidgetVisible("selectYes", true);
    m_menu->SetWidgetVisible("selectNo", false);
    m_yesSelected = true;
    PlatformServices::AddListener(this);
    EnterState(kLoginIntro);
}

void LoginScreen::Stop() {
    // Unregistering comes first, so that no sign-in callback reaches the screen once its menu is
    // gone.
    PlatformServices::RemoveListener(this);
    delete m_menu;
    m_menu = nullptr;
    // A sign-in left unanswered must not keep the stack busy.
    if (m_busy) EndScreenBusy();
    m_busy = false;
}

void LoginScreen::Unload() {
    if (m_menuResource != nullptr) m_menuResource->Release();
    m_menuResource = nullptr;
}

void LoginScreen::Update(float dt) {
    if (m_menu == nullptr) return;
    m_menu->Update(dt);
    // Intro and outro play once, so this passes when they end. The checks below cannot both fire
    // in one update, as the first leaves the state at choice.
    if (!m_menu->AreAnimationsStopped()) return;
    if (m_state == kLoginIntro) EnterState(kLoginChoice);
    if (m_state == kLoginOutro) SwitchToScreen(kMenuProducts);
}

void LoginScreen::RenderOverlay(bool) {
    ::RenderScene scene;
    scene.projection.SetOrthographic(0.0f, 1280.0f, 0.0f, 720.0f, 0.0f, 1.0f);
    scene.Begin(Matrix4::Identity);
    if (m_menu != nullptr) m_menu->Draw();
    scene.End();
}

void LoginScreen::OnNoticeClosed(int id) {
    // Closing the barred notice is what finally leaves the connecting state after a refused
    // sign-in.
    if (id != kNoticeOnlineBarred) return;
    PlatformServices::CancelConnect();
    EnterState(kLoginOutro);
}

bool LoginScreen::OnButtonDown(const InputEvent& event) {
    if (m_state != kLoginChoice || m_menu == nullptr) return false;
    if (IsKeyMenuAccept(event)) {
        Answer(false);
        return true;
    }
    // Right counts only on yes and left only on no, so the selection does not wrap. Other presses
    // return false as not handled.
    if ((m_yesSelected && IsKeyMenuRight(event)) || (!m_yesSelected && IsKeyMenuLeft(event))) {
        SwapSelection();
        return true;
    }
    return false;
}

bool LoginScreen::OnPadButtonDown(const InputEvent& event) {
    if (m_state != kLoginChoice || m_menu == nullptr) return false;
    if (IsPadMenuAccept(event)) {
        Answer(true);
        return true;
    }
    if ((m_yesSelected && IsPadMenuRight(event)) || (!m_yesSelected && IsPadMenuLeft(event))) {
        SwapSelection();
        return true;
    }
    return false;
}

void LoginScreen::OnConnected() {
    EndConnecting();
    EnterState(kLoginOutro);
}

void LoginScreen::OnConnectFailed(int32_t allowed) {
    EndConnecting();
    if (allowed == 0) {
        // The state stays at connecting while the notice is up, so accept and direction presses
        // are ignored until OnNoticeClosed.
        ErrorPopup::ShowNotice(kNoticeOnlineBarred);
        return;
    }
    EnterState(kLoginChoice);
}

// The state is recorded at the bottom, so each early return leaves the old one, or the one a
// nested call has set, in place.
void LoginScreen::EnterState(int32_t state) {
    if (m_menu == nullptr) return;
    switch (state) {
        case kLoginIntro:
            PlayOnce(m_menu, "intro");
            break;
        case kLoginChoice:
            if (MenuAnimation* idle = m_menu->FindAnimation("idle")) m_menu->PlayAnimationLooped(idle);
            break;
        case kLoginConnecting:
            PlatformServices::CancelConnect();
            if (IsLocalUserOnline()) {
                // Already online, so there is nothing to wait for. The return keeps the nested
                // call's outro state from being overwritten with connecting.
                EnterState(kLoginOutro);
                return;
            }
            // No sign-in could start: the choice stays as it is.
            if (!PlatformServices::BeginConnect()) return;
            if (MenuAnimation* connecting = m_menu->FindAnimation("connecting"))
                m_menu->PlayAnimationLooped(connecting);
            // m_busy records that this screen holds the stack busy, so each begin is matched by
            // one end, in EndConnecting or in Stop.
            if (!m_busy) BeginScreenBusy();
            m_busy = true;
            break;
        case kLoginOutro:
            // The looping idle or connecting animation has to stop, or the menu would never count
            // as stopped and Update would not switch screens.
            m_menu->StopAnimations();
            PlayOnce(m_menu, "outro");
            break;
        default:
            return;
    }
    m_state = state;
}

void LoginScreen::Answer(bool fromPad) {
    if (m_yesSelected) {
        PlayMenuAcceptSound();
        EnterState(kLoginConnecting);
        return;
    }
    PlayMenuBackSound();
    // Only a no from a pad also cancels the connection; a no from the keyboard just plays the
    // outro.
    if (fromPad) PlatformServices::CancelConnect();
    EnterState(kLoginOutro);
}

void LoginScreen::SwapSelection() {
    m_yesSelected = !m_yesSelected;
    m_menu->SetWidgetVisible("selectYes", m_yesSelected);
    m_menu->SetWidgetVisible("selectNo", !m_yesSelected);
}

// Both callbacks come through here before they choose the next state. The m_busy test makes it
// harmless when no busy period was begun.
void LoginScreen::EndConnecting() {
    if (m_menu != nullptr) {
        // It ends its pass rather than stopping at once.
        if (MenuAnimation* connecting = m_menu->FindAnimation("connecting")) connecting->SetLooping(false);
    }
    if (m_busy) EndScreenBusy();
    m_busy = false;
}
