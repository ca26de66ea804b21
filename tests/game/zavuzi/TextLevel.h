#pragma once
// A level for physics tests built through the physics world's builders from
// a small text map, and a scripted run through it that writes down what the
// contact listener and the probes report, step by step.
//
// Map rows go from the top down; the bottom row spans y 0 .. 1 and column c
// spans x c .. c + 1.
//   '#'          a tile cell: each run of cells in a row is one box; runs
//                that touch make one tile body, placed at the lowest row's
//                bottom and the leftmost column
//   '=' '/' '\'  rail cells: flat along the cell's bottom, rising, falling;
//                a rail runs from a cell that continues none through every
//                cell whose start is the end of the one before
//   beats        standing on the cell's bottom, one unit wide and high,
//                lower case player 0's, upper case player 1's: 'b' type 1,
//                'o' type 2 (an obstacle), 't' type 27, 'u' type 28, 'f' type 35
// Anything else is empty.

#include <memory>
#include <string>
#include <vector>

#include "PhysicsTestKit.h"

class TextLevel {
public:
    // Builds the map into the current physics world, in map order (tiles,
    // rails, beats, each left to right) or in the reverse of it.
    TextLevel(const std::vector<std::string>& rows, bool reversed);
    TextLevel(const TextLevel&) = delete;
    TextLevel& operator=(const TextLevel&) = delete;

    // "t@5" for the beat of letter t placed in column 5.
    std::string BeatName(const BeatFace* instance) const;
    // "rail@18" for the rail that starts in column 18, "?" for anything else.
    std::string RailName(const void* railObject) const;

    BeatSet beats;

private:
    struct Cell {
        int row, column;
    };
    void AddTiles(std::vector<std::function<void()>>* builds);
    void AddRails(std::vector<std::function<void()>>* builds);
    void AddBeats(std::vector<std::function<void()>>* builds);
    char At(int row, int column) const;
    float Bottom(int row) const { return static_cast<float>(static_cast<int>(m_rows.size()) - 1 - row); }

    std::vector<std::string> m_rows;
    PhysicsUserData m_tileData{kPhysicsLevelTile, nullptr};
    std::vector<std::unique_ptr<PathSpline>> m_rails;
    std::vector<std::unique_ptr<PhysicsUserData>> m_railData;
    std::vector<int> m_railColumns;
    std::vector<std::pair<const BeatInstance*, std::string>> m_beatNames;
};

// One scripted runner: its player, jumps and act states by step.
struct ScriptedRun {
    int playerIndex;
    float startX, startY;
    std::vector<int> jumpSteps;  // steps at which a jump of 16 units per second starts
    // Act states by step: a string of '.' idle, 's' sliding, 'k' kicking,
    // 'b' blocking, 'x' slide-kicking; the last one holds on.
    std::string acts;
};

// Runs the players through the level for the given steps and returns the
// log: one line per step and player that something happened to.
std::string RunThrough(const TextLevel& level, const std::vector<ScriptedRun>& runs, int steps);
