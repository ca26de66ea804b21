// A scripted run of the move states through the players manager: a level of
// written tiles (gaps, a ledge, a low ceiling), a versioned list of button
// bits per step, the game clock stepped with the players, and the end state
// (a hash of the position trace, the move-state sequence, hits, the mode
// level) against a stored reference and again on a second run.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <typeinfo>

#include "game/zavuzi/BeatClock.h"
#include "game/zavuzi/BonkPauseState.h"
#include "game/zavuzi/GameBeatClock.h"
#include "game/zavuzi/JumpingState.h"
#include "game/zavuzi/LevelEndState.h"
#include "game/zavuzi/PlayerInput.h"
#include "game/zavuzi/PlayerMoveState.h"
#include "game/zavuzi/PlayersManager.h"
#include "game/zavuzi/PlayersManagerCalls.h"
#include "game/zavuzi/RunningInState.h"
#include "game/zavuzi/RunningState.h"
#include "game/zavuzi/StartingState.h"
#include "tests/game/levels/LevelPhysicsTestSupport.h"
#include "tests/game/zavuzi/PlayerTestKit.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kSteps = 900;
constexpr float kLevelEndX = 100.0f;

// The script's version: raise it with any change to the list below or the
// level, and write the reference again.
constexpr int kScriptVersion = 1;

struct HeldFrom {
    int from;
    uint32_t held;
};

const HeldFrom kScript[] = {
    {0, 0},   {300, kInputJump},   // a hop
    {302, 0}, {350, kInputJump},   // held long before the landing: no second jump
    {380, 0}, {396, kInputJump},   // over the gap, gliding on the way down
    {430, 0}, {505, kInputJump},   // onto the ledge
    {507, 0}, {566, kInputSlide},  // under the low ceiling
    {612, 0}, {640, kInputJump},   // a hop, then a press in the air held to the landing: a buffered jump
    {642, 0}, {659, kInputJump},  {680, 0},
};

uint32_t HeldAt(int step) {
    uint32_t held = 0;
    for (const HeldFrom& h : kScript)
        if (h.from <= step) held = h.held;
    return held;
}

// The tiles: a floor 8 wide, a ledge 6 wide and 1 high, a ceiling 4 wide from 1.2 to 2.2.
std::string BuildReplayLibrary() {
    TileLibraryDef library;
    TileDef floor;
    floor.boxes = {TileBoxDef{4.0f, -0.5f, 4.0f, 0.5f}};
    TileDef ledge;
    ledge.boxes = {TileBoxDef{3.0f, 0.5f, 3.0f, 0.5f}};
    TileDef ceiling;
    ceiling.boxes = {TileBoxDef{2.0f, 1.7f, 2.0f, 0.5f}};
    library.tiles = {floor, ledge, ceiling};
    return BuildTileLibraryFile(library);
}

uint64_t Fnv1a(const std::string& text) {
    uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

// The move-state classes the run meets; "other" for the rest.
std::string ClassName(const StateMachineState* state) {
    if (state == nullptr) return "none";
    const std::type_info& type = typeid(*state);
    if (type == typeid(RunningInState)) return "RunningIn";
    if (type == typeid(StartingState)) return "Starting";
    if (type == typeid(RunningState)) return "Running";
    if (type == typeid(JumpingState)) return "Jumping";
    if (type == typeid(LevelEndState)) return "LevelEnd";
    if (type == typeid(BonkPauseState)) return "BonkPause";
    return "other";
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The run set, and the slide set with a box low enough for the ceiling.
void GiveReplaySets(Player* player) {
    GivePlayerBox(player, kRunnerBox);
    CharacterAnimator& animator = player->GetAnimator();
    const PhysicsRect low = {-0.25f, 0.0f, 0.25f, 1.0f};
    animator.AddEntryWithBox(6, "Slide", 1.0f, true, low, b2Vec2(0.0f, 0.5f));
    animator.NormaliseWeights();
    animator.Play(1, 0);
}

class MoveStatesReplay : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        ResourceManager::GetDatabase().Init(64);
        InstallLevelPlayServices();
        CreateGameBeatClock();
        SetPlayersManagerCalls(nullptr);
        for (int i = 0; i < GetMaxPlayers(); ++i) DeactivatePlayer(i);
        m_slot = GetPlayerInputSlot(0);
        for (int w = 0; w < 2; ++w)
            for (int l = 0; l < 20; ++l) SaveGame::SetIntroSeen(w, l, true);
    }
    void TearDown() override {
        GetGameBeatClock()->Stop();
        DeactivatePlayer(0);
        GetPlayerObject(0).ForgetBodies();
        GetPlayerInputSlot(0) = m_slot;
        RemoveLevelPlayServices();
        PlayerFixture::TearDown();
        ResourceManager::GetDatabase().Clear();
    }

    // The script over the level in a fresh physics world: the summary the reference holds.
    std::string Run(TileLibrary* library) {
        GetPlayerObject(0).ForgetBodies();
        DestroyPhysicsWorld();
        m_physics = CreatePhysicsWorld();
        static PhysicsUserData tileData{kPhysicsLevelTile, nullptr};
        const DynArray<LibraryTile*>& tiles = library->GetTileList();
        const struct {
            int tile;
            float x, y;
        } placed[] = {{0, -24, 0}, {0, -16, 0}, {0, -8, 0}, {0, 0, 0},  {0, 8, 0},  {0, 16, 0}, {0, 26, 0},
                      {0, 34, 0},  {0, 42, 0},  {1, 44, 0}, {0, 50, 0}, {2, 56, 0}, {0, 58, 0}, {0, 66, 0},
                      {0, 74, 0},  {0, 82, 0},  {0, 90, 0}, {0, 98, 0}, {0, 106, 0}};
        for (const auto& p : placed) CreateTileBody(*tiles[p.tile], Vector4(p.x, p.y, 0, 0), &tileData);

        GetGameBeatClock()->Stop();
        GetGameBeatClock()->SetTempo(160.0f, 4.0f);
        GetGameBeatClock()->Start();
        Player& player = GetPlayerObject(0);
        LinkPlayer(&player);
        ActivatePlayer(0);
        GiveReplaySets(&player);
        player.Reset(0.0f, 0.0f, kResetLevelLoad);
        GiveReplaySets(&player);
        player.SetLevelEnd(kLevelEndX, 0.0f);
        PlayerInputSlot& slot = GetPlayerInputSlot(0);
        slot = PlayerInputSlot();

        std::string trace;
        std::string states;
        const StateMachineState* lastState = nullptr;
        int hits = 0;
        bool wasHit = false;
        char line[96];
        for (int step = 0; step < kSteps; ++step) {
            const uint32_t held = HeldAt(step);
            slot.pressed = held & ~slot.held;
            slot.released = slot.held & ~held;
            slot.held = held;
            GetGameBeatClock()->Update(kStep);
            UpdatePlayers(kStep);
            std::snprintf(line, sizeof(line), "%d %.4f %.4f %d %d\n", step, player.GetPosition().x,
                          player.GetPosition().y, player.GetMoveState(), player.GetActState());
            trace += line;
            const StateMachineState* current = player.GetMoveMachine().GetCurrent();
            if (current != lastState) {
                // A new state object is always made while the old one lives.
                lastState = current;
                states += (states.empty() ? "" : ">") + ClassName(current) + "@" + std::to_string(step);
            }
            if (player.IsHit() && !wasHit) ++hits;
            wasHit = player.IsHit();
        }
        std::snprintf(line, sizeof(line), "x %.4f y %.4f\n", player.GetPosition().x, player.GetPosition().y);
        std::string summary = "script " + std::to_string(kScriptVersion) + "\n";
        char hash[32];
        std::snprintf(hash, sizeof(hash), "%016llx", static_cast<unsigned long long>(Fnv1a(trace)));
        summary += std::string("trace ") + hash + "\n";
        summary += "states " + states + "\n";
        summary += "hits " + std::to_string(hits) + "\n";
        summary += "mode " + std::to_string(player.GetMode() != nullptr ? player.GetMode()->level : 0) + "\n";
        summary += std::string("run over ") + (player.runOver ? "1" : "0") + "\n";
        summary += line;
        m_lastTrace = trace;
        return summary;
    }

    PlayerInputSlot m_slot;
    std::string m_lastTrace;
};

}  // namespace

TEST_F(MoveStatesReplay, TheScriptedRunGivesTheStoredEndStateEveryTime) {
    TileLibrary* library = LoadTileLibraryBytes(BuildReplayLibrary());
    const std::string first = Run(library);
    const std::string firstTrace = m_lastTrace;
    const std::string path = std::string(ZINTARO_SOURCE_DIR) + "/tests/game/zavuzi/reference/move_run.txt";
    const char* write = std::getenv("ZINTARO_WRITE_REFERENCE");
    if (write != nullptr && std::string(write) == "1") {
        std::ofstream(path, std::ios::binary) << first;
    } else {
        EXPECT_EQ(first, ReadFile(path)) << "the run differs from " << path << "; the run's trace:\n" << firstTrace;
    }
    EXPECT_EQ(Run(library), first) << "a second run differs";
    library->Release();
}
