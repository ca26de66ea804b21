// The HUD's life cycle, its setters and the banner and running display of
// worlds 0 to 4.

#include "game/ui/Hud.h"

#include <cstdio>

#include "engine/menu/Menu.h"
#include "engine/menu/MenuAnimation.h"
#include "engine/menu/MenuResource.h"
#include "engine/menu/Widget.h"
#include "engine/resource/ResourceCache.h"
#include "game/levels/CharacterUnlocks.h"
#include "game/levels/CurrentWorld.h"
#include "game/levels/GameResourcePools.h"
#include "game/levels/LevelTable.h"
#include "game/save/RunRecord.h"
#include "game/save/SaveGame.h"
#include "game/sound/SoundId.h"
#include "game/sound/SoundManager.h"
#include "game/ui/Hud_local.h"

namespace {

constexpr int kMenuPool = 2;
// Level indices start at 0, so the banner shows this one as level 20. It is also the highest index
// whose name is looked up.
constexpr int kBossLevel = 19;

// A file's position here is its index in g_hud.resources and g_hud.menus, so the order has to
// match the kHud constants.
const char* const kHudFiles[kHudResourceCount] = {
    "Menus/HUDStart.qzmenu",    "Menus/HUDMode.qzmenu",     "Menus/HUDCollect.qzmenu",
    "Menus/DRCRetroHUD.qzmenu", "Menus/RewardPopup.qzmenu", "Menus/CostumePopup.qzmenu",
    "Menus/HeadScores.qzmenu",  "Menus/Checkpoint.qzmenu",  "Menus/TargetBonus.qzmenu",
};

// SetMode shows entry i for mode level i + 1: level 3 shows "Super".
const char* const kModeElements[] = {"Hyper", "Mega", "Super", "Ultra", "Extra"};

// The characters a level can unlock and the banner's element of each.
struct CharacterElement {
    int character;
    const char* element;
};
// A level that unlocks a character absent from this list, such as 5, shows none of these elements.
const CharacterElement kCharacterElements[] = {
    {2, "charNSR"}, {3, "charDPL"}, {4, "charGTF"}, {6, "charHX"}, {7, "charClg"},
};

// The popups and prompts work on this same state through GetHudData.
HudData g_hud;

// The null test comes first, so an empty resource slot simply counts as not ready.
bool IsReady(MenuResource* resource) { return resource != nullptr && resource->loaded != 0 && resource->IsReady(); }

// Fills only the empty places, so menus that already exist are kept. A resource that is not ready
// leaves its menu null, and the code that uses that menu then skips it.
void BuildMenus() {
    for (int i = 0; i < kHudResourceCount; ++i) {
        // Head scores have no shared menu: ShowHeadScore makes one for each score shown.
        if (i == kHudHeadScores || g_hud.menus[i] != nullptr || !IsReady(g_hud.resources[i])) continue;
        g_hud.menus[i] = new Menu(g_hud.resources[i]);
    }
}

void DeleteMenus() {
    // The loop variable is a reference to the stored pointer, so setting it to null clears the
    // entry itself and HudMenu cannot hand out a deleted menu.
    for (Menu*& menu : g_hud.menus) {
        delete menu;
        menu = nullptr;
    }
    // Both pointed into menus just deleted.
    g_hud.resultAnimation = nullptr;
    g_hud.targetAnimation = nullptr;
    // These states have to go with the menus. UpdatePopup leaves a state alone while its menu is
    // null, and ShowRewardPopup and ShowCostumePopup drop requests while theirs is not 0.
    g_hud.rewardState = 0;
    g_hud.costumeState = 0;
    g_hud.checkpointShowing = 0;
    g_hud.targetShowing = 0;
}

void SetText(Menu* menu, const char* element, int32_t value) {
    // The longest value, -2147483648, takes 11 characters and the terminator, so 16 bytes are
    // enough.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    menu->SetWidgetText(element, text);
}

void RefreshLeaderboardBox() {
    Menu* start = HudMenu(kHudStart);
    if (start == nullptr) return;
    start->SetWidgetVisible("noOnline", true);
    start->SetWidgetVisible("online", false);
    start->SetWidgetVisible("offline", false);
}

void StartRetro() {
    ClearHudRetroResult();
    g_hud.winsBefore = 0;
    g_hud.winsAfter = 0;
    if (Menu* retro = HudMenu(kHudRetro)) {
        retro->SetWidgetVisible("retroWin", false);
        retro->SetWidgetVisible("retroLose", false);
        retro->SetWidgetText("score", "0");
        retro->SetWidgetText("numGold", "0");
    }
    g_hud.collectShown = true;
}

// Sets up the running display before it is shown. The run record may be null: the key and coin
// tags are then hidden and the gold total reads 0.
void StartCollect(int level, const RunRecord* run) {
    Menu* collect = HudMenu(kHudCollect);
    if (collect == nullptr) return;
    bool hasKeys = run != nullptr && run->GetKeyTotal() > 0;
    // Two different questions: hasTreasure asks whether the run has a treasure index above 0 and
    // decides if the coin tag appears, while held asks whether the treasure is already in hand and
    // picks the full or the empty coin.
    bool hasTreasure = run != nullptr && run->GetTreasureIndex() > 0;
    bool held = run != nullptr && run->HasTreasure();
    collect->Reset();
    // The boss level shows its icon in place of the gold tag.
    collect->SetWidgetVisible("bossIcon", level == kBossLevel);
    collect->SetWidgetVisible("tagGold", level != kBossLevel);
    collect->SetWidgetVisible("tagKey", hasKeys);
    collect->SetWidgetVisible("keyEmpty", true);
    collect->SetWidgetVisible("keyFull", false);
    collect->SetWidgetVisible("tagCoin", hasTreasure);
    collect->SetWidgetVisible("coinFull", held);
    collect->SetWidgetVisible("coinEmpty", !held);
    SetText(collect, "totalGold", run != nullptr ? run->GetGoldTotal() : 0);
    collect->SetWidgetText("score1", "0");
    collect->SetWidgetText("score2", "0");
    collect->SetWidgetText("numGold", "0");
}

// Sets up the level-start banner and starts its intro. A null run record counts as a level without
// keys or treasure, which hides the key, the coin and "find".
void StartBanner(int world, int level, const RunRecord* run) {
    Menu* start = HudMenu(kHudStart);
    if (start == nullptr) return;
    bool hasKeys = run != nullptr && run->GetKeyTotal() > 0;
    bool hasTreasure = run != nullptr && run->GetTreasureIndex() > 0;
    start->Reset();
    if (!hasKeys) {
        start->SetWidgetVisible("keyFull", false);
        start->SetWidgetVisible("keyEmpty", false);
    } else {
        // On the banner the key's fill comes from the save, by whether the world's special level
        // is completed, and not from keys collected in this run.
        bool palaceDone = SaveGame::IsWorldSpecialLevelCompleted(world);
        start->SetWidgetVisible("keyFull", palaceDone);
        start->SetWidgetVisible("keyEmpty", !palaceDone);
    }
    start->SetWidgetVisible("coinFull", hasTreasure);
    start->SetWidgetVisible("find", hasTreasure || hasKeys);
    start->SetWidgetVisible("boss", level == kBossLevel);
    // A world may have no special level, hence the null test before its level is compared.
    const LevelInfo* palace = FindWorldSpecialLevel(world);
    start->SetWidgetVisible("keyPalace", palace != nullptr && palace->level == level);
    int character = -1;
    bool unlocks = GetCharacterUnlockedByLevel(world, level, &character);
    // The character is examined only when the lookup succeeded, so the -1 it starts with is not
    // passed to the save.
    start->SetWidgetVisible("character", unlocks && !SaveGame::IsCharacterUnlocked(character));
    for (const CharacterElement& element : kCharacterElements)
        start->SetWidgetVisible(element.element, unlocks && element.character == character);
    char number[32];
    // Both indices start at 0: world 0, level 4 reads "1-5".
    std::snprintf(number, sizeof number, "%d-%d", world + 1, level + 1);
    start->SetWidgetText("LevelNum", number);
    // Without an open world there is no level index to look up.
    start->SetWidgetText("LevelName", level >= 0 && level <= kBossLevel ? GetLevelInfo(world, level).name : "");
    RefreshLeaderboardBox();
    // The banner's states are 1 while "Intro" plays, 2 while "Idle" loops, 3 while "Outro" plays
    // and 0 once it has left. UpdateBanner makes every change except the step into 1, made here,
    // and into 3, made by PlayStartOutro.
    g_hud.startState = 1;
    start->StopAnimations();
    start->PlayAnimationOnce(start->FindAnimation("Intro"));
    // Keeps the mode and collect menus undrawn until the banner's outro has ended.
    g_hud.collectShown = false;
}

void StartMode() {
    Menu* mode = HudMenu(kHudMode);
    if (mode == nullptr) return;
    for (int i = 0; i < 5; ++i) mode->SetWidgetVisible(kModeElements[i], i == 0);
    if (MenuAnimation* animation = mode->FindAnimation("Mode")) {
        animation->Stop();
        mode->PlayAnimationOnce(animation);
    }
}

// Advances the banner and changes its state when its animations have ended. The test follows the
// update, so an animation that ends in this step is acted on in the same step. State 2 has no
// branch: the banner idles until PlayStartOutro is called.
void UpdateBanner(float dt) {
    Menu* start = HudMenu(kHudStart);
    if (start == nullptr) return;
    start->Update(dt);
    if (!start->AreAnimationsStopped()) return;
    if (g_hud.startState == 1) {
        start->StopAnimations();
        g_hud.startState = 2;
        start->PlayAnimationLooped(start->FindAnimation("Idle"));
    } else if (g_hud.startState == 3) {
        g_hud.startState = 0;
        // A second PlayStartOutro brings the banner back through state 3. The flag then keeps the
        // running display's intro from playing again.
        if (!g_hud.collectShown) {
            g_hud.collectState = 1;
            if (Menu* collect = HudMenu(kHudCollect)) collect->PlayAnimationOnce(collect->FindAnimation("Intro"));
            g_hud.collectShown = true;
        }
    }
}

// The running display's states are 0 before its intro, 1 during the intro, 2 while "Idle" loops, 3
// once its outro has started and 4 during a bonus.
void UpdateRunningDisplay(float dt) {
    if (Menu* mode = HudMenu(kHudMode)) mode->Update(dt);
    Menu* collect = HudMenu(kHudCollect);
    if (collect == nullptr) return;
    collect->Update(dt);
    // Intro and bonus both fall back to the idle loop. State 3 is left out on purpose, since going
    // back to "Idle" would bring the display in again after its outro.
    if (collect->AreAnimationsStopped() && (g_hud.collectState == 1 || g_hud.collectState == 4)) {
        g_hud.collectState = 2;
        collect->PlayAnimationLooped(collect->FindAnimation("Idle"));
    }
}

}  // namespace

HudData& GetHudData() { return g_hud; }

bool IsHudRetroWorld() {
    int world = GetCurrentWorldIndex();
    return world == 5 || world == 6;
}

void PlayHudSound(int sound) {
    // Noted before the manager is looked up, so the observer hears of the sound even when there is
    // no manager to play it.
    HudRecord::NoteSound(sound);
    if (SoundManager* manager = SoundManager::Instance()) manager->PlaySound(SoundIdToEvent(sound), 1.0f);
}

// Accepts null for either argument, so callers can pass the result of FindAnimation without
// testing it.
void RestartHudAnimation(Menu* menu, MenuAnimation* animation) {
    if (menu == nullptr || animation == nullptr) return;
    animation->Stop();
    menu->PlayAnimationOnce(animation);
}

Menu* GetRetroHudMenu() { return HudMenu(kHudRetro); }

void ScaleRetroHudToScreen(Menu* menu) {
    Widget* root = menu != nullptr ? menu->GetRoot() : nullptr;
    if (root == nullptr) return;
    float width = root->size[0];
    float height = root->size[1];
    // A root made without a size has nothing to fill the screen from.
    if (!(width > 0.0f) || !(height > 0.0f)) return;
    // A root of 640 x 360 gets a scale of 2 on both axes.
    root->SetScale(1280.0f / width, 720.0f / height);
}

namespace Hud {

void Init() {
    g_hud.collectState = 0;
    g_hud.costumeState = 0;
}

void Shutdown() {}

void Load() {
    // The scope object has to live through the loop, as it selects the pool for the requests made
    // there.
    ResourceCacheScope scope(GetGameResourcePool(kMenuPool));
    // A slot that already holds a resource is skipped, so a repeated Load does not overwrite a
    // pointer that Unload has yet to release.
    for (int i = 0; i < kHudResourceCount; ++i)
        if (g_hud.resources[i] == nullptr) g_hud.resources[i] = MenuResource::Load(kHudFiles[i]);
}

// Of the menus, only the head scores are deleted here. The others and the prompts are taken down
// by Stop.
void Unload() {
    // No menu may outlive the head scores' resource.
    DeleteHudHeadScores();
    for (MenuResource*& resource : g_hud.resources) {
        if (resource != nullptr) resource->Release();
        resource = nullptr;
    }
}

void Start() {
    // The start menu stands for the whole set: while it exists, nothing is rebuilt and the
    // existing menus are set up again.
    if (HudMenu(kHudStart) == nullptr) BuildMenus();
    int world = GetCurrentWorldIndex();
    if (world == 5 || world == 6) {
        StartRetro();
    } else if (world >= 0 && world <= 4) {
        int level = GetCurrentLevelIndex();
        const RunRecord* run = GetRunRecord(0);
        StartCollect(level, run);
        StartBanner(world, level, run);
        StartMode();
    }
    RefreshLeaderboardBox();
}

// The menus are deleted first because Start would otherwise find the start menu and reuse the old
// set.
void Restart() {
    DeleteHudPrompts();
    DeleteMenus();
    Start();
}

void Stop() {
    DeleteHudPrompts();
    DeleteHudHeadScores();
    DeleteMenus();
}

// The retro HUD and the normal one exclude each other, while the popups advance in both kinds of
// world.
void Update(float dt) {
    if (IsHudRetroWorld()) {
        UpdateHudRetro(dt);
    } else {
        UpdateBanner(dt);
        UpdateRunningDisplay(dt);
        UpdateHudPrompts(dt);
        UpdateHudHeadScores(dt);
    }
    UpdateHudPopups(dt);
}

void Draw() {
    if (IsHudRetroWorld()) {
        if (Menu* retro = HudMenu(kHudRetro)) {
            ScaleRetroHudToScreen(retro);
            retro->Draw();
        }
    } else {
        if (Menu* start = HudMenu(kHudStart)) start->Draw();
        // UpdateBanner raises this flag when the banner's outro ends, so the running display never
        // overlaps the idling banner.
        if (g_hud.collectShown) {
            if (Menu* mode = HudMenu(kHudMode)) mode->Draw();
            if (Menu* collect = HudMenu(kHudCollect)) collect->Draw();
        }
        DrawHudPrompts();
        DrawHudHeadScores();
    }
    // Drawn last, so the popups lie over the rest of the HUD.
    DrawHudPopups();
}

void SetScore(int player, int32_t score) {
    // The record takes the value for any valid player, with or without a menu. Only after that do
    // the setters narrow to player 0.
    if (Shown* shown = HudRecord::PlayerShown(player)) shown->score = score;
    if (player != 0) return;
    if (IsHudRetroWorld()) {
        if (Menu* retro = HudMenu(kHudRetro)) SetText(retro, "score", score);
        return;
    }
    Menu* collect = HudMenu(kHudCollect);
    if (collect == nullptr) return;
    char text[32];
    // FormatThousands takes an unsigned value, and a score of -1 would turn into
    // 18446744073709551615 in the cast, so negative scores are shown as 0.
    FormatThousands(text, sizeof text, static_cast<uint64_t>(score < 0 ? 0 : score));
    collect->SetWidgetText("score1", text);
    collect->SetWidgetText("score2", text);
}

void SetGold(int player, int32_t count) {
    if (Shown* shown = HudRecord::PlayerShown(player)) shown->gold = count;
    if (player != 0) return;
    if (Menu* menu = HudMenu(IsHudRetroWorld() ? kHudRetro : kHudCollect)) SetText(menu, "numGold", count);
}

void SetCoin(int player, bool hasTreasure) {
    HudRecord::NoteCoin(player, hasTreasure);
    Menu* collect = HudMenu(kHudCollect);
    if (player != 0 || collect == nullptr) return;
    collect->SetWidgetVisible("coinEmpty", !hasTreasure);
    collect->SetWidgetVisible("coinFull", hasTreasure);
}

void SetKeys(int player, int32_t count) {
    if (Shown* shown = HudRecord::PlayerShown(player)) shown->keys = count;
    Menu* collect = HudMenu(kHudCollect);
    if (player != 0 || collect == nullptr) return;
    // A negative count would hide both icons, as neither test holds.
    collect->SetWidgetVisible("keyEmpty", count == 0);
    collect->SetWidgetVisible("keyFull", count > 0);
}

void SetMode(int player, uint32_t level) {
    HudRecord::NoteMode(player, level);
    Menu* mode = HudMenu(kHudMode);
    if (player != 0 || mode == nullptr) return;
    // Level 0 matches no element, so all five are hidden; so does a level above 5.
    for (uint32_t i = 0; i < 5; ++i) mode->SetWidgetVisible(kModeElements[i], level == i + 1);
    RestartHudAnimation(mode, mode->FindAnimation("Mode"));
}

void SetLives(int player, int32_t lives) {
    if (Shown* shown = HudRecord::PlayerShown(player)) shown->lives = lives;
    Menu* retro = HudMenu(kHudRetro);
    if (player != 0 || retro == nullptr || !IsHudRetroWorld()) return;
    for (int n = 1; n <= 3; ++n) {
        char element[16];
        std::snprintf(element, sizeof element, "life%d", n);
        // Two lives show "life1" and "life2" and hide "life3".
        retro->SetWidgetVisible(element, lives >= n);
    }
}

void PlayStartOutro() {
    Menu* start = HudMenu(kHudStart);
    if (start == nullptr || IsHudRetroWorld()) return;
    g_hud.startState = 3;
    // UpdateBanner waits until all of the menu's animations have stopped. The looping "Idle" would
    // keep it waiting for ever, so it is stopped before "Outro" starts.
    start->StopAnimations();
    start->PlayAnimationOnce(start->FindAnimation("Outro"));
}

void PlayCollectOutro(int player) {
    HudRecord::NoteCollectOutro(player);
    Menu* collect = HudMenu(kHudCollect);
    if (player != 0 || collect == nullptr || IsHudRetroWorld()) return;
    // No step follows this state: UpdateRunningDisplay ignores 3, so the display stays as the
    // outro leaves it until a bonus or a new start changes the state.
    g_hud.collectState = 3;
    collect->PlayAnimationOnce(collect->FindAnimation("Outro"));
}

void SetRetroWinCounts(int before, int after) {
    // The counts are held twice. StartRetro zeroes the HUD's own pair, while the recorded pair
    // lasts until ClearShown.
    HudRecord::NoteRetroWinCounts(before, after);
    g_hud.winsBefore = before;
    g_hud.winsAfter = after;
}

}  // namespace Hud
