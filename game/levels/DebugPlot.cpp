/*
 * Ties the life of one global plot to Tuning::DebugEnable: GetDebugPlot makes it on request, and
 * UpdateDebugPlotStep deletes it once the flag is clear. While it lives, the plot is registered as
 * the probe trace's listener, which is how probe points reach its rings.
 */
#include "game/levels/DebugPlot.h"

#include "engine/core/Str.h"
#include "game/tuning/TuningValues.h"

bool PathDisplayFlag = false;

namespace {
constexpr float kFlashSeconds = 22.0f / 60.0f;

DebugPlot* g_debugPlot = nullptr;

void CopyText(char (&to)[DebugPlot::kTextSize], const char* text) {
    StrCopy(to, text != nullptr ? text : "", DebugPlot::kTextSize);
}
}  // namespace

DebugPlot::DebugPlot() { SetProbeTraceListener(this); }

DebugPlot::~DebugPlot() {
    // A listener set by someone else in the meantime stays in place.
    if (GetProbeTraceListener() == this) SetProbeTraceListener(nullptr);
}

PointRing& DebugPlot::GetRing(int ring) {
    switch (ring) {
        case 0:
            return playerPath;
        case 1:
            return cameraPath;
        case 2:
            return probePath;
        // Any index other than 0 to 2 lands here, so there is always a ring to return.
        default:
            return trajectoryPath;
    }
}

void DebugPlot::StartFlash() { m_flash.Start(kFlashSeconds); }

void DebugPlot::SetChordText(const char* text) { CopyText(m_chordText, text); }

// Only the other two texts are emptied; their flags keep the last values until their own setters
// run.
void DebugPlot::SetNoteText(const char* text, bool flag) {
    CopyText(m_noteText, text);
    m_noteFlag = flag;
    m_secondNoteText[0] = '\0';
    m_thirdNoteText[0] = '\0';
}

void DebugPlot::SetSecondNoteText(const char* text, bool flag) {
    CopyText(m_secondNoteText, text);
    m_secondNoteFlag = flag;
}

void DebugPlot::SetThirdNoteText(const char* text, bool flag) {
    CopyText(m_thirdNoteText, text);
    m_thirdNoteFlag = flag;
}

void DebugPlot::SetEventText(const char* text) { CopyText(m_eventText, text); }

DebugPlot* GetDebugPlot() {
    // An existing plot is returned even after the flag is cleared, until the next
    // UpdateDebugPlotStep. Don't keep the pointer across that step.
    if (g_debugPlot == nullptr && Tuning::DebugEnable) g_debugPlot = new DebugPlot();
    return g_debugPlot;
}

void DestroyDebugPlot() {
    delete g_debugPlot;
    g_debugPlot = nullptr;
}

void UpdateDebugPlotStep() {
    if (!Tuning::DebugEnable) DestroyDebugPlot();
}
