/*
 * Rolls the credits text up a scroll box to music, between an intro and an outro animation. Start
 * builds the menu, finds the box and fills it through BuildText; Update then drives the states,
 * and EnterState does the work of each change, such as starting or stopping music and animations.
 * The length of the "idle" animation sets both the scroll speed and the end of the roll, though
 * accept can end it early. After the outro the screen pops, or switches to the main menu if a
 * cutscene came before it.
 */
#include "game/ui/CreditsScreen.h"

#include "engine/math/Matrix4.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuAnimation.h"
#include "engine/menu/MenuResource.h"
#include "engine/render/RenderScene.h"
#include "engine/resource/ResourceCache.h"
#include "engine/text/FontResource.h"
#include "engine/text/TextRenderer.h"
#include "game/levels/GameFonts.h"
#include "game/levels/GameResourcePools.h"
#include "game/levels/play/LevelResults.h"
#include "game/sound/SoundCue.h"
#include "game/sound/SoundGroup.h"
#include "game/sound/SoundId.h"
#include "game/sound/SoundManager.h"
#include "game/ui/FrameSound.h"
#include "game/ui/ScreenSwitch.h"
#include "game/ui/ScrollBox.h"
#include "game/zavuzi/InputMapping.h"
#include "game/zavuzi/PlayerInput.h"

namespace {

constexpr int kMenuPool = 2;
constexpr int kCreditsPresence = 9;
constexpr int kMenuPresence = 8;
constexpr float kScreenHeight = 720.0f;
constexpr float kTextPixels = 24.0f;
// 1.2 times the normal text size, for the one heading in the roll.
constexpr float kThanksPixels = 28.8f;
constexpr uint32_t kBlack = 0;

// The groups of the roll, each a list of lines at 24 pixels.
const char* const kTeam[] = {"Mira Castellane",  "Tobin Aske",   "Ilse Marrow",   "Dario Penhale",
                             "Yuki Brandt",      "Oren Vasko",   "Celia Dunmore", "Ravi Oakhurst",
                             "Nell Fairweather", "Piet Lanzaro", "Sasha Quillon"};
const char* const kMusic[] = {"Hollis Verne", "Lantern Hall Audio"};
const char* const kProducer[] = {"Agnes Torvald"};
const char* const kTesting[] = {"Emil Rask", "Jorun Beck", "Tamsin Ode"};
const char* const kLibraries[] = {
    "Sound: the game's own mixer over SDL audio by Sam Lantinga",
    "Box2D physics and collision by Erin Catto",
    "zlib by Jean-loup Gailly and Mark Adler",
};
const char* const kThanks[] = {"Our Friends and Families",
                               "Our Focus Testers",
                               "Our Incredible Fans",
                               "Everyone Who Kept the Beat",
                               "And...",
                               "Marta Solvang",
                               "For Setting the Standard"};
constexpr const char* kThanksTitle = "Special Thanks To";
constexpr const char* kPoweredBy = "Powered by Quenzel";

// Gives 0 without a font or a fitting size; the lines of the roll would then share one position
// instead of moving down.
float LineHeight(FontResource* font, float pixels) {
    const FontSize* size = font != nullptr ? font->FindNearestSize(pixels) : nullptr;
    return size != nullptr ? size->lineHeight : 0.0f;
}

// Adds lines downwards from y; y ends one line below the last.
struct Roll {
    ScrollBox* box;
    FontResource* font;
    float x;
    float y;

    void Line(const char* text, float pixels = kTextPixels) {
        box->AddLine(text, x, y, kTextAlignRight, kBlack, font, pixels);
        // Advances by the height of this line's own size, so the larger heading gets more room
        // than a normal line.
        y += LineHeight(font, pixels);
    }
    // N is deduced from the array passed, so a name can be added to a group without a count to
    // update.
    template <int N>
    void Group(const char* const (&texts)[N]) {
        for (const char* text : texts) Line(text);
        // Two empty lines before the next group.
        y += 2.0f * LineHeight(font, kTextPixels);
    }
};

}  // namespace

void CreditsScreen::Load() {
    {
        // The inner block ends the scope before the sound group is loaded, so that it covers the
        // menu file alone.
        ResourceCacheScope scope(GetGameResourcePool(kMenuPool));
        if (m_menuResource == nullptr) m_menuResource = MenuResource::Load(kCreditsMenuFile);
    }
    LoadSoundGroup(kCreditsSoundGroup);
}

void CreditsScreen::Unload() {
    if (m_menuResource != nullptr) m_menuResource->Release();
    m_menuResource = nullptr;
    UnloadCreditsSoundGroup();
}

void CreditsScreen::Start() {
    delete m_menu;
    m_menu = new Menu(m_menuResource);
    m_menu->Reset();
    m_music = nullptr;
    // Needs the new menu, because Play looks the animation up in it.
    EnterState(kCreditsIntro);
    // Points into the menu, so Stop clears it when the menu is deleted. It is null if the widget
    // is missing or of another type, and then no text is built or scrolled.
    m_scrollBox = dynamic_cast<ScrollBox*>(m_menu->FindWidget("creditsText"));
    BuildText();
    SetRichPresence(kCreditsPresence);
    OnInputModeChanged(IsKeyboardInputActive());
}

void CreditsScreen::Stop() {
    delete m_menu;
    m_menu = nullptr;
    m_scrollBox = nullptr;
    // Covers leaving while the roll still runs; after a normal outro the music has been stopped
    // already and this does nothing.
    StopMusic();
    SetRichPresence(kMenuPresence);
}

void CreditsScreen::Update(float dt) {
    // Comes before the menu test, so sound keeps being updated even without a menu.
    UpdateSoundInStep(dt);
    if (m_menu == nullptr) return;
    m_menu->Update(dt);
    switch (m_state) {
        case kCreditsIntro:
            if (m_menu->AreAnimationsStopped()) EnterState(kCreditsScrolling);
            break;
        case kCreditsScrolling: {
            MenuAnimation* idle = m_menu->FindAnimation("idle");
            // An "idle" of no length gives no speed: the text stays put.
            if (idle != nullptr && idle->length > 0 && m_scrollBox != nullptr) {
                // Spreads the whole range over one run of "idle", taking its length as frames at
                // 60 a second. A range of 3000 and a length of 1800 give 100 units a second, which
                // covers 3000 in the 30 seconds the animation lasts.
                const float range = m_scrollBox->GetMaxScroll() - m_scrollBox->GetMinScroll();
                m_scrollBox->ScrollBy(range * 60.0f / static_cast<float>(idle->length) * dt);
            }
            // "idle" is played once, not looped, so its end is the end of the roll. A menu without
            // it goes straight to the outro.
            if (idle == nullptr || !m_menu->IsAnimationPlaying(idle)) EnterState(kCreditsOutro);
            break;
        }
        case kCreditsOutro:
            if (!m_menu->AreAnimationsStopped()) break;
            if (GetPreviousScreenId() == kMenuCutscene)
                SwitchToScreen(kMenuMainMenu);
            else
                PopScreen();
            break;
        default:
            break;
    }
}

void CreditsScreen::RenderOverlay(bool smallView) {
    ::RenderScene scene;
    // The small view gets its own 854 by 480 projection, but only the full view draws the menu.
    scene.projection.SetOrthographic(0.0f, smallView ? 854.0f : 1280.0f, 0.0f, smallView ? 480.0f : 720.0f, 0.0f, 1.0f);
    scene.Begin(Matrix4::Identity);
    if (!smallView && m_menu != nullptr) m_menu->Draw();
    scene.End();
}

bool CreditsScreen::OnButtonDown(const InputEvent& event) {
    // Outside the scrolling state input is reported as handled, so presses during the intro and
    // outro are swallowed here.
    if (m_state != kCreditsScrolling || m_menu == nullptr) return true;
    if (IsKeyMenuAccept(event)) {
        EnterState(kCreditsOutro);
        return true;
    }
    return m_menu->OnKeyDown(event);
}

bool CreditsScreen::OnButtonUp(const InputEvent& event) {
    if (m_state != kCreditsScrolling || m_menu == nullptr) return true;
    return m_menu->OnKeyUp(event);
}

bool CreditsScreen::OnPadButtonDown(const InputEvent& event) {
    if (m_state != kCreditsScrolling || m_menu == nullptr) return true;
    // Pad buttons other than accept are not offered to the menu, unlike keys in OnButtonDown.
    if (!IsPadMenuAccept(event)) return false;
    EnterState(kCreditsOutro);
    return true;
}

bool CreditsScreen::OnPadButtonUp(const InputEvent&) { return m_state != kCreditsScrolling; }

void CreditsScreen::OnInputModeChanged(bool keyboard) {
    if (m_menu == nullptr) return;
    m_menu->SetWidgetVisible("buttonsDefault", keyboard);
    m_menu->SetWidgetVisible("buttonsController", !keyboard);
}

// Does the entry work first and records the state last; an unknown value returns early and leaves
// m_state as it was. Needs a live menu.
void CreditsScreen::EnterState(int32_t state) {
    switch (state) {
        case kCreditsIntro:
            Play("intro");
            break;
        case kCreditsScrolling:
            m_menu->StopAnimations();
            Play("idle");
            if (SoundManager* sound = SoundManager::Instance())
                m_music = sound->PlaySound(SoundIdToEvent(kCreditsMusic), 1.0f);
            break;
        case kCreditsOutro:
            StopMusic();
            m_menu->StopAnimations();
            Play("outro");
            break;
        default:
            return;
    }
    m_state = state;
}

void CreditsScreen::BuildText() {
    if (m_scrollBox == nullptr) return;
    FontResource* font = GetHitchcockFont();
    // Text is right-aligned at the box's width and starts 720 units down, so that the roll comes
    // in from below.
    Roll roll{m_scrollBox, font, m_scrollBox->size[0], kScreenHeight};
    roll.Group(kTeam);
    roll.Group(kMusic);
    roll.Group(kProducer);
    roll.Group(kTesting);
    roll.Group(kLibraries);
    // Added with Line and not Group, so the names follow directly without the two empty lines.
    roll.Line(kThanksTitle, kThanksPixels);
    roll.Group(kThanks);
    roll.Line(kPoweredBy);
    // The closing empty line a screen below, so that the last text leaves the box.
    roll.box->AddLine("", roll.x, roll.y + kScreenHeight, kTextAlignRight, kBlack, font, kTextPixels);
}

void CreditsScreen::StopMusic() {
    if (m_music != nullptr) m_music->Stop();
    // Cleared so that the second call, from Stop after the outro, does not touch a cue that has
    // already been stopped.
    m_music = nullptr;
}

void CreditsScreen::Play(const char* animation) {
    // A missing animation is skipped without an error; with nothing running, the intro and outro
    // then end at the next Update.
    if (MenuAnimation* found = m_menu->FindAnimation(animation)) m_menu->PlayAnimationOnce(found);
}
