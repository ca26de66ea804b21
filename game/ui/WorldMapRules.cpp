/*
 * Combines a fixed table of the path with the save game's unlocked state and world flags to answer
 * what the map may do and show. Nothing is cached, so a world flag set after a reveal counts from
 * the next call.
 */
#include "game/ui/WorldMapRules.h"

#include "game/save/SaveGame.h"

namespace {

// Rows by selected world; columns up, down, left, right.
// clang-format off
constexpr int kMoves[kWorldMapWorldCount][4] = {
    {-1, -1, -1,  1},
    { 0, -1,  0,  2},
    {-1,  3,  1, -1},
    { 2, -1,  2,  4},
    {-1,  3, -1, -1},
};
// clang-format on

constexpr int kLastWorld = kWorldMapWorldCount - 1;

bool IsRevealed(int w) { return SaveGame::IsWorldUnlocked(w) && SaveGame::IsWorldFlagSet(w); }

}  // namespace

int WorldMapNeighbour(int selected, WorldMapDirection direction) {
    if (selected < 0 || selected > kLastWorld || direction < kWorldMapUp || direction > kWorldMapRight) return -1;
    // From world 1, up and left both lead to 0, right leads to 2, and down gives -1.
    return kMoves[selected][direction];
}

int WorldMapMove(int selected, WorldMapDirection direction) {
    int target = WorldMapNeighbour(selected, direction);
    return target >= 0 && SaveGame::IsWorldUnlocked(target) ? target : -1;
}

int FindWorldToReveal() {
    for (int w = 1; w <= kLastWorld; ++w)
        if (SaveGame::IsWorldUnlocked(w) && !SaveGame::IsWorldFlagSet(w)) return w;
    return -1;
}

WorldMapPath GetWorldMapPath() {
    WorldMapPath path = {};
    for (int w = 1; w < kLastWorld; ++w) {
        // Covers are numbered one above their world: world 1 has cover 2 but arrow 1.
        path.cover[w + 1] = !IsRevealed(w);
        path.arrow[w] = IsRevealed(w);
    }
    // The last world's cover is its unlocked picture rather than a veil.
    path.cover[kLastWorld + 1] = IsRevealed(kLastWorld);
    path.arrow[kLastWorld] = IsRevealed(kLastWorld);
    return path;
}
