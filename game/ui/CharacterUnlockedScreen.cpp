/*
 * Presents the character that the current level unlocks and then hands over to the level results.
 * Start builds the menu from the resource Load holds, shows the matching card and makes sure the
 * character is unlocked in the save data. Update carries the intro over into the looped idle
 * state; accept or a menu event then calls BeginOutro, and Update switches screens when the outro
 * has stopped. Stop deletes the menu, while the resource stays until Unload.
 */
#include "game/ui/CharacterUnlockedScreen.h"

#include <cstdio>

#include "engine/math/Matrix4.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuAnimation.h"
#include "engine/menu/MenuResource.h"
#include "engine/render/RenderScene.h"
#include "engine/resource/ResourceCache.h"
#include "game/levels/CharacterUnlocks.h"
#include "game/levels/CurrentWorld.h"
#include "game/levels/GameResourcePools.h"
#include "game/levels/play/PendingCharacterUnlock.h"
#include "game/save/SaveGame.h"
#include "game/sound/SoundGroup.h"
#include "game/sound/SoundId.h"
#include "game/sound/SoundManager.h"
#include "game/ui/FrameSound.h"
#include "game/ui/MenuMusic.h"
#include "game/ui/ScreenSwitch.h"
#include "game/zavuzi/InputMapping.h"
#include "game/zavuzi/PlayerInput.h"

namespace {

constexpr int kMenuPool = 2;

struct ShownCharacter {
    int character;
    const char* prefix;
};
// Characters without a row, such as 0 and 1, have no card: GetUnlockedCharacterPrefix gives null
// for them and Start shows no elements.
constexpr ShownCharacter kShownCharacters[] = {
    {2, "nsr"}, {3, "dpl"}, {4, "gtf"}, {5, "retroMG"}, {6, "hx"}, {7, "clg"},
};
// Appended to a prefix to form a widget name: "nsr" and "Icon" make "nsrIcon". The menu file has
// to use the same names.
const char* const kElementSuffixes[] = {"Background", "Shadow", "Icon", "Name"};

bool IsOutroCode(int32_t code) { return code == 3 || code == 9 || code == 10; }

}  // namespace

const char* GetUnlockedCharacterPrefix(int character) {
    for (const ShownCharacter& row : kShownCharacters)
        if (row.character == character) return row.prefix;
    return nullptr;
}

bool CharacterUnlockedScreen::IsUnlockPending() { return IsCharacterUnlockPending(nullptr); }

void CharacterUnlockedScreen::Load() {
    ResourceCacheScope scope(GetGameResourcePool(kMenuPool));
    if (m_menuResource == nullptr) m_menuResource = MenuResource::Load(kCharacterUnlockedMenuFile);
    LoadSoundGroup27();
}

void CharacterUnlockedScreen::Start() {
    delete m_menu;
    m_menu = new Menu(m_menuResource);
    m_menu->SetListener(this);
    m_menu->Reset();
    m_introSoundPlayed = false;
    m_left = false;
    int character = -1;
    // -1 matches no row below, so a level that unlocks nobody hides the cards and skips the
    // unlock.
    if (!GetCharacterUnlockedByLevel(GetCurrentWorldIndex(), GetCurrentLevelIndex(), &character)) character = -1;
    // Sets the visibility of all 24 elements, 6 rows of 4, so that the other characters' cards are
    // hidden as well as the right one shown.
    for (const ShownCharacter& row : kShownCharacters) {
        for (const char* suffix : kElementSuffixes) {
            char name[64];
            std::snprintf(name, sizeof name, "%s%s", row.prefix, suffix);
            m_menu->SetWidgetVisible(name, row.character == character);
        }
    }
    // Normally the level completion has unlocked it already.
    if (character != -1 && !SaveGame::IsCharacterUnlocked(character)) SaveGame::UnlockCharacter(character);
    if (MenuAnimation* intro = m_menu->FindAnimation("intro")) m_menu->PlayAnimationOnce(intro);
    m_screenState = kCharacterUnlockedIntro;
    ShowButtonPrompts(IsKeyboardInputActive());
    StartMenuLoopSound();
}

void CharacterUnlockedScreen::Stop() {
    delete m_menu;
    m_menu = nullptr;
}

void CharacterUnlockedScreen::Unload() {
    if (m_menuResource != nullptr) m_menuResource->Release();
    m_menuResource = nullptr;
}

void CharacterUnlockedScreen::Update(float dt) {
    if (m_menu == nullptr) return;
    m_menu->Update(dt);
    UpdateSoundInStep(dt);
    UpdateMenuLoopSound(dt);
    if (m_screenState == kCharacterUnlockedIntro) {
        MenuAnimation* intro = m_menu->FindAnimation("intro");
        // The time stays past the frame on later updates, so the flag is what limits the sound to
        // one play. It compares with "greater than" because an update may step over the exact
        // frame.
        if (!m_introSoundPlayed && intro != nullptr && intro->time > kCharacterUnlockedSoundFrame) {
            // Set even when there is no sound manager, so the sound is not tried again later in
            // the intro.
            m_introSoundPlayed = true;
            if (SoundManager* sound = SoundManager::Instance())
                sound->PlaySound(SoundIdToEvent(kCharacterUnlockedSound), 1.0f);
        }
        if (m_menu->AreAnimationsStopped()) {
            m_menu->StopAnimations();
            if (MenuAnimation* idle = m_menu->FindAnimation("idle")) m_menu->PlayAnimationLooped(idle);
            m_screenState = kCharacterUnlockedIdle;
        }
        return;
    }
    // Once: the switch is carried out at the next frame update.
    if (m_screenState == kCharacterUnlockedOutro && !m_left && m_menu->AreAnimationsStopped()) {
        // Set before asking, since Update may run again with the outro still stopped before the
        // switch happens.
        m_left = true;
        SwitchToScreen(kMenuLevelResults);
    }
}

void CharacterUnlockedScreen::RenderOverlay(bool smallView) {
    if (smallView || m_menu == nullptr) return;
    ::RenderScene scene;
    scene.projection.SetOrthographic(0.0f, 1280.0f, 0.0f, 720.0f, 0.0f, 1.0f);
    scene.Begin(Matrix4::Identity);
    m_menu->Draw();
    scene.End();
}

bool CharacterUnlockedScreen::OnButtonDown(const InputEvent& event) {
    // Ignoring presses outside idle keeps the intro from being cut short and the outro from being
    // started twice.
    if (m_screenState != kCharacterUnlockedIdle || m_menu == nullptr) return false;
    if (IsKeyMenuAccept(event)) {
        BeginOutro();
        return true;
    }
    return m_menu->OnKeyDown(event);
}

bool CharacterUnlockedScreen::OnPadButtonDown(const InputEvent& event) {
    if (m_screenState != kCharacterUnlockedIdle || m_menu == nullptr) return false;
    if (IsPadMenuAccept(event)) {
        BeginOutro();
        return true;
    }
    return m_menu->OnPadButtonDown(event);
}

bool CharacterUnlockedScreen::OnPadButtonUp(const InputEvent& event) {
    // Unlike presses, releases reach the menu in every state, so one that comes after the outro
    // has begun is still delivered.
    return m_menu != nullptr && m_menu->OnPadButtonUp(event);
}

void CharacterUnlockedScreen::OnInputModeChanged(bool keyboard) { ShowButtonPrompts(keyboard); }

void CharacterUnlockedScreen::OnEvent(int32_t code, Widget*) {
    // The state test matters here too: an event arriving during the outro would otherwise start it
    // over.
    if (m_screenState == kCharacterUnlockedIdle && m_menu != nullptr && IsOutroCode(code)) BeginOutro();
}

void CharacterUnlockedScreen::BeginOutro() {
    // Ends the looped "idle", which would keep AreAnimationsStopped false and hold the screen in
    // the outro. If the menu has no "outro", the next Update switches at once.
    m_menu->StopAnimations();
    if (MenuAnimation* outro = m_menu->FindAnimation("outro")) m_menu->PlayAnimationOnce(outro);
    m_screenState = kCharacterUnlockedOutro;
}

void CharacterUnlockedScreen::ShowButtonPrompts(bool keyboard) {
    if (m_menu == nullptr) return;
    m_menu->SetWidgetVisible("buttonsDefault", keyboard);
    m_menu->SetWidgetVisible("buttonsController", !keyboard);
}
