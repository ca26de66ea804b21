/*
 * Keeps what the HUD was asked to show, apart from the menus, so it can be read when no menu
 * exists. The Note functions and PlayerShown are the writing side, called by the HUD's setters and
 * popups; the Hud getters hand out copies. Rewards, costumes and sounds are not stored but passed
 * straight to an observer, while a mode change goes to both. One static record holds it all, and
 * the observers are kept outside it.
 */
#include "game/ui/HudRecord.h"

#include "game/levels/CurrentWorld.h"
#include "game/levels/PlayerFacts.h"
#include "game/ui/Hud_local.h"

namespace {

// Default values are the cleared state, which ClearShown relies on.
struct Record {
    Hud::Shown players[kPlayerCount] = {};
    int retroBefore = 0;
    int retroAfter = 0;
    bool coinFull = false;
    Hud::TutorialPromptShown tutorial = {};
    Hud::LevelEndShown levelEnd = {};
    // -1 means that no loop bonus was noted; 0 is already a valid rank.
    int loopBonus = -1;
    int loopBonusCount = 0;
};
Record g_record;
// Null means nobody listens. Each setter replaces the previous observer, and ClearShown leaves
// them in place.
Hud::RewardPopupObserver g_rewardObserver = nullptr;
Hud::ModeObserver g_modeObserver = nullptr;
Hud::CostumePopupObserver g_costumeObserver = nullptr;
Hud::SoundObserver g_soundObserver = nullptr;

}  // namespace

namespace HudRecord {

// Returns a pointer into the record for direct writing, or null for a player outside the range,
// which callers must test.
Hud::Shown* PlayerShown(int player) {
    return player >= 0 && player < kPlayerCount ? &g_record.players[player] : nullptr;
}

void NoteRetroWinCounts(int before, int after) {
    g_record.retroBefore = before;
    g_record.retroAfter = after;
}

void NoteReward(int reward) {
    if (g_rewardObserver != nullptr) g_rewardObserver(reward);
}

void NoteMode(int player, uint32_t level) {
    // The observer runs before the record changes and also hears of players outside the range.
    if (g_modeObserver != nullptr) g_modeObserver(player, level);
    if (Hud::Shown* shown = PlayerShown(player)) {
        shown->mode = level;
        ++shown->modeCount;
    }
}

void NoteCostume(int character, int costume) {
    if (g_costumeObserver != nullptr) g_costumeObserver(character, costume);
}

void NoteCoin(int player, bool full) {
    if (player == 0) g_record.coinFull = full;
}

void NoteTutorialOpened(Resource* menu) {
    g_record.tutorial.menu = menu;
    ++g_record.tutorial.openCount;
}

void NoteTutorialMoved(Resource* menu, float x, float y) {
    g_record.tutorial.movedMenu = menu;
    g_record.tutorial.x = x;
    g_record.tutorial.y = y;
    ++g_record.tutorial.moveCount;
}

void NoteCollectOutro(int player) {
    int world = GetCurrentWorldIndex();
    // Leaves out the retro worlds, where PlayCollectOutro plays nothing.
    if (player == 0 && world != 5 && world != 6) ++g_record.levelEnd.outros;
}

void NoteTargetBonus(int ring) {
    // A miss leaves the last ring and the count as they were.
    if (ring <= 0) return;
    g_record.levelEnd.ring = ring;
    ++g_record.levelEnd.rings;
}

void NoteCheckpoint() { ++g_record.levelEnd.checkpoints; }

void NoteLoopBonus(int rank) {
    // The rank is stored unchecked, so one that ShowLoopBonus refuses to show is still recorded.
    g_record.loopBonus = rank;
    ++g_record.loopBonusCount;
}

void NoteSound(int sound) {
    if (g_soundObserver != nullptr) g_soundObserver(sound);
}

}  // namespace HudRecord

namespace Hud {

Shown GetShown(int player) {
    const Shown* shown = HudRecord::PlayerShown(player);
    // A player outside the range yields an empty value instead of a failure.
    return shown != nullptr ? *shown : Shown{};
}

void GetRetroWinCounts(int* before, int* after) {
    *before = g_record.retroBefore;
    *after = g_record.retroAfter;
}

// The coin and the level end are kept: the level end has its own clear, and
// the coin is set again by every level.
void ClearShown() {
    // Starts from the defaults and carries over what must survive, so a field added to Record is
    // cleared unless it is copied here.
    Record cleared;
    cleared.coinFull = g_record.coinFull;
    cleared.levelEnd = g_record.levelEnd;
    g_record = cleared;
}

void SetRewardPopupObserver(RewardPopupObserver observer) { g_rewardObserver = observer; }
void SetModeObserver(ModeObserver observer) { g_modeObserver = observer; }
void SetCostumePopupObserver(CostumePopupObserver observer) { g_costumeObserver = observer; }
void SetSoundObserver(SoundObserver observer) { g_soundObserver = observer; }

bool IsCoinShownFull() { return g_record.coinFull; }
TutorialPromptShown GetTutorialPromptShown() { return g_record.tutorial; }
LevelEndShown GetLevelEndShown() { return g_record.levelEnd; }
void ClearLevelEndShown() { g_record.levelEnd = LevelEndShown{}; }

int GetLoopBonusShown(int* count) {
    if (count != nullptr) *count = g_record.loopBonusCount;
    return g_record.loopBonus;
}

}  // namespace Hud
