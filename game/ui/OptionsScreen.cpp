/*
 * Runs the options menu as a state machine: an intro leads to the active state, a choice starts an
 * outro, and the outro ends in a push, a pop or a wait for the beat that brings the next intro.
 * Input and menu events count only while active and go through BeginOutro, which stores what is to
 * follow; Update carries out pushes and the pop, OnTick the page changes. Load has to come before
 * Start, which builds the menu from the loaded resource. Being covered deletes the menu and being
 * resumed builds a new one.
 */
#include "game/ui/OptionsScreen.h"

#include <cstdio>

#include "engine/math/Matrix4.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuAnimation.h"
#include "engine/menu/MenuKeys.h"
#include "engine/menu/MenuResource.h"
#include "engine/menu/Widget.h"
#include "engine/render/RenderScene.h"
#include "engine/resource/ResourceCache.h"
#include "game/levels/GameResourcePools.h"
#include "game/sound/SoundId.h"
#include "game/sound/SoundManager.h"
#include "game/ui/MenuMusic.h"
#include "game/ui/ScreenSwitch.h"
#include "game/zavuzi/InputMapping.h"
#include "game/zavuzi/PlayerInput.h"
#include "game/zavuzi/clock/BeatClock.h"

namespace {

constexpr int kMenuPool = 2;
constexpr SoundId kOptionsTrack = 184;
constexpr float kCreditsMusicFade = 0.5f;
// Key symbols as the platform reports them (letters in upper case).
constexpr uint32_t kKeyPagePrev = 'Q';
constexpr uint32_t kKeyPageNext = 'E';

// Indexed by OptionsPage, so the order must match the enum. The names are also the endings of the
// animation names in the menu file.
const char* const kPageNames[] = {"Options", "HowToPlay", "Controls"};

// "select" followed by the widget's name.
void SetHighlight(Menu* menu, const Widget* widget, bool visible) {
    if (widget == nullptr) return;
    char name[64];
    // A widget named "HowToPlay" has the highlight "selectHowToPlay". The buffer holds 57
    // characters of the widget's name; a longer one is cut and would no longer match.
    std::snprintf(name, sizeof name, "select%s", widget->name);
    menu->SetWidgetVisible(name, visible);
}

void PlayOnce(Menu* menu, const char* name) {
    if (MenuAnimation* animation = menu->FindAnimation(name)) menu->PlayAnimationOnce(animation);
}

void PlayPageTurn() {
    if (SoundManager* sound = GetSoundManager()) sound->PlaySound(SoundIdToEvent(kOptionsPageTurnSound), 1.0f);
}

}  // namespace

void OptionsScreen::Load() {
    // The scope has to be open during the load, as it selects the pool the resource goes into.
    ResourceCacheScope scope(GetGameResourcePool(kMenuPool));
    // A repeated Load keeps the resource it has, which matches the single Release in Unload.
    if (m_menuResource == nullptr) m_menuResource = MenuResource::Load(kOptionsMenuFile);
}

void OptionsScreen::Start() {
    delete m_menu;
    m_menu = new Menu(m_menuResource);
    m_menu->SetListener(this);
    m_menu->Reset();
    m_howToPage = 0;
    // Spares the widget that holds the focus now, so this has to follow Reset.
    HideOtherHighlights();
    MenuId previous = GetPreviousScreenId();
    PlayOnce(m_menu, previous == kMenuCredits || previous == kMenuSettings ? "introQuick" : "introOptions");
    m_page = kOptionsPageOptions;
    m_screenState = kOptionsIntro;
    m_pendingAction = kOptionsToOptionsPage;
    // A new menu knows nothing of the input device in use; later changes arrive through
    // OnInputModeChanged.
    ShowButtonPrompts(IsKeyboardInputActive());
    // Update stops the music before it pushes the credits, so a return from there can find it
    // silent and start it again.
    if (!IsMenuMusicActive()) {
        StartMenuMusic();
        PrimeMenuMusic();
    }
    SwitchMenuMusic(kOptionsTrack);
    if (BeatClock* clock = SoundManager::GetMenuBeatClock()) clock->AddBeatListener(this);
}

void OptionsScreen::Stop() {
    if (BeatClock* clock = SoundManager::GetMenuBeatClock()) clock->RemoveBeatListener(this);
    delete m_menu;
    m_menu = nullptr;
}

void OptionsScreen::Unload() {
    // The pointer is cleared after the release, so that the next Load fetches the resource again.
    if (m_menuResource != nullptr) m_menuResource->Release();
    m_menuResource = nullptr;
}

void OptionsScreen::Update(float dt) {
    if (m_menu == nullptr) return;
    m_menu->Update(dt);
    if (m_screenState == kOptionsIntro) {
        // An intro missing from the file leaves nothing playing, so the page becomes active
        // without it.
        if (m_menu->AreAnimationsStopped()) {
            PlayPageAnimation("idle", true);
            m_screenState = kOptionsActive;
        }
        return;
    }
    if (m_screenState != kOptionsOutro || !m_menu->AreAnimationsStopped()) return;
    switch (m_pendingAction) {
        case kOptionsToCredits:
            StopMenuMusic();
            PushScreen(kMenuCredits);
            // The state stays at outro after the push. If this screen is still running at the next
            // Update, the changed action leads to the default case and back to the options page
            // instead of a second push. After a push that worked, Start sets both values anew.
            m_pendingAction = kOptionsToOptionsPage;
            break;
        case kOptionsToSettings:
            PushScreen(kMenuSettings);
            m_pendingAction = kOptionsToOptionsPage;
            break;
        case kOptionsLeave:
            PopScreen();
            break;
        default:
            // A push that was not carried out also comes back this way, on
            // the next beat.
            m_screenState = kOptionsWaitingForBeat;
            break;
    }
}

void OptionsScreen::RenderOverlay(bool smallView) {
    if (smallView || m_menu == nullptr) return;
    ::RenderScene scene;
    scene.projection.SetOrthographic(0.0f, 1280.0f, 0.0f, 720.0f, 0.0f, 1.0f);
    scene.Begin(Matrix4::Identity);
    m_menu->Draw();
    scene.End();
}

bool OptionsScreen::OnButtonDown(const InputEvent& event) {
    if (m_screenState != kOptionsActive || m_menu == nullptr) return false;
    // Tested before the menu sees the key, so back works whatever has the focus. From the options
    // page it leaves the screen, from the two others it returns to the options page.
    if (IsKeyMenuBack(event)) {
        PlayMenuBackSound();
        BeginOutro(m_page == kOptionsPageOptions ? kOptionsLeave : kOptionsToOptionsPage);
        return true;
    }
    if (m_page == kOptionsPageHowToPlay && (event.key == kKeyPagePrev || event.key == kKeyPageNext)) {
        TurnHowToPage(event.key == kKeyPageNext ? 1 : -1);
        return true;
    }
    if (!IsKeyMenuAccept(event)) return m_menu->OnKeyDown(event);
    // Space activates a button as Return does.
    InputEvent asReturn = event;
    // Works on a copy because the event is const; its other fields reach the menu unchanged.
    asReturn.key = kMenuKeyReturn;
    return m_menu->OnKeyDown(asReturn);
}

bool OptionsScreen::OnPadButtonDown(const InputEvent& event) {
    if (m_screenState != kOptionsActive || m_menu == nullptr) return false;
    if (IsPadMenuBack(event)) {
        PlayMenuBackSound();
        BeginOutro(m_page == kOptionsPageOptions ? kOptionsLeave : kOptionsToOptionsPage);
        return true;
    }
    // On the other pages the section buttons go on to the menu like the rest.
    if (m_page == kOptionsPageHowToPlay) {
        if (IsPadMenuSectionPrev(event)) {
            TurnHowToPage(-1);
            return true;
        }
        if (IsPadMenuSectionNext(event)) {
            TurnHowToPage(1);
            return true;
        }
    }
    return m_menu->OnPadButtonDown(event);
}

void OptionsScreen::OnInputModeChanged(bool keyboard) { ShowButtonPrompts(keyboard); }

void OptionsScreen::OnTick(uint32_t) {
    // Beats in other states are ignored. An outro that ends between beats 7 and 8 sets the waiting
    // state in Update, and the new intro starts on beat 8.
    if (m_screenState != kOptionsWaitingForBeat || m_menu == nullptr) return;
    switch (m_pendingAction) {
        case kOptionsToOptionsPage:
            // m_page still names the page whose outro has just played, which tells a return from a
            // sub-page from a push that did not happen.
            if (m_page != kOptionsPageOptions) {
                // Back from a sub-page: the focus on the how-to-play entry's highlight.
                m_page = kOptionsPageOptions;
                m_screenState = kOptionsIntro;
                m_menu->Reset();
                HideOtherHighlights();
                m_menu->SetWidgetVisible("selectHowToPlay", true);
                PlayOnce(m_menu, "introQuick");
            } else {
                m_screenState = kOptionsIntro;
                PlayOnce(m_menu, "introOptions");
            }
            break;
        case kOptionsToHowToPlay:
        case kOptionsToControls:
            m_page = m_pendingAction == kOptionsToHowToPlay ? kOptionsPageHowToPlay : kOptionsPageControls;
            m_screenState = kOptionsIntro;
            if (m_page == kOptionsPageHowToPlay) {
                // Each visit starts at the first sub-page, wherever the last one ended.
                m_howToPage = 1;
                ShowHowToPage(1);
            }
            PlayPageAnimation("intro", false);
            break;
        default:
            break;
    }
}

void OptionsScreen::OnEvent(int32_t code, Widget*) {
    // Drops events during an outro, so a second press cannot replace the pending action.
    if (m_screenState != kOptionsActive) return;
    // The three pages share one menu, so codes of the options page's buttons are ignored while
    // another page shows.
    if (m_page != kOptionsPageOptions) {
        if (code == kMenuEventBack) BeginOutro(kOptionsToOptionsPage);
        return;
    }
    switch (code) {
        case kOptionsHowToPlay:
            PlayMenuAcceptSound();
            BeginOutro(kOptionsToHowToPlay);
            break;
        case kOptionsControls:
            PlayMenuAcceptSound();
            BeginOutro(kOptionsToControls);
            break;
        case kOptionsSettings:
            PlayMenuAcceptSound();
            BeginOutro(kOptionsToSettings);
            break;
        case kOptionsCredits:
            // The fade starts along with the outro; once the outro has ended, Update stops the
            // music before the push.
            FadeOutMenuMusic(kCreditsMusicFade);
            PlayMenuAcceptSound();
            BeginOutro(kOptionsToCredits);
            break;
        case kMenuEventBack:
            BeginOutro(kOptionsLeave);
            break;
        default:
            break;
    }
}

void OptionsScreen::OnFocusMoved(Widget* from, Widget* to) {
    if (m_menu == nullptr || m_page != kOptionsPageOptions || m_screenState != kOptionsActive) return;
    // Hiding comes first, so the highlight stays visible if both arguments are the same widget.
    SetHighlight(m_menu, from, false);
    SetHighlight(m_menu, to, true);
    PlayMenuMoveSound();
}

// Relies on m_page still being the page that is left: on the controls page it stops "idleControls"
// and plays "outroControls". OnTick changes the page later. The menu must exist.
void OptionsScreen::BeginOutro(OptionsAction action) {
    char name[32];
    std::snprintf(name, sizeof name, "idle%s", GetPageName());
    // The idle animation loops; left running, it would keep AreAnimationsStopped false and Update
    // would wait in the outro for good.
    if (MenuAnimation* idle = m_menu->FindAnimation(name)) idle->Stop();
    PlayPageAnimation("outro", false);
    m_pendingAction = action;
    m_screenState = kOptionsOutro;
}

// Sub-pages count from 1 and have two widgets each: page 2 shows "howto2a" and "howto2b" and hides
// the other six.
void OptionsScreen::ShowHowToPage(int page) {
    for (int n = 1; n <= kHowToPageCount; ++n) {
        char name[16];
        for (char part : {'a', 'b'}) {
            std::snprintf(name, sizeof name, "howto%d%c", n, part);
            m_menu->SetWidgetVisible(name, n == page);
        }
    }
    char number[16];
    std::snprintf(number, sizeof number, "%d", page);
    m_menu->SetWidgetText("pageNumber", number);
}

void OptionsScreen::TurnHowToPage(int step) {
    m_howToPage += step;
    // Wraps at both ends: a step forward from 4 gives 5 and becomes 1, a step back from 1 gives 0
    // and becomes 4.
    if (m_howToPage < 1) m_howToPage = kHowToPageCount;
    if (m_howToPage > kHowToPageCount) m_howToPage = 1;
    ShowHowToPage(m_howToPage);
    PlayPageTurn();
}

void OptionsScreen::HideOtherHighlights() {
    for (int i = 0; i < m_menu->widgets.Num(); ++i) {
        Widget* widget = m_menu->widgets[i];
        if (widget->IsFocusable() && widget != m_menu->GetFocus()) SetHighlight(m_menu, widget, false);
    }
}

void OptionsScreen::ShowButtonPrompts(bool keyboard) {
    // The input mode may change while the screen is covered and has no menu; Start then asks for
    // the current mode.
    if (m_menu == nullptr) return;
    m_menu->SetWidgetVisible("buttonsDefault", keyboard);
    m_menu->SetWidgetVisible("buttonsController", !keyboard);
}

const char* OptionsScreen::GetPageName() const {
    // The range test keeps a page value outside the enum from reading past the table.
    return m_page >= kOptionsPageOptions && m_page <= kOptionsPageControls ? kPageNames[m_page] : kPageNames[0];
}

void OptionsScreen::PlayPageAnimation(const char* prefix, bool looped) {
    char name[32];
    // "idle" on the how-to-play page gives "idleHowToPlay". A name the file lacks plays nothing.
    std::snprintf(name, sizeof name, "%s%s", prefix, GetPageName());
    MenuAnimation* animation = m_menu->FindAnimation(name);
    if (animation == nullptr) return;
    if (looped)
        m_menu->PlayAnimationLooped(animation);
    else
        m_menu->PlayAnimationOnce(animation);
}
