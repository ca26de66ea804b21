#pragma once
// The rails of the level being played: the tiles' rail curves moved to the
// tiles' places and joined end to end where they meet, then sorted along x
// and given static chain bodies that the runner runs, grinds and hangs on.
//
// One list exists while the in-game screen is loaded: it is created empty
// right after the physics world and destroyed before it. The level set-up
// adds each placed tile's rails in tile order, then calls FinishRails once.
// Until FinishRails the rails stand in the order they were added (a joined
// rail goes last); after it by the x of their first point. Main thread only.

#include <cstdint>

#include "engine/core/DynArray.h"
#include "engine/math/Spline.h"
#include "engine/math/Vector4.h"

class b2Body;
struct LibraryTile;

// Kind of a rail body's tag, the first word of every body tag.
constexpr uint32_t kRailContactKind = 3;
// Facing ends of two rails closer than this in x and y are joined.
constexpr float kRailJoinDistance = 1.72f;

// The user data of a rail body; it reads as a body tag: kind, then object.
struct RailContactTag {
    uint32_t kind;     // kRailContactKind
    PathSpline* path;  // the rail's own path; null until FinishRails
};

struct LevelRail {
    // Points (x, y, 0, 0) in world units and as many tangents (x, y, 0, 0);
    // never changes once the rail is in a list.
    PathSpline path;
    b2Body* body = nullptr;  // the physics world's; null until FinishRails
    RailContactTag tag = {kRailContactKind, nullptr};
    LevelRail* previous = nullptr;
    LevelRail* next = nullptr;
};

// A doubly linked list that owns its rails.
class LevelRailList {
public:
    LevelRailList() = default;
    // ClearRails.
    ~LevelRailList();
    LevelRailList(const LevelRailList&) = delete;
    LevelRailList& operator=(const LevelRailList&) = delete;

    LevelRail* GetFirst() const { return m_first; }
    LevelRail* GetLast() const { return m_last; }
    int GetCount() const { return m_count; }

    // Takes the rail (not in a list) at the end.
    void Append(LevelRail* rail);
    // Unlinks the rail from this list; the caller owns it again.
    void Remove(LevelRail* rail);

    // Vertices of the debug drawing, kept between frames.
    DynArray<Vector4> scratch;

private:
    LevelRail* m_first = nullptr;
    LevelRail* m_last = nullptr;
    int m_count = 0;
};

// The program's list, made empty; a list still there is destroyed first.
LevelRailList* CreateLevelRailList();
// ClearRails and deletes the list; the rail bodies are left to the physics
// world, which goes right after. Nothing without a list.
void DestroyLevelRailList();
// The list, null while the in-game screen is not loaded.
LevelRailList* GetLevelRailList();

// Each rail of the tile, its points moved by (offset.x, offset.y), through AddRail.
void AddTileRails(LevelRailList* rails, const Vector4& offset, const LibraryTile& tile);
// Adds a copy of path, joined with the rail whose last point is nearer
// than the join distance to the path's first point (the earlier rail)
// and with the one whose first point is that near the path's last point
// (the later rail), the later one in the list winning each. A joint keeps
// one point, with the two tangents averaged. The joined rail goes to the
// end of the list; the rails it took are freed. A path without points is
// left out. path must not be a rail's own path.
void AddRail(LevelRailList* rails, const PathSpline& path);
// SortRails, then each rail's tag gets its path and the rail its body
// from the level's physics (none without it).
void FinishRails(LevelRailList* rails);
// Stable sort by the first point's x, ascending.
void SortRails(LevelRailList* rails);
// Frees every rail; bodies are not destroyed.
void ClearRails(LevelRailList* rails);
// Debug drawing into the current render scene, after FinishRails: every
// rail with an end within 10 units in x of the player's camera, or one
// that spans it, as a thin tube with a small square on each vertex of its
// body.
void DrawRailsDebug(LevelRailList* rails, int playerIndex);
