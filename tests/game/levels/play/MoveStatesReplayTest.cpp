// A scripted run of the move states through the players manager: a level of
// written tiles (gaps, a ledge, a low ceiling), a versioned list of button
// bits per step, and the run's end state (the move-state sequence, hits, the
// mode level, the trace) against a stored reference and again on a second run.

#include <gtest/gtest.h>

#include "game/zavuzi/PlayerInput.h"
#include "tests/game/levels/play/ReplayKit.h"

namespace {

ReplayScript MoveScript() {
    ReplayScript script;
    script.version = 1;
    script.steps = 900;
    script.held = {
        {0, 0},   {300, kInputJump},   // a hop
        {302, 0}, {350, kInputJump},   // held long before the landing: no second jump
        {380, 0}, {396, kInputJump},   // over the gap, gliding on the way down
        {430, 0}, {505, kInputJump},   // onto the ledge
        {507, 0}, {566, kInputSlide},  // under the low ceiling
        {612, 0}, {640, kInputJump},   // a hop, then a press in the air held to the landing: a buffered jump
        {642, 0}, {659, kInputJump},  {680, 0},
    };
    return script;
}

// A floor 8 wide, a ledge 6 wide and 1 high, a ceiling 4 wide from 1.2 to 2.2;
// gaps at 20..22 and 46..50.
ReplayLevel MoveLevel() {
    ReplayLevel level;
    TileDef floor;
    floor.boxes = {TileBoxDef{4.0f, -0.5f, 4.0f, 0.5f}};
    TileDef ledge;
    ledge.boxes = {TileBoxDef{3.0f, 0.5f, 3.0f, 0.5f}};
    TileDef ceiling;
    ceiling.boxes = {TileBoxDef{2.0f, 1.7f, 2.0f, 0.5f}};
    level.library.tiles = {floor, ledge, ceiling};
    level.tiles = {{0, -24, 0}, {0, -16, 0}, {0, -8, 0}, {0, 0, 0},  {0, 8, 0},  {0, 16, 0}, {0, 26, 0},
                   {0, 34, 0},  {0, 42, 0},  {1, 44, 0}, {0, 50, 0}, {2, 56, 0}, {0, 58, 0}, {0, 66, 0},
                   {0, 74, 0},  {0, 82, 0},  {0, 90, 0}, {0, 98, 0}, {0, 106, 0}};
    level.end = b2Vec2(100.0f, 0.0f);
    return level;
}

class MoveStatesReplay : public ReplayTest {};

}  // namespace

TEST_F(MoveStatesReplay, TheScriptedRunGivesTheStoredEndStateEveryTime) {
    const ReplayRun run = PlayReplay("move_run", MoveLevel(), MoveScript());
    // The jump buffered in the air is taken at the landing, and the run reaches the level's end.
    EXPECT_TRUE(run.HasStateTwiceInARow("Jumping")) << run.StateNames();
    EXPECT_EQ(run.CountState("LevelEnd"), 1) << run.StateNames();
    EXPECT_EQ(run.hits, 0);
}
