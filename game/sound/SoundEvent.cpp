/*
 * Wraps one instance of a project event and mirrors it in flags and a clock of its own. Bind takes
 * an instance and parks it started but paused, Play releases it, Poll refreshes the flags and
 * decides when a non-music event is finished, and Advance adds frame time to the clock. Poll
 * belongs before Advance in a frame, because Advance relies on the started, finished and paused
 * flags. Play, Stop, Seek and the setters do nothing when CanDrive refuses.
 */
#include "game/sound/SoundEvent.h"

#include <cmath>

#include "engine/audio/AudioLayer.h"
#include "game/sound/SoundResult.h"
#include "game/sound/SoundSystem.h"

namespace {

constexpr int kMusicCategory = 2;
constexpr int kEffectsCategory = 1;
// A non-music event with no more than this left (a little over one fixed
// step) counts as finished.
constexpr float kFinishedTimeLeft = 0.018333334f;

int CategoryOf(bool music) { return music ? kMusicCategory : kEffectsCategory; }

// Whole milliseconds of a seek, cut toward zero and kept in the layer's range.
uint32_t SeekMilliseconds(float seconds) {
    double ms = std::trunc(static_cast<double>(seconds) * 1000.0);
    // Written as a negation so that NaN, which fails every comparison, gives 0 like negative times
    // do. Both limits are tested before the cast, since converting an out-of-range double to an
    // integer is undefined; 1.2345 seconds comes out as 1234.
    if (!(ms > 0.0)) return 0;
    return ms >= 4294967295.0 ? UINT32_MAX : static_cast<uint32_t>(ms);
}

}  // namespace

SoundEvent::SoundEvent(bool music) : m_music(music), m_category(CategoryOf(music)) {}

// Clears flags and times but keeps the handle and the event index, and stops nothing in the layer.
void SoundEvent::Reset() {
    m_started = false;
    m_finished = false;
    m_loading = false;
    m_playing = false;
    m_error = false;
    m_invalidHandle = false;
    m_paused = false;
    m_valid = true;
    m_length = 0.0f;
    m_elapsed = 0.0f;
    m_category = CategoryOf(m_music);
}

void SoundEvent::ReadLength() {
    AudioEventInfo info = {};
    CheckSoundResult(AudioEventDescribe(m_event, nullptr, &info));
    // 2500 ms becomes 2.5; a negative length becomes -1, which Poll takes as used up, so a
    // non-music event reporting one is finished at its first driven poll.
    m_length = info.lengthMs < 0 ? -1.0f : static_cast<float>(info.lengthMs) / 1000.0f;
}

void SoundEvent::Bind(int eventIndex) {
    m_eventIndex = eventIndex;
    if (eventIndex < 0) {
        m_valid = false;
        return;
    }
    int result = AudioProjectTakeEvent(GetSoundSystemState().project, eventIndex, kAudioTakeInstance, &m_event);
    CheckSoundEventResult(result, eventIndex);
    if (result != kAudioOk) return;
    m_finished = false;
    m_started = true;
    ReadLength();
    m_elapsed = 0.0f;
    // Started and paused, the instance waits at its beginning for Play.
    AudioEventStart(m_event);
    m_paused = true;
    CheckSoundResult(AudioEventWritePaused(m_event, true));
    // The started flag stands for a call of Play, not for the parked start above, so it is lowered
    // again.
    m_started = false;
    m_valid = true;
    m_invalidHandle = false;
    m_category = CategoryOf(m_music);
}

void SoundEvent::Play() {
    if (!CanDrive()) return;
    bool paused = false;
    // Asks the layer instead of m_paused, because Poll clears that flag for an instance still
    // parked. A paused instance just continues with its clock untouched; one that is not paused is
    // started anew with its length reread and its clock at 0.
    CheckSoundResult(AudioEventReadPaused(m_event, &paused));
    if (paused) {
        m_paused = false;
        CheckSoundResult(AudioEventWritePaused(m_event, false));
    } else {
        m_started = true;
        ReadLength();
        m_elapsed = 0.0f;
        CheckSoundResult(AudioEventStart(m_event));
    }
    m_started = true;
    m_finished = false;
}

void SoundEvent::Poll() {
    if (m_event.IsNull()) {
        // The layer would answer a null handle with its invalid-handle result.
        m_ready = false;
        m_loading = false;
        m_error = false;
        m_playing = false;
        m_invalidHandle = true;
    } else {
        uint32_t state = 0;
        CheckSoundResult(AudioEventReadState(m_event, &state));
        m_ready = (state & kAudioEventReady) != 0;
        m_loading = (state & kAudioEventLoading) != 0;
        m_error = (state & kAudioEventError) != 0;
        m_playing = (state & kAudioEventPlaying) != 0;
        // The volume read and written back shows whether the handle still
        // names our instance; it changes nothing audible.
        float volume = 0.0f;
        int result = AudioEventReadVolume(m_event, &volume);
        CheckSoundResult(result);
        if (result == kAudioOk) {
            result = AudioEventWriteVolume(m_event, volume);
            CheckSoundResult(result);
        }
        // Here result is the write's outcome if the read succeeded, so either call can reveal a
        // lost instance. Poll raises this flag without lowering it; Reset and Bind do that.
        if (result == kAudioErrorInvalidHandle) m_invalidHandle = true;
    }
    if (m_eventIndex < 0 || m_error) m_valid = false;
    if (!CanDrive()) return;

    if (m_started && !m_finished) {
        bool paused = false;
        CheckSoundResult(AudioEventReadPaused(m_event, &paused));
        m_paused = paused;
    } else {
        m_paused = false;
    }
    if (m_music) return;
    // With a length of 2.0 and 1.99 elapsed, 0.01 is left and the event is finished. The second
    // test catches a started event that the layer stopped playing before its time was used up.
    if (GetRemaining() <= kFinishedTimeLeft || (m_started && !m_playing)) m_finished = true;
}

void SoundEvent::Advance(float dt) {
    if (m_started && !m_finished) {
        // The clock stands still during a pause, so the remaining time does not run out while
        // nothing is heard.
        if (!m_paused) m_elapsed += dt;
    } else if (m_started && m_finished && !m_music) {
        Reset();
    }
}

void SoundEvent::Stop() {
    if (!CanDrive()) return;
    m_started = false;
    m_paused = false;
    AudioEventStop(m_event);
    // Poll does not finish music, so for a music event this is where the flag gets raised.
    m_finished = true;
}

void SoundEvent::Restart() {
    if (!CanDrive()) return;
    m_started = false;
    m_paused = false;
    AudioEventStop(m_event);
    uint32_t state = 0;
    AudioEventReadState(m_event, &state);
    m_elapsed = 0.0f;
    m_started = true;
    ReadLength();
    m_elapsed = 0.0f;
    CheckSoundResult(AudioEventStart(m_event));
}

void SoundEvent::SetPaused(bool paused) {
    if (!CanDrive() || m_finished) return;
    m_paused = paused;
    CheckSoundResult(AudioEventWritePaused(m_event, paused));
}

void SoundEvent::SetVolume(float volume) {
    if (!CanDrive()) return;
    CheckSoundResult(AudioEventWriteVolume(m_event, volume));
}

void SoundEvent::SetPitch(float octaves) {
    if (!CanDrive()) return;
    CheckSoundResult(AudioEventWritePitch(m_event, octaves));
}

float SoundEvent::GetVolume() {
    if (!CanDrive()) return 0.0f;
    float volume = 0.0f;
    CheckSoundResult(AudioEventReadVolume(m_event, &volume));
    return volume;
}

float SoundEvent::GetPitch() {
    if (!CanDrive()) return 0.0f;
    float octaves = 0.0f;
    int result = AudioEventReadPitch(m_event, &octaves);
    CheckSoundResult(result);
    return result == kAudioOk ? octaves : 0.0f;
}

void SoundEvent::Seek(float seconds) {
    if (!CanDrive()) return;
    AudioVoiceSetHandle voices;
    int result = AudioEventVoices(m_event, &voices);
    CheckSoundResult(result);
    if (result != kAudioOk) return;
    int count = 0;
    CheckSoundResult(AudioVoiceSetCount(voices, &count));
    const uint32_t positionMs = SeekMilliseconds(seconds);
    // An event can have several voices, and each is moved to the same position; one that cannot be
    // fetched is skipped. The clock is read back from the layer, not taken from the argument, and
    // stays as it was when there are no voices.
    for (int i = 0; i < count; ++i) {
        AudioVoiceHandle voice;
        result = AudioVoiceSetVoice(voices, i, &voice);
        CheckSoundResult(result);
        if (result != kAudioOk) continue;
        CheckSoundResult(AudioVoiceSeek(voice, positionMs));
        AudioEventInfo info = {};
        result = AudioEventDescribe(m_event, nullptr, &info);
        CheckSoundResult(result);
        if (result == kAudioOk) m_elapsed = static_cast<float>(info.positionMs) / 1000.0f;
    }
}

float SoundEvent::SyncElapsed() {
    if (CanDrive()) {
        AudioEventInfo info = {};
        int result = AudioEventDescribe(m_event, nullptr, &info);
        CheckSoundResult(result);
        // Replaces the sum of frame times, which can drift from the real position: with a length
        // of 10, a clock at 4.2 and a reported 4500 ms, the time left becomes 5.5. When the query
        // fails, the old clock still gives the answer.
        if (result == kAudioOk) m_elapsed = static_cast<float>(info.positionMs) / 1000.0f;
    }
    return GetRemaining();
}
