/*
 * Turns rows of text into a physics level and plays scripted runners through it, giving back a
 * text log of what happened. The TextLevel constructor gathers one build step per tile group, rail
 * and beat, then runs them in forward or reverse order against the shared physics world.
 * RunThrough then repeats a fixed cycle for each step: set each runner's speeds, move it with
 * probes, step the world, probe again, log the events, and dispatch beat contacts. Runners, beats
 * and probes meet in that world's contacts and hits lists, so the level has to be built before a
 * run starts.
 */
#include "TextLevel.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "game/beats/BeatManager.h"
#include "game/zavuzi/PhysicsProbes.h"
#include "game/zavuzi/PhysicsTuning.h"
#include "game/zavuzi/TrajectoryProbes.h"

namespace {

// Both the runner's own move and the world step use this length, so the bodies and the probes
// advance by the same amount of time.
constexpr float kStep = 1.0f / 60.0f;
constexpr float kJumpSpeed = 16.0f;
// Measured from the runner's lower and upper edges, not from its position.
constexpr float kMissThreshold = 2.0f;
constexpr float kFanReach = 15.0f;

bool IsRail(char c) { return c == '=' || c == '/' || c == '\\'; }

// Returns 0 for a character that is no beat, which AddBeats uses to skip the cell. Both cases of a
// letter give the same type; the case picks the layer instead.
int BeatType(char c) {
    switch (c) {
        case 'b':
        case 'B':
            return 1;
        case 'o':
        case 'O':
            return 2;
        case 't':
        case 'T':
            return 27;
        case 'u':
        case 'U':
            return 28;
        case 'f':
        case 'F':
            return 35;
        default:
            return 0;
    }
}

// A format with a single placeholder simply ignores b. Text beyond 63 characters is cut off by
// snprintf, not written past the buffer.
std::string Format(const char* format, double a, double b = 0.0) {
    char text[64];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

}  // namespace

// Nothing is created in the world until all three passes have queued their steps. Reversing the
// queue therefore changes only the creation order of bodies and beats; rails keep their place in
// m_rails because AddRails makes the splines straight away.
TextLevel::TextLevel(const std::vector<std::string>& rows, bool reversed) : m_rows(rows) {
    std::vector<std::function<void()>> builds;
    AddTiles(&builds);
    AddRails(&builds);
    AddBeats(&builds);
    if (reversed) std::reverse(builds.begin(), builds.end());
    for (auto& build : builds) build();
}

// Any cell outside the text reads as blank, so rows may differ in length and callers can look at
// neighbours such as column - 1 without checking bounds first.
char TextLevel::At(int row, int column) const {
    if (row < 0 || row >= static_cast<int>(m_rows.size())) return ' ';
    const std::string& line = m_rows[row];
    return column >= 0 && column < static_cast<int>(line.size()) ? line[column] : ' ';
}

// Makes one static group per set of '#' cells joined by their sides; cells that touch only at a
// corner end up in separate groups. A flood fill with an explicit stack collects the cells, then
// each horizontal run in the group becomes a single box.
void TextLevel::AddTiles(std::vector<std::function<void()>>* builds) {
    int height = static_cast<int>(m_rows.size());
    std::vector<std::string> seen(m_rows.size());
    for (int r = 0; r < height; ++r) seen[r] = std::string(m_rows[r].size(), ' ');
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < static_cast<int>(m_rows[r].size()); ++c) {
            if (At(r, c) != '#' || seen[r][c] != ' ') continue;
            std::vector<Cell> cells, todo = {{r, c}};
            // A cell is marked when it is pushed, not when it is popped, so it can't enter the
            // stack twice through two neighbours.
            seen[r][c] = 'x';
            while (!todo.empty()) {
                Cell cell = todo.back();
                todo.pop_back();
                cells.push_back(cell);
                const Cell next[4] = {{cell.row - 1, cell.column},
                                      {cell.row + 1, cell.column},
                                      {cell.row, cell.column - 1},
                                      {cell.row, cell.column + 1}};
                for (const Cell& n : next) {
                    // The At test has to come first: it is true only inside the text, which is
                    // what makes indexing seen with the same row and column valid.
                    if (At(n.row, n.column) != '#' || seen[n.row][n.column] != ' ') continue;
                    seen[n.row][n.column] = 'x';
                    todo.push_back(n);
                }
            }
            // Row numbers grow downwards, so the largest row is the lowest one. The group's origin
            // is the bottom left corner of its bounding box.
            int lowest = 0, leftmost = 1 << 30;
            for (const Cell& cell : cells) {
                lowest = std::max(lowest, cell.row);
                leftmost = std::min(leftmost, cell.column);
            }
            b2Vec2 origin(static_cast<float>(leftmost), Bottom(lowest));
            std::vector<PhysicsBox> boxes;
            for (int row = 0; row < height; ++row) {
                for (int col = 0; col < static_cast<int>(m_rows[row].size()); ++col) {
                    bool inComponent = std::any_of(cells.begin(), cells.end(),
                                                   [&](const Cell& x) { return x.row == row && x.column == col; });
                    // Only the first cell of a run makes a box, which then covers the run to its
                    // end. One box per run leaves no inner vertical edges for a probe to catch on.
                    if (!inComponent || At(row, col - 1) == '#') continue;
                    int end = col;
                    while (At(row, end) == '#') ++end;
                    // For a run in columns 4 to 6, end is 7 and half is 1.5, so the box centre is
                    // at x 5.5 before the origin is taken off.
                    float half = static_cast<float>(end - col) / 2.0f;
                    boxes.push_back(PhysicsBox{static_cast<float>(col) + half - origin.x, Bottom(row) + 0.5f - origin.y,
                                               half, 0.5f});
                }
            }
            // The boxes are captured by value because the local vector is gone by the time the
            // step runs. All tile groups share m_tileData.
            builds->push_back([this, origin, boxes] {
                GetPhysicsWorld()->CreateTileBody(origin, boxes.data(), static_cast<int>(boxes.size()), &m_tileData);
            });
        }
    }
}

// Chains rail cells from left to right into splines. A rail starts at a cell whose start point no
// cell in the column before ends at, and grows while some cell in the next column starts exactly
// where the last one ended.
void TextLevel::AddRails(std::vector<std::function<void()>>* builds) {
    int height = static_cast<int>(m_rows.size());
    // A backslash enters at the top of its cell and leaves at the bottom, a slash does the
    // reverse, and '=' runs flat along the bottom edge. The end point below follows the same rule.
    auto start = [this](int row, int column) {
        float y = Bottom(row) + (At(row, column) == '\\' ? 1.0f : 0.0f);
        return b2Vec2(static_cast<float>(column), y);
    };
    auto end = [this](int row, int column) {
        char c = At(row, column);
        float y = Bottom(row) + (c == '/' ? 1.0f : 0.0f);
        return b2Vec2(static_cast<float>(column + 1), y);
    };
    // The rail cell in the column that starts at point p, or row -1.
    auto following = [&](int column, b2Vec2 p) {
        // The points are compared exactly, so Bottom must give neighbouring rows heights that
        // differ by exactly 1. If two cells start at the same point, the upper row is taken.
        for (int row = 0; row < height; ++row)
            if (IsRail(At(row, column)) && start(row, column) == p) return row;
        return -1;
    };
    int width = 0;
    for (const std::string& line : m_rows) width = std::max(width, static_cast<int>(line.size()));
    for (int c = 0; c < width; ++c) {
        for (int r = 0; r < height; ++r) {
            if (!IsRail(At(r, c))) continue;
            bool continues = false;
            for (int before = 0; before < height; ++before)
                if (IsRail(At(before, c - 1)) && end(before, c - 1) == start(r, c)) continues = true;
            if (continues) continue;
            std::vector<b2Vec2> knots = {start(r, c)};
            // For "=/" starting in column 4 at height 2 the knots are (4,2), (5,2) and (6,3).
            for (int row = r, col = c; row >= 0; row = following(++col, knots.back())) knots.push_back(end(row, col));
            m_rails.push_back(std::make_unique<PathSpline>(MakeSpline(knots)));
            // The rail's user data points at its spline. Both are held by unique_ptr, so the raw
            // pointers stay valid for the world and for the queued step while the vectors grow.
            m_railData.push_back(
                std::make_unique<PhysicsUserData>(PhysicsUserData{kPhysicsRail, m_rails.back().get()}));
            // Kept at the same index as m_rails, since RailName finds the column by the rail's
            // index.
            m_railColumns.push_back(c);
            PathSpline* path = m_rails.back().get();
            PhysicsUserData* data = m_railData.back().get();
            builds->push_back([path, data] { GetPhysicsWorld()->CreateSplineChain(path, data); });
        }
    }
}

void TextLevel::AddBeats(std::vector<std::function<void()>>* builds) {
    for (int r = 0; r < static_cast<int>(m_rows.size()); ++r) {
        for (int c = 0; c < static_cast<int>(m_rows[r].size()); ++c) {
            char letter = At(r, c);
            int type = BeatType(letter);
            if (type == 0) continue;
            int layer = letter >= 'a' ? 0 : 1;
            // The name holds only letter and column, so two equal letters in one column share a
            // name in the log.
            std::string name = std::string(1, letter) + "@" + std::to_string(c);
            // A beat stands in the middle of its column on the cell's bottom edge: column 7 gives
            // x 7.5.
            float x = static_cast<float>(c) + 0.5f, y = Bottom(r);
            // The instance exists only once beats.Add has run, so its name is recorded inside the
            // step as well.
            builds->push_back([this, type, layer, x, y, name] {
                m_beatNames.push_back({beats.Add(type, layer, x, y), name});
            });
        }
    }
}

std::string TextLevel::BeatName(const BeatFace* instance) const {
    for (const auto& entry : m_beatNames)
        if (entry.first == instance) return entry.second;
    return "?";
}

// The lookup compares addresses, so railObject has to be the PathSpline stored in the rail's user
// data.
std::string TextLevel::RailName(const void* railObject) const {
    for (size_t i = 0; i < m_rails.size(); ++i)
        if (m_rails[i].get() == railObject) return "rail@" + std::to_string(m_railColumns[i]);
    return "?";
}

namespace {

// State of one scripted run that lasts between steps, apart from events, which is emptied at the
// start of each step. wasGrounded and rail hold the last logged state, so only changes are
// written.
struct Runner {
    ScriptedRun script;
    std::unique_ptr<ScriptedPlayer> player;
    bool over = false;
    bool wasGrounded = true;
    bool bouncePending = false;
    const void* rail = nullptr;
    std::vector<std::string> events;
};

// Each letter covers one step and the last one holds from then on: "sk" slides in step 0 and kicks
// from step 1. An empty script or an unlisted letter means idle.
int ActAt(const std::string& acts, int step) {
    if (acts.empty()) return kActStateIdle;
    char c = acts[std::min(static_cast<size_t>(step), acts.size() - 1)];
    switch (c) {
        case 's':
            return kActStateSliding;
        case 'k':
            return kActStateKicking;
        case 'b':
            return kActStateBlocking;
        case 'x':
            return kActStateSlideKicking;
        default:
            return kActStateIdle;
    }
}

// The runner's own step along the level, as the movement code does it: the
// move cast with a stomp probe, then a snap down to the ground.
void Move(Runner* runner, const TextLevel& level) {
    ScriptedPlayer& p = *runner->player;
    b2Vec2 from = p.position;
    b2Vec2 target = from + kStep * p.velocity;
    float ny = target.y;
    StompProbe move(&p);
    if (CastProbe(&move, from, target) && move.HasHit()) {
        if (move.railFlag) p.SetRailContact(move.rail);
        // Rising into anything but a rail ends the run. Rising into a rail notes the contact but
        // falls through to the snap below, with the height still at the target.
        if (p.velocity.y > 0.0f && !move.railFlag) {
            p.velocity.y = 0.0f;
            p.grounded = true;
            p.position = b2Vec2(target.x, move.point.y);
            p.SetHit(true);
            runner->events.push_back("ceiling");
            return;
        }
        if (p.velocity.y <= 0.0f) {
            p.grounded = true;
            p.velocity.y = 0.0f;
            ny = move.point.y;
            // Flat ground also gets here, its normal having no x part, and is told from a wall by
            // how far the fixture's top rises above the hit point. With the top at 3.0, a hit at
            // 2.7 is a step of 0.3 that the snap climbs, while a hit at 2.4 is a collision.
            if (!move.railFlag && move.normal.x < 0.25f) {
                float top = move.fixture->GetAABB(0).upperBound.y;
                if (top - move.point.y >= 0.5f) {
                    p.SetHit(true);
                    runner->events.push_back("ran into " + Format("%.2f", top));
                    p.position = b2Vec2(target.x, ny);
                    return;
                }
            } else {
                // On a rail, or on a surface facing forward, the hit point is taken as the new
                // height and no snap follows.
                p.position = b2Vec2(target.x, ny);
                return;
            }
        }
    }
    float centre = (p.animBounds[1] + p.animBounds[3]) / 2.0f;
    // d is the height of the body's middle above ny, so the snap starts there and casts to ny. A
    // short distance is doubled to give the cast more room: 0.4 becomes 0.8.
    float d = centre + target.y - ny;
    if (std::fabs(d) < 0.5f) d *= 2.0f;
    StompProbe snap(&p);
    // The speed test keeps a jump alive: a rising runner passing a surface is not pulled onto it.
    // A rail found by the snap is still noted below in that case.
    if (CastProbe(&snap, b2Vec2(target.x, ny + d), b2Vec2(target.x, ny)) && snap.HasHit() && p.velocity.y <= 0.0f) {
        ny = snap.point.y;
        p.velocity.y = 0.0f;
        p.grounded = true;
    }
    if (snap.railFlag) p.SetRailContact(snap.rail);
    (void)level;
    p.position = b2Vec2(target.x, ny);
}

// The after-step probes: a fan below, and the beats passed over and under.
void ProbeAfterStep(Runner* runner) {
    ScriptedPlayer& p = *runner->player;
    PhysicsWorld* physics = GetPhysicsWorld();
    // The cast is skipped once a fan height is set. It runs from the body's lower edge down to
    // kFanReach below the position.
    if (p.fanHeight < 0.0f) {
        FanProbe fan(&p);
        CastProbe(&fan, b2Vec2(p.position.x, p.position.y + p.animBounds[1]),
                  b2Vec2(p.position.x, p.position.y - kFanReach));
    }
    float hh = (p.animBounds[3] - p.animBounds[1]) / 2.0f;
    float centre = p.position.y + (p.animBounds[1] + p.animBounds[3]) / 2.0f;
    // The first pass looks down from the lower edge, the second up from the upper edge. With the
    // body between 3.0 and 4.5 they cover 3.0 to 1.0 and 4.5 to 6.5.
    for (float direction : {-1.0f, 1.0f}) {
        BeatSweepProbe sweep(&p);
        sweep.from = b2Vec2(p.position.x, centre + direction * hh);
        sweep.to = b2Vec2(p.position.x, centre + direction * (hh + kMissThreshold));
        CastProbe(&sweep, sweep.from, sweep.to);
        for (const BeatSweepHit& hit : sweep.hits) {
            bool touched = std::any_of(physics->contacts.begin(), physics->contacts.end(), [&](const ContactRecord& r) {
                return r.instance == hit.instance && r.player == &p;
            });
            // A beat this runner touched counts as a contact, not as a pass. This reads the
            // contacts list, so the probes must run after the world step.
            if (touched) continue;
            ContactRecord record;
            record.instance = hit.instance;
            record.player = &p;
            record.distance = hit.distance;
            physics->hits.Append(record);
        }
    }
}

}  // namespace

// Runs all scripts side by side in one world for the given number of steps. A log line appears
// only for a runner with events in that step, followed by one dispatch line if any beat was
// called.
std::string RunThrough(const TextLevel& level, const std::vector<ScriptedRun>& runs, int steps) {
    PhysicsWorld* physics = GetPhysicsWorld();
    std::vector<Runner> runners;
    for (const ScriptedRun& run : runs) {
        Runner runner;
        runner.script = run;
        // The player lives on the heap so that its address, which the contact and hit records are
        // matched against, survives the runner being moved into the vector.
        runner.player = std::make_unique<ScriptedPlayer>(run.playerIndex);
        runner.player->position = b2Vec2(run.startX, run.startY);
        runner.player->CreateBodies(physics);
        runners.push_back(std::move(runner));
    }
    std::string log;
    for (int step = 0; step < steps; ++step) {
        // All runners are moved and their bodies placed before the single world step, so every
        // contact of a step is found with the runners at their new positions.
        for (Runner& runner : runners) {
            if (runner.over) continue;
            ScriptedPlayer& p = *runner.player;
            runner.events.clear();
            p.BeginStep();
            p.actState = ActAt(runner.script.acts, step);
            bool jump = std::find(runner.script.jumpSteps.begin(), runner.script.jumpSteps.end(), step) !=
                        runner.script.jumpSteps.end();
            // The speed is set, not added, whether or not the runner is grounded. Gravity is
            // applied right after, so the first move is already a little slower than kJumpSpeed.
            if (jump || runner.bouncePending) p.velocity.y = kJumpSpeed;
            if (jump) runner.events.push_back("jump");
            runner.bouncePending = false;
            p.velocity.x = GetRunSpeed();
            p.velocity.y += p.gravityScale * p.acceleration.y * kStep;
            Move(&runner, level);
            p.PlaceBodies();
        }
        physics->Step(kStep);
        for (Runner& runner : runners) {
            if (runner.over) continue;
            ScriptedPlayer& p = *runner.player;
            ProbeAfterStep(&runner);
            std::vector<std::string>& events = runner.events;
            std::string contacts, hits;
            for (const ContactRecord& r : physics->contacts)
                if (r.player == &p) contacts += " " + level.BeatName(r.instance) + ":" + std::to_string(r.code);
            for (const ContactRecord& r : physics->hits)
                if (r.player == &p) hits += " " + level.BeatName(r.instance) + Format(":%.2f", r.distance);
            if (!contacts.empty()) events.push_back("contacts" + contacts);
            if (!hits.empty()) events.push_back("passes" + hits);
            // Rails are noted when the runner meets or leaves one.
            const void* rail = p.railContact ? p.railObject : nullptr;
            // Going straight from one rail to another logs only the new rail's name; "off the
            // rail" needs a step with no rail contact.
            if (rail != runner.rail) events.push_back(rail != nullptr ? level.RailName(rail) : "off the rail");
            runner.rail = rail;
            if (p.bounceType != 0) {
                events.push_back("bounce " + std::to_string(p.bounceType) + " " + level.BeatName(p.bounceInstance));
                // The bounce takes effect in the next step, where it sets the same upward speed as
                // a jump but logs no "jump".
                runner.bouncePending = true;
            }
            if (p.fanType != 0) events.push_back(Format("fan %.2f ", p.fanHeight) + level.BeatName(p.fanInstance));
            // The landing point is predicted only while the runner is falling, so it may be logged
            // anew in each step of a fall.
            if (!p.grounded && p.velocity.y < 0.0f) {
                LandingProbe landing;
                ProbeLanding(&landing, p, -7.2f);
                if (landing.hitFlag || landing.wallFlag) {
                    events.push_back(std::string("landing ") + (landing.hitFlag ? "h" : "") +
                                     (landing.wallFlag ? "w" : "") +
                                     Format(" %.3f,%.3f", landing.point.x, landing.point.y));
                }
            }
            if (p.grounded != runner.wasGrounded) events.push_back(p.grounded ? "lands" : "airborne");
            runner.wasGrounded = p.grounded;
            if (p.hit) {
                // If both flags are set, "wall" wins; with neither, the hit is logged without a
                // cause.
                std::string cause = p.bonk[kBonkProbe] ? " wall" : (p.bonk[kBonkFall] ? " fall" : "");
                events.push_back("hit" + cause + ", run over");
                // The flag is set only here, after the world step, so the final step is still
                // logged in full. Disabling both bodies takes the runner out of later collisions.
                runner.over = true;
                p.body->SetEnabled(false);
                p.hitBox->SetEnabled(false);
            }
            if (events.empty()) continue;
            char head[64];
            std::snprintf(head, sizeof head, "%03d p%d %.3f,%.3f", step, p.index, p.position.x, p.position.y);
            log += head;
            for (const std::string& e : events) log += " | " + e;
            log += "\n";
        }
        DispatchBeatContacts();
        std::vector<NotingTemplate*> templates = level.beats.Templates();
        // Sorting by type keeps the order of calls in the log independent of the order in which
        // Templates returns them.
        std::sort(templates.begin(), templates.end(),
                  [](const NotingTemplate* a, const NotingTemplate* b) { return a->GetType() < b->GetType(); });
        std::string calls;
        for (NotingTemplate* t : templates) {
            for (size_t i = 0; i < t->calls.size(); ++i)
                calls += " " + t->calls[i] + " " + level.BeatName(t->callInstances[i]);
            // calls and callInstances are read by the same index, so they are cleared together.
            // Without this, the next step would log these calls again.
            t->calls.clear();
            t->callInstances.clear();
        }
        if (!calls.empty()) {
            char head[32];
            std::snprintf(head, sizeof head, "%03d dispatch", step);
            log += head + calls + "\n";
        }
    }
    return log;
}
