#pragma once
// The players manager: the four local runners (slot n is player index n),
// which slots play, one fixed step of all of them around the physics step,
// the level start and restart of every slot, the end of a level (the run-over
// flags, or a 45 s countdown once the first of several players is through),
// the split-screen views, the players' beat listener and the loop rating
// background. Free functions over global state; main thread only. Indexes
// are slot indexes 0..3 (GetMaxPlayers) and are not checked.

#include "game/zavuzi/PlayerSlots.h"

class BeatManager;
class Material;
class PlayerRenderScene;
class Player;
struct GameViewport;

// Seconds the others get once the first of several active players is through.
constexpr float kFinishCountdownSeconds = 45.0f;

// At game start, after the beat managers, cameras, run records and modes:
// the character list, each slot's character resource and links, the beat
// listener on the game clock and the loop rating background.
void InitPlayers();
// Unregisters the charanim type, removes the beat listener, releases every
// slot's character and resource, the background and the character list.
void ShutdownPlayers();
// At a level load: the character of each slot not yet loaded; clears every
// finished flag, the all-finished flag and the countdown.
void PreparePlayersForLevel();
// kind 0 at a level load, 1 at a restart (a PlayerResetKind): every slot,
// active or not, from (x, y) with its mode, popups, finished flag and camera shake.
void ResetPlayersForLevel(float x, float y, int kind);
// One fixed step of dt seconds (see PlayersManager.cpp for the order).
void UpdatePlayers(float dt);
// Once per frame after the steps, dt the frame's total step time: each
// active player's effects.
void UpdatePlayerEffects(float dt);
void RenderPlayer(int index, PlayerRenderScene& scene);
// The slot's trail into the current render scene (Player::RenderTrail).
void RenderPlayerTrail(int index);
// Every active slot's trail laid out again at its runner, once the level's
// start or restart has put the runners where they run in from.
void LayOutPlayerTrails();
// The views of the active slots from the game viewport: one whole, two
// staggered halves, three or four quarters; nothing changes with none active.
void LayoutPlayerViewports();
// At a level unload: every slot forgets its player body and hit-box bodies,
// which went with the level's physics world.
void ReleasePlayersAfterLevel();

// The slot's runner; the four live from first use to program exit.
Player& GetPlayerObject(int index);
constexpr int GetMaxPlayers() { return kPlayerCount; }
bool IsPlayerActive(int index);
// Set or clear the active flag (sign-in and the loss of a device) and recount.
void ActivatePlayer(int index);
void DeactivatePlayer(int index);
// The number of active slots, counted when not yet known.
int CountActivePlayers();
// The lowest active index, -1 when no player is active.
int GetFirstActivePlayer();
// Asks for the slot to leave or join at the next ApplyQueuedPlayerChanges.
void QueuePlayerLeave(int index);
void QueuePlayerJoin(int index);
// Once per frame: per slot in order, a queued leave, then a queued join.
void ApplyQueuedPlayerChanges();

BeatManager* GetPlayerBeatManager(int index);
// The slot's split-screen view in window pixels.
const GameViewport& GetPlayerViewport(int index);
// Player 0: the save data's difficulty; the others their own (1 at start).
int GetPlayerDifficulty(int index);
// Clamped to 0..2; player 0's also goes to the save data.
void SetPlayerDifficulty(int index, int value);
// The level is over for every active player (or the countdown has run out).
bool IsAllPlayersFinished();
// The countdown's remaining seconds; -1 while it is not running.
float GetFinishCountdown();
// The material the loop states draw their ratings on; null outside
// InitPlayers ... ShutdownPlayers.
Material* GetLoopRatingBackground();
