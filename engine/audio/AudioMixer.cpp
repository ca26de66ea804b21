#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The speed follows the device's pace, measured as the layer's clock over
// the output's since the clock was set (from kPaceAfter on: before, the
// steps' jitter would show in it), and closes the distance to where the
// mixer should be over kCatchUpSeconds (kFindCatchUpSeconds, or the window
// of rooms when that is longer, for the first kFindSeconds after a setting).
constexpr double kPaceAfter = 1.0;
constexpr double kFindCatchUpSeconds = 0.25;
constexpr double kCatchUpSeconds = 1.5;
constexpr double kFindSeconds = 2.0;
// Seconds of lateness forgotten a second, and the most kept, in steps.
constexpr double kLateRelease = 0.0005;
constexpr double kMostLate = 0.5;

}  // namespace

AudioMixer::AudioMixer(int outputRate) : m_rate(outputRate) { Reset(); }

void AudioMixer::Reset() {
    m_clock = 0.0;
    m_speed = 1.0;
    m_pace = 1.0;
    m_sinceSet = 0.0;
    m_setAt = 0.0;
    m_rooms = 0;
    m_nextRoom = 0;
    m_late = 0.0;
    m_sequence = 0;
    m_following = false;
    m_held = false;
    m_heldAt = 0.0;
    m_jumps = 0;
    m_holds = 0;
}

double AudioMixer::VoicePosition(const AudioMixSnapshot& snapshot, int voice) const {
    return AudioMixVoicePosition(snapshot.voices[voice], m_clock - snapshot.clock);
}

void AudioMixer::Render(const AudioMixSnapshot& snapshot, int16_t* out, int frames) {
    if (frames <= 0) return;
    if (snapshot.sequence == 0) {
        std::memset(out, 0, sizeof(int16_t) * 2 * static_cast<size_t>(frames));
        return;
    }
    const bool fresh = snapshot.sequence != m_sequence;
    m_sequence = snapshot.sequence;
    const double buffer = static_cast<double>(frames) / m_rate;
    // How far the mixer may run past the latest clock before it holds (the
    // layer stopped stepping), and how far off it may be before it jumps:
    // past what steps and buffers jitter by.
    const double holdAfter = 2 * snapshot.step + 2 * buffer;
    const double jumpAfter = holdAfter + snapshot.step;
    // Where a setting puts the clock: a buffer and half a step behind the latest.
    const double settled = buffer + 0.5 * snapshot.step + kAudioMixMargin;

    if (m_held && fresh && snapshot.clock > m_heldAt) m_following = false;
    const double distance = snapshot.clock - m_clock;
    if (!m_following || distance > settled + jumpAfter || distance < -jumpAfter) {
        m_clock = snapshot.clock - settled;
        m_sinceSet = 0.0;
        m_setAt = snapshot.clock;
        m_rooms = 0;
        m_nextRoom = 0;
        m_late = 0.0;
        m_held = false;
        m_following = true;
        ++m_jumps;
    }
    // The room this buffer leaves before the latest clock, at the speed now;
    // the nearest of the last buffers is kept at the margin.
    const double space = snapshot.clock - m_clock - buffer * m_speed;
    // Steps that come late (a busy machine) leave less room than the window
    // saw coming: how much less is kept for a while, beside the window.
    if (m_rooms > 0) {
        const double before = *std::min_element(m_room, m_room + m_rooms);
        // A stall longer than that (a hitch) is no lateness to keep.
        m_late = std::min(std::max(m_late - kLateRelease * buffer, before - space), kMostLate * snapshot.step);
    }
    m_room[m_nextRoom] = space;
    m_nextRoom = (m_nextRoom + 1) % kWindow;
    m_rooms = std::min(m_rooms + 1, kWindow);
    const double nearest = *std::min_element(m_room, m_room + m_rooms);
    const double error = nearest - m_late - kAudioMixMargin;
    if (m_sinceSet >= kPaceAfter)
        m_pace = std::clamp((snapshot.clock - m_setAt) / m_sinceSet, 1.0 - kAudioMixMaxLean, 1.0 + kAudioMixMaxLean);
    // The window of rooms takes a while to show a change: the quick catch-up waits that long.
    const double quick = std::max(kFindCatchUpSeconds, kWindow * buffer);
    const double catchUp = m_sinceSet < kFindSeconds ? quick : kCatchUpSeconds;
    m_speed = std::clamp(m_pace + error / catchUp, 1.0 - kAudioMixMaxLean, 1.0 + kAudioMixMaxLean);
    m_sinceSet += buffer;

    const double secondsPerFrame = m_speed / m_rate;
    int sounding = frames;
    const double limit = snapshot.clock + holdAfter;
    if (m_clock + frames * secondsPerFrame > limit) {
        // The layer's clock stands: sound up to the limit, then wait.
        const double room = std::floor((limit - m_clock) / secondsPerFrame);
        sounding = room <= 0.0 ? 0 : static_cast<int>(std::min<double>(room, frames));
        if (!m_held) ++m_holds;
        m_held = true;
        m_heldAt = snapshot.clock;
    }
    if (sounding > 0) {
        MixAudioVoices(snapshot.voices, snapshot.count, m_clock - snapshot.clock, secondsPerFrame, out, sounding);
        m_clock += sounding * secondsPerFrame;
    }
    if (sounding < frames)
        std::memset(out + 2 * static_cast<size_t>(sounding), 0,
                    sizeof(int16_t) * 2 * static_cast<size_t>(frames - sounding));
}
