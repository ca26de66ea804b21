/*
 * Turns a record of sound, player and camera values into text lines at fixed screen positions, and
 * keeps a running strip of beat marks. WriteDebugReadout hands the record to one writer per block;
 * each formats into a local buffer and passes the line to the DebugTextOut. The player, camera and
 * lens blocks depend on flags in the record, while stems and loops are checked cue by cue.
 * MetronomeStrip stands apart: it reads a BeatClock and keeps its state between updates.
 */
#include "game/ui/DebugReadout.h"

#include <cmath>
#include <cstdio>

#include "game/zavuzi/CameraState.h"
#include "game/zavuzi/PlayerMoveState.h"
#include "game/zavuzi/clock/BeatClock.h"

namespace {

constexpr float kTextSize = 16.0f;
constexpr float kRadiansPerDegree = 0.017453292f;
constexpr int kLongLine = 512;
constexpr int kShortLine = 128;
constexpr int kMaxBarSteps = 256;

// Packs from the highest byte down, so kLoopOverrun is 0xFF0000FF.
constexpr uint32_t Word(uint32_t a, uint32_t b2, uint32_t b1, uint32_t b0) { return a << 24 | b2 << 16 | b1 << 8 | b0; }
constexpr uint32_t kWhite = Word(255, 255, 255, 255);
constexpr uint32_t kLoopIdle = Word(255, 64, 64, 96);
constexpr uint32_t kLoopDead = Word(255, 0, 0, 0);
constexpr uint32_t kLoopOverrun = Word(255, 0, 0, 255);

const char* const kActStateNames[] = {"Idle", "Sliding", "Kicking", "Blocking", "SlideKicking"};
constexpr int kActStateCount = static_cast<int>(sizeof(kActStateNames) / sizeof(kActStateNames[0]));

// By model state + 1: 0 is "no model state".
const char* const kModelStateNames[] = {
    "none",      "StartPose",  "Run",          "Jump",          "Hit",
    "Float",     "Transport",  "Slide",        "Kick",          "SuperJump",
    "",          "",           "Block",        "Fly",           "SlideJump",
    "SlideKick", "RailGrind",  "RailGrindUp",  "RailGrindDown", "RailDropDown",
    "RailHang",  "RailHangUp", "RailHangDown", "RailPullUp",    "RailTuck",
    "RailDuck",  "JumpKick",   "Dance",        "CannonIn",      "CannonOut",
};
constexpr int kModelStateCount = static_cast<int>(sizeof(kModelStateNames) / sizeof(kModelStateNames[0]));
// Names are found by position, so a dropped entry would shift all those after it; the count
// catches that at compile time.
static_assert(kModelStateCount == 30, "30 model states");

const char* LensKindName(int kind) {
    switch (kind) {
        case 0:
            return "Old Camera";
        case 1:
            return "Orbit Camera";
        case 2:
            return "Anchored Camera";
        default:
            return "Invalid Camera";
    }
}

float Degrees(float radians) { return radians / kRadiansPerDegree; }

// A cue without a length counts as not played, which avoids dividing by zero. The result can pass
// 1, and WriteLoops uses that to spot overruns.
float PlayedFraction(const DebugCueRecord& cue) { return cue.length > 0.0f ? cue.elapsed / cue.length : 0.0f; }

// Appends c while there is room for it and the terminating zero.
void Put(char* out, int size, int& at, char c) {
    // A buffer of 4 takes three characters and drops the rest. Each write ends the string again,
    // so callers can stop at any point.
    if (at + 1 >= size) return;
    out[at++] = c;
    out[at] = '\0';
}

void WriteStems(const DebugReadoutRecord& record, DebugTextOut& out) {
    char bar[kMaxBarSteps + 2];
    char line[kLongLine];
    float y = 400.0f;
    for (int i = 0; i < kDebugStemCount; ++i) {
        const DebugCueRecord& stem = record.stems[i];
        // Empty slots take no room on screen; the number in brackets still tells which slot a line
        // belongs to.
        if (!stem.hasEvent) continue;
        FormatProgressBar(PlayedFraction(stem), bar, sizeof bar);
        std::snprintf(line, sizeof line, "[%d] <%0.2f> %s\n %s", i, static_cast<double>(stem.volume), stem.name, bar);
        out.Text(600.0f, y, kTextSize, kWhite, line);
        // Each entry is two lines, the name and the bar under it, hence twice the 22 pixels used
        // for a loop.
        y += 44.0f;
    }
}

void WriteLoops(const DebugReadoutRecord& record, DebugTextOut& out) {
    char status[64];
    char line[kLongLine];
    float y = 500.0f;
    for (int i = 0; i < kDebugLoopCount; ++i) {
        const DebugCueRecord& cue = record.loops[i];
        if (!cue.hasEvent) continue;
        FormatCueStatus(cue, i == record.currentLoop, status, sizeof status);
        std::snprintf(line, sizeof line, "[%d] <%0.2f> %s %s", i, static_cast<double>(cue.volume), "DBEUG!!", status);
        // Later tests win: a cue that is playing but not drivable gets kLoopDead, and an overrun
        // beats both. With a length of 10 seconds the overrun colour appears once more than 11
        // have elapsed.
        uint32_t color = kLoopIdle;
        if (cue.playing) color = kWhite;
        if (!cue.drivable) color = kLoopDead;
        if (PlayedFraction(cue) > 1.1f) color = kLoopOverrun;
        out.Text(1050.0f, y, kTextSize, color, line);
        y += 22.0f;
    }
}

void WritePlayer(const DebugReadoutRecord& r, DebugTextOut& out) {
    char line[kShortLine];
    // Captures the buffer by reference, so each call shows whatever the snprintf just before it
    // wrote.
    const auto text = [&](float y) { out.Text(45.0f, y, kTextSize, kWhite, line); };
    std::snprintf(line, sizeof line, "Mg Move State: %s", GetMoveStateName(r.moveState));
    text(15.0f);
    std::snprintf(line, sizeof line, "Mg Act State: %s", GetActStateDebugName(r.actState));
    text(35.0f);
    std::snprintf(line, sizeof line, "Mg Model State: %s", GetModelStateDebugName(r.modelState));
    text(55.0f);
    std::snprintf(line, sizeof line, "MG Pos: (%.2f, %.2f, %.2f)", static_cast<double>(r.position[0]),
                  static_cast<double>(r.position[1]), static_cast<double>(r.position[2]));
    text(75.0f);
    std::snprintf(line, sizeof line, "MG Vel: (%.2f, %.2f)", static_cast<double>(r.velocity[0]),
                  static_cast<double>(r.velocity[1]));
    text(95.0f);
    std::snprintf(line, sizeof line, "MG Acc: (%.2f, %.2f)", static_cast<double>(r.acceleration[0]),
                  static_cast<double>(r.acceleration[1]));
    text(115.0f);
    std::snprintf(line, sizeof line, "MG Acc Coeff: %.2f", static_cast<double>(r.accelCoeff));
    text(135.0f);
}

void WriteCamera(const DebugReadoutRecord& r, DebugTextOut& out) {
    char line[kShortLine];
    std::snprintf(line, sizeof line, "Camera Pos: (%.2f, %.2f, %.2f)", static_cast<double>(r.cameraPosition[0]),
                  static_cast<double>(r.cameraPosition[1]), static_cast<double>(r.cameraPosition[2]));
    out.Text(285.0f, 15.0f, kTextSize, kWhite, line);
    std::snprintf(line, sizeof line, "Cam State: %s", GetCameraStateName(r.cameraState));
    out.Text(285.0f, 35.0f, kTextSize, kWhite, line);
}

void WriteLens(const DebugReadoutRecord& r, DebugTextOut& out) {
    char line[kLongLine];
    float y = 33.0f;
    // Moves y down after each line, so the order of the calls is the order on screen.
    const auto text = [&] {
        out.Text(800.0f, y, kTextSize, kWhite, line);
        y += 22.0f;
    };
    const auto d = [](float v) { return static_cast<double>(v); };
    std::snprintf(line, sizeof line, "%s", LensKindName(r.lensKind));
    text();
    std::snprintf(line, sizeof line, "Base Pos (%0.2f, %0.2f, %0.2f)", d(r.basePosition[0]), d(r.basePosition[1]),
                  d(r.basePosition[2]));
    text();
    std::snprintf(line, sizeof line, "Base Rot %0.2f, (%0.2f, %0.2f, %0.2f)", d(r.baseAngle), d(r.baseAxis[0]),
                  d(r.baseAxis[1]), d(r.baseAxis[2]));
    text();
    std::snprintf(line, sizeof line, "Truck (%0.2f, %0.2f)", d(r.truck[0]), d(r.truck[1]));
    text();
    std::snprintf(line, sizeof line, "Dolly %0.2f", d(r.dolly));
    text();
    // Pan, tilt, roll, theta, phi and zoom are converted to degrees; the Base Rot and Final Rot
    // angles are printed as stored.
    std::snprintf(line, sizeof line, "Pan: %0.2f; Tilt: %0.2f; Roll: %0.2f", d(Degrees(r.pan)), d(Degrees(r.tilt)),
                  d(Degrees(r.roll)));
    text();
    std::snprintf(line, sizeof line, "Theta: %0.2f; Phi: %0.2f", d(Degrees(r.theta)), d(Degrees(r.phi)));
    text();
    std::snprintf(line, sizeof line, "Zoom: %0.2f", d(Degrees(r.zoom)));
    text();
    std::snprintf(line, sizeof line, "Mass: %0.2f; Damp: %0.2f", d(r.mass), d(r.damping));
    text();
    std::snprintf(line, sizeof line, "Final Pos (%0.2f, %0.2f, %0.2f)", d(r.finalPosition[0]), d(r.finalPosition[1]),
                  d(r.finalPosition[2]));
    text();
    std::snprintf(line, sizeof line, "Final Rot %0.2f, (%0.2f, %0.2f, %0.2f)", d(r.finalAngle), d(r.finalAxis[0]),
                  d(r.finalAxis[1]), d(r.finalAxis[2]));
    text();
}

}  // namespace

const char* GetActStateDebugName(int id) { return id >= 0 && id < kActStateCount ? kActStateNames[id] : ""; }

const char* GetModelStateDebugName(int modelState) {
    // The shift makes -1 the first entry, "none", and 1 gives "Run"; anything below -1 or past the
    // table fails the range test.
    const int index = modelState + 1;
    return index >= 0 && index < kModelStateCount ? kModelStateNames[index] : "";
}

// One character per 1/32 of the length, with '|' at every eighth, then a mark for the remainder. A
// fraction of 0.15 is 4.8 steps: four characters and a remainder of 0.025, just over 3/128, giving
// "|===:". The buffer must hold at least one byte.
void FormatProgressBar(float fraction, char* out, int size) {
    int at = 0;
    out[0] = '\0';
    // Written as a negation so that NaN also leaves the bar empty.
    if (!(fraction > 0.0f)) return;
    constexpr float kStep = 1.0f / 32.0f;
    const float steps = std::floor(fraction / kStep);
    // Compared as a float before the cast, since converting a value too large for int is
    // undefined. The cap of 256 steps is eight full lengths.
    const int whole = steps < kMaxBarSteps ? static_cast<int>(steps) : kMaxBarSteps;
    for (int i = 0; i < whole; ++i) Put(out, size, at, i % 4 == 0 ? '|' : '=');
    if (steps >= kMaxBarSteps) return;
    // Less than one step, 4/128, is left, and it is graded in quarters: no mark, '.', '-' or ':'.
    const float rest = fraction - static_cast<float>(whole) * kStep;
    if (rest > 3.0f / 128.0f) {
        Put(out, size, at, ':');
    } else if (rest > 2.0f / 128.0f) {
        Put(out, size, at, '-');
    } else if (rest > 1.0f / 128.0f) {
        Put(out, size, at, '.');
    }
}

// Builds a compact code from the cue's flags. A current, started and ready cue playing at 0.6 of
// its length reads "=>*|>{**--}R".
void FormatCueStatus(const DebugCueRecord& cue, bool current, char* out, int size) {
    int at = 0;
    out[0] = '\0';
    if (current) {
        Put(out, size, at, '=');
        Put(out, size, at, '>');
    }
    if (cue.finished) Put(out, size, at, '#');
    if (cue.started) Put(out, size, at, '*');
    if (cue.playing) {
        const float fraction = PlayedFraction(cue);
        // Counts completed quarters, so the fourth star appears only at the full length and stays
        // for an overrun.
        const int filled = fraction < 0.25f ? 0 : fraction < 0.5f ? 1 : fraction < 0.75f ? 2 : fraction < 1.0f ? 3 : 4;
        Put(out, size, at, '|');
        Put(out, size, at, '>');
        Put(out, size, at, '{');
        for (int i = 0; i < 4; ++i) Put(out, size, at, i < filled ? '*' : '-');
        Put(out, size, at, '}');
    }
    if (cue.ready) Put(out, size, at, 'R');
    if (cue.paused) {
        Put(out, size, at, '|');
        Put(out, size, at, '|');
    }
}

void WriteDebugReadout(const DebugReadoutRecord& record, DebugTextOut& out) {
    WriteStems(record, out);
    WriteLoops(record, out);
    if (record.hasPlayer) WritePlayer(record, out);
    if (record.hasCamera) WriteCamera(record, out);
    if (record.hasLens) WriteLens(record, out);
}

void MetronomeStrip::Update(const BeatClock& clock) {
    const double now = clock.GetElapsedTime();
    const float beat = clock.GetSecondsPerBeat();
    // Time left to the next bar, beat, half beat and quarter beat. Each value falls while its
    // interval runs and jumps up when a new one begins: with half-second beats, 0.02 followed by
    // 0.49 means a beat has started.
    const float times[4] = {
        static_cast<float>(clock.GetSecondsPerBar() + clock.GetLastBarTime() - now),
        static_cast<float>(beat + clock.GetLastBeatTime() - now),
        static_cast<float>(beat / 2 + clock.GetLastHalfBeatTime() - now),
        static_cast<float>(beat / 4 + clock.GetLastQuarterBeatTime() - now),
    };
    int at = m_index;
    // The longest interval is tested first because a bar's start is also a beat's, and one update
    // adds at most one mark. A new bar clears the strip; an even beat followed by an odd one adds
    // up to "|.-.=.-." when updates come often enough to catch every quarter.
    if (times[0] > m_previous[0]) {
        at = 0;
        m_text[0] = '\0';
        Put(m_text, kSize, at, '|');
    } else if (times[1] > m_previous[1]) {
        Put(m_text, kSize, at, (clock.GetBeatIndex() & 1) != 0 ? '=' : '|');
    } else if (times[2] > m_previous[2]) {
        Put(m_text, kSize, at, '-');
    } else if (times[3] > m_previous[3]) {
        Put(m_text, kSize, at, '.');
    }
    m_index = at;
    // Stored on every update, marked or not, since the next call looks for a rise against these
    // values.
    for (int i = 0; i < 4; ++i) m_previous[i] = times[i];
}

void MetronomeStrip::Reset() {
    m_text[0] = '\0';
    m_index = 0;
    // With zeros here, the next Update sees any positive time to the next bar as a rise and begins
    // the strip with '|'.
    for (float& value : m_previous) value = 0.0f;
}

MetronomeStrip& GetMetronomeStrip() {
    // Made on the first call and shared by all callers, so a Reset through one reference clears it
    // for the others.
    static MetronomeStrip strip;
    return strip;
}
