#pragma once
// The HUD's static state, shared by its files: the menu resources, the
// menus built from them, the banner's and the running display's states, the
// retro result and the popups' slots. Main thread only.

#include <cstdint>

#include "engine/math/Vector4.h"
#include "game/ui/HudRecord.h"

class Menu;
class MenuAnimation;
class MenuResource;
class Resource;

constexpr int kHudHeadScoreSlots = 5;
constexpr int kHudTutorialSlots = 5;

// The nine files, in the order of HudResources.
enum HudResource : int {
    kHudStart,
    kHudMode,
    kHudCollect,
    kHudRetro,
    kHudReward,
    kHudCostume,
    kHudHeadScores,
    kHudCheckpoint,
    kHudTarget,
    kHudResourceCount,
};

struct HudHeadScore {
    Menu* menu;  // owned, null when the slot is free
    int32_t showing;
    Vector4 worldPosition;
    Vector4 screenPosition;  // pixels of the 1280 x 720 screen
};

struct HudTutorialPrompt {
    Menu* menu;              // owned, null when the slot is free
    MenuResource* resource;  // what it was built from (not held)
};

struct HudData {
    MenuResource* resources[kHudResourceCount];
    // The eight single menus, indexed like their resources (none for the
    // head scores, which have one menu per slot).
    Menu* menus[kHudResourceCount];

    int32_t startState;    // 0 gone, 1 intro, 2 idle, 3 outro
    int32_t collectState;  // 0 not shown, 1 intro, 2 idle, 3 outro, 4 bonus
    bool collectShown;

    int32_t winsBefore;
    int32_t winsAfter;
    MenuAnimation* resultAnimation;
    bool winCountUpdated;
    bool unlockSoundPlayed;
    int32_t retroUnlockState;  // 0 none, 1 lost, 2 won, 3 unlock intro, 4 idle, 5 outro

    HudHeadScore headScores[kHudHeadScoreSlots];
    HudTutorialPrompt prompts[kHudTutorialSlots];
    int32_t rewardState;
    int32_t costumeState;
    int32_t checkpointShowing;
    int32_t targetShowing;
    MenuAnimation* targetAnimation;
    bool targetSoundPlayed;
};

HudData& GetHudData();
// The menu of a resource index; null while it does not exist.
inline Menu* HudMenu(int index) { return GetHudData().menus[index]; }
// The current world is 5 or 6.
bool IsHudRetroWorld();
// Plays a sound id at volume 1 when the sound manager runs.
void PlayHudSound(int sound);
// Plays the animation once from its first frame; nothing for null.
void RestartHudAnimation(Menu* menu, MenuAnimation* animation);

// The popups' parts of the HUD's update and draw.
void UpdateHudRetro(float dt);
void UpdateHudHeadScores(float dt);
void UpdateHudPrompts(float dt);
void UpdateHudPopups(float dt);
void DrawHudHeadScores();
void DrawHudPrompts();
void DrawHudPopups();
// Deletes the menus of every prompt, or of every head score, and frees the slots.
void DeleteHudPrompts();
void DeleteHudHeadScores();
// The retro result back to none.
void ClearHudRetroResult();

// The record of what was asked (HudRecord.cpp).
namespace HudRecord {
// Null for a player outside 0..3.
Hud::Shown* PlayerShown(int player);
void NoteRetroWinCounts(int before, int after);
void NoteReward(int reward);
void NoteMode(int player, uint32_t level);
void NoteCostume(int character, int costume);
void NoteCoin(int player, bool full);
void NoteTutorialOpened(Resource* menu);
void NoteTutorialMoved(Resource* menu, float x, float y);
void NoteCollectOutro(int player);
void NoteTargetBonus(int ring);
void NoteCheckpoint();
void NoteLoopBonus(int rank);
void NoteSound(int sound);
}  // namespace HudRecord
