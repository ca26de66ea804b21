/*
 * Chooses sound events for notes asked for during play, so that they fit the music's current
 * chord. Load builds maps of note events and successors for each level and chord id. OnStep,
 * called by the game beat clock every quarter beat, moves beat and bar on, takes the chord from
 * the level's sequence and ages the counters since the last notes. PickNote answers from that
 * state with a harmony or the next melody note, while PickModeNote and PickAlternatingNote work
 * out a sound id from chord and level. A result of -1 means no note.
 */
#include "game/sound/NotePlayer.h"

#include <utility>

#include "engine/platform/os/Log.h"
#include "game/levels/CurrentWorld.h"
#include "game/levels/DebugPlot.h"
#include "game/levels/GameRandom.h"
#include "game/levels/PlayerFacts.h"
#include "game/sound/SoundId.h"
#include "game/sound/SoundManager.h"
#include "game/sound/SoundSystem.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/clock/BeatClock.h"
#include "game/zavuzi/clock/GameBeatClock.h"

namespace {

constexpr int kGroupRoom = 7;
// A step is a quarter beat, so 16 steps make the 4 beats of a bar. The steps 3, 7 and 11 written
// out in OnStep depend on this.
constexpr int kStepsPerBar = 16;
constexpr int kBeatsPerBar = 4;
// Steps without a note after which the melody is forgotten, and after which
// a run of kind-1 notes starts afresh.
constexpr int32_t kMelodySteps = 24;
constexpr int32_t kRunSteps = 25;
// Stale debug texts are cleared after this many steps.
constexpr int32_t kDebugTextSteps = 8;
// Notes asked for this many updates after a beat tick still belong to the beat before.
constexpr uint32_t kLateUpdates = 3;
// A run moves with the object once it is this much higher or lower.
constexpr float kRunHeightStep = 0.1f;
constexpr int kRunNoteKind = 1;
constexpr int kAlternatingWorld = 2;

// The announce notes: level L on chord c is the sound of id
// kModeNoteFirst[c] + L - 1; Nether has the sound of id 0.
constexpr SoundId kModeNoteFirst[kChordCount] = {86, 91, 96, 71, 76, 81};
// The pairs: level L on chord c plays the sound ids
// kAlternatingFirst[c] + 2 x (L - 1) and the one after it.
constexpr SoundId kAlternatingFirst[kChordCount] = {127, 147, 157, 107, 117, 137};

// Chord ids come from the file without a range check and are -1 after Reset, so this is tested
// before a chord indexes the tables above.
bool ValidChord(int32_t chord) { return chord >= 0 && chord < kChordCount; }
bool ValidLevel(int level) { return level >= 0 && level < kMusicSectionCount; }

// Level 19 of any world, the retro worlds too.
bool OnBossLevel() { return GetCurrentLevelIndex() == kBossLevelIndex; }

// Corrects a single step past either end, which is as far as PickMelody goes: with 5 notes, -1
// becomes 4 and 5 becomes 0.
int Wrap(int index, int n) {
    if (index < 0) return n - 1;
    if (index >= n) return index - n;
    return index;
}

// A draw of GameRand's as a non-negative int.
int Draw() { return static_cast<int>(GameRand() & 0x7fffffff); }

DebugPlot* DebugTexts() { return Tuning::DebugEnable ? GetDebugPlot() : nullptr; }

}  // namespace

NotePlayer::~NotePlayer() {
    if (BeatClock* clock = GetGameBeatClock()) clock->RemoveQuarterBeatListener(&m_stepCallback);
}

void NotePlayer::Load(const MusicSection (&sections)[kMusicSectionCount],
                      const MusicChordTable (&chordTables)[kMusicSectionCount]) {
    // Listening starts here and ends in Clear. The loops below append to the tables, so Clear must
    // run between two loads; MusicPlayer::Unload sees to that.
    if (BeatClock* clock = GetGameBeatClock()) clock->AddQuarterBeatListener(&m_stepCallback);
    for (int level = 0; level < kMusicSectionCount; ++level) {
        const MusicSection& section = sections[level];
        for (uint32_t i = 0; i < section.sequenceLength && i < static_cast<uint32_t>(kMusicSequenceSize); ++i)
            m_sequences[level].Append(section.sequence[i]);
        for (const MusicChord& chord : chordTables[level].chords) {
            std::map<int32_t, int32_t>& events = m_noteEvents[level][chord.id];
            std::map<int32_t, NoteGroups>& notes = m_successors[level][chord.id];
            for (const MusicNote& note : chord.notes) {
                NoteGroups& groups = notes[note.id];
                if (groups.Capacity() == 0) groups.Reserve(kGroupRoom);
                events.emplace(note.id, note.eventIndex);  // the first record of an id gives its event
                for (uint32_t k = 0; k < note.successorCount && k < static_cast<uint32_t>(kMusicSuccessorCount); ++k) {
                    NoteGroup group;
                    group.followers.Reserve(kGroupRoom);
                    group.successor = note.successors[k];
                    groups.Append(std::move(group));
                }
            }
            // Linking waits until the record's notes are all in, since a note can name a successor
            // that comes later in the record.
            LinkFollowers(notes);
        }
    }
}

// The followers of a group are the note's other successors that the group's own successor also
// leads to. Say note 1 leads to 2, 3 and 4, and note 2 to 3 and 5: note 1's group for 2 gets
// follower 3. A follower found twice is listed twice and so has two chances in PickHarmony's draw.
void NotePlayer::LinkFollowers(std::map<int32_t, NoteGroups>& notes) {
    for (auto& [note, groups] : notes) {
        for (NoteGroup& group : groups) {
            auto next = notes.find(group.successor);
            if (next == notes.end()) continue;
            for (const NoteGroup& other : groups) {
                const int32_t candidate = other.successor;
                if (candidate == group.successor) continue;
                for (const NoteGroup& onward : next->second)
                    if (onward.successor == candidate && candidate != note) group.followers.Append(candidate);
            }
        }
    }
}

void NotePlayer::Clear() {
    for (int level = 0; level < kMusicSectionCount; ++level) {
        m_sequences[level].Clear();
        m_successors[level].clear();
        m_noteEvents[level].clear();
    }
    if (BeatClock* clock = GetGameBeatClock()) clock->RemoveQuarterBeatListener(&m_stepCallback);
}

// The previous indices are -1 because OnStep makes a new index from the previous one plus 1: a
// step 15 straight after a reset then begins bar 0. With the chord at -1 nothing is picked from
// the tables until TakeChordOfLevel or OnStep sets one. The loaded tables stay.
void NotePlayer::Reset() {
    m_beatIndex = 0;
    m_barIndex = 0;
    m_previousBeatIndex = -1;
    m_previousBarIndex = -1;
    m_chord = -1;
    m_previousChord = -1;
    m_lastNote = -1;
    m_alternate = false;
    m_stepsSinceNote = 0;
    m_stepsSinceRunNote = 0;
}

void NotePlayer::TakeChordOfLevel(int level) {
    if (level < 0 || level >= kMusicSectionCount) return;
    m_previousChord = m_chord;
    const DynArray<int32_t>& sequence = m_sequences[level];
    const int n = sequence.Num();
    if (n == 0) {
        m_chord = 0;
        return;
    }
    // Bar 2, beat 1 is beat 9 of the music; with 8 chords in the sequence that takes entry 1.
    // Adding n before the second remainder keeps a negative beat inside the array.
    const int64_t beat = static_cast<int64_t>(m_beatIndex) + 4 * static_cast<int64_t>(m_barIndex);
    m_chord = sequence[static_cast<int>(((beat % n) + n) % n)];
}

void NotePlayer::OnStep(uint32_t step) {
    m_harmonyNote = -1;
    if (const SoundManager* sound = SoundManager::Instance())
        m_musicLevel = static_cast<uint32_t>(sound->GetMusicLevel());
    const uint32_t lastStep = kStepsPerBar - 1;
    if (step == lastStep)
        m_barIndex = m_previousBarIndex + 1;
    else
        m_previousBarIndex = m_barIndex;
    // The indices describe the beat of the next step, one quarter beat ahead.
    if (step == 3 || step == 7 || step == 11)
        m_beatIndex = m_previousBeatIndex + 1;
    else if (step == lastStep)
        m_beatIndex = 0;
    else
        m_previousBeatIndex = m_beatIndex;

    ++m_stepsSinceNote;
    ++m_stepsSinceRunNote;
    ++m_stepsSinceAlternatingNote;
    if (m_stepsSinceNote > kMelodySteps) m_lastNote = -1;

    // The two differ only on steps 3, 7, 11 and 15, as the other steps make them equal again, so
    // the chord is chosen once a beat. On step 3 of bar 0 the beat goes from 0 to 1 and sequence
    // entry 1 is taken.
    if (m_beatIndex != m_previousBeatIndex) {
        m_previousChord = m_chord;
        // A music level outside 0 to 5 has no sequence of its own.
        const int level = static_cast<int>(m_musicLevel);
        const int n = ValidLevel(level) ? m_sequences[level].Num() : 0;
        if (n == 0) {
            m_chord = 0;
        } else {
            const int64_t beat = static_cast<int64_t>(m_beatIndex) + kBeatsPerBar * static_cast<int64_t>(m_barIndex);
            m_chord = m_sequences[level][static_cast<int>(((beat % n) + n) % n)];
        }
    }

    if (DebugPlot* plot = DebugTexts()) {
        plot->SetChordText(GetChordName(m_chord));
        if (m_stepsSinceNote > kDebugTextSteps) plot->SetNoteText("", false);
        if (m_stepsSinceAlternatingNote > kDebugTextSteps) plot->SetEventText("");
    }
}

// On a boss level the players share the sound manager's music level; elsewhere a player's own mode
// level counts, and -1 tells the caller there is none.
int NotePlayer::PickLevel(uint32_t player) const {
    if (OnBossLevel()) {
        const SoundManager* sound = SoundManager::Instance();
        return sound != nullptr ? sound->GetMusicLevel() : static_cast<int>(m_musicLevel);
    }
    uint32_t level = 0;
    if (!Players::GetModeLevel(static_cast<int>(player), &level) || level >= kModeLevelCount) return -1;
    return static_cast<int>(level);
}

// Positions follow the map's ascending note ids: with notes 40, 43 and 47, note 43 is at 1. A note
// that is not there, such as -1 for no melody, counts as position 0.
int NotePlayer::PositionOf(const std::map<int32_t, int32_t>& events, int32_t note) {
    int position = 0;
    for (const auto& entry : events) {
        if (entry.first == note) return position;
        ++position;
    }
    return 0;
}

int NotePlayer::StepFromLastNote(const std::map<int32_t, int32_t>& events) const {
    return PositionOf(events, m_lastNote) + (Draw() % 2 == 0 ? 1 : -1);
}

int NotePlayer::PickNote(int kind, float y, uint32_t player) {
    if (g_pickSource != nullptr) return g_pickSource(kind, y, player);
    const BeatClock* clock = GetGameBeatClock();
    const bool late = clock != nullptr && clock->GetUpdatesSinceBeat() <= kLateUpdates;
    // OnStep moves to the next chord a quarter beat early, so just after the tick m_previousChord
    // still holds the chord of the beat before.
    const int32_t chord = late ? m_previousChord : m_chord;
    const int level = PickLevel(player);
    if (!ValidChord(chord) || !ValidLevel(level)) return -1;

    const auto notes = m_successors[level].find(chord);
    const auto events = m_noteEvents[level].find(chord);
    // The empty test matters to the two methods called below, which take the first event or draw
    // modulo the number of events.
    if (notes == m_successors[level].end() || events == m_noteEvents[level].end() || events->second.empty()) {
        LogMessage("<%s, %s> doesn't have any notes", GetModeDisplayName(static_cast<uint32_t>(level)),
                   GetChordName(chord));
        return -1;
    }
    if (m_stepsSinceNote <= 1 && m_lastNote >= 0) return PickHarmony(notes->second, events->second, kind);
    return PickMelody(events->second, kind, y);
}

// Looks for a note to go with the last melody note. After the root, the chord's lowest note id, it
// draws one of the root's successors; after another note it draws from the followers stored in the
// root's group for that note. When this yields no usable event, the root plays. m_lastNote is left
// alone, so the melody goes on from where it was.
int NotePlayer::PickHarmony(const std::map<int32_t, NoteGroups>& notes, const std::map<int32_t, int32_t>& events,
                            int kind) {
    if (!Tuning::SoundAllowChording && m_stepsSinceNote == 0) return -1;
    if (m_harmonyNote >= 0) return -1;
    const int32_t root = events.begin()->first;
    const auto rootGroups = notes.find(root);
    int32_t candidate = -1;
    if (rootGroups != notes.end()) {
        const NoteGroups& groups = rootGroups->second;
        if (m_lastNote == root) {
            // A root without successors has no candidate: the root itself plays.
            if (groups.Num() > 0) candidate = groups[Draw() % groups.Num()].successor;
        } else {
            const NoteGroup* last = nullptr;
            for (const NoteGroup& group : groups)
                if (group.successor == m_lastNote) last = &group;
            if (last != nullptr && last->followers.Num() > 0)
                candidate = last->followers[Draw() % last->followers.Num()];
        }
    }
    const auto found = candidate >= 0 ? events.find(candidate) : events.end();
    int result;
    if (found != events.end() && found->second != -1) {
        m_harmonyNote = candidate;
        result = found->second;
    } else {
        m_harmonyNote = root;
        result = events.begin()->second;
    }
    if (DebugPlot* plot = DebugTexts()) plot->SetSecondNoteText(GetEventDebugName(result), kind == kRunNoteKind);
    return result;
}

int NotePlayer::PickMelody(const std::map<int32_t, int32_t>& events, int kind, float y) {
    // At least 1, as PickNote has turned away an empty map. The draw thrown away next still moves
    // GameRand on, so without it later picks would come out differently.
    const int n = static_cast<int>(events.size());
    (void)Draw();
    int index;
    if (kind == kRunNoteKind) {
        if (m_stepsSinceRunNote >= kRunSteps) {
            index = Draw() % n;
            g_lastHeight = y;
        } else if (m_stepsSinceNote <= 2) {
            index = StepFromLastNote(events);
        } else {
            // The quick branch above leaves g_lastHeight alone, so a height change made during
            // quick notes still counts here. From 1.0 to 1.25 goes one note up, to 0.75 one down,
            // and to 1.05 a random step.
            const float d = y - g_lastHeight;
            if (d > kRunHeightStep)
                index = PositionOf(events, m_lastNote) + 1;
            else if (d < -kRunHeightStep)
                index = PositionOf(events, m_lastNote) - 1;
            else
                index = StepFromLastNote(events);
            g_lastHeight = y;
        }
        m_stepsSinceRunNote = 0;
    } else {
        // Here a step this recent means there is no melody to go on with.
        if (m_stepsSinceNote <= 1) {
            // The count starts again with each refused request, so this kind of note sounds only
            // once two steps have passed since the last request.
            m_stepsSinceNote = 0;
            return -1;
        }
        index = m_lastNote < 0 ? Draw() % n : StepFromLastNote(events);
    }
    auto note = events.begin();
    for (int i = Wrap(index, n); i > 0; --i) ++note;
    m_lastNote = note->first;
    const int result = note->second;
    m_stepsSinceNote = 0;
    if (DebugPlot* plot = DebugTexts()) plot->SetNoteText(GetEventDebugName(result), kind == kRunNoteKind);
    // The melody has moved to this note even when an event of 0 is turned into -1, so the next
    // pick steps on from it.
    return result == 0 ? -1 : result;
}

int NotePlayer::PickModeNote(uint32_t player) {
    uint32_t level = 0;
    const bool moded = Players::GetModeLevel(static_cast<int>(player), &level);
    if (!ValidChord(m_chord) || !moded || level >= kModeLevelCount) return -1;
    // Chord 1 at level 3 gives sound id 91 + 3 - 1 = 93.
    return SoundIdToEvent(level == 0 ? 0 : kModeNoteFirst[m_chord] + static_cast<SoundId>(level) - 1);
}

int NotePlayer::PickAlternatingNote(uint32_t player) {
    const int level = PickLevel(player);
    // Level 0 has no pair.
    if (!ValidChord(m_chord) || level < 1 || level >= kMusicSectionCount) return -1;
    // Chord 0 at level 2 gives the pair 129 and 130.
    const SoundId pair = kAlternatingFirst[m_chord] + 2 * (level - 1);
    const int bars = m_sequences[level].Num() / kBeatsPerBar;
    bool second = false;
    // Without a whole bar of chords the rule has nothing to count in.
    if (GetCurrentWorldIndex() == kAlternatingWorld && GetCurrentLevelIndex() % 2 == 1 && m_chord == 0 && bars > 0) {
        // The bar's place within the sequence: 32 chords make 8 bars, so bar 12 has p 4, and there
        // beats 0 and 1 take the second sound.
        const int p = ((m_barIndex % bars) + bars) % bars;
        const bool early = m_beatIndex == 0 || m_beatIndex == 1;
        const bool late = m_beatIndex == 2 || m_beatIndex == 3;
        second = (p == 0 && early) || (p == 1 && late) || (p == 4 && early);
    }
    int result;
    if (second) {
        result = SoundIdToEvent(pair + 1);
    } else {
        // About nine draws in ten switch to the other sound of the pair, and the tenth stays on
        // the same one. A choice fixed by the bar rule above does not touch m_alternate.
        if (Draw() % 10 != 0) m_alternate = !m_alternate;
        result = SoundIdToEvent(pair + (m_alternate ? 1 : 0));
    }
    m_stepsSinceAlternatingNote = 0;
    if (DebugPlot* plot = DebugTexts()) plot->SetEventText(GetEventDebugName(result));
    return result;
}
