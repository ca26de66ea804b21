// The villain riding the world-3 boss, fought in the harness: its path
// statics, the flight of a path, the deck that picks the paths, the order
// of the patterns, and its states from the intro's fly-bys to the fling.

#include <cmath>
#include <string>
#include <vector>

#include "engine/math/Spline.h"
#include "game/bosses/CyberBoss.h"
#include "game/bosses/CyberBossRiderStates.h"
#include "game/levels/GameRandom.h"
#include "tests/bossharness/CyberBossKind.h"
#include "tests/game/bosses/harness/BossHarnessFixture.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kStepsPerBar = 90;  // at 160 BPM
// The intro hands over to the drop-in here, and the drop-in to the seat one step later.
constexpr int kDropInStep = 630;

// Draws from a list, in order, for the shuffles.
std::vector<int32_t> g_draws;
size_t g_next = 0;
int32_t ScriptedDraw() { return g_next < g_draws.size() ? g_draws[g_next++] : 0; }

class ScriptedDraws {
public:
    explicit ScriptedDraws(std::vector<int32_t> draws) {
        g_draws = std::move(draws);
        g_next = 0;
        m_previous = SetGameRandomSource(ScriptedDraw);
    }
    ~ScriptedDraws() { SetGameRandomSource(m_previous); }
    size_t Used() const { return g_next; }

private:
    GameRandomSource m_previous;
};

void ExpectNear(const Vector4& p, const Vector4& q, float tolerance, const std::string& what) {
    EXPECT_NEAR(p.x, q.x, tolerance) << what;
    EXPECT_NEAR(p.y, q.y, tolerance) << what;
    EXPECT_NEAR(p.z, q.z, tolerance) << what;
}

void ExpectSameRotation(const Quaternion& a, const Quaternion& b, const std::string& what) {
    // q and -q turn alike.
    const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    EXPECT_NEAR(std::fabs(dot), 1.0f, 1e-5f) << what;
}

struct RiderStep {
    int stateId;
    int32_t set;
    Vector4 local;
    Vector4 world;
    Vector4 machine;
    Quaternion rotation;
};

std::vector<RiderStep> Record(BossHarness& harness, const std::string& text, int steps) {
    BossScript script;
    std::string error;
    EXPECT_TRUE(script.Parse(text, &error)) << error;
    CyberBoss& boss = harness.GetBossAs<CyberBoss>();
    std::vector<RiderStep> out;
    for (int i = 0; i < steps; ++i) {
        EXPECT_TRUE(harness.Run(script, 1, nullptr, &error)) << error;
        out.push_back({boss.rider.stateId, boss.rider.animSet, boss.rider.localPosition, boss.rider.GetWorldPosition(),
                       boss.position, boss.rider.rotation});
    }
    return out;
}

// The states in the order they came, each once per stay.
std::vector<int> StatesOf(const std::vector<RiderStep>& steps, size_t from) {
    std::vector<int> states;
    for (size_t i = from; i < steps.size(); ++i)
        if (states.empty() || states.back() != steps[i].stateId) states.push_back(steps[i].stateId);
    return states;
}

}  // namespace

TEST_F(BossHarnessTest, TheRiderPathsAreBuiltOnceFromTheirTablesAndThePositionPathsGoWithTheBoss) {
    const int pointCounts[kCyberRiderPathCount] = {10, 8, 10, 12};
    const int keyCounts[kCyberRiderPathCount] = {19, 15, 19, 12};
    {
        BossHarness harness(kCyberBossKind);
        for (int i = 0; i < kCyberRiderPathCount; ++i) {
            const PathSpline& path = CyberBossRider::PositionPath(i);
            const PathSpline& yaw = CyberBossRider::YawCurve(i);
            ASSERT_EQ(path.points.Num(), pointCounts[i]) << i;
            ASSERT_EQ(path.tangents.Num(), pointCounts[i]) << i;
            ASSERT_EQ(yaw.points.Num(), keyCounts[i]) << i;
            EXPECT_EQ(path.points[0], CyberBossRider::kSeat) << i;
            EXPECT_EQ(path.points[pointCounts[i] - 1], CyberBossRider::kSeat) << i;
            EXPECT_NEAR(yaw.points[0].x, kPi / 6.0f, 1e-6f) << "every curve leaves at the seat yaw";
            EXPECT_NEAR(yaw.points[keyCounts[i] - 1].x, kPi / 6.0f, 1e-6f) << i;
        }
        ExpectNear(CyberBossRider::PositionPath(3).points[2], Vector4(-15.0f, 3.0f, -16.0f, 0.0f), 0.0f, "path 3");
        ExpectNear(CyberBossRider::PositionPath(1).points[3], Vector4(-4.0f, -10.0f, -4.0f, 0.0f), 0.0f, "path 1");
        EXPECT_NEAR(CyberBossRider::YawCurve(0).points[2].x, -kPi, 1e-6f);
        EXPECT_NEAR(CyberBossRider::YawCurve(3).points[4].x, -5.0f * kPi / 6.0f, 1e-6f);
        EXPECT_NEAR(CyberBossRider::YawCurve(2).points[13].x, -kPi / 4.0f, 1e-6f);
        // The placeholder tangents are replaced: half the chord about each point.
        ExpectNear(CyberBossRider::PositionPath(0).tangents[1], Vector4(-4.25f, 3.75f, 4.5f, 0.0f), 1e-6f,
                   "tangent of path 0 at its second point");
        EXPECT_NEAR(CyberBossRider::YawCurve(1).tangents[6].x, -kPi / 4.0f, 1e-6f);
    }
    // The boss gone: its position paths go; the yaw curves stay for the run.
    for (int i = 0; i < kCyberRiderPathCount; ++i) {
        EXPECT_EQ(CyberBossRider::PositionPath(i).points.Num(), 0) << i;
        EXPECT_EQ(CyberBossRider::YawCurve(i).points.Num(), keyCounts[i]) << i;
    }
    BossHarness again(kCyberBossKind);
    for (int i = 0; i < kCyberRiderPathCount; ++i)
        EXPECT_EQ(CyberBossRider::PositionPath(i).points.Num(), pointCounts[i]) << "built again, once: " << i;
}

TEST_F(BossHarnessTest, EveryRiderPathEndsOnTheSeatAfterFourBarsWithBothCurvesTogether) {
    for (int path = 0; path < kCyberRiderPathCount; ++path) {
        BossHarness harness(kCyberBossKind);
        const std::string what = "path " + std::to_string(path);
        const int start = kDropInStep + 10;
        Record(harness, "", start);
        ASSERT_EQ(harness.GetBossAs<CyberBoss>().rider.stateId, kRiderSeated) << what;
        std::vector<RiderStep> s =
            Record(harness, std::to_string(start) + " set riderPathIndex " + std::to_string(path) + "\n",
                   4 * kStepsPerBar + 10);
        int first = -1;
        int last = -1;
        for (int i = 0; i < static_cast<int>(s.size()); ++i)
            if (s[i].stateId == kRiderPath) {
                if (first < 0) first = i;
                last = i;
            }
        ASSERT_GE(first, 0) << what;
        EXPECT_EQ(s[first].set, 410) << what;
        EXPECT_EQ(last - first + 1, 4 * kStepsPerBar) << what << ": four bars";
        // On the seat, at the curve's last yaw, on the path's last step and not before.
        ExpectNear(s[last].local, CyberBossRider::kSeat, 1e-4f, what);
        ExpectSameRotation(s[last].rotation, CyberRiderYaw(kPi + kPi / 6.0f), what);
        const Vector4& before = s[last - 3].local;
        const float away = std::fabs(before.x - 0.5f) + std::fabs(before.y - 0.5f) + std::fabs(before.z - 1.0f);
        EXPECT_GT(away, 1e-3f) << what << ": still on its way three steps before";
        EXPECT_EQ(s[last + 1].stateId, kRiderSeated) << what;
        EXPECT_EQ(harness.GetBossAs<CyberBoss>().rider.pathIndex, -1) << what;
    }
}

TEST_F(BossHarnessTest, TheRiderDeckAndThePatternOrderShuffleAsGivenAndTheDeckFliesEveryPathOnce) {
    BossHarness harness(kCyberBossKind);
    CyberBoss& boss = harness.GetBossAs<CyberBoss>();
    {
        // i = 0 swaps with 0 + 3 % 4, i = 1 stays, i = 2 swaps with 2 + 1 % 2, i = 3 stays.
        ScriptedDraws draws({3, 0, 1, 0});
        boss.ShuffleRiderPaths();
        EXPECT_EQ(draws.Used(), 4u);
        EXPECT_EQ(std::vector<int32_t>(boss.riderPathOrder.paths, boss.riderPathOrder.paths + 4),
                  (std::vector<int32_t>{3, 1, 0, 2}));
        EXPECT_EQ(boss.riderPathOrder.index, 0);
        // r = 2 % 4 swaps entries 0 and 2; r = 0 leaves 1; r = 1 % 2 swaps 2 and 3.
        ScriptedDraws order({2, 0, 1});
        boss.ShufflePatternOrder(4);
        EXPECT_EQ(order.Used(), 3u) << "n - 1 draws";
        const DynArray<int32_t>& o = boss.GetPatternOrder();
        EXPECT_EQ(std::vector<int32_t>(o.begin(), o.end()), (std::vector<int32_t>{2, 1, 3, 0}));
        boss.ShufflePatternOrder(0);
        EXPECT_EQ(boss.GetPatternOrder().Num(), 0) << "an empty group, an empty order";
    }
    // Each deck flies all four paths before one repeats; a used deck is shuffled again.
    for (int deck = 0; deck < 5; ++deck) {
        bool seen[kCyberRiderPathCount] = {false, false, false, false};
        for (int k = 0; k < kCyberRiderPathCount; ++k) {
            boss.PickNextRiderPath();
            const int path = boss.rider.pathIndex;
            ASSERT_GE(path, 0);
            ASSERT_LT(path, kCyberRiderPathCount);
            EXPECT_FALSE(seen[path]) << "deck " << deck;
            seen[path] = true;
        }
        EXPECT_EQ(boss.riderPathOrder.index, 4);
    }
    boss.riderPathOrder.index = 4;
    {
        ScriptedDraws draws({0, 2, 0, 0});
        boss.PickNextRiderPath();
        EXPECT_EQ(draws.Used(), 4u) << "the deck was used up";
        EXPECT_EQ(boss.rider.pathIndex, 0);
        EXPECT_EQ(boss.riderPathOrder.paths[1], 3);
        EXPECT_EQ(boss.riderPathOrder.index, 1);
    }
}

TEST_F(BossHarnessTest, TheRiderFliesByTwiceInWorldSpaceThenTakesItsSeatAtItsFirstDecision) {
    BossHarness harness(kCyberBossKind);
    CyberBoss& boss = harness.GetBossAs<CyberBoss>();
    EXPECT_EQ(boss.rider.stateId, kRiderIntro);
    ExpectNear(boss.rider.localPosition, Vector4(0.0f, 0.0f, -128.0f, 0.0f), 0.0f, "hidden at the start");
    // The machine stands still in the intro: place it elsewhere to tell world from local.
    boss.position = Vector4(10.0f, 60.0f, 2.0f, 0.0f);
    std::vector<RiderStep> s = Record(harness, "1 set position 10 60 2\n", kDropInStep + 5);

    int firstFlight = 0;
    int secondFlight = 0;
    float nearestCurveMid = 1e9f;
    for (int i = 2; i < kDropInStep; ++i) {
        const Vector4& w = s[i].world;
        const std::string what = "step " + std::to_string(i);
        if (i < 224 || (i > 406 && i < 494) || (i > 586 && i < kDropInStep)) {
            ExpectNear(s[i].local, Vector4(0.0f, 0.0f, -128.0f, 0.0f), 0.0f, what + ": hidden");
        } else if (i > 226 && i < 404) {
            // On the line from (-96, 72, 32) to (-10, 68, 32) in the world.
            ++firstFlight;
            EXPECT_NEAR(w.z, 32.0f, 1e-4f) << what;
            EXPECT_NEAR((w.x + 96.0f) / 86.0f, (72.0f - w.y) / 4.0f, 1e-4f) << what;
            EXPECT_EQ(s[i].stateId, kRiderIntro) << what;
            EXPECT_EQ(s[i].set, 409) << what;
        } else if (i > 496 && i < 584) {
            ++secondFlight;
            // Half way along the curve: (p0 + 3 p1 + 3 p2 + p3) / 8.
            const float d = std::fabs(w.x + 12.0f) + std::fabs(w.y - 67.75f) + std::fabs(w.z + 2.0f);
            if (d < nearestCurveMid) nearestCurveMid = d;
        }
        if (i > 406 && i < 494) {
            EXPECT_EQ(s[i].stateId, kRiderSeated) << what << ": seated, hidden, between the fly-bys";
            EXPECT_EQ(s[i].set, 408) << what;
        }
    }
    EXPECT_GT(firstFlight, 170);
    EXPECT_GT(secondFlight, 80);
    EXPECT_LT(nearestCurveMid, 0.5f) << "the second fly-by passes the curve's middle";
    ExpectSameRotation(s[600].rotation, CyberRiderYaw(-kPi), "after the second fly-by");

    // The drop-in for one step, then the seat.
    EXPECT_EQ(s[kDropInStep - 1].stateId, kRiderSeated);
    EXPECT_EQ(s[kDropInStep].stateId, kRiderDropIn);
    EXPECT_EQ(s[kDropInStep].set, 407);
    EXPECT_EQ(s[kDropInStep + 1].stateId, kRiderSeated);
    EXPECT_EQ(s[kDropInStep + 1].set, 408);
    ExpectNear(s[kDropInStep + 1].local, CyberBossRider::kSeat, 0.0f, "seated");
    ExpectSameRotation(s[kDropInStep + 1].rotation, CyberRiderYaw(5.0f * kPi / 6.0f), "seated");
}

TEST_F(BossHarnessTest, TheSeatedRiderFliesItsPathBeforeItShowsAHitAndTheFlingKeepsWhereTheMachineWas) {
    BossHarness harness(kCyberBossKind);
    CyberBoss& boss = harness.GetBossAs<CyberBoss>();
    // Path, hit and defeat asked for at once: the path first, then the flinch, then the fling.
    const int at = kDropInStep + 70;
    const std::string all = std::to_string(at);
    std::vector<RiderStep> s =
        Record(harness, all + " set riderPathIndex 1\n" + all + " set riderHit 1\n" + all + " set riderDefeated 1\n",
               at + 4 * kStepsPerBar + 120);
    EXPECT_EQ(StatesOf(s, at - 1),
              (std::vector<int>{kRiderSeated, kRiderPath, kRiderSeated, kRiderHit, kRiderSeated, kRiderDefeated}));
    int flinch = 0;
    int defeat = -1;
    for (int i = at; i < static_cast<int>(s.size()); ++i) {
        if (s[i].stateId == kRiderHit) {
            if (flinch++ == 0) {
                ExpectNear(s[i].local, CyberBossRider::kHitSeat, 0.0f, "the hit seat");
                ExpectSameRotation(s[i].rotation, CyberRiderYaw(-kPi / 6.0f), "flinching");
                EXPECT_EQ(s[i].set, 411);
            }
        }
        if (defeat < 0 && s[i].stateId == kRiderDefeated) defeat = i;
    }
    EXPECT_EQ(flinch, 22) << "0.36666667 s";
    ASSERT_GT(defeat, 0);
    EXPECT_FALSE(boss.rider.hit);
    // The machine keeps pace; the rider drifts off the place the machine had.
    const Vector4 anchor = s[defeat].machine;
    const RiderStep& end = s.back();
    EXPECT_GT(end.machine.x, anchor.x + 5.0f);
    ExpectNear(end.world, Vector4(anchor.x + 0.5f + 8.0f, anchor.y + 0.5f - 1.0f, -20.0f, 0.0f), 1e-3f, "flung");
    EXPECT_EQ(end.set, 412);
    Quaternion target;
    Quaternion tilt;
    Quaternion::FromAxisAngle(tilt, Vector4(0.0f, 0.0f, 1.0f, 0.0f), kPi / 6.0f);
    Quaternion::Multiply(target, CyberRiderYaw(-kPi / 2.0f), tilt);
    ExpectSameRotation(end.rotation, target, "turned over");
}

TEST_F(BossHarnessTest, ARestartDuringAPathSendsTheRiderToItsSeatAndTheBossDefeatFlingsIt) {
    BossHarness harness(kCyberBossKind);
    CyberBoss& boss = harness.GetBossAs<CyberBoss>();
    const int at = kDropInStep + 70;
    Record(harness, std::to_string(at) + " set riderPathIndex 3\n", at + 100);
    ASSERT_EQ(boss.rider.stateId, kRiderPath);
    std::vector<RiderStep> s = Record(harness, std::to_string(harness.GetStep()) + " restart\n", 2);
    EXPECT_EQ(boss.rider.pathIndex, -1);
    // The path state decides in the restart's step, the seat takes over in the next.
    EXPECT_EQ(s[0].stateId, kRiderPath);
    EXPECT_EQ(s[0].set, 407) << "the restart's set";
    EXPECT_EQ(s[1].stateId, kRiderSeated);
    EXPECT_EQ(s[1].set, 408);
    ExpectNear(s[1].local, CyberBossRider::kSeat, 0.0f, "back on the seat");

    // The machine's defeat flings a seated rider even without its flag.
    boss.SetStateId(kCyberDefeated);
    s = Record(harness, "", 2);
    EXPECT_FALSE(boss.rider.defeated);
    EXPECT_EQ(boss.rider.stateId, kRiderDefeated);
}
