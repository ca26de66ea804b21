/*
 * Sorts attack beats into patterns by where they lie and deals those patterns out in random order.
 * Beats and anchors may register in either sequence: an anchor collects the beats already waiting,
 * and a later beat looks for an anchor already filed. Starting or advancing a phase picks the
 * group; reads then go through patternOrder at patternIndex, so the records themselves never move
 * when shuffled.
 */
#include "game/bosses/BossServices.h"
#include "game/bosses/CyberBoss.h"
#include "game/levels/GameRandom.h"

namespace {

constexpr int32_t kAnchorType = 82;

// Whether a beat at (x, y) lies in the area of an anchor at (ax, ay).
bool InArea(float x, float y, float ax, float ay) {
    const float dx = x - ax;
    const float dy = y - ay;
    // An anchor at x 100 takes beats with x above 99 and below 164; one at exactly 99 stays out.
    return -1.0f < dx && dx < 64.0f && -2.0f < dy && dy < 10.0f;
}

}  // namespace

void CyberBoss::RegisterBeat(BeatInstance* instance) {
    BossBeatFacts beat;
    if (instance == nullptr || !GetBossServices().ReadBeat(instance, &beat)) return;
    if (beat.type == kAnchorType) {
        const int group = beat.group - 1;
        // The anchor beat logs a group outside 1..6 and does not register.
        if (group < 0 || group >= kCyberBossPatternGroupCount) return;
        m_groups[group].Append(PatternRecord());
        PatternRecord& record = m_groups[group][m_groups[group].Num() - 1];
        record.anchorX = beat.x;
        record.anchorY = beat.y;
        for (int i = 0; i < m_unassigned.Num();) {
            BossBeatFacts waiting;
            if (GetBossServices().ReadBeat(m_unassigned[i], &waiting) &&
                InArea(waiting.x, waiting.y, record.anchorX, record.anchorY)) {
                record.members.Append(m_unassigned[i]);
                // The last entry fills the gap, so i stays put to test the beat just moved there;
                // the waiting order is not kept.
                m_unassigned[i] = m_unassigned[m_unassigned.Num() - 1];
                m_unassigned.RemoveIndex(m_unassigned.Num() - 1);
            } else {
                ++i;
            }
        }
        return;
    }
    // Where areas overlap the lower group wins, and within a group the anchor that registered
    // first.
    for (DynArray<PatternRecord>& group : m_groups) {
        for (PatternRecord& record : group) {
            if (InArea(beat.x, beat.y, record.anchorX, record.anchorY)) {
                record.members.Append(instance);
                return;
            }
        }
    }
    m_unassigned.Append(instance);
}

void CyberBoss::ShufflePatternOrder(int n) {
    m_patternOrder.Clear();
    for (int i = 0; i < n; ++i) m_patternOrder.Append(i);
    for (int i = 0; i < n - 1; ++i) {
        // Draws from the entries not yet placed: with n 4 and i 1, r is 0 to 2 and entry 1 swaps
        // with one of 1 to 3.
        const int r = GameRand() % (n - i);
        if (r == 0) continue;
        const int32_t held = m_patternOrder[i];
        m_patternOrder[i] = m_patternOrder[i + r];
        m_patternOrder[i + r] = held;
    }
}

void CyberBoss::ShuffleGroupOrder(int group) {
    ShufflePatternOrder(m_groups[group].Num());
    m_orderGroup = group;
}

void CyberBoss::StartPhase(int phase_) {
    patternPhase = phase_;
    patternIndex = 0;
    if (phase_ >= 0 && phase_ < kCyberBossPatternGroupCount) ShuffleGroupOrder(phase_);
}

void CyberBoss::AdvancePhase() {
    patternIndex = 0;
    ++patternPhase;
    // Phases 2 and 4 get their order on the first GetCurrentPattern, which sees that m_orderGroup
    // differs.
    if (patternPhase == 1 || patternPhase == 3 || patternPhase == 5) ShuffleGroupOrder(patternPhase);
}

PatternRecord* CyberBoss::GetCurrentPattern() {
    if (patternPhase < 0 || patternPhase >= kCyberBossPatternGroupCount) return nullptr;
    DynArray<PatternRecord>& group = m_groups[patternPhase];
    if (group.Num() == 0) return nullptr;
    // Never an entry of another group's order, nor one past this group's.
    if (m_orderGroup != patternPhase || patternIndex < 0 || patternIndex >= m_patternOrder.Num()) {
        // Also how a used-up group starts over: with three records, the third NextPattern leaves
        // index 3, which lands here. The group is not empty, so index 0 exists afterwards.
        ShuffleGroupOrder(patternPhase);
        patternIndex = 0;
    }
    return &group[m_patternOrder[patternIndex]];
}

void CyberBoss::NextPattern() { ++patternIndex; }

void CyberBoss::ResetPatterns() {
    // The records stay filed, so the next run draws from the same patterns without registering
    // again.
    for (DynArray<PatternRecord>& group : m_groups)
        for (PatternRecord& record : group)
            for (BeatInstance* member : record.members) GetBossServices().PutBeatBack(member);
    patternPhase = 0;
    patternIndex = 0;
}
