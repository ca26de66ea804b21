/*
 * Shows the statistics rows in a scroll box and runs the screen through intro, idle and outro.
 * Load must come before Start, which builds the menu from the loaded resource, fills the box and
 * starts the intro. Key and pad events only set a scroll speed, which Update applies while idle;
 * what scrolling does not use goes on to the menu. Close starts the outro, and Update switches to
 * the main menu once the animations have stopped.
 */
#include "game/ui/StatsScreen.h"

#include "engine/math/Matrix4.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuAnimation.h"
#include "engine/menu/MenuResource.h"
#include "engine/menu/Widget.h"
#include "engine/render/RenderScene.h"
#include "engine/resource/ResourceCache.h"
#include "engine/text/FontResource.h"
#include "engine/text/TextRenderer.h"
#include "game/levels/GameFonts.h"
#include "game/levels/GameResourcePools.h"
#include "game/ui/MenuMusic.h"
#include "game/ui/ProceduralImage.h"
#include "game/ui/ScreenSwitch.h"
#include "game/ui/ScrollBox.h"
#include "game/ui/StatsPage.h"
#include "game/zavuzi/CharacterList.h"
#include "game/zavuzi/InputMapping.h"
#include "game/zavuzi/PlayerInput.h"

namespace {

constexpr int kMenuPool = 2;
constexpr float kStatsPixels = 24.0f;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;

// A menu without the named animation is left as it is.
void PlayOnce(Menu* menu, const char* name) {
    if (MenuAnimation* animation = menu->FindAnimation(name)) menu->PlayAnimationOnce(animation);
}

}  // namespace

void StatsScreen::Load() {
    ResourceCacheScope scope(GetGameResourcePool(kMenuPool));
    // The null check keeps a second Load from taking another reference, as Unload releases just
    // one.
    if (m_resource == nullptr) m_resource = MenuResource::Load(kStatsMenuFile);
}

void StatsScreen::Start() {
    // Covers a Start that follows another without Stop between them; deleting null does nothing.
    delete m_menu;
    m_menu = new Menu(m_resource);
    m_menu->SetListener(this);
    m_menu->Reset();
    m_favourite = FindFavouriteCharacter();

    // The box belongs to the menu, so this pointer is good only as long as m_menu is. It is null
    // when the widget is missing or of another type, and the page then has no rows.
    m_box = dynamic_cast<ScrollBox*>(m_menu->FindWidget("statisticsText"));
    if (m_box != nullptr) {
        FontResource* font = GetHitchcockFont();
        m_box->SetFont(font);
        DynArray<StatsRow> rows;
        BuildStatsRows(LineHeight(), IsExtraContentMounted(), rows);
        // Values are right-aligned at the box's width, labels left-aligned at 0, and both share
        // the row's y.
        const float valueX = m_box->size[0];
        for (const StatsRow& row : rows) {
            m_box->AddLine(row.label, 0.0f, row.y, kTextAlignLeft, kOpaqueWhite, font, kStatsPixels);
            m_box->AddLine(row.value, valueX, row.y, kTextAlignRight, kOpaqueWhite, font, kStatsPixels);
        }
    }
    ShowArrows();
    PlayOnce(m_menu, "intro");
    m_state = kStatsIntro;
    m_scrollSpeed = 0.0f;

    if (auto* card = dynamic_cast<ProceduralImage*>(m_menu->FindWidget("characterSilhouette"))) {
        const char* cardName = GetCostumeCardName(m_favourite, 0);
        // Without a card name for the favourite no image is added.
        if (cardName[0] != '\0') card->AddImage(0, cardName);
        card->SetImage(0);
    }
    ShowButtonPrompts(IsKeyboardInputActive());
    // Music that is already playing is not restarted, only switched to the statistics track below.
    if (!IsMenuMusicActive()) {
        StartMenuMusic();
        PrimeMenuMusic();
    }
    SwitchMenuMusic(kStatsMenuMusic);
}

void StatsScreen::Stop() {
    delete m_menu;
    m_menu = nullptr;
    // Cleared along with the menu that owned the box, so ShowArrows cannot reach a deleted widget.
    m_box = nullptr;
}

void StatsScreen::Unload() {
    if (m_resource != nullptr) m_resource->Release();
    m_resource = nullptr;
}

void StatsScreen::Update(float dt) {
    if (m_menu == nullptr) return;
    m_menu->Update(dt);
    if (m_state == kStatsIntro) {
        if (m_menu->AreAnimationsStopped()) {
            if (MenuAnimation* idle = m_menu->FindAnimation("idle")) m_menu->PlayAnimationLooped(idle);
            m_state = kStatsIdle;
        }
    } else if (m_state == kStatsIdle) {
        // Scrolling happens only here, so a direction held during the intro takes effect once idle
        // begins, and the outro stands still.
        if (m_box != nullptr) m_box->ScrollBy(dt * m_scrollSpeed);
        ShowArrows();
    } else if (m_menu->AreAnimationsStopped()) {
        SwitchToScreen(kMenuMainMenu);
    }
}

void StatsScreen::RenderOverlay(bool smallView) {
    ::RenderScene scene;
    if (smallView)
        scene.projection.SetOrthographic(0.0f, 854.0f, 0.0f, 480.0f, 0.0f, 1.0f);
    else
        scene.projection.SetOrthographic(0.0f, 1280.0f, 0.0f, 720.0f, 0.0f, 1.0f);
    scene.Begin(Matrix4::Identity);
    // The small view gets an empty scene: the menu is drawn only in the full 1280 by 720 one.
    if (!smallView && m_menu != nullptr) m_menu->Draw();
    scene.End();
}

bool StatsScreen::OnButtonDown(const InputEvent& event) {
    // A scroll press is used up here and does not reach the menu.
    if (Press(IsKeyMenuUp(event), IsKeyMenuDown(event))) return true;
    return m_menu != nullptr && m_menu->OnKeyDown(event);
}

bool StatsScreen::OnButtonUp(const InputEvent& event) {
    if (Release(IsKeyMenuUp(event), IsKeyMenuDown(event))) return true;
    return m_menu != nullptr && m_menu->OnKeyUp(event);
}

bool StatsScreen::OnPadButtonDown(const InputEvent& event) {
    if (Press(IsPadMenuUp(event), IsPadMenuDown(event))) return true;
    return m_menu != nullptr && m_menu->OnPadButtonDown(event);
}

bool StatsScreen::OnPadButtonUp(const InputEvent& event) {
    if (Release(IsPadMenuUp(event), IsPadMenuDown(event))) return true;
    return m_menu != nullptr && m_menu->OnPadButtonUp(event);
}

void StatsScreen::OnInputModeChanged(bool keyboard) { ShowButtonPrompts(keyboard); }

void StatsScreen::Close() {
    if (m_menu == nullptr) return;
    // The idle animation is looped and would not end by itself, while Update waits for all
    // animations to stop before leaving.
    if (MenuAnimation* idle = m_menu->FindAnimation("idle")) idle->Stop();
    PlayOnce(m_menu, "outro");
    m_state = kStatsOutro;
}

// Sets a speed rather than moving the box, so the scroll lasts until Release. Negative is towards
// the top, and up wins if both are set.
bool StatsScreen::Press(bool up, bool down) {
    if (up) {
        m_scrollSpeed = -kStatsScrollLines * LineHeight();
        return true;
    }
    if (down) {
        m_scrollSpeed = kStatsScrollLines * LineHeight();
        return true;
    }
    return false;
}

bool StatsScreen::Release(bool up, bool down) {
    // Releasing the other direction leaves the scroll going.
    if ((up && m_scrollSpeed < 0.0f) || (down && m_scrollSpeed > 0.0f)) {
        m_scrollSpeed = 0.0f;
        return true;
    }
    return false;
}

// Uses the font size nearest to 24 pixels, for row spacing and scroll speed alike. Without a font
// it is 0, so the rows share one y and scrolling does not move.
float StatsScreen::LineHeight() const {
    const FontResource* font = GetHitchcockFont();
    const FontSize* size = font != nullptr ? font->FindNearestSize(kStatsPixels) : nullptr;
    return size != nullptr ? size->lineHeight : 0.0f;
}

// Called again on each idle update because scrolling changes which ends are reached. Without a box
// both arrows are hidden.
void StatsScreen::ShowArrows() {
    if (m_menu == nullptr) return;
    m_menu->SetWidgetVisible("arrowUp", m_box != nullptr && !m_box->IsAtTop());
    m_menu->SetWidgetVisible("arrowDown", m_box != nullptr && !m_box->IsAtBottom());
}

void StatsScreen::ShowButtonPrompts(bool keyboard) {
    // The input mode can change while there is no menu; Start sets the prompts again from the
    // current mode.
    if (m_menu == nullptr) return;
    m_menu->SetWidgetVisible("buttonsDefault", keyboard);
    m_menu->SetWidgetVisible("buttonsController", !keyboard);
}
