/*
 * Collects the rails of a level in a linked list that owns them, joining pieces that meet end to
 * start into one longer path. Tiles feed their rails through AddTileRails into AddRail; once all
 * are in, FinishRails sorts them by x and asks the play layer for their bodies. Joining replaces
 * rails with new ones, so it has to be over before the bodies are made. The debug drawing reads
 * the finished list.
 */
#include "game/levels/LevelRails.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Matrix4.h"
#include "engine/render/Primitives.h"
#include "engine/render/Quad.h"
#include "engine/render/RenderSettings.h"
#include "game/levels/LevelPlayServices.h"
#include "game/levels/TileLibrary.h"

namespace {

LevelRailList* g_levelRails = nullptr;

constexpr float kDebugWindow = 10.0f;  // units of x either side of the camera
constexpr float kDebugTubeStep = 1.0f;
constexpr float kDebugTubeRadius = 0.05f;
constexpr uint32_t kDebugTubeColor = 0xFF8000C4u;
constexpr float kDebugVertexHalfSize = 0.05f;
constexpr uint32_t kDebugVertexColor = 0xFF40C480u;

float Distance2D(const Vector4& a, const Vector4& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
}

// A missing tangent counts as zero, as in the spline.
Vector4 TangentAt(const Spline& path, int index) {
    return index < path.tangents.Num() ? path.tangents[index] : Vector4::Zero;
}

// Halves the sum of x, y and z; w is set to 0.
Vector4 Average(const Vector4& a, const Vector4& b) {
    return Vector4((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f, 0.0f);
}

// Appends the path's points and tangents from index from on.
void AppendFrom(PathSpline* merged, const Spline& path, int from) {
    // Both arrays grow together, so a merged path has one tangent for each point even if its
    // source had fewer.
    for (int i = from; i < path.points.Num(); ++i) {
        merged->points.Append(path.points[i]);
        merged->tangents.Append(TangentAt(path, i));
    }
}

// Needs a path with at least one point; AddRail keeps empty ones out of the list.
const Vector4& FirstPoint(const LevelRail* rail) { return rail->path.points[0]; }
const Vector4& LastPoint(const LevelRail* rail) { return rail->path.points[rail->path.points.Num() - 1]; }

}  // namespace

LevelRailList::~LevelRailList() { ClearRails(this); }

void LevelRailList::Append(LevelRail* rail) {
    rail->previous = m_last;
    rail->next = nullptr;
    if (m_last != nullptr) {
        m_last->next = rail;
    } else {
        m_first = rail;
    }
    m_last = rail;
    ++m_count;
}

// Unlinks without deleting: the caller then owns the rail. It must be in this list, as nothing
// checks that. Clearing its links leaves it ready for another Append.
void LevelRailList::Remove(LevelRail* rail) {
    if (rail->previous != nullptr) {
        rail->previous->next = rail->next;
    } else {
        m_first = rail->next;
    }
    if (rail->next != nullptr) {
        rail->next->previous = rail->previous;
    } else {
        m_last = rail->previous;
    }
    rail->previous = nullptr;
    rail->next = nullptr;
    --m_count;
}

LevelRailList* CreateLevelRailList() {
    // A list left from before is deleted with its rails, so pointers to either end here.
    DestroyLevelRailList();
    g_levelRails = new LevelRailList();
    return g_levelRails;
}

void DestroyLevelRailList() {
    delete g_levelRails;
    g_levelRails = nullptr;
}

LevelRailList* GetLevelRailList() { return g_levelRails; }

void AddTileRails(LevelRailList* rails, const Vector4& offset, const LibraryTile& tile) {
    PathSpline path;
    for (int r = 0; r < tile.railCount; ++r) {
        const TileRail& rail = tile.GetRail(r);
        // One path serves all the rails of the tile; AddRail copies the points, so clearing it is
        // harmless.
        path.Clear();
        for (int p = 0; p < rail.pointCount; ++p) {
            const TileRailPoint& point = rail.points[p];
            path.points.Append(Vector4(point.x + offset.x, point.y + offset.y, 0.0f, 0.0f));
            path.tangents.Append(Vector4(point.tangentX, point.tangentY, 0.0f, 0.0f));
        }
        AddRail(rails, path);
    }
}

// Adds a copy of the path, merged with a rail that ends at its start and one that begins at its
// end. With rails (0,0)-(4,0) and (8,0)-(12,0) in the list, the path (4,0)-(8,0) leaves a single
// rail through x = 0, 4, 8, 12.
void AddRail(LevelRailList* rails, const PathSpline& path) {
    const int count = path.points.Num();
    if (count == 0) return;
    const Vector4& start = path.points[0];
    const Vector4& end = path.points[count - 1];

    LevelRail* earlier = nullptr;
    LevelRail* later = nullptr;
    for (LevelRail* rail = rails->GetFirst(); rail != nullptr; rail = rail->next) {
        // The else keeps one rail from being taken for both sides, which would remove and delete
        // it twice when the path closes a loop with it. If several rails fit a side, the last in
        // the list wins.
        if (Distance2D(start, LastPoint(rail)) < kRailJoinDistance) {
            earlier = rail;
        } else if (Distance2D(end, FirstPoint(rail)) < kRailJoinDistance) {
            later = rail;
        }
    }

    LevelRail* joined = new LevelRail();
    PathSpline& merged = joined->path;
    if (earlier == nullptr && later == nullptr) {
        AppendFrom(&merged, path, 0);
        rails->Append(joined);
        return;
    }

    if (earlier != nullptr) {
        AppendFrom(&merged, earlier->path, 0);
        // The earlier rail's last point is the joint; the path's first goes.
        int joint = merged.points.Num() - 1;
        // The joint is kept once, with the mean of both tangents so the curve has a single
        // direction there: (1, 0) and (1, 1) give (1, 0.5).
        merged.tangents[joint] = Average(merged.tangents[joint], TangentAt(path, 0));
        rails->Remove(earlier);
        delete earlier;
    } else {
        merged.points.Append(start);
        merged.tangents.Append(TangentAt(path, 0));
    }
    // Starts at 1 because the path's first point is already in, either as the joint or appended
    // just above.
    AppendFrom(&merged, path, 1);
    if (later != nullptr) {
        // The last point so far is the path's end, which stands in for the later rail's first
        // point.
        int joint = merged.points.Num() - 1;
        merged.tangents[joint] = Average(merged.tangents[joint], TangentAt(later->path, 0));
        AppendFrom(&merged, later->path, 1);
        rails->Remove(later);
        delete later;
    }
    // The merged rail goes to the end of the list whatever place its parts had; SortRails restores
    // the order.
    rails->Append(joined);
}

void SortRails(LevelRailList* rails) {
    DynArray<LevelRail*> order;
    order.Reserve(rails->GetCount());
    // Emptying the list first lets Append rebuild all the links in sorted order.
    while (LevelRail* rail = rails->GetFirst()) {
        rails->Remove(rail);
        order.Append(rail);
    }
    // Stable, so rails starting at the same x keep their order in the list.
    std::stable_sort(order.begin(), order.end(),
                     [](const LevelRail* a, const LevelRail* b) { return FirstPoint(a).x < FirstPoint(b).x; });
    for (LevelRail* rail : order) rails->Append(rail);
}

void FinishRails(LevelRailList* rails) {
    SortRails(rails);
    LevelPlayServices* services = GetLevelPlayServices();
    for (LevelRail* rail = rails->GetFirst(); rail != nullptr; rail = rail->next) {
        // The tag lives inside the rail and is handed over by address, so the rail must stay in
        // place while its body uses it. Without services the rails are still sorted and tagged,
        // with a null body.
        rail->tag.path = &rail->path;
        rail->body = services != nullptr ? services->CreateRailBody(rail->path, &rail->tag) : nullptr;
    }
}

void ClearRails(LevelRailList* rails) {
    while (LevelRail* rail = rails->GetFirst()) {
        // Unlinked before the delete, so GetFirst moves on to the next rail and the loop ends with
        // an empty list.
        rails->Remove(rail);
        delete rail;
    }
}

void DrawRailsDebug(LevelRailList* rails, int playerIndex) {
    LevelPlayServices* services = GetLevelPlayServices();
    if (rails == nullptr || services == nullptr) return;
    const float cx = services->GetCameraX(playerIndex);
    const float half[2] = {kDebugVertexHalfSize, kDebugVertexHalfSize};
    for (LevelRail* rail = rails->GetFirst(); rail != nullptr; rail = rail->next) {
        float x0 = FirstPoint(rail).x;
        float x1 = LastPoint(rail).x;
        bool nearStart = cx - kDebugWindow < x0 && x0 < cx + kDebugWindow;
        bool nearEnd = cx - kDebugWindow < x1 && x1 < cx + kDebugWindow;
        // Catches a long rail with both ends out of the window: with the camera at 50, a rail from
        // 20 to 80 has neither end within 40 to 60 but passes through the view.
        bool spans = x0 < cx && cx < x1;
        if (!nearStart && !nearEnd && !spans) continue;
        DrawCurveRibbon(rail->path, kDebugTubeStep, kDebugTubeRadius, kDebugTubeColor);
        // The vertices come from the body, not the path, so the quads show what the physics uses
        // on top of the drawn curve. The scratch array is reused for each rail.
        services->GetRailVertices(rail->body, &rails->scratch);
        for (const Vector4& vertex : rails->scratch) {
            Matrix4 at;
            at.m[12] = vertex.x;
            at.m[13] = vertex.y;
            DrawCenteredQuad(at, half, DefaultFlatMaterial, kDebugVertexColor);
        }
    }
}
