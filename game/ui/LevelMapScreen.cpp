/*
 * Runs one world's level map as a state machine driven by menu animations: input starts an outro
 * and sets a leaving state, and Update switches or pushes the next screen once that outro has
 * stopped. Selection and pending celebrations live in the file-wide g_notes, so they survive the
 * deletion of the menus, while the menus, the map widget and the list of running celebrations last
 * from Start to Stop. Load has to come before Start, which builds its menus from the loaded
 * resources, and Stop before Unload. The end of the intro turns the notes into badge animations,
 * and input stays closed until that list is empty again.
 */
#include "game/ui/LevelMapScreen.h"

#include <cstdio>

#include "engine/math/Matrix4.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuAnimation.h"
#include "engine/menu/MenuResource.h"
#include "engine/menu/MenuSystem.h"
#include "engine/render/RenderScene.h"
#include "engine/resource/ResourceCache.h"
#include "engine/resource/ResourceManager.h"
#include "game/levels/CurrentWorld.h"
#include "game/levels/GameResourcePools.h"
#include "game/levels/LevelTable.h"
#include "game/save/SaveGame.h"
#include "game/sound/SoundId.h"
#include "game/sound/SoundManager.h"
#include "game/ui/CutsceneScreen.h"
#include "game/ui/GameScreen.h"
#include "game/ui/LevelMapWidgets.h"
#include "game/ui/MenuMusic.h"
#include "game/ui/ScreenSwitch.h"
#include "game/ui/ScreenTable.h"
#include "game/zavuzi/InputMapping.h"
#include "game/zavuzi/PlayerInput.h"
#include "game/zavuzi/PlayersManager.h"
#include "game/zavuzi/clock/BeatClock.h"

namespace {

constexpr int kMenuPool = 2;
constexpr int kKeyDifficulty = 81;  // Q
constexpr float kCelebrationRumbleDelay = 0.36666667f;
constexpr float kRetroMusicFade = 0.2f;
constexpr float kDefaultBarSeconds = 1.5f;  // a bar at the front end's 160 beats a minute
constexpr uint32_t kLevelFlagCoin = 1u;

// What is remembered between visits. A world of -1 marks an empty note, and a second perfect noted
// before the map is shown replaces the first. celebrationSound is the exception in lifetime: it
// points at an animation of a live menu, so Start and Stop both clear it.
struct LevelMapNotes {
    LevelMapScreen::Note perfect = {-1, -1, -1};
    LevelMapScreen::Note perfectPlus = {-1, -1, -1};
    bool retroBeaten = false;
    bool keyUnlock = false;
    bool selectionReset = true;
    int world = 0;
    int level = 0;
    MenuAnimation* celebrationSound = nullptr;
};
LevelMapNotes g_notes;

constexpr LevelMapScreen::Note kNoNote = {-1, -1, -1};

void PlaySoundId(int sound) {
    if (SoundManager* manager = SoundManager::Instance()) manager->PlaySound(SoundIdToEvent(sound), 1.0f);
}

// A missing menu or animation counts as finished. The states in Update rely on this: a menu file
// without the awaited outro moves on at once instead of waiting forever.
bool IsPlaying(Menu* menu, const char* name) {
    MenuAnimation* animation = menu != nullptr ? menu->FindAnimation(name) : nullptr;
    return animation != nullptr && !animation->IsStopped();
}

void PlayOnce(Menu* menu, const char* name) {
    if (menu != nullptr) menu->PlayAnimationOnce(menu->FindAnimation(name));
}

void PlayLooped(Menu* menu, const char* name) {
    if (menu != nullptr) menu->PlayAnimationLooped(menu->FindAnimation(name));
}

// The format must take exactly two ints. Two ints of up to 11 characters, a slash and the
// terminator need 24 bytes, so the 32 are enough for the formats used here. With "%2d/%d", 5 and
// 800 give " 5/800", the padding keeping the width steady.
void SetText(Menu* menu, const char* name, const char* format, int a, int b) {
    char text[32];
    std::snprintf(text, sizeof text, format, a, b);
    menu->SetWidgetText(name, text);
}

// Length of the music fade when a level is entered, so that it spans one bar of the menu track. A
// clock that is absent or reports no positive bar length gives the default: four beats of 60 / 160
// = 0.375 seconds are 1.5.
float BarSeconds() {
    const BeatClock* clock = SoundManager::GetMenuBeatClock();
    return clock != nullptr && clock->GetSecondsPerBar() > 0.0f ? clock->GetSecondsPerBar() : kDefaultBarSeconds;
}

// The in-game screen keeps the retro warp's menu loaded; without one the
// warp goes on at once.
MenuResource* RetroTransitionResource() {
    GameScreen* game = static_cast<GameScreen*>(GetScreen(kMenuGame));
    return game != nullptr ? game->GetRetroTransitionResource() : nullptr;
}

}  // namespace

void LevelMapScreen::NotePerfect(int world, int level, int difficulty) {
    if (level != kBossLevelIndex) g_notes.perfect = {world, level, difficulty};
}

void LevelMapScreen::NotePerfectPlus(int world, int level, int difficulty) {
    if (level != kBossLevelIndex) g_notes.perfectPlus = {world, level, difficulty};
}

void LevelMapScreen::NoteRetroBeaten() { g_notes.retroBeaten = true; }
void LevelMapScreen::NoteKeyUnlocked() { g_notes.keyUnlock = true; }

// Assigning a fresh struct also sets selectionReset back to true; it stays so until SelectLevel
// runs, which happens at the latest in the next Start.
void LevelMapScreen::ResetSelection() { g_notes = LevelMapNotes(); }

// The early return keeps both the level and the pending celebrations when the same world is chosen
// again. For another world the notes must go, because Celebrate looks up nodes by level alone and
// would put an old world's badge on the new map.
void LevelMapScreen::SetWorld(int world) {
    if (world == g_notes.world) return;
    g_notes.world = world;
    g_notes.level = 0;
    g_notes.perfect = kNoNote;
    g_notes.perfectPlus = kNoNote;
    g_notes.retroBeaten = false;
    g_notes.keyUnlock = false;
}

LevelMapScreen::Note LevelMapScreen::GetPerfectNote() { return g_notes.perfect; }
LevelMapScreen::Note LevelMapScreen::GetPerfectPlusNote() { return g_notes.perfectPlus; }
bool LevelMapScreen::IsRetroBeatenNoted() { return g_notes.retroBeaten; }
bool LevelMapScreen::IsKeyUnlockNoted() { return g_notes.keyUnlock; }
bool LevelMapScreen::IsSelectionReset() { return g_notes.selectionReset; }
int LevelMapScreen::GetWorld() { return g_notes.world; }
int LevelMapScreen::GetLevel() { return g_notes.level; }

// The map and panel menus find these classes by name when they are built, so the registration has
// to precede the first Start.
void LevelMapScreen::Init() {
    RegisterCustomWidget(kLevelMapClass, CreateLevelMapWidget);
    RegisterCustomWidget(kLevelIconLayerClass, CreateLevelIconLayer);
    RegisterCustomWidget(kPlayerIconLayerClass, CreatePlayerIconLayer);
}

void LevelMapScreen::Load() {
    // Worlds count from 0 and file names from 1: world 0 loads levelMap1.qzmenu and
    // Level1Backg.qztex.
    const int number = g_notes.world + 1;
    char name[64];
    {
        // The inner block ends the pool's scope before the menu sounds are loaded, so they are not
        // placed in the menu pool. The null and empty tests let Load run again without taking a
        // second reference to something already held.
        ResourceCacheScope scope(GetGameResourcePool(kMenuPool));
        if (m_mapResource == nullptr) {
            std::snprintf(name, sizeof name, "Menus/levelMap%d.qzmenu", number);
            m_mapResource = MenuResource::Load(name);
        }
        if (m_hudResource == nullptr) m_hudResource = MenuResource::Load("Menus/levelMapHUD.qzmenu");
        if (m_extraResources.IsEmpty()) {
            std::snprintf(name, sizeof name, "Textures/Level%dBackg.qztex", number);
            m_extraResources.Append(ResourceManager::Load(name));
            m_extraResources.Append(ResourceManager::Load(kNodeIconsMenu));
        }
    }
    if (!AreMenuSoundsRequested()) LoadMenuSounds();
}

void LevelMapScreen::Start() {
    g_notes.celebrationSound = nullptr;
    m_mapMenu = new Menu(m_mapResource);
    m_hudMenu = new Menu(m_hudResource);
    m_celebrations.Clear();
    // The warp's resource belongs to the in-game screen, so Unload does not release it; only the
    // menu built from it is owned here.
    if (MenuResource* retro = RetroTransitionResource()) m_retroMenu = new Menu(retro);

    const int world = g_notes.world;
    // A map menu without its map builds and runs without one.
    m_mapWidget = AsLevelMap(m_mapMenu->FindWidget("map"));
    SetText(m_hudMenu, "totalGoldCount", "%2d/%d", SaveGame::GetWorldBestGold(world), 800);
    // Setup comes before SelectLevel and SetDifficulty below, since both work on the map's nodes.
    if (m_mapWidget != nullptr) m_mapWidget->Setup(world);

    PlayOnce(m_hudMenu, "intro");
    // The player icon is drawn by a layer in the panel's menu but walks on the map of the other
    // menu, so the two are linked by hand. The pointer is null when the map menu has no map.
    if (PlayerIconLayer* layer = AsPlayerIconLayer(m_hudMenu->FindWidget("playerIconLayer"))) layer->map = m_mapWidget;

    m_state = kLevelMapIntro;
    // Selecting the remembered level now fills the panel before the intro shows it. A pending
    // retro celebration is still noted here, which makes SelectLevel hide that badge until
    // StartCelebrations plays it.
    SelectLevel(g_notes.level);
    OnInputModeChanged(IsKeyboardInputActive());
    if (!IsMenuMusicActive()) {
        StartMenuMusic();
        PrimeMenuMusic();
    }
    // Sets the difficulty to the value it already has, for the side effect of filling the labels,
    // node states and indicators of the new menus.
    SetDifficulty(GetPlayerDifficulty(0), false);
    // The range test guards the five-entry track table; other worlds leave the current music
    // alone. The ids are not in step with the worlds: world 3 takes 192 and world 4 takes 191.
    if (world >= 0 && world < kMainWorldCount) SwitchMenuMusic(kLevelMapTracks[world]);
}

// The map widget is part of the map menu's tree and goes with it, so its pointer is just cleared.
// The celebration list holds animations of the deleted menus and has to be emptied too. m_state is
// kept on purpose, because Unload reads it afterwards.
void LevelMapScreen::Stop() {
    delete m_mapMenu;
    delete m_hudMenu;
    delete m_retroMenu;
    m_mapMenu = nullptr;
    m_hudMenu = nullptr;
    m_retroMenu = nullptr;
    m_mapWidget = nullptr;
    m_celebrations.Clear();
    g_notes.celebrationSound = nullptr;
}

void LevelMapScreen::Unload() {
    if (m_mapResource != nullptr) m_mapResource->Release();
    if (m_hudResource != nullptr) m_hudResource->Release();
    m_mapResource = nullptr;
    m_hudResource = nullptr;
    for (Resource* resource : m_extraResources)
        if (resource != nullptr) resource->Release();
    m_extraResources.Clear();
    // The state left by the last visit tells where the player went. Menu music and sounds stay for
    // the world map and character select, which are still front end, and go when a normal or retro
    // level was entered.
    if (m_state == kLevelMapEnteringLevel) {
        StopMenuMusic();
        UnloadMenuSounds();
    }
}

// Covering deletes the menus but keeps the resources, so resuming can rebuild at once without
// Load. Start also replays the intro and returns the state to kLevelMapIntro; otherwise the old
// leaving state would push character select again.
void LevelMapScreen::OnCovered() { Stop(); }
void LevelMapScreen::OnResumed() { Start(); }

void LevelMapScreen::Update(float dt) {
    // The menus are created and deleted together, so one test covers the map and the panel. The
    // retro menu can be absent on its own.
    if (m_mapMenu == nullptr) return;
    m_mapMenu->Update(dt);
    m_hudMenu->Update(dt);
    if (m_retroMenu != nullptr) m_retroMenu->Update(dt);
    // The map widget is in the map menu's tree, which updated it.

    switch (m_state) {
        case kLevelMapIntro:
            if (!IsPlaying(m_hudMenu, "intro")) {
                PlayLooped(m_mapMenu, "idle");
                PlayLooped(m_hudMenu, "idle");
                // Started in the same step that makes the screen idle, so AcceptsInput already
                // sees a filled list and no key slips in before the badges.
                StartCelebrations();
                m_state = kLevelMapIdle;
            }
            break;
        case kLevelMapToWorldMap:
            if (!IsPlaying(m_hudMenu, "outroBack")) SwitchToScreen(kMenuWorldMap);
            break;
        case kLevelMapEnteringLevel:
            // Both outros are awaited because the state does not record which one was played; the
            // one not started counts as stopped.
            if (!IsPlaying(m_hudMenu, "outroBoss") && !IsPlaying(m_hudMenu, "outroForward")) {
                // g_notes.level is the node on this map, also when its linked retro level was
                // chosen. The current world index tells the two apart: level 0 itself goes through
                // the cutscene, the retro level reached from level 0 goes straight to the game.
                if (g_notes.level == 0 && !IsRetroWorld(GetCurrentWorldIndex())) {
                    CutsceneScreen::SetCutscene(g_notes.world + 1);
                    SwitchToScreen(kMenuCutscene);
                } else {
                    SwitchToScreen(kMenuGame);
                }
            }
            break;
        case kLevelMapToCharacterSelect:
            if (!IsPlaying(m_hudMenu, "outroForward")) PushScreen(kMenuCharacterSelect);
            break;
        case kLevelMapRetroTransition:
            if (!IsPlaying(m_retroMenu, "intro")) {
                PlayOnce(m_hudMenu, "outroForward");
                PlayOnce(m_hudMenu, "outro");
                m_state = kLevelMapEnteringLevel;
            }
            break;
        default:
            break;
    }

    // The sound comes when the badge animation ends, not when it starts. Clearing the pointer
    // first makes it play once. There is a single slot, so when several badges run together the
    // one stored last decides the moment.
    if (g_notes.celebrationSound != nullptr && g_notes.celebrationSound->IsStopped()) {
        g_notes.celebrationSound = nullptr;
        PlaySoundId(kSoundCelebration);
    }
    // Removes finished animations by moving the last entry into the gap. The index does not
    // advance then, as the moved entry is still unchecked: with A, B, C and A stopped the list
    // becomes C, B and C is looked at next.
    for (int i = 0; i < m_celebrations.Num();) {
        if (m_celebrations[i]->IsStopped()) {
            m_celebrations[i] = m_celebrations[m_celebrations.Num() - 1];
            m_celebrations.RemoveIndex(m_celebrations.Num() - 1);
        } else {
            ++i;
        }
    }
}

// Turns the notes into running animations and clears them, so a later visit does not repeat them.
// Animations put in m_celebrations hold input back until Update has seen them stop.
void LevelMapScreen::StartCelebrations() {
    if (g_notes.retroBeaten) {
        m_hudMenu->SetWidgetVisible("retroBeaten", true);
        if (MenuAnimation* animation = m_hudMenu->FindAnimation("retroBeaten")) {
            m_hudMenu->PlayAnimationOnce(animation);
            m_celebrations.Append(animation);
            g_notes.celebrationSound = animation;
        }
        RumbleSlotStrong(0, kCelebrationRumbleDelay);
        g_notes.retroBeaten = false;
    }
    if (g_notes.keyUnlock && m_mapWidget != nullptr) {
        // The vault is recognised by its node flag, not by a level number, and the search ends at
        // the first such node. The note is cleared below even without a map or a matching node.
        for (LevelMapNode* node : m_mapWidget->nodes) {
            if (node == nullptr || (node->info.flags & kLevelFlagSpecial) == 0) continue;
            if (MenuAnimation* animation = node->menu->FindAnimation("keyUnlock")) {
                node->menu->PlayAnimationOnce(animation);
                m_celebrations.Append(animation);
            }
            RumbleSlotLight(0, 0.0f);
            break;
        }
    }
    g_notes.keyUnlock = false;
    if (g_notes.perfectPlus.world < 0) {
        Celebrate(false, g_notes.perfect.level);
    } else {
        // A perfect+ is a perfect too: both badges play on its level.
        int level = g_notes.perfectPlus.level;
        Celebrate(false, level);
        Celebrate(true, level);
    }
}

// Plays one badge on a level's node and uses up its note. An empty note returns early, so the
// caller may ask for both badges when just one was earned. The note is dropped even when the node
// is missing or the difficulty is outside 0 to 2.
void LevelMapScreen::Celebrate(bool plus, int level) {
    static const char* const kPerfect[3] = {"perfectEasy", "perfectNormal", "perfectHard"};
    static const char* const kPlus[3] = {"perfectPlusEasy", "perfectPlusNormal", "perfectPlusHard"};
    Note& note = plus ? g_notes.perfectPlus : g_notes.perfect;
    if (note.world < 0) return;
    LevelMapNode* node = m_mapWidget != nullptr ? m_mapWidget->GetNode(level) : nullptr;
    if (node != nullptr && note.difficulty >= 0 && note.difficulty < 3) {
        const char* name = (plus ? kPlus : kPerfect)[note.difficulty];
        node->menu->SetWidgetVisible(name, true);
        if (MenuAnimation* animation = node->menu->FindAnimation(name)) {
            node->menu->PlayAnimationOnce(animation);
            m_celebrations.Append(animation);
            g_notes.celebrationSound = animation;
        }
        RumbleSlotStrong(0, kCelebrationRumbleDelay);
    }
    note = kNoNote;
}

// Later menus cover earlier ones: the panel lies over the map and the retro warp over both.
void LevelMapScreen::RenderOverlay(bool smallView) {
    ::RenderScene scene;
    scene.projection.SetOrthographic(0.0f, smallView ? 854.0f : 1280.0f, 0.0f, smallView ? 480.0f : 720.0f, 0.0f, 1.0f);
    scene.Begin(Matrix4::Identity);
    if (m_mapMenu != nullptr) m_mapMenu->Draw();
    if (m_hudMenu != nullptr) m_hudMenu->Draw();
    if (m_retroMenu != nullptr) m_retroMenu->Draw();
    scene.End();
}

// Remembers the level first, so the choice holds even without menus, then moves the map's
// selection and refills the panel from the node. A level without a node leaves the panel as it
// was.
void LevelMapScreen::SelectLevel(int level) {
    g_notes.level = level;
    g_notes.selectionReset = false;
    if (m_mapMenu == nullptr || m_mapWidget == nullptr) return;
    m_mapWidget->SelectNode(level);
    LevelMapNode* node = m_mapWidget->GetNode(level);
    if (node == nullptr) return;
    const int world = g_notes.world;
    const LevelInfo& info = node->info;
    Menu* hud = m_hudMenu;
    hud->SetWidgetText("levelName", info.name);
    SetText(hud, "goldCount", "%2d/%2d", SaveGame::GetLevelBestGold(world, level), info.gold);
    hud->SetWidgetVisible("bossIcon", level == kBossLevelIndex && SaveGame::IsLevelUnlocked(world, level));
    hud->SetWidgetVisible("levelGold", level != kBossLevelIndex);

    hud->SetWidgetVisible("retroPrompt", node->retroAvailable);
    hud->SetWidgetVisible("iconRetro", node->retroAvailable);
    if (node->retroAvailable) {
        const SaveLevelResult* result = SaveGame::GetLevelResult(info.retroWorld, info.retroLevel, 0);
        bool beaten = result != nullptr && result->completed != 0;
        if (g_notes.retroBeaten) beaten = false;  // its celebration shows it
        hud->SetWidgetVisible("retroBeaten", beaten);
        MenuAnimation* animation = hud->FindAnimation("retroBeaten");
        // An already celebrated badge is shown in its final pose by starting the animation and
        // jumping to its end. It is not added to m_celebrations, so moving over such a level never
        // blocks input.
        if (beaten && animation != nullptr) {
            hud->PlayAnimationOnce(animation);
            animation->SetTime(static_cast<float>(animation->length));
        }
    }

    // A coin level still locked by its gold requirement shows neither coin icon. Once unlocked, or
    // with goldRequired at 0, it shows iconCoin if the level is flagged at some difficulty and
    // iconCoinOff if not.
    const bool goldLocked = info.goldRequired > 0 && !SaveGame::IsLevelUnlocked(world, level);
    const bool treasure = (info.flags & kLevelFlagCoin) != 0 && !goldLocked;
    const bool found = SaveGame::IsLevelFlaggedAnyDifficulty(world, level);
    hud->SetWidgetVisible("iconCoin", treasure && found);
    hud->SetWidgetVisible("iconCoinOff", treasure && !found);

    const bool key = LevelHasKeyIcon(world, level);
    const bool vaultDone = SaveGame::IsWorldSpecialLevelCompleted(world);
    hud->SetWidgetVisible("iconKey", key && vaultDone);
    hud->SetWidgetVisible("iconKeyOff", key && !vaultDone);
}

// A negative answer from the map means there is nowhere to go; the selection stays and no sound
// plays.
void LevelMapScreen::Navigate(int direction) {
    if (m_mapWidget == nullptr) return;
    int next = m_mapWidget->Navigate(direction);
    if (next < 0) return;
    SelectLevel(next);
    PlayMenuMoveSound();
}

void LevelMapScreen::SetDifficulty(int difficulty, bool animate) {
    // Stored before the nodes are refreshed, because the completion query below asks about the
    // current difficulty.
    SetPlayerDifficulty(0, difficulty);
    if (m_mapMenu == nullptr) return;
    const char* name = GetDifficultyName(difficulty);
    m_mapMenu->SetWidgetText("difficulty", name);
    m_hudMenu->SetWidgetText("difficulty", name);
    if (m_mapWidget != nullptr) {
        for (LevelMapNode* node : m_mapWidget->nodes) {
            if (node == nullptr) continue;
            bool beaten = SaveGame::IsLevelCompletedAtCurrentDifficulty(g_notes.world, node->info.level);
            // An available node shows exactly one of the two widgets, depending on whether it is
            // beaten at this difficulty; an unavailable node shows neither.
            node->menu->SetWidgetVisible("levelAvailable", node->available && !beaten);
            node->menu->SetWidgetVisible("levelBeaten", node->available && beaten);
        }
    }
    m_hudMenu->SetWidgetVisible("difficultyEasy", difficulty == 0);
    m_hudMenu->SetWidgetVisible("difficultyNormal", difficulty == 1);
    m_hudMenu->SetWidgetVisible("difficultyHard", difficulty == 2);
    if (animate) {
        if (MenuAnimation* change = m_hudMenu->FindAnimation("changeDifficulty")) {
            // A quick second press can arrive while the last change is still playing, so the
            // animation is stopped before it is started again.
            change->Stop();
            m_hudMenu->PlayAnimationOnce(change);
        }
    }
}

void LevelMapScreen::OnInputModeChanged(bool keyboard) {
    if (m_hudMenu == nullptr) return;
    m_hudMenu->SetWidgetVisible("buttonsDefault", keyboard);
    m_hudMenu->SetWidgetVisible("buttonsController", !keyboard);
}

// A target on the icon means it is still walking. Without a map or an icon there is nothing to
// wait for, and input stays open so that the player can still go back.
bool LevelMapScreen::AcceptsInput() const {
    if (m_state != kLevelMapIdle || !m_celebrations.IsEmpty() || m_mapMenu == nullptr) return false;
    return m_mapWidget == nullptr || m_mapWidget->icon == nullptr || m_mapWidget->icon->target == nullptr;
}

// The caller must pair the outro with the state whose case in Update waits for it, such as
// "outroBack" with kLevelMapToWorldMap. The general "outro" runs alongside and is not waited for.
void LevelMapScreen::Leave(const char* outro, int32_t state) {
    PlayOnce(m_hudMenu, outro);
    PlayOnce(m_hudMenu, "outro");
    m_state = state;
}

void LevelMapScreen::Accept() {
    LevelMapNode* node = m_mapWidget != nullptr ? m_mapWidget->current : nullptr;
    if (node == nullptr || !node->available) return;
    PlayMenuAcceptSound();
    Leave(g_notes.level == kBossLevelIndex ? "outroBoss" : "outroForward", kLevelMapEnteringLevel);
    SetCurrentWorldIndex(g_notes.world);
    SetCurrentLevelIndex(g_notes.level);
    FadeOutMenuMusic(BarSeconds());
}

// Makes the linked retro level current but leaves g_notes alone, so the map comes back to the node
// the player left from. Update waits for the warp's intro before it starts the panel's outro and
// joins the normal way into a level.
void LevelMapScreen::EnterRetroLevel() {
    LevelMapNode* node = m_mapWidget != nullptr ? m_mapWidget->current : nullptr;
    if (node == nullptr || !node->retroAvailable) {
        PlaySoundId(kSoundRefusal);
        return;
    }
    PlayMenuAcceptSound();
    PlayOnce(m_retroMenu, "intro");
    PlaySoundId(kSoundRetroWarp);
    SetCurrentWorldIndex(node->info.retroWorld);
    SetCurrentLevelIndex(node->info.retroLevel);
    m_state = kLevelMapRetroTransition;
    FadeOutMenuMusic(kRetroMusicFade);
}

bool LevelMapScreen::OnButtonDown(const InputEvent& event) {
    if (!AcceptsInput()) return false;
    if (IsKeyMenuUp(event)) {
        Navigate(0);
    } else if (IsKeyMenuDown(event)) {
        Navigate(1);
    } else if (IsKeyMenuLeft(event)) {
        Navigate(2);
    } else if (IsKeyMenuRight(event)) {
        Navigate(3);
    } else if (IsKeyMenuBack(event)) {
        PlayMenuBackSound();
        Leave("outroBack", kLevelMapToWorldMap);
    } else if (IsKeyMenuAccept(event)) {
        Accept();
    } else if (IsKeyMenuAlt1(event)) {
        PlayMenuAcceptSound();
        Leave("outroForward", kLevelMapToCharacterSelect);
    } else if (IsKeyMenuAlt2(event)) {
        EnterRetroLevel();
    } else if (event.key == kKeyDifficulty) {
        PlayMenuMoveSound();
        // Steps 0, 1, 2 and back to 0: from 2, (2 + 1) % 3 gives 0.
        SetDifficulty((GetPlayerDifficulty(0) + 1) % 3, true);
    } else {
        // Keys the map does not use go to the map menu, which AcceptsInput has just shown to
        // exist. Mapped keys return true even when the action was refused, such as a move with no
        // neighbour.
        return m_mapMenu->OnKeyDown(event);
    }
    return true;
}

bool LevelMapScreen::OnPadButtonDown(const InputEvent& event) {
    if (!AcceptsInput()) return false;
    if (IsPadMenuUp(event)) {
        Navigate(0);
    } else if (IsPadMenuDown(event)) {
        Navigate(1);
    } else if (IsPadMenuLeft(event)) {
        Navigate(2);
    } else if (IsPadMenuRight(event)) {
        Navigate(3);
    } else if (IsPadMenuBack(event)) {
        PlayMenuBackSound();
        Leave("outroBack", kLevelMapToWorldMap);
    } else if (IsPadMenuAccept(event)) {
        Accept();
    } else if (IsPadMenuAlt1(event)) {
        PlayMenuAcceptSound();
        Leave("outroForward", kLevelMapToCharacterSelect);
    } else if (IsPadMenuAlt2(event)) {
        EnterRetroLevel();
    } else if (IsPadMenuSectionPrev(event)) {
        // The pad has one button for the difficulty and it steps forward as the key does, wrapping
        // from 2 to 0.
        PlayMenuMoveSound();
        SetDifficulty((GetPlayerDifficulty(0) + 1) % 3, true);
    } else {
        return m_mapMenu->OnPadButtonDown(event);
    }
    return true;
}
