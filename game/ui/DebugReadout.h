#pragma once
// The developer overlay's text read-out over the in-game screen: the level
// music's stems and loop cues, player 0's states and motion, its camera and
// lens, and a metronome strip of the game beat clock. The game's state is
// read into a plain record first, then written as lines. Main thread only.

#include <cstdint>

class BeatClock;

// A line of the read-out in logical screen pixels (the block's top-left
// corner), with its size and packed colour.
class DebugTextOut {
public:
    virtual ~DebugTextOut() = default;
    virtual void Text(float x, float y, float size, uint32_t color, const char* text) = 0;
};

// One sound cue as the read-out shows it.
struct DebugCueRecord {
    bool hasEvent = false;
    const char* name = "";
    float volume = 0.0f;  // effective
    float elapsed = 0.0f;
    float length = 0.0f;
    // The event's flags.
    bool started = false;
    bool finished = false;
    bool playing = false;
    bool ready = false;
    bool paused = false;
    bool drivable = true;  // an event handle, valid, no invalid handle
};

constexpr int kDebugStemCount = 6;
constexpr int kDebugLoopCount = 2;

struct DebugReadoutRecord {
    DebugCueRecord stems[kDebugStemCount];
    DebugCueRecord loops[kDebugLoopCount];
    int currentLoop = -1;  // the loop cue playing now, or none

    bool hasPlayer = false;  // player 0
    int moveState = 0;
    int actState = 0;
    int modelState = -1;  // the animation set shown, -1 none
    float position[3] = {0, 0, 0};
    float velocity[2] = {0, 0};
    float acceleration[2] = {0, 0};
    float accelCoeff = 0.0f;

    bool hasCamera = false;  // player 0's camera
    float cameraPosition[3] = {0, 0, 0};
    int cameraState = 0;  // 1 to 17

    bool hasLens = false;
    int lensKind = 0;  // 0 basic, 1 orbit, 2 anchored (rig)
    float basePosition[3] = {0, 0, 0};
    float baseAngle = 0.0f;  // of the base rotation, radians, about baseAxis
    float baseAxis[3] = {0, 0, 0};
    float truck[2] = {0, 0};
    float dolly = 0.0f;
    // Radians; shown in degrees.
    float pan = 0.0f;
    float tilt = 0.0f;
    float roll = 0.0f;
    float theta = 0.0f;
    float phi = 0.0f;
    float zoom = 0.0f;
    float mass = 0.0f;
    float damping = 0.0f;
    float finalPosition[3] = {0, 0, 0};
    float finalAngle = 0.0f;
    float finalAxis[3] = {0, 0, 0};
};

// The names the read-out shows; an id outside a table gives "".
const char* GetActStateDebugName(int id);
const char* GetModelStateDebugName(int modelState);

// A stem's played fraction as bar characters: '|' every fourth of the whole
// 1/32 steps, '=' between, then ':', '-' or '.' for the part of a step past
// 3/128, 2/128 or 1/128. At most 256 steps are shown.
void FormatProgressBar(float fraction, char* out, int size);
// A loop cue's state: "=>" when current, '#' finished, '*' started, then
// while playing "|>" and a box of four cells filled by quarters of the
// played fraction, 'R' ready and "||" paused.
void FormatCueStatus(const DebugCueRecord& cue, bool current, char* out, int size);

// Every line of the record (the metronome strip apart).
void WriteDebugReadout(const DebugReadoutRecord& record, DebugTextOut& out);

// One character per tick that passed since the last frame: '|' at a bar
// (the strip starts again), '=' or '|' at an odd or even beat, '-' at a
// half beat, '.' at a quarter beat. It keeps 19 characters at most and
// always ends in a zero.
class MetronomeStrip {
public:
    static constexpr int kSize = 20;

    // The clock's times to its next bar, beat, half beat and quarter beat,
    // against those of the previous frame.
    void Update(const BeatClock& clock);
    const char* GetText() const { return m_text; }
    void Reset();

private:
    char m_text[kSize] = {};
    int32_t m_index = 0;
    float m_previous[4] = {0, 0, 0, 0};  // bar, beat, half beat, quarter beat
};

// The strip the in-game read-out draws, kept across frames and levels.
MetronomeStrip& GetMetronomeStrip();

// The game's state for the read-out: the sound manager's stems and loop
// cues, player 0, camera 1 and its lens.
void GatherDebugReadout(DebugReadoutRecord& out);
// Inside the in-game screen's overlay pass while the plot exists: the
// record's lines and, while the game beat clock runs, the metronome strip,
// in the default font.
void DrawPlayerDebugReadout();
