#pragma once
// Scripted runs of player 0 through the players manager, for the replay
// tests: a level of written tiles, rails and beats, a versioned script of
// buttons (and the stick) per step, the game beat clock stepped with the
// players, a trace line per step (runner, states, camera), and the run's
// summary and trace against a stored reference under
// tests/game/zavuzi/reference/, then once more to show that it repeats.
//
// The beats come from a beat library the fixture writes and the game's beat
// managers load, so that the factory makes their templates; a level's beats
// are queued as a level start queues them and spawn in the first step. Set
// ZINTARO_WRITE_REFERENCE=1 to write the references instead of comparing.

#include <box2d/b2_math.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "authoring/BeatLibraryWriter.h"
#include "authoring/TileLibraryWriter.h"
#include "game/zavuzi/PlayerInput.h"
#include "tests/game/zavuzi/PlayerTestKit.h"
#include "tests/support/TempDir.h"

class TileLibrary;
class TuningSnapshot;

// From step `from` on these button bits are held (a press is a bit not held
// the step before); the last entry at or before a step holds.
struct ReplayHeld {
    int from;
    uint32_t held;
};

// From step `from` on the stick stands at (x, y), -1..1, up and right positive.
struct ReplayStick {
    int from;
    float x;
    float y;
};

struct ReplayScript {
    // Raise it with any change to the script or its level, and write the
    // reference again.
    int version = 1;
    int steps = 0;
    std::vector<ReplayHeld> held;    // in ascending from; nothing held before the first
    std::vector<ReplayStick> stick;  // the same; centred before the first

    uint32_t HeldAt(int step) const;
    b2Vec2 StickAt(int step) const;
};

// A tile of the level's library placed at (x, y): `tile` indexes
// ReplayLevel::library.tiles.
struct ReplayTile {
    int tile;
    float x;
    float y;
};

// A beat of the fixture's library, by record name, placed at (x, y).
struct ReplayBeat {
    std::string name;
    float x;
    float y;
};

struct ReplayLevel {
    TileLibraryDef library;                  // written and loaded as the game's tile library
    std::vector<ReplayTile> tiles;           // bodies, and each tile's rails, in this order
    std::vector<std::vector<b2Vec2>> rails;  // more rails through these points (Catmull-Rom tangents)
    std::vector<ReplayBeat> beats;           // queued in this order
    b2Vec2 start = b2Vec2(0.0f, 0.0f);       // the level load's start: the run-in ends here
    b2Vec2 end = b2Vec2(100.0f, 0.0f);       // the level end the runner is given
};

// A box tile from (x0, y0) to (x1, y1) in its own frame.
TileDef BoxTile(float x0, float y0, float x1, float y1);
// A rail-only tile: a straight rail from (x0, y0) to (x1, y1) in its own frame.
TileDef RailTile(float x0, float y0, float x1, float y1);

// A change of the move machine's state object.
struct ReplayStateChange {
    std::string name;  // the class name without its "State" ending
    int step;
};

// A change of the camera's state id.
struct ReplayCameraChange {
    int id;
    int step;
};

struct ReplayRun {
    // One line per step after it: "<step> x <x> y <y> move <id> act <id> cam <x> <y> <z>"
    // (the camera's view position), then the test's own columns.
    std::string trace;
    std::string summary;  // the reference's head: script, hash, states, counts, end
    std::vector<ReplayStateChange> states;
    std::vector<ReplayCameraChange> cameras;  // from the first step
    int hits = 0;                             // changes of the hit flag from clear to set
    int32_t score = 0;

    // The file a reference holds: the summary, then the trace.
    std::string Text() const;
    // The states' names in order, as "Running>Jumping>Running".
    std::string StateNames() const;
    int CountState(const std::string& name) const;
    // The step the n-th (0 first) entry of the named state began; -1 when there is none.
    int StepOfState(const std::string& name, int n = 0) const;
    // Two entries of the named state follow each other with nothing between.
    bool HasStateTwiceInARow(const std::string& name) const;
    // The camera's states in order by their names, as "Run In>Start>Run".
    std::string CameraNames() const;
    // The step the n-th (0 first) stretch of camera state id began; -1 when there is none.
    int StepOfCamera(int id, int n = 0) const;
};

// The state class's name without a "State" ending; "none" for null.
std::string ReplayStateName(const StateMachineState* state);

// The beat records the fixture writes: pads "SpringPad" (24), "SpringPadHigh"
// (25), "SpringPadLong" (26); "Bounce" (27), "SuperBounce" (28); "FanLow"
// (35), "Fan" (36), "FanHigh" (37); "Boost" (38); "CircleLoop" (39),
// "SquareLoop" (40); "CheckPoint" (33) and "CheckPoint_Companion" (34);
// "Obstacle" (21); "LevelEnd" (30, the ordinary end) with "EndCannon" (58),
// "EndCannonBase" (31), "EndTarget" (59) and "Balloon1" (57). No scenes, no effects.
BeatLibraryDef ReplayBeatLibrary();

// Player 0 on the game's own links (its beat manager, camera, run record and
// mode), the only active slot; the tuning and the input slot are put back
// afterwards, the cameras and beat managers destroyed.
class ReplayTest : public PlayerFixture {
protected:
    ReplayTest();
    ~ReplayTest() override;

    void SetUp() override;
    void TearDown() override;

    // Runs the script over the level, compares the run's Text() with the
    // reference <name>.txt (or writes it) and runs it again: the second run
    // must give the same text. The first run is returned for the test's own
    // checks.
    ReplayRun PlayReplay(const std::string& name, const ReplayLevel& level, const ReplayScript& script);
    // One run in a fresh physics world, rail list and cameras; the player's
    // camera starts its run-in state as the runner does.
    ReplayRun Run(const ReplayLevel& level, const ReplayScript& script);

    // Hooks, each with the kit's default.

    // The beat library written at SetUp (ReplayBeatLibrary).
    virtual BeatLibraryDef BeatRecords() const { return ReplayBeatLibrary(); }
    // The character sets, given before the level-load reset makes their hit
    // boxes: the run set with the runner's box, and a slide set (6) one unit high.
    virtual void GiveSets(Player& player);
    // After the level-load reset and the beats queued, before the first step.
    virtual void StartRun(Player& player) { (void)player; }
    // One fixed step of dt seconds after the input is set: the game clock,
    // then UpdatePlayers.
    virtual void StepRun(float dt);
    // After each step's trace line is made: more columns for it (each
    // starting with a space); nothing by default.
    virtual std::string TraceColumns(int step, Player& player) {
        (void)step;
        (void)player;
        return std::string();
    }
    // After each step; nothing by default.
    virtual void OnStep(int step, Player& player) {
        (void)step;
        (void)player;
    }
    // After the last step, while the run's physics world is still there:
    // what StartRun made goes; nothing by default.
    virtual void EndRun(Player& player) { (void)player; }
    // More summary lines (each ending in a newline) after the run.
    virtual std::string SummaryLines(Player& player) {
        (void)player;
        return std::string();
    }

    // Player 0, the runner of every replay.
    static Player& Runner();

private:
    TileLibrary* LoadLibrary(const ReplayLevel& level);
    void BuildLevel(const ReplayLevel& level, TileLibrary* library);
    void ClearLevel();

    std::unique_ptr<TuningSnapshot> m_tuning;
    TempDir m_data;
    PlayerInputSlot m_slot;
    std::vector<std::string> m_tileBytes;  // each loaded library's file, kept while it lives
    int m_libraries = 0;
};
