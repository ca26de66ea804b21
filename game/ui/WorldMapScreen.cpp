/*
 * Runs the world map through intro, an optional reveal, idle and leaving. Start builds a new menu
 * from the resource that Load fetched, sets its widgets from the save game and plays the intro.
 * Update moves to the next state only when the menu's animations have stopped, and the button
 * handlers act only in idle. The selection lives outside the object, so it survives Stop and can
 * be set before the screen starts.
 */
#include "game/ui/WorldMapScreen.h"

#include <cstdio>

#include "engine/core/Str.h"
#include "engine/math/Matrix4.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuAnimation.h"
#include "engine/menu/MenuResource.h"
#include "engine/menu/Widget.h"
#include "engine/render/RenderScene.h"
#include "engine/resource/ResourceCache.h"
#include "game/levels/GameResourcePools.h"
#include "game/save/RunRecord.h"
#include "game/save/SaveGame.h"
#include "game/sound/SoundId.h"
#include "game/sound/SoundManager.h"
#include "game/ui/LevelMapScreen.h"
#include "game/ui/MenuMusic.h"
#include "game/ui/ScreenSwitch.h"
#include "game/ui/WorldMapRules.h"
#include "game/zavuzi/InputMapping.h"
#include "game/zavuzi/PlayerInput.h"

namespace {

constexpr int kMenuPool = 2;
// A 64-bit total has at most 20 digits; with six one-byte separators and the terminator it needs
// 27 bytes.
constexpr int kTotalSize = 32;
constexpr int kNameSize = 40;

struct WorldSelection {
    int selected = 0;
    int previous = 0;  // written with the selection; nothing reads it
};
WorldSelection g_selection;

void PlaySoundId(int soundId) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(SoundIdToEvent(soundId), 1.0f);
}

void SetNumberedVisible(Menu* menu, const char* format, int number, bool visible) {
    char name[kNameSize];
    std::snprintf(name, sizeof name, format, number);
    menu->SetWidgetVisible(name, visible);
}

}  // namespace

// Changes no widgets, unlike SelectWorld; a menu that is already built shows the new selection
// only after the next Start.
void WorldMapScreen::SetSelectedWorld(int world) {
    g_selection.selected = world;
    g_selection.previous = world;
}

int WorldMapScreen::GetSelectedWorld() { return g_selection.selected; }

void WorldMapScreen::Load() {
    // Load may run again without taking a second reference, which matters because Unload releases
    // just one.
    if (m_menuResource == nullptr) {
        ResourceCacheScope scope(GetGameResourcePool(kMenuPool));
        m_menuResource = MenuResource::Load(kWorldMapMenuPath);
    }
    if (!AreMenuSoundsRequested()) LoadMenuSounds();
}

void WorldMapScreen::Start() {
    // Covers a Start without a Stop before it; deleting null does nothing.
    delete m_menu;
    m_menu = new Menu(m_menuResource);
    m_menu->SetListener(this);
    m_menu->Reset();
    for (Widget* widget : m_menu->widgets) {
        if (widget == nullptr || !widget->IsFocusable() || widget == m_menu->GetFocus()) continue;
        char name[kNameSize];
        // The highlight's name is built from the widget's own: a focusable widget "World2" has its
        // highlight in "selectWorld2". The focused widget's highlight is left alone here, and
        // SelectWorld settles the five worlds' highlights below.
        std::snprintf(name, sizeof name, "select%s", widget->name);
        m_menu->SetWidgetVisible(name, false);
    }

    m_goingBack = false;
    Play("intro", false);
    for (int n = 1; n <= 4; ++n) SetNumberedVisible(m_menu, "arrow%d", n, false);
    ShowTotals();
    // Also sets m_revealWorld, which Update reads when the intro ends, so it must run on every
    // Start.
    ShowPath();
    SelectWorld(g_selection.selected);

    m_state = kWorldMapIntro;
    // Has to follow the creation of the menu, since the call returns early without one.
    OnInputModeChanged(IsKeyboardInputActive());
    if (!IsMenuMusicActive()) {
        StartMenuMusic();
        PrimeMenuMusic();
    }
    PlayMenuMusicIntro(kWorldMapIntroMusic, kWorldMapMusic);
}

void WorldMapScreen::Stop() {
    delete m_menu;
    // Null makes Update, RenderOverlay and the input handlers return early until the next Start.
    m_menu = nullptr;
}

void WorldMapScreen::Unload() {
    if (m_menuResource != nullptr) m_menuResource->Release();
    m_menuResource = nullptr;
}

void WorldMapScreen::Update(float dt) {
    if (m_menu == nullptr) return;
    m_menu->Update(dt);
    // Every state change below waits here, so a state lasts as long as the animation started on
    // entering it.
    if (!m_menu->AreAnimationsStopped()) return;
    switch (m_state) {
        case kWorldMapIntro:
            if (m_revealWorld >= 0) {
                char name[kNameSize];
                // Animations and covers count worlds from 1, arrows by the world's own number:
                // world 2 plays "revealWorld3" and shows "world3Unlocked" and "arrow2".
                std::snprintf(name, sizeof name, "revealWorld%d", m_revealWorld + 1);
                Play(name, false);
                RumbleSlotLight(0, 0.0f);
                // For worlds 1 to 3 the cover is showing already; for world 4 this brings up its
                // unlocked picture.
                SetNumberedVisible(m_menu, "world%dUnlocked", m_revealWorld + 1, true);
                SetNumberedVisible(m_menu, "arrow%d", m_revealWorld, true);
                PlaySoundId(kWorldRevealSound);
                m_state = kWorldMapRevealing;
            } else {
                Play("idle", true);
                m_state = kWorldMapIdle;
            }
            break;
        case kWorldMapRevealing:
            Play("idle", true);
            m_state = kWorldMapIdle;
            // Only the image: the flag reaches disk with the save game's next write.
            SaveGame::SetWorldFlag(m_revealWorld);
            m_revealWorld = -1;
            break;
        case kWorldMapLeaving:
            if (m_goingBack) {
                SwitchToScreen(kMenuMainMenu);
            } else {
                // The level map is told its world before the switch is requested.
                LevelMapScreen::SetWorld(g_selection.selected);
                SwitchToScreen(kMenuLevelMap);
            }
            break;
        case kWorldMapIdle:
            break;
    }
}

void WorldMapScreen::RenderOverlay(bool smallView) {
    if (m_menu == nullptr) return;
    ::RenderScene scene;
    scene.projection.SetOrthographic(0.0f, smallView ? 854.0f : 1280.0f, 0.0f, smallView ? 480.0f : 720.0f, 0.0f, 1.0f);
    scene.Begin(Matrix4::Identity);
    m_menu->Draw();
    scene.End();
}

bool WorldMapScreen::OnButtonDown(const InputEvent& event) {
    if (m_state != kWorldMapIdle || m_menu == nullptr) return false;
    // The first match wins, so an event mapped to both accept and a direction counts as accept.
    Action action = IsKeyMenuAccept(event)  ? kAccept
                    : IsKeyMenuBack(event)  ? kBack
                    : IsKeyMenuUp(event)    ? kUp
                    : IsKeyMenuDown(event)  ? kDown
                    : IsKeyMenuLeft(event)  ? kLeft
                    : IsKeyMenuRight(event) ? kRight
                                            : kNone;
    return action != kNone ? TakeAction(action) : m_menu->OnKeyDown(event);
}

bool WorldMapScreen::OnPadButtonDown(const InputEvent& event) {
    if (m_state != kWorldMapIdle || m_menu == nullptr) return false;
    Action action = IsPadMenuAccept(event)  ? kAccept
                    : IsPadMenuBack(event)  ? kBack
                    : IsPadMenuUp(event)    ? kUp
                    : IsPadMenuDown(event)  ? kDown
                    : IsPadMenuLeft(event)  ? kLeft
                    : IsPadMenuRight(event) ? kRight
                                            : kNone;
    return action != kNone ? TakeAction(action) : m_menu->OnPadButtonDown(event);
}

void WorldMapScreen::OnInputModeChanged(bool keyboard) {
    if (m_menu == nullptr) return;
    m_menu->SetWidgetVisible("buttonsDefault", keyboard);
    m_menu->SetWidgetVisible("buttonsController", !keyboard);
}

void WorldMapScreen::SelectWorld(int w) {
    g_selection.selected = w;
    g_selection.previous = w;
    // The selection is recorded even when there is no menu to show it.
    if (m_menu == nullptr) return;
    for (int i = 1; i <= kWorldMapWorldCount; ++i) {
        // World 2 shows the widgets numbered 3 and hides those of the other four worlds.
        bool shown = i == w + 1;
        SetNumberedVisible(m_menu, "eyesWorld%d", i, shown);
        SetNumberedVisible(m_menu, "nameWorld%d", i, shown);
        SetNumberedVisible(m_menu, "selectWorld%d", i, shown);
    }
}

bool WorldMapScreen::TakeAction(Action action) {
    switch (action) {
        case kAccept:
            PlayMenuAcceptSound();
            Leave(false);
            // The worlds' sounds have consecutive ids: world 2 plays 197.
            PlaySoundId(kFirstWorldSound + g_selection.selected);
            return true;
        case kBack:
            PlayMenuBackSound();
            Leave(true);
            return true;
        default:
            break;
    }
    const WorldMapDirection directions[] = {kWorldMapUp, kWorldMapDown, kWorldMapLeft, kWorldMapRight};
    // The array follows the order of the Action values from kUp on, so kLeft gives index 2. kNone
    // would index before the array; both button handlers filter it out before calling.
    int target = WorldMapMove(g_selection.selected, directions[action - kUp]);
    if (target >= 0) {
        PlayMenuMoveSound();
        SelectWorld(target);
    }
    return true;
}

void WorldMapScreen::Leave(bool goingBack) {
    // The idle animation loops and has no end of its own. Unless it is stopped, Update would go on
    // waiting and the outro's end would not lead to the switch.
    if (MenuAnimation* idle = m_menu->FindAnimation("idle")) idle->Stop();
    Play("outro", false);
    m_state = kWorldMapLeaving;
    m_goingBack = goingBack;
}

void WorldMapScreen::ShowTotals() {
    char text[kTotalSize];
    FormatThousands(text, sizeof text, SaveGame::GetTotalBestScore());
    m_menu->SetWidgetText("globalScore", text);
    FormatThousands(text, sizeof text, static_cast<uint64_t>(SaveGame::GetTotalBestGold()));
    m_menu->SetWidgetText("globalGold", text);
}

void WorldMapScreen::ShowPath() {
    // Only the lowest unrevealed world is taken per visit: with worlds 1 and 2 both newly
    // unlocked, 2 waits for the next one. Its flag is still clear, so the path below is drawn as
    // it was before the reveal.
    m_revealWorld = FindWorldToReveal();
    WorldMapPath path = GetWorldMapPath();
    for (int n = 2; n <= kWorldMapWorldCount; ++n) SetNumberedVisible(m_menu, "world%dUnlocked", n, path.cover[n]);
    for (int n = 1; n < kWorldMapWorldCount; ++n) SetNumberedVisible(m_menu, "arrow%d", n, path.arrow[n]);
}

void WorldMapScreen::Play(const char* animation, bool looped) {
    MenuAnimation* found = m_menu->FindAnimation(animation);
    // A menu without this animation is allowed: nothing plays, and Update can move on once no
    // other animation is running.
    if (found == nullptr) return;
    if (looped)
        m_menu->PlayAnimationLooped(found);
    else
        m_menu->PlayAnimationOnce(found);
}
