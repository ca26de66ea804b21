#include "game/levels/DebugPlot.h"

#include "engine/core/Str.h"
#include "game/tuning/TuningValues.h"

namespace {
constexpr float kRumbleIndicatorSeconds = 0.36666667f;

DebugPlot* g_debugPlot = nullptr;

void CopyText(char (&to)[DebugPlot::kTextSize], const char* text) {
    StrCopy(to, text != nullptr ? text : "", DebugPlot::kTextSize);
}
}  // namespace

void DebugPlot::MarkRumble() { m_rumble.Start(kRumbleIndicatorSeconds); }

void DebugPlot::SetChordText(const char* text) { CopyText(m_chordText, text); }

void DebugPlot::SetNoteText(const char* text, bool flag) {
    CopyText(m_noteText, text);
    m_noteFlag = flag;
    m_secondNoteText[0] = '\0';
}

void DebugPlot::SetSecondNoteText(const char* text, bool flag) {
    CopyText(m_secondNoteText, text);
    m_secondNoteFlag = flag;
}

void DebugPlot::SetEventText(const char* text) { CopyText(m_eventText, text); }

DebugPlot* GetDebugPlot() {
    if (g_debugPlot == nullptr && Tuning::DebugEnable) g_debugPlot = new DebugPlot();
    return g_debugPlot;
}

void DestroyDebugPlot() {
    delete g_debugPlot;
    g_debugPlot = nullptr;
}
