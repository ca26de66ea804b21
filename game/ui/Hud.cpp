#include "game/ui/Hud.h"

#include "game/levels/PlayerFacts.h"
#include "game/levels/play/Worlds.h"

namespace {

struct HudState {
    Hud::Shown players[kPlayerCount] = {};
    int retroPrevious = 0;
    int retroNow = 0;
    Hud::TutorialPromptShown tutorial = {};
};
HudState g_hud;
Hud::RewardPopupObserver g_rewardPopupObserver = nullptr;
Hud::ModeObserver g_modeObserver = nullptr;

void ClearLoopBonus();

Hud::Shown* PlayerShown(int player) { return player >= 0 && player < kPlayerCount ? &g_hud.players[player] : nullptr; }

}  // namespace

namespace Hud {

void SetScore(int player, int32_t score) {
    if (Shown* shown = PlayerShown(player)) shown->score = score;
}

void SetGold(int player, int32_t gold) {
    if (Shown* shown = PlayerShown(player)) shown->gold = gold;
}

void SetKeys(int player, int32_t keys) {
    if (Shown* shown = PlayerShown(player)) shown->keys = keys;
}

void ShowScorePopup(int player, int32_t points) {
    if (Shown* shown = PlayerShown(player)) {
        shown->popupPoints = points;
        ++shown->popupCount;
    }
}

void SetLives(int player, int32_t lives) {
    if (Shown* shown = PlayerShown(player)) shown->lives = lives;
}

void ShowMode(int player, uint32_t level) {
    if (g_modeObserver != nullptr) g_modeObserver(player, level);
    if (Shown* shown = PlayerShown(player)) {
        shown->mode = level;
        ++shown->modeCount;
    }
}

void SetRetroWinCounts(int previous, int now) {
    g_hud.retroPrevious = previous;
    g_hud.retroNow = now;
}

// The popup itself comes with the HUD's menus.
void ShowRewardPopup(int reward) {
    if (g_rewardPopupObserver != nullptr) g_rewardPopupObserver(reward);
}

void ShowDanceBonus(int player) {
    if (Shown* shown = PlayerShown(player)) ++shown->danceBonusCount;
}

Shown GetShown(int player) {
    const Shown* shown = PlayerShown(player);
    return shown != nullptr ? *shown : Shown{};
}

void GetRetroWinCounts(int* previous, int* now) {
    *previous = g_hud.retroPrevious;
    *now = g_hud.retroNow;
}

void ClearShown() {
    g_hud = HudState();
    ClearLoopBonus();
}

void SetRewardPopupObserver(RewardPopupObserver observer) { g_rewardPopupObserver = observer; }
void SetModeObserver(ModeObserver observer) { g_modeObserver = observer; }

}  // namespace Hud

namespace Hud {
void Init() {}
}  // namespace Hud

namespace {
bool g_coinFull = false;
Hud::CostumePopupObserver g_costumePopupObserver = nullptr;
}  // namespace

namespace Hud {

void SetCoin(int player, bool hasTreasure) {
    if (player == 0) g_coinFull = hasTreasure;
}

bool IsCoinShownFull() { return g_coinFull; }

// The popup itself comes with the HUD's menus.
void ShowCostumePopup(int character, int costume) {
    if (g_costumePopupObserver != nullptr) g_costumePopupObserver(character, costume);
}

void SetCostumePopupObserver(CostumePopupObserver observer) { g_costumePopupObserver = observer; }

}  // namespace Hud

namespace Hud {

void ShowTutorialPrompt(Resource* menu) {
    g_hud.tutorial.menu = menu;
    ++g_hud.tutorial.openCount;
}

void SetTutorialPromptPosition(Resource* menu, float x, float y) {
    g_hud.tutorial.movedMenu = menu;
    g_hud.tutorial.x = x;
    g_hud.tutorial.y = y;
    ++g_hud.tutorial.moveCount;
}

TutorialPromptShown GetTutorialPromptShown() { return g_hud.tutorial; }
}  // namespace Hud

namespace {
Hud::LevelEndShown g_levelEndShown = {};
}  // namespace

namespace Hud {

// The panels themselves come with the HUD's menus.
void PlayCollectOutro(int player) {
    int world = GetCurrentWorldIndex();
    if (player == 0 && world != 5 && world != 6) ++g_levelEndShown.outros;
}

void ShowTargetBonus(int ring) {
    if (ring <= 0) return;
    g_levelEndShown.ring = ring;
    ++g_levelEndShown.rings;
}

void ShowCheckpoint() { ++g_levelEndShown.checkpoints; }

LevelEndShown GetLevelEndShown() { return g_levelEndShown; }
void ClearLevelEndShown() { g_levelEndShown = LevelEndShown{}; }

}  // namespace Hud

namespace {
int g_loopBonus = -1;
int g_loopBonusCount = 0;

void ClearLoopBonus() {
    g_loopBonus = -1;
    g_loopBonusCount = 0;
}
}  // namespace

namespace Hud {

void ShowLoopBonus(int rating) {
    g_loopBonus = rating;
    ++g_loopBonusCount;
}

int GetLoopBonusShown(int* count) {
    if (count != nullptr) *count = g_loopBonusCount;
    return g_loopBonus;
}

}  // namespace Hud
