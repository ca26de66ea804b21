/*
 * Lets the player pick a character and costume from a menu, from preloading the images to saving
 * the choice. Start builds a Menu from the resource that Load holds; Stop deletes that menu, and
 * Unload releases the resource and the image handles. Input counts only in the active state:
 * OnMenuInput turns it into a cycle step or BeginOutro, and Update moves the state on once the
 * animations have stopped. The selection lives in m_character and m_costume; after a change
 * UpdateSelectionState must run to recompute m_canConfirm and redraw through Refresh. A confirmed
 * choice is stored when the outro ends, not at the key press.
 */
#include "game/ui/CharacterSelectScreen.h"

#include <cstdio>

#include "engine/math/Matrix4.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuAnimation.h"
#include "engine/menu/MenuResource.h"
#include "engine/menu/TextWidget.h"
#include "engine/menu/Widget.h"
#include "engine/render/RenderScene.h"
#include "engine/resource/Resource.h"
#include "engine/resource/ResourceCache.h"
#include "engine/resource/ResourceManager.h"
#include "game/levels/GameResourcePools.h"
#include "game/save/SaveGame.h"
#include "game/save/SaveGameStorage.h"
#include "game/sound/SoundId.h"
#include "game/ui/MenuMusic.h"
#include "game/ui/ProceduralImage.h"
#include "game/ui/ScreenSwitch.h"
#include "game/zavuzi/CharacterList.h"
#include "game/zavuzi/InputMapping.h"
#include "game/zavuzi/PlayerCharacters.h"
#include "game/zavuzi/PlayerInput.h"

namespace {

constexpr int kMenuPool = 2;
constexpr SoundId kSelectTrack = 184;
// Stepping right from 4 goes to 6, from 7 to 5, and from 5 to 8 if the list is that long.
constexpr int32_t kFixedOrder[] = {0, 1, 2, 3, 4, 6, 7, 5};
// Must match the array, and the array must hold each of 0 to 7 once: BuildCharacterOrder goes on
// from this index, so a mismatch would drop or repeat characters.
constexpr int kFixedOrderLength = 8;
const float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
const float kBlack[4] = {0.0f, 0.0f, 0.0f, 1.0f};

// Holds character indices; a position in it is not a character index, so CycleCharacter searches
// for the current character first.
DynArray<int32_t> g_characterOrder;

// The cast gives null for a widget of another type, so callers test the result before use.
ProceduralImage* FindImage(Menu* menu, const char* name) {
    return dynamic_cast<ProceduralImage*>(menu->FindWidget(name));
}

void SetTextColour(Menu* menu, const char* name, const float colour[4]) {
    auto* text = dynamic_cast<TextWidget*>(menu->FindWidget(name));
    if (text == nullptr) return;
    WidgetColor c;
    c.r = colour[0];
    c.g = colour[1];
    c.b = colour[2];
    c.a = colour[3];
    text->SetColor(c);
}

// The highlight of a widget is a second widget named after it: "abc" has "selectabc". Names over
// 57 characters would be cut off by the buffer.
void SetHighlight(Menu* menu, const Widget* widget, bool visible) {
    char name[64];
    std::snprintf(name, sizeof name, "select%s", widget->name);
    menu->SetWidgetVisible(name, visible);
}

// A name a costume record left empty loads nothing.
void Preload(DynArray<Resource*>& handles, const char* name) {
    if (name[0] != '\0') handles.Append(ResourceManager::Load(name));
}

void AddImage(ProceduralImage* image, int32_t key, const char* name) {
    if (image != nullptr && name[0] != '\0') image->AddImage(key, name);
}

// The same condition that UpdateSelectionState puts in m_canConfirm, so a selector image drawn in
// white is one that can be confirmed.
bool IsChosenCostumeUsable(int character, int costume) {
    return SaveGame::IsCharacterUnlocked(character) && SaveGame::IsCostumeFound(character, costume);
}

}  // namespace

void BuildCharacterOrder() {
    g_characterOrder.Empty();
    const int count = GetCharacterCount();
    // With 6 characters this gives 0, 1, 2, 3, 4, 5 and the second loop adds nothing; with 10 it
    // gives 0, 1, 2, 3, 4, 6, 7, 5 and the second loop adds 8 and 9.
    for (int32_t c : kFixedOrder)
        if (c < count) g_characterOrder.Append(c);
    for (int32_t c = kFixedOrderLength; c < count; ++c) g_characterOrder.Append(c);
}

const DynArray<int32_t>& GetCharacterOrder() { return g_characterOrder; }

void CharacterSelectScreen::Load() {
    // Has to stay alive across the loads below, which are meant for this pool.
    ResourceCacheScope scope(GetGameResourcePool(kMenuPool));
    // The test keeps a repeated Load from overwriting a reference that Unload still has to
    // release.
    if (m_menuResource == nullptr) m_menuResource = MenuResource::Load(kCharacterSelectMenuFile);
    for (int c = 0; c < GetCharacterCount(); ++c) {
        for (int k = 0; k < GetCostumeCount(c); ++k) {
            Preload(m_preloadedModels, GetCostumeSelectorModelName(c, k));
            Preload(m_preloadedModels, GetCostumePlatformModelName(c, k));
        }
    }
}

void CharacterSelectScreen::Start() {
    BuildCharacterOrder();
    // Deleting null does nothing, so this also serves the first Start; after a Start without a
    // Stop it frees the earlier menu.
    delete m_menu;
    m_menu = new Menu(m_menuResource);
    m_menu->SetListener(this);
    m_menu->Reset();
    ProceduralImage* selector = FindImage(m_menu, "characterSelector");
    ProceduralImage* platform = FindImage(m_menu, "characterPlatform");
    // Both images file a selection under the same key, so one number picks the matching pair.
    // Character 3 in costume 2 has the key 3 * 65536 + 2 = 196610.
    for (int c = 0; c < GetCharacterCount(); ++c) {
        for (int k = 0; k < GetCostumeCount(c); ++k) {
            AddImage(selector, CharacterImageKey(c, k), GetCostumeSelectorModelName(c, k));
            AddImage(platform, CharacterImageKey(c, k), GetCostumePlatformModelName(c, k));
        }
    }
    // Leaves only the focused widget's highlight as it is, since the others would otherwise show
    // as selected too.
    for (int i = 0; i < m_menu->widgets.Num(); ++i) {
        Widget* widget = m_menu->widgets[i];
        if (widget->IsFocusable() && widget != m_menu->GetFocus()) SetHighlight(m_menu, widget, false);
    }
    if (MenuAnimation* intro = m_menu->FindAnimation("intro")) m_menu->PlayAnimationOnce(intro);
    // Set even if the menu has no "intro"; Update then leaves this state as soon as no animation
    // is running.
    m_screenState = kCharacterSelectIntro;
    m_cancelled = false;
    m_left = false;
    m_canConfirm = true;
    // The selection must be in place before UpdateSelectionState, which reads it and replaces the
    // m_canConfirm set above.
    m_character = static_cast<int32_t>(GetPlayerCharacter(0));
    m_costume = static_cast<int32_t>(GetPlayerCostume(0));
    UpdateSelectionState();
    ShowButtonPrompts(IsKeyboardInputActive());
    SwitchMenuMusic(kSelectTrack);
}

void CharacterSelectScreen::Stop() {
    delete m_menu;
    m_menu = nullptr;
}

void CharacterSelectScreen::Unload() {
    if (m_menuResource != nullptr) m_menuResource->Release();
    m_menuResource = nullptr;
    // A load may have left a null handle in the list, hence the test. Emptying the list afterwards
    // keeps a second Unload from releasing the same handles again.
    for (Resource* handle : m_preloadedModels)
        if (handle != nullptr) handle->Release();
    m_preloadedModels.Empty();
}

void CharacterSelectScreen::Update(float dt) {
    if (m_menu == nullptr) return;
    // Advanced before the test below, so an animation that ends in this frame changes the state in
    // this frame.
    m_menu->Update(dt);
    if (!m_menu->AreAnimationsStopped()) return;
    switch (m_screenState) {
        case kCharacterSelectIntro:
        case kCharacterSelectSwitching:
            if (MenuAnimation* idle = m_menu->FindAnimation("idle")) m_menu->PlayAnimationLooped(idle);
            m_screenState = kCharacterSelectActive;
            break;
        case kCharacterSelectOutro:
            // Once: the pop is carried out at the next frame update.
            if (m_left) break;
            // Update can run again before the pop is carried out; without this flag it would store
            // the choice and ask for the pop a second time.
            m_left = true;
            if (!m_cancelled) {
                const auto character = static_cast<uint32_t>(m_character);
                const auto costume = static_cast<uint32_t>(m_costume);
                // The result is read back below instead of being assumed, so the save only records
                // a selection that player 0 really has.
                SetPlayerCharacter(0, character, costume, false);
                // The player may run as the choice already, which stores nothing.
                if (GetPlayerCharacter(0) == character && GetPlayerCostume(0) == costume)
                    SaveGame::SetSelectedCharacter(character, costume);
                // Comes before the write so that the file includes it. It also ends the "new"
                // mark, which UpdateSelectionState shows only for costumes not unlocked.
                SaveGame::UnlockCostume(m_character, m_costume);
                // Behind a pending write this one is queued and made when that one is delivered.
                SaveGame::Write();
            }
            PopScreen();
            break;
        default:
            break;
    }
}

void CharacterSelectScreen::RenderOverlay(bool smallView) {
    if (smallView || m_menu == nullptr) return;
    ::RenderScene scene;
    scene.projection.SetOrthographic(0.0f, 1280.0f, 0.0f, 720.0f, 0.0f, 1.0f);
    scene.Begin(Matrix4::Identity);
    m_menu->Draw();
    scene.End();
}

bool CharacterSelectScreen::OnButtonDown(const InputEvent& event) {
    // Presses during the intro, a switch or the outro change nothing here, so a second accept
    // cannot restart the outro.
    if (m_screenState != kCharacterSelectActive || m_menu == nullptr) return false;
    if (OnMenuInput(IsKeyMenuUp(event), IsKeyMenuDown(event), IsKeyMenuLeft(event), IsKeyMenuRight(event),
                    IsKeyMenuAccept(event), IsKeyMenuBack(event)))
        return true;
    return m_menu->OnKeyDown(event);
}

bool CharacterSelectScreen::OnPadButtonDown(const InputEvent& event) {
    if (m_screenState != kCharacterSelectActive || m_menu == nullptr) return false;
    if (OnMenuInput(IsPadMenuUp(event), IsPadMenuDown(event), IsPadMenuLeft(event), IsPadMenuRight(event),
                    IsPadMenuAccept(event), IsPadMenuBack(event)))
        return true;
    return m_menu->OnPadButtonDown(event);
}

void CharacterSelectScreen::OnInputModeChanged(bool keyboard) { ShowButtonPrompts(keyboard); }

void CharacterSelectScreen::OnCharactersChanged() {
    // The order is rebuilt even if the shown character stays, because positions may have shifted
    // and CycleCharacter uses the list at the next step.
    BuildCharacterOrder();
    if (m_menu != nullptr && !IsCharacterAvailable(m_character)) SelectCharacter(0);
}

// Tested in a fixed order, so one event causes one action: vertical before horizontal, then
// accept, then back. If both directions of a pair are set, down and right win.
bool CharacterSelectScreen::OnMenuInput(bool up, bool down, bool left, bool right, bool accept, bool back) {
    if (up || down) {
        CycleCostume(down ? 1 : -1);
        return true;
    }
    if (left || right) {
        CycleCharacter(right ? 1 : -1);
        return true;
    }
    if (accept) {
        // An accept on a choice that cannot be made is still reported as handled, so it does not
        // go on to the menu.
        if (m_canConfirm) {
            PlayMenuAcceptSound();
            BeginOutro(false);
        }
        return true;
    }
    if (back) {
        PlayMenuBackSound();
        BeginOutro(true);
        return true;
    }
    return false;
}

// The platform turns black only for a locked character, while the selector also does so for a
// costume not found. Needs a live m_menu.
void CharacterSelectScreen::Refresh(int character, int costume) {
    const bool unlocked = SaveGame::IsCharacterUnlocked(character);
    if (ProceduralImage* platform = FindImage(m_menu, "characterPlatform"))
        platform->SetImage(CharacterImageKey(character, costume), unlocked ? kWhite : kBlack);
    const int costumes = GetCostumeCount(character);
    for (int n = 1; n <= kShownCostumeCount; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "costume%d", n);
        // The widgets count from 1 and the costumes from 0: "costume3" shows costume 2. Slots past
        // the character's last costume are blanked, which clears names left by the previous
        // character.
        const int k = n - 1;
        if (k >= costumes)
            m_menu->SetWidgetText(name, "");
        else
            m_menu->SetWidgetText(name,
                                  SaveGame::IsCostumeFound(character, k) ? GetCostumeDisplayName(character, k) : "???");
        SetTextColour(m_menu, name, k == costume ? kCostumeHighlightColour : kBlack);
    }
    if (ProceduralImage* selector = FindImage(m_menu, "characterSelector"))
        selector->SetImage(CharacterImageKey(character, costume),
                           IsChosenCostumeUsable(character, costume) ? kWhite : kBlack);
}

void CharacterSelectScreen::SelectCharacter(int character) {
    m_character = character;
    // Costume counts differ between characters, so the old index might not exist for the new one.
    m_costume = 0;
    UpdateSelectionState();
}

void CharacterSelectScreen::CycleCharacter(int direction) {
    // Played before the search, so it is heard even when there is no other character to go to.
    PlayMenuMoveSound();
    const int count = g_characterOrder.Num();
    if (count == 0) return;
    int position = g_characterOrder.FindIndex(m_character);
    // A character missing from the order is treated as standing at the first place.
    if (position < 0) position = 0;
    // One lap at most; with no other character to go to the selection stays.
    for (int step = 1; step <= count; ++step) {
        // Adding count keeps the index from going negative: in a list of 8, left from position 0
        // gives (-1 % 8 + 8) % 8 = 7.
        const int at = ((position + direction * step) % count + count) % count;
        const int32_t character = g_characterOrder[at];
        if (character == m_character || !IsCharacterAvailable(character)) continue;
        PlaySwitch();
        SelectCharacter(character);
        return;
    }
}

void CharacterSelectScreen::CycleCostume(int direction) {
    const int count = GetCostumeCount(m_character);
    // Nothing to step through with a single costume (or none).
    if (count < 2) return;
    PlayMenuMoveSound();
    int costume = m_costume + direction;
    // Wraps at both ends: with 3 costumes, down from 2 gives 3 and so 0, and up from 0 gives -1
    // and so 2.
    if (costume >= count) costume = 0;
    if (costume < 0) costume = count - 1;
    PlaySwitch();
    m_costume = costume;
    UpdateSelectionState();
}

void CharacterSelectScreen::UpdateSelectionState() {
    const bool unlocked = SaveGame::IsCharacterUnlocked(m_character);
    const bool found = SaveGame::IsCostumeFound(m_character, m_costume);
    // Marks a costume that has been found but not yet confirmed on this screen or unlocked
    // otherwise.
    m_menu->SetWidgetVisible("new", unlocked && found && !SaveGame::IsCostumeUnlocked(m_character, m_costume));
    m_canConfirm = unlocked && found;
    for (const char* name : {"confirmText", "confirmButton1", "confirmButton2"})
        m_menu->SetWidgetVisible(name, m_canConfirm);
    Refresh(m_character, m_costume);
}

void CharacterSelectScreen::PlaySwitch() {
    // The looped "idle" has to end, or Update would go on waiting for the animations to stop and
    // never leave the switching state.
    if (MenuAnimation* idle = m_menu->FindAnimation("idle")) idle->Stop();
    if (MenuAnimation* cycle = m_menu->FindAnimation("cycleCharacter")) {
        m_menu->PlayAnimationOnce(cycle);
        m_screenState = kCharacterSelectSwitching;
    }
}

void CharacterSelectScreen::BeginOutro(bool cancelled) {
    // Read by Update at the end of the outro to decide whether the choice is stored.
    m_cancelled = cancelled;
    if (MenuAnimation* idle = m_menu->FindAnimation("idle")) idle->Stop();
    if (MenuAnimation* outro = m_menu->FindAnimation("outro")) m_menu->PlayAnimationOnce(outro);
    m_screenState = kCharacterSelectOutro;
}

void CharacterSelectScreen::ShowButtonPrompts(bool keyboard) {
    // An input mode change can arrive while no menu exists, after Stop for example.
    if (m_menu == nullptr) return;
    m_menu->SetWidgetVisible("buttonsDefault", keyboard);
    m_menu->SetWidgetVisible("buttonsController", !keyboard);
}
