#pragma once
// What the world map decides from the save game alone: where a cursor move
// leads from the selected world, which newly unlocked world is revealed on
// this visit, and which world covers and path arrows show. Worlds are the
// five main worlds 0 to 4; the first is never revealed. Main thread only.

constexpr int kWorldMapWorldCount = 5;

enum WorldMapDirection : int {
    kWorldMapUp = 0,
    kWorldMapDown = 1,
    kWorldMapLeft = 2,
    kWorldMapRight = 3,
};

// The world the map's path leads to in that direction, whether or not it is
// unlocked; -1 where the path has no branch that way and for a selection
// outside 0 to 4.
int WorldMapNeighbour(int selected, WorldMapDirection direction);
// The selection after the player's move: the neighbour when the save game
// has it unlocked, -1 when the selection stays.
int WorldMapMove(int selected, WorldMapDirection direction);

// The lowest of worlds 1 to 4 that is unlocked and not yet revealed (its
// world flag clear); -1 when none.
int FindWorldToReveal();

// What the map shows of the path. Covers are "world%dUnlocked" 2 to 5,
// arrows "arrow%d" 1 to 4, indexed here by that number (index 0, and 1 for
// the covers, unused).
struct WorldMapPath {
    bool cover[kWorldMapWorldCount + 1];
    bool arrow[kWorldMapWorldCount];
};
// Worlds 1 to 3 unlocked and revealed hide their cover and show their
// arrow; the others keep the cover and no arrow. World 4's cover is the
// other way round: it shows, with the arrow, only once world 4 is unlocked
// and revealed.
WorldMapPath GetWorldMapPath();
