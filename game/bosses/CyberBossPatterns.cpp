#include "game/bosses/CyberBoss.h"

void CyberBoss::AdvancePhase() {
    RecordPatternCall("AdvancePhase");
    patternIndex = 0;
    ++patternPhase;
}

void CyberBoss::StartPhase(int phase_) {
    RecordPatternCall(phase_ == 2 ? "StartPhase 2" : phase_ == 4 ? "StartPhase 4" : "StartPhase");
    patternPhase = phase_;
    patternIndex = 0;
}

CyberBossPattern* CyberBoss::GetCurrentPattern() {
    RecordPatternCall("GetCurrentPattern");
    if (patternPhase < 0 || patternPhase >= kCyberBossPatternGroupCount) return nullptr;
    DynArray<CyberBossPattern>& group = m_patterns[patternPhase];
    if (patternIndex < 0 || patternIndex >= group.Num()) return nullptr;
    return &group[patternIndex];
}

void CyberBoss::NextPattern() {
    RecordPatternCall("NextPattern");
    ++patternIndex;
}

CyberBossPattern* CyberBoss::AddPattern(int group) {
    if (group < 0 || group >= kCyberBossPatternGroupCount) return nullptr;
    m_patterns[group].Append(CyberBossPattern());
    return &m_patterns[group][m_patterns[group].Num() - 1];
}
