/*
 * Keeps the rider's four flights as point and angle tables, turns them into splines shared by
 * every rider, and deals out which flight comes next. BuildPaths has to run before a flight
 * samples its curves, and again after ClearPositionPaths. The deck only writes an index into the
 * rider; the rider's own states fly it.
 */
#include "engine/math/Spline.h"
#include "game/bosses/CyberBoss.h"
#include "game/bosses/CyberBossRider.h"
#include "game/levels/GameRandom.h"

namespace {

constexpr float kPi = 3.14159265358979f;

struct PathTable {
    const float (*points)[3];
    int count;
};

struct YawTable {
    const float* keys;
    int count;
};

template <class T, int N>
constexpr int CountOf(const T (&)[N]) {
    // The count comes from the array's type, so a row added to a table is picked up without a
    // second edit.
    return N;
}

// Relative to the machine; the seat is added at both ends.
const float kPath0[][3] = {{-4, 8, 0},    {-8, 8, 10},    {-20, 1.5f, 10}, {-10, 1.5f, 10},
                           {0, 1.5f, 10}, {10, 1.5f, 10}, {4, 8, 10},      {0, 8, 4}};
// With the seat at both ends this is 8 points, so 7 spans of 4/7 bar each. The point given three
// times keeps the rider about there for two spans, a little over one bar.
const float kPath1[][3] = {{-12, 3, 0}, {-20, 3, 0}, {-4, -10, -4}, {-4, -4.5f, -4}, {-4, -4.5f, -4}, {-4, -4.5f, -4}};
const float kPath2[][3] = {{4, 0, -4},   {2, -6, -4},  {0, -4, -4},  {-2, -6, -4},
                           {-4, -4, -4}, {-6, -6, -4}, {-8, -4, -4}, {-10, -2, 2}};
const float kPath3[][3] = {{-10, 4, -4},   {-15, 3, -16},  {-10, 2, 0},    {-10, -1, 0}, {-10, -1, 0},
                           {-9, -1.5f, 0}, {-9, -1.5f, 0}, {-9, -1.5f, 0}, {-9, 1, 0},   {-4, 6, 0}};
const PathTable kPaths[kCyberRiderPathCount] = {
    {kPath0, CountOf(kPath0)}, {kPath1, CountOf(kPath1)}, {kPath2, CountOf(kPath2)}, {kPath3, CountOf(kPath3)}};

// Degrees; stored in radians.
const float kYaw0[] = {30,  30,   -180, -180, -180, -180, -180, -135, -90, -90,
                       -90, -135, -180, -135, -180, -180, -180, -135, 30};
// A yaw table need not match its path in length: these 15 keys make 14 spans, two for each span of
// kPath1, over the same four bars.
const float kYaw1[] = {30, 0, 0, 0, 0, 0, -90, -90, -90, -90, -90, -90, -90, 0, 30};
const float kYaw2[] = {30, 30, -90, -90, -90, -90, -90, -90, -90, -90, -90, -90, -90, -45, -45, -90, -90, 30, 30};
const float kYaw3[] = {30, 0, 0, -60, -150, -90, -90, -90, -90, -90, -75, 30};
const YawTable kYaws[kCyberRiderPathCount] = {
    {kYaw0, CountOf(kYaw0)}, {kYaw1, CountOf(kYaw1)}, {kYaw2, CountOf(kYaw2)}, {kYaw3, CountOf(kYaw3)}};

PathSpline g_positionPaths[kCyberRiderPathCount];
PathSpline g_yawCurves[kCyberRiderPathCount];

void Append(PathSpline& spline, const Vector4& point) {
    spline.points.Append(point);
    spline.tangents.Append(Vector4(1.0f, 0.0f, 0.0f, 0.0f));  // replaced by the computed ones
}

}  // namespace

PathSpline& CyberBossRider::PositionPath(int path) { return g_positionPaths[path]; }

PathSpline& CyberBossRider::YawCurve(int path) { return g_yawCurves[path]; }

void CyberBossRider::BuildPaths() {
    for (int i = 0; i < kCyberRiderPathCount; ++i) {
        PathSpline& path = g_positionPaths[i];
        // The check lets BuildPaths be called again without adding the points twice.
        if (path.points.Num() == 0) {
            Append(path, kSeat);
            for (int k = 0; k < kPaths[i].count; ++k) {
                const float* p = kPaths[i].points[k];
                Append(path, Vector4(p[0], p[1], p[2], 0.0f));
            }
            Append(path, kSeat);
            path.ComputeTangents();
        }
        PathSpline& yaw = g_yawCurves[i];
        if (yaw.points.Num() == 0) {
            // The angles are interpolated as plain numbers, not wrapped, so going from -180 to -90
            // turns through -135.
            for (int k = 0; k < kYaws[i].count; ++k)
                Append(yaw, Vector4(kYaws[i].keys[k] * kPi / 180.0f, 0.0f, 0.0f, 0.0f));
            yaw.ComputeTangents();
        }
    }
}

void CyberBossRider::ClearPositionPaths() {
    for (PathSpline& path : g_positionPaths) path.Clear();
}

void CyberBoss::ShuffleRiderPaths() {
    for (int i = 0; i < kCyberRiderPathCount; ++i) riderPathOrder.paths[i] = i;
    for (int i = 0; i < kCyberRiderPathCount; ++i) {
        // j runs from i to 3, so each path stays in the deck exactly once; on the last pass the
        // entry swaps with itself.
        const int j = i + GameRand() % (kCyberRiderPathCount - i);
        const int32_t held = riderPathOrder.paths[i];
        riderPathOrder.paths[i] = riderPathOrder.paths[j];
        riderPathOrder.paths[j] = held;
    }
    riderPathOrder.index = 0;
}

void CyberBoss::PickNextRiderPath() {
    // Every path is flown once before one repeats, though the last of one deck can also be the
    // first of the next.
    if (riderPathOrder.index >= kCyberRiderPathCount) ShuffleRiderPaths();
    // Writing the index is itself the request: the seated state starts a flight when it is 0 or
    // more. The path state reads it at each update, so a pick made in mid-flight would switch
    // curves under the rider.
    rider.pathIndex = riderPathOrder.paths[riderPathOrder.index++];
}
