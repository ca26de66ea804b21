/*
 * Owns the player objects and drives them through a level. InitPlayers sets up the resources and
 * the beat listener, PreparePlayersForLevel and ResetPlayersForLevel make the players ready,
 * UpdatePlayers runs one step in a fixed order, and ShutdownPlayers gives back what the first
 * took. Much of the work goes through GetPlayersManagerCalls. The functions share one state with
 * the cached active count, the finish countdown, the viewports and the queued joins and leaves,
 * while each player's active flag is the source the count is taken from.
 */
#include "game/zavuzi/PlayersManager.h"

#include "engine/render/Material.h"
#include "game/levels/GameViewport.h"
#include "game/levels/PlayerFacts.h"
#include "game/save/SaveGame.h"
#include "game/zavuzi/CharacterList.h"
#include "game/zavuzi/Player.h"
#include "game/zavuzi/PlayerDrawing.h"
#include "game/zavuzi/PlayerPopups.h"
#include "game/zavuzi/PlayerStatus.h"
#include "game/zavuzi/PlayersManagerCalls.h"
#include "game/zavuzi/TextureMaterials.h"
#include "game/zavuzi/clock/BeatListener.h"

namespace {

constexpr char kLoopRatingBackgroundName[] = "Textures/loopCarrotBackground.qztex";
constexpr int kMaxDifficulty = 2;

// Tells every active player of each beat of the game clock.
class PlayersBeatListener : public BeatListener {
public:
    void OnTick(uint32_t count) override;
};

// The module's state, kept for the whole program. It includes the beat listener, whose address is
// registered by InitPlayers and must be taken out again by ShutdownPlayers.
struct PlayersState {
    CountdownTimer finishCountdown;
    bool finishCountdownRunning = false;
    bool allFinished = false;
    PlayersBeatListener beatListener;
    Material* loopRatingBackground = nullptr;  // one reference
    int activeCount = -1;                      // -1: not yet counted
    int firstActive = -1;
    GameViewport viewports[kPlayerCount] = {};
    bool leaveQueued[kPlayerCount] = {};
    bool joinQueued[kPlayerCount] = {};
};

PlayersState g_state;

// Made at program start, before anything can install a runner of its own in
// a slot; destroyed at program exit in reverse slot order.
struct PlayerArray {
    PlayerArray() {
        for (int i = 0; i < kPlayerCount; ++i) players[i] = new Player(i);
    }
    ~PlayerArray() {
        for (int i = kPlayerCount - 1; i >= 0; --i) delete players[i];
    }
    PlayerArray(const PlayerArray&) = delete;
    PlayerArray& operator=(const PlayerArray&) = delete;
    Player* players[kPlayerCount];
};

PlayerArray g_players;

// Brings the cached count and first slot in line with the active flags. With slots 1 and 3 active
// it stores 2 and 1; with none it stores 0 and -1.
void Recount() {
    int count = 0;
    int first = -1;
    for (int i = 0; i < kPlayerCount; ++i) {
        if (!GetPlayerObject(i).active) continue;
        if (first < 0) first = i;
        ++count;
    }
    g_state.activeCount = count;
    g_state.firstActive = first;
}

void PlayersBeatListener::OnTick(uint32_t count) {
    for (int i = 0; i < kPlayerCount; ++i)
        if (GetPlayerObject(i).active) GetPlayerObject(i).OnBeat(static_cast<int>(count));
}

}  // namespace

// The index is not checked; callers pass 0 to kPlayerCount - 1.
Player& GetPlayerObject(int index) { return *g_players.players[index]; }

void InitPlayers() {
    PlayersManagerCalls& calls = GetPlayersManagerCalls();
    // The list comes first, since the animation names of the costumes are asked for in the loop.
    calls.LoadCharacterList();
    for (int i = 0; i < kPlayerCount; ++i) {
        Player& player = GetPlayerObject(i);
        calls.SetCharacterResource(i, GetCostumeAnimationName(player.GetCharacter(), player.GetCostume()));
        calls.LinkPlayer(i);
        player.difficulty = SaveGame::GetDifficulty();
        // Forces the next PreparePlayersForLevel to load each character again.
        player.characterLoaded = false;
    }
    calls.AddBeatListener(&g_state.beatListener);
    g_state.finishCountdownRunning = false;
    // Lets go of the texture of an earlier call, so calling this again does not leak a reference.
    ReleaseTextureRef(g_state.loopRatingBackground);
    g_state.loopRatingBackground = LoadTextureMaterial(kLoopRatingBackgroundName);
}

void ShutdownPlayers() {
    PlayersManagerCalls& calls = GetPlayersManagerCalls();
    calls.UnregisterCharacterAnimType();
    calls.RemoveBeatListener(&g_state.beatListener);
    for (int i = 0; i < kPlayerCount; ++i) {
        calls.ReleaseCharacter(i);
        calls.ReleaseCharacterResource(i);
        // Their icons are the renderer's: let them go while it is there.
        ClearPlayerPopups(i);
    }
    ReleaseTextureRef(g_state.loopRatingBackground);
    // Nulled because InitPlayers releases whatever is stored here before it loads anew.
    g_state.loopRatingBackground = nullptr;
    calls.UnloadCharacterList();
}

// Loads a character only if it is not loaded yet, so later levels reuse it, and clears the finish
// state of the last level. Inactive slots are prepared too, so a player can join later.
void PreparePlayersForLevel() {
    PlayersManagerCalls& calls = GetPlayersManagerCalls();
    for (int i = 0; i < kPlayerCount; ++i) {
        Player& player = GetPlayerObject(i);
        if (!player.characterLoaded) {
            calls.LoadCharacter(i);
            player.characterLoaded = true;
        }
        player.finished = false;
    }
    g_state.allFinished = false;
    g_state.finishCountdownRunning = false;
}

// Resets each slot, active or not, and returns the finished flags to false.
void ResetPlayersForLevel(float x, float y, int kind) {
    PlayersManagerCalls& calls = GetPlayersManagerCalls();
    for (int i = 0; i < kPlayerCount; ++i) {
        calls.ResetPlayer(i, x, y, kind);
        calls.ResetMode(i);
        ClearPlayerPopups(i);
        GetPlayerObject(i).finished = false;
        calls.ResetCameraShake(i);
    }
    g_state.allFinished = false;
}

// The step: every active runner's per-step flags, the physics, the probes
// after it, the beats' contacts, the countdown, then per runner its beats,
// states and camera (the first of several to be through starts the
// countdown), the boss, the level's end and the popups.
void UpdatePlayers(float dt) {
    PlayersManagerCalls& calls = GetPlayersManagerCalls();
    // Flags may have been changed directly on the player objects, so the count is taken afresh
    // before the countdown test below uses it.
    Recount();
    calls.ReachBeatBodies();
    // All runners are cleared before the shared physics step, so one runner's step cannot be wiped
    // by another's BeginStep.
    for (int i = 0; i < kPlayerCount; ++i)
        if (IsPlayerActive(i)) calls.BeginStep(i);
    calls.StepPhysics(dt);
    for (int i = 0; i < kPlayerCount; ++i)
        if (IsPlayerActive(i)) calls.ProbeAfterStep(i);
    // Has to follow the probes, because ProbeAfterStep appends the beats that its sweeps found to
    // the physics world's hits.
    calls.DispatchBeatContacts();
    if (g_state.finishCountdownRunning) {
        g_state.finishCountdown.Update(dt);
        // The exact comparison needs a timer that stops at 0 and does not run below it.
        if (g_state.finishCountdown.GetRemaining() == 0.0f) g_state.allFinished = true;
    }
    for (int i = 0; i < kPlayerCount; ++i) {
        if (!IsPlayerActive(i)) continue;
        calls.UpdateBeatManager(i, dt);
        calls.UpdateStates(i, dt);
        calls.UpdateCamera(i, dt);
        // A lone runner gets no countdown. With several, the running flag makes sure that only the
        // first one through starts it, and later ones do not extend it.
        if (!g_state.finishCountdownRunning && calls.IsRunOver(i) && g_state.activeCount > 1) {
            g_state.finishCountdown.Start(kFinishCountdownSeconds);
            g_state.finishCountdownRunning = true;
        }
    }
    calls.UpdateBoss(dt);
    // Starts as true and is only refuted by an active runner still on its way, so with no active
    // player the level counts as finished.
    bool allOver = true;
    for (int i = 0; i < kPlayerCount; ++i)
        if (IsPlayerActive(i) && !calls.IsRunOver(i)) allOver = false;
    if (allOver) g_state.allFinished = true;
    for (int i = 0; i < kPlayerCount; ++i)
        if (IsPlayerActive(i)) UpdatePlayerPopups(i, dt);
}

void UpdatePlayerEffects(float dt) {
    for (int i = 0; i < kPlayerCount; ++i) {
        if (!IsPlayerActive(i)) continue;
        GetPlayerObject(i).UpdateEffects(dt);
    }
}

void RenderPlayer(int index, PlayerRenderScene& scene) { GetPlayerObject(index).Render(scene); }

void RenderPlayerTrail(int index) { GetPlayerObject(index).RenderTrail(); }

void LayOutPlayerTrails() {
    for (int i = 0; i < kPlayerCount; ++i)
        if (IsPlayerActive(i)) GetPlayerObject(i).LayOutTrail();
}

// Splits the game viewport among the active players, in slot order. Two players get half-size
// views, one above the other and shifted apart by 2/9 of the width; three get two on top and one
// centred below.
void LayoutPlayerViewports() {
    const GameViewport* game = GetGameViewport();
    // Whole pixels first; the halves and quarters are then taken in float.
    const float x0 = static_cast<float>(static_cast<int>(game->x));
    const float y0 = static_cast<float>(static_cast<int>(game->y));
    const float w = static_cast<float>(static_cast<int>(game->width));
    const float h = static_cast<float>(static_cast<int>(game->height));
    int active[kPlayerCount];
    int count = 0;
    for (int i = 0; i < kPlayerCount; ++i)
        if (IsPlayerActive(i)) active[count++] = i;
    const float hw = w / 2.0f, hh = h / 2.0f;
    GameViewport views[kPlayerCount];
    switch (count) {
        case 1:
            views[0] = {x0, y0, w, h};
            break;
        case 2:
            // For a game view 1800 wide at x 0, the upper view starts at 450 - 200 = 250 and the
            // lower one at 450 + 200 = 650, both 900 wide.
            views[0] = {x0 + w / 4.0f - w / 9.0f, y0, hw, hh};
            views[1] = {x0 + w / 4.0f + w / 9.0f, y0 + hh, hw, hh};
            break;
        case 3:
            views[0] = {x0, y0, hw, hh};
            views[1] = {x0 + hw, y0, hw, hh};
            views[2] = {x0 + w / 4.0f, y0 + hh, hw, hh};
            break;
        case 4:
            views[0] = {x0, y0, hw, hh};
            views[1] = {x0 + hw, y0, hw, hh};
            views[2] = {x0, y0 + hh, hw, hh};
            views[3] = {x0 + hw, y0 + hh, hw, hh};
            break;
        default:
            // With nobody active the stored viewports stay as they were.
            return;
    }
    // The views are numbered by active player, not by slot: with players 0 and 2 active, player 2
    // gets the second view. Inactive slots keep their old one.
    for (int k = 0; k < count; ++k) g_state.viewports[active[k]] = views[k];
}

void ReleasePlayersAfterLevel() {
    // Covers inactive slots as well, so no player object is left with a pointer to a body of the
    // ended level.
    for (int i = 0; i < kPlayerCount; ++i) GetPlayersManagerCalls().ForgetBodies(i);
}

bool IsPlayerActive(int index) { return GetPlayerObject(index).active; }

// Takes effect at once and refreshes the cache; QueuePlayerJoin instead waits for
// ApplyQueuedPlayerChanges.
void ActivatePlayer(int index) {
    GetPlayerObject(index).active = true;
    Recount();
}

void DeactivatePlayer(int index) {
    GetPlayerObject(index).active = false;
    Recount();
}

int CountActivePlayers() {
    // Negative means never counted; after the first count the cached value is used.
    if (g_state.activeCount < 0) Recount();
    return g_state.activeCount;
}

int GetFirstActivePlayer() {
    // With no active player the cached slot stays -1, so each call counts again and returns -1.
    if (g_state.firstActive < 0) Recount();
    return g_state.firstActive;
}

void QueuePlayerLeave(int index) { g_state.leaveQueued[index] = true; }
void QueuePlayerJoin(int index) { g_state.joinQueued[index] = true; }

// Leaves are applied before joins, so a slot with both queued ends up active, whichever was queued
// first. Each request is cleared once applied.
void ApplyQueuedPlayerChanges() {
    for (int i = 0; i < kPlayerCount; ++i) {
        if (g_state.leaveQueued[i]) {
            GetPlayerObject(i).active = false;
            g_state.leaveQueued[i] = false;
        }
        if (g_state.joinQueued[i]) {
            GetPlayerObject(i).active = true;
            g_state.joinQueued[i] = false;
        }
    }
    Recount();
}

BeatManager* GetPlayerBeatManager(int index) { return GetPlayerObject(index).GetBeatManager(); }

const GameViewport& GetPlayerViewport(int index) { return g_state.viewports[index]; }

// Player 0 follows the saved setting, so a change in the save shows at once; the others use the
// value in their object.
int GetPlayerDifficulty(int index) {
    return index == 0 ? SaveGame::GetDifficulty() : GetPlayerObject(index).difficulty;
}

void SetPlayerDifficulty(int index, int value) {
    // Limits the value to 0 to 2: -3 becomes 0 and 5 becomes 2. This also keeps the cast to a byte
    // below from wrapping.
    int clamped = value < 0 ? 0 : value > kMaxDifficulty ? kMaxDifficulty : value;
    GetPlayerObject(index).difficulty = clamped;
    if (index == 0) SaveGame::SetDifficulty(static_cast<uint8_t>(clamped));
}

bool IsAllPlayersFinished() { return g_state.allFinished; }

// -1 means no countdown, which tells it apart from one that has run down to 0.
float GetFinishCountdown() { return g_state.finishCountdownRunning ? g_state.finishCountdown.GetRemaining() : -1.0f; }

Material* GetLoopRatingBackground() { return g_state.loopRatingBackground; }

// Unlike GetPlayerObject this accepts any number; one outside the slots is simply not finished.
bool IsPlayerFinished(int player) { return player >= 0 && player < kPlayerCount && GetPlayerObject(player).finished; }

void SetPlayerFinished(int player, bool finished) {
    if (player >= 0 && player < kPlayerCount) GetPlayerObject(player).finished = finished;
}

namespace {

// Runs during static initialisation and hands the two queries to the level code as function
// pointers. The constant itself is never read; it exists only for its initialiser. Being defined
// after g_players in this file, it is initialised after the players are made.
[[maybe_unused]] const bool kPlayerFactsTold = [] {
    PlayerFacts& facts = EditPlayerFacts();
    facts.isActive = IsPlayerActive;
    facts.isFinished = IsPlayerFinished;
    return true;
}();

}  // namespace
