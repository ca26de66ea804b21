#pragma once
// The developer overlay's world-space plot, one global made on first use
// while "Debug - Enable" is set: four rings of recent points (the runner's
// path, the camera lens's moves, the trajectory probes' points and the
// predicted fall), a flash timer that rumbles start, under which a beat
// marker pulses above the runner, and the note player's texts, which
// nothing displays. Main thread only.

#include <cstdint>

#include "engine/core/CountdownTimer.h"
#include "engine/core/DynArray.h"
#include "game/levels/ProbeTrace.h"

class BeatClock;

// The shell's path-display switch: while set the plot draws the runner's
// path and the camera's moves. Off; nothing in the game sets it.
extern bool PathDisplayFlag;

// One centred quad of the plot, with the identity rotation.
struct DebugQuad {
    float x, y, z;       // centre
    float halfW, halfH;  // before the scale
    float sx, sy, sz;    // scale
    uint32_t color;      // packed, red in the lowest byte
};

// What a frame of the plot reads of the game.
struct DebugPlotFrame {
    bool showPaths = false;            // PathDisplayFlag
    const BeatClock* clock = nullptr;  // the game's beat clock, or none
    bool hasRunner = false;            // player 0
    float runnerX = 0.0f;
    float runnerY = 0.0f;
};

constexpr int kDebugRingCount = 4;

class DebugPlot : public ProbeTraceListener {
public:
    // Listens to the probe trace while it lives.
    DebugPlot();
    ~DebugPlot() override;
    DebugPlot(const DebugPlot&) = delete;
    DebugPlot& operator=(const DebugPlot&) = delete;

    void AddPlayerPoint(float x, float y) { playerPath.Add(x, y); }
    void AddCameraPoint(float x, float y) { cameraPath.Add(x, y); }
    void AddProbePoint(float x, float y) { probePath.Add(x, y); }
    void AddTrajectoryPoint(float x, float y) { trajectoryPath.Add(x, y); }
    void OnProbePoint(float x, float y) override { AddProbePoint(x, y); }
    void OnTrajectoryPoint(float x, float y) override { AddTrajectoryPoint(x, y); }
    // Ring 0 player path, 1 camera moves, 2 probe points, 3 predicted fall.
    PointRing& GetRing(int ring);

    // Restarts the flash timer (22 frames, 0.36666667 s).
    void StartFlash();
    float GetFlashRemaining() const { return m_flash.GetRemaining(); }

    // The frame's quads, newest point first, ring by ring; then the beat
    // marker. Advances the flash timer by a frame while it has time left.
    void CollectQuads(const DebugPlotFrame& frame, DynArray<DebugQuad>& out);
    // Inside the in-game screen's scene pass: the frame's quads with the
    // default flat material (GetDebugPlotFrame reads the game's frame).
    void Render(const DebugPlotFrame& frame);

    // The note player's texts (null counts as empty; cut to 63 characters).
    // The note text empties the second and the third.
    void SetChordText(const char* text);
    void SetNoteText(const char* text, bool flag);
    void SetSecondNoteText(const char* text, bool flag);
    void SetThirdNoteText(const char* text, bool flag);
    void SetEventText(const char* text);
    const char* GetChordText() const { return m_chordText; }
    const char* GetNoteText() const { return m_noteText; }
    bool GetNoteFlag() const { return m_noteFlag; }
    const char* GetSecondNoteText() const { return m_secondNoteText; }
    bool GetSecondNoteFlag() const { return m_secondNoteFlag; }
    const char* GetThirdNoteText() const { return m_thirdNoteText; }
    bool GetThirdNoteFlag() const { return m_thirdNoteFlag; }
    const char* GetEventText() const { return m_eventText; }

    static constexpr int kTextSize = 64;

    PointRing playerPath;
    PointRing cameraPath;
    PointRing probePath;
    PointRing trajectoryPath;

private:
    CountdownTimer m_flash;
    DynArray<DebugQuad> m_quads;  // Render's, kept from frame to frame
    char m_chordText[kTextSize] = {};
    char m_noteText[kTextSize] = {};
    char m_secondNoteText[kTextSize] = {};
    char m_thirdNoteText[kTextSize] = {};
    char m_eventText[kTextSize] = {};
    bool m_noteFlag = false;
    bool m_secondNoteFlag = false;
    bool m_thirdNoteFlag = false;
};

// The plot; made here while "Debug - Enable" is set, else null until then.
DebugPlot* GetDebugPlot();
void DestroyDebugPlot();
// The in-game screen's step: the plot goes once the flag is clear.
void UpdateDebugPlotStep();
