#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Seconds over which the distance from the layer's clock is averaged; the
// lean closes that distance over kCatchUpSeconds, and its part that a
// device running fast or slow keeps up builds over kDriftSeconds.
constexpr double kSmoothingSeconds = 0.5;
constexpr double kCatchUpSeconds = 2.0;
constexpr double kDriftSeconds = 10.0;

}  // namespace

AudioMixer::AudioMixer(int outputRate) : m_rate(outputRate) { Reset(); }

void AudioMixer::Reset() {
    m_clock = 0.0;
    m_speed = 1.0;
    m_distance = 0.0;
    m_drift = 0.0;
    m_sequence = 0;
    m_following = false;
    m_held = false;
    m_heldAt = 0.0;
    m_jumps = 0;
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
    // How far the latest clock may be from the mixer's before it holds (the
    // layer stopped stepping) or jumps: past what steps and buffers jitter by.
    const double holdAfter = 2 * snapshot.step + 2 * buffer;
    const double jumpAfter = holdAfter + snapshot.step;

    if (m_held && fresh && snapshot.clock > m_heldAt) m_following = false;
    const double distance = snapshot.clock - m_clock;
    if (!m_following || distance > jumpAfter || distance < -jumpAfter) {
        m_clock = snapshot.clock;
        m_distance = 0.0;
        m_drift = 0.0;
        m_held = false;
        m_following = true;
        ++m_jumps;
    } else {
        m_distance += (distance - m_distance) * std::min(1.0, buffer / kSmoothingSeconds);
        m_drift = std::clamp(m_drift + m_distance * buffer / (kCatchUpSeconds * kDriftSeconds), -kAudioMixMaxLean,
                             kAudioMixMaxLean);
    }
    m_speed = 1.0 + std::clamp(m_distance / kCatchUpSeconds + m_drift, -kAudioMixMaxLean, kAudioMixMaxLean);

    const double secondsPerFrame = m_speed / m_rate;
    int sounding = frames;
    const double limit = snapshot.clock + holdAfter;
    if (m_clock + frames * secondsPerFrame > limit) {
        // The layer's clock stands: sound up to the limit, then wait.
        const double room = std::floor((limit - m_clock) / secondsPerFrame);
        sounding = room <= 0.0 ? 0 : static_cast<int>(std::min<double>(room, frames));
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
