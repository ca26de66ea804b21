#pragma once
// The in-level heads-up display: in worlds 0 to 4 the level-start banner
// ("Menus/HUDStart.qzmenu") and then the running display ("HUDMode",
// "HUDCollect"); in the retro worlds 5 and 6 the one retro HUD
// ("DRCRetroHUD") with its result and win counter. It also owns the short
// popups and prompts: points over the runner's head, the reward and costume
// popups, the checkpoint banner, the target bonus and the tutorial prompts.
//
// One module with static state. The menus exist from Start to Stop; every
// setter, popup and prompt does nothing to a menu that does not exist, as
// the run records, rewards and beats call them outside the HUD's life. What
// each was asked is recorded either way (HudRecord.h). Main thread only.

#include <cstdint>

#include "game/ui/HudRecord.h"

class Menu;
class Resource;
struct Vector4;

namespace Hud {

// Game start-up: the running display and the costume popup are idle.
void Init();
// Game shutdown.
void Shutdown();
// Requests the nine menu files into the "menu" pool.
void Load();
// Releases them.
void Unload();
// Builds the menus (when they do not exist) and sets them up for the
// current world and level.
void Start();
// A level restart: every menu and prompt deleted, then Start.
void Restart();
// Deletes every menu, head score and prompt.
void Stop();
// One fixed step while the game is not paused (dt in seconds).
void Update(float dt);
// Inside the in-game screen's 2D overlay (1280 x 720).
void Draw();

// The setters act for player 0 only.
void SetScore(int player, int32_t score);
void SetGold(int player, int32_t count);
// The treasure coin: "coinFull" when held, else "coinEmpty".
void SetCoin(int player, bool hasTreasure);
void SetKeys(int player, int32_t count);
// Mode level 0 (none) to 5 (Extra); "Mode" restarts at each call.
void SetMode(int player, uint32_t level);
// Retro worlds: "life1" to "life3".
void SetLives(int player, int32_t lives);
// The banner leaves (the level's ninth beat).
void PlayStartOutro();
// The running display leaves (the level end reached).
void PlayCollectOutro(int player);
// Retro levels won before and after this run.
void SetRetroWinCounts(int before, int after);
void ShowRetroResult(bool won);
// No animation of the retro HUD plays.
bool IsRetroResultDone();

// Points scored by the player, over its head.
void ShowScorePopup(int player, int32_t points);
void ShowHeadScore(int32_t points, const Vector4& worldPosition);
// Player 0's pass: projects the head scores with the current render scene.
void UpdateHeadScorePositions(int player);
// Reward 0..89; dropped while a reward popup shows.
void ShowRewardPopup(int reward);
// Dropped while a costume popup shows.
void ShowCostumePopup(int character, int costume);
void ShowCheckpoint();
// Ring 0 (nothing) to 6 (bullseye).
void ShowTargetBonus(int ring);
// Rank 0..3: Good, Great, Awesome, Perfect.
void ShowLoopBonus(int rank);
// The player finished a dance.
void ShowDanceBonus(int player);
// A prompt built from a menu resource (a tutorial beat's "qzmenu").
void ShowTutorialPrompt(Resource* menu);
// Moves every prompt of that resource to (x, y) of the 1280 x 720 screen.
void SetTutorialPromptPosition(Resource* menu, float x, float y);

}  // namespace Hud

// The retro HUD menu, where the pause overlay shows its retro items; null
// while it does not exist.
Menu* GetRetroHudMenu();
// Scales a retro HUD root to fill the 1280 x 720 screen; a root without a
// width or height stays unscaled.
void ScaleRetroHudToScreen(Menu* menu);
