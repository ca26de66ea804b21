#pragma once
// The debug overlay's record of recent events, one global made on first use
// while "Debug - Enable" is set. Until the overlay draws it, it holds only
// the rumble indicator, the player and camera paths and the note player's texts. Main
// thread only.

#include "engine/core/CountdownTimer.h"
#include "game/levels/ProbeTrace.h"

class DebugPlot {
public:
    // Restarts the rumble indicator (0.36666667 s).
    void MarkRumble();
    // Seconds the rumble indicator still shows.
    float GetRumbleIndicator() const { return m_rumble.GetRemaining(); }
    // The runner's path: the last 128 points, then the oldest is overwritten.
    void AddPlayerPoint(float x, float y) { playerPath.Add(x, y); }
    // Where the cameras' lenses went, kept the same way.
    void AddCameraPoint(float x, float y) { cameraPath.Add(x, y); }

    PointRing playerPath;
    PointRing cameraPath;

    // The note player's texts (null counts as empty; cut to 63 characters).
    // The note text empties the second one.
    void SetChordText(const char* text);
    void SetNoteText(const char* text, bool flag);
    void SetSecondNoteText(const char* text, bool flag);
    void SetEventText(const char* text);
    const char* GetChordText() const { return m_chordText; }
    const char* GetNoteText() const { return m_noteText; }
    bool GetNoteFlag() const { return m_noteFlag; }
    const char* GetSecondNoteText() const { return m_secondNoteText; }
    bool GetSecondNoteFlag() const { return m_secondNoteFlag; }
    const char* GetEventText() const { return m_eventText; }

    static constexpr int kTextSize = 64;

private:
    CountdownTimer m_rumble;
    char m_chordText[kTextSize] = {};
    char m_noteText[kTextSize] = {};
    char m_secondNoteText[kTextSize] = {};
    char m_eventText[kTextSize] = {};
    bool m_noteFlag = false;
    bool m_secondNoteFlag = false;
};

// The plot; made here while "Debug - Enable" is set, else null until then.
DebugPlot* GetDebugPlot();
void DestroyDebugPlot();
