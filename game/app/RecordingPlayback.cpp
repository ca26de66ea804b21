/*
 * Holds one recording in a single shared state and replays it with two cursors over the same event
 * array: one posts the events that are due by a step, the other follows behind it and picks out
 * the captures. Starting checks the settings against the tuning table; writing them there is a
 * separate, later call. The test clock is a plain counter that moves only when it is advanced, so
 * the elapsed time depends on calls and not on the machine. The apply, step, capture and stop
 * calls do nothing while no recording plays.
 */
#include "game/app/RecordingPlayback.h"

#include <cstdio>
#include <cstring>

#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/os/DataBuffer.h"
#include "engine/platform/os/FatalError.h"
#include "engine/platform/os/Log.h"
#include "game/app/FrameUpdate.h"
#include "game/app/RecordingFile.h"
#include "game/tuning/TuningTable.h"
#include "game/ui/FrameTicks.h"

namespace {
// In microseconds, like the amounts added to the clock; each playback begins again from this
// value.
constexpr int64_t kTestClockStart = 1000000;

struct Playback {
    bool playing = false;
    Recording recording;
    // The first event not yet posted; nextCapture can catch up with it but never pass it.
    int next = 0;
    int nextCapture = 0;  // the first event not yet looked at for captures
    // Kept for the message about a setting refused later; a path of more than 511 characters is
    // cut.
    char path[512] = {};
};

Playback g_playback;
int64_t g_testClock = kTestClockStart;

int64_t TestClock() { return g_testClock; }

bool ApplySetting(TuningTable& table, const RecordingSetting& setting) {
    const TuningEntry* entry = table.Find(setting.key);
    if (entry == nullptr || entry->type != setting.type) return false;
    switch (setting.type) {
        case kTuningBool:
            return table.SetBool(setting.key, setting.value != 0);
        case kTuningInt:
            return table.SetInt(setting.key, static_cast<int32_t>(setting.value));
        default: {
            float value;
            static_assert(sizeof value == sizeof setting.value, "a float setting is one word");
            // The word carries the float's bits, so they are copied as they are. A cast would
            // convert the number instead: 0x3F800000 must give 1.0, not 1065353216.0.
            std::memcpy(&value, &setting.value, sizeof value);
            return table.SetFloat(setting.key, value);
        }
    }
}
}  // namespace

void StartRecordingPlayback(const char* path) {
    snprintf(g_playback.path, sizeof g_playback.path, "%s", path);
    DataBuffer* file = DataBuffer::ReadFile(path);
    if (file == nullptr) FatalError("Recording: %s: cannot be read", path);
    const char* reason = nullptr;
    bool parsed = ParseRecording(file->data, file->used, &g_playback.recording, &reason);
    file->Release();
    if (!parsed) FatalError("Recording: %s: %s", path, reason);
    const TuningTable& table = GetTuningTable();
    // Nothing is applied yet: a key or type that does not suit the table ends the run before any
    // setting is changed.
    for (const RecordingSetting& setting : g_playback.recording.settings) {
        const TuningEntry* entry = table.Find(setting.key);
        if (entry == nullptr) FatalError("Recording: %s: no setting \"%s\"", path, setting.key);
        if (entry->type != setting.type) FatalError("Recording: %s: setting \"%s\" of another type", path, setting.key);
    }
    g_playback.next = 0;
    g_playback.nextCapture = 0;
    g_playback.playing = true;
    g_testClock = kTestClockStart;
    SetFrameTickSource(TestClock);
    LogMessage("recording: playing %s (%d settings, %d events)", path, g_playback.recording.settings.Num(),
               g_playback.recording.events.Num());
}

void ApplyRecordingSettings() {
    if (!g_playback.playing) return;
    TuningTable& table = GetTuningTable();
    for (const RecordingSetting& setting : g_playback.recording.settings)
        if (!ApplySetting(table, setting))
            FatalError("Recording: %s: setting \"%s\" refused", g_playback.path, setting.key);
}

bool IsRecordingPlaying() { return g_playback.playing; }

void PlayRecordingStep(uint64_t step) {
    if (!g_playback.playing) return;
    const DynArray<RecordingEvent>& events = g_playback.recording.events;
    // Events must be in step order, since the first later one stops the loop. With events at steps
    // 3, 3 and 5, step 3 posts two and step 5 the third; "<=" also picks up events of a step that
    // was passed over.
    while (g_playback.next < events.Num() && events[g_playback.next].step <= step) {
        const RecordingEvent& event = events[g_playback.next++];
        switch (event.kind) {
            case kRecordingKeyDown:
            case kRecordingKeyUp:
                // The cursor has already moved on, so a refused key is logged and not tried again.
                if (!PostKeyEvent(event.value, event.kind == kRecordingKeyDown))
                    LogMessage("recording: the event queue refused a key at step %u", event.step);
                break;
            case kRecordingQuit:
                LogMessage("recording: quit at step %u", event.step);
                RequestQuit(0);
                break;
            default:
                break;  // captures are taken after the frame is drawn
        }
    }
}

bool TakeRecordingCapture(uint32_t* frame) {
    if (!g_playback.playing) return false;
    const DynArray<RecordingEvent>& events = g_playback.recording.events;
    // Stopping at next keeps a capture back until its step has been played. With next at 4 and
    // captures at indexes 1 and 3, two calls return true and the third false.
    while (g_playback.nextCapture < g_playback.next) {
        const RecordingEvent& event = events[g_playback.nextCapture++];
        if (event.kind != kRecordingCapture) continue;
        *frame = event.value;
        return true;
    }
    return false;
}

void AdvanceRecordingClock() {
    // The step clock moves 16,666 us a step while a step needs a whole
    // kFixedStep (a little more) of elapsed time: keep the clock one
    // microsecond past the next step's due time.
    int64_t untilNext = MicrosecondsUntilNextStep();
    // At least one whole step is added, even when the next step is already due; with 20,000 us
    // left the clock moves by 20,001.
    int64_t advance = static_cast<int64_t>(kFixedStepMicroseconds);
    if (untilNext + 1 > advance) advance = untilNext + 1;
    g_testClock += advance;
}

void StopRecordingPlayback() {
    // RunGame calls this with or without a recording; the early return then leaves the tick source
    // alone.
    if (!g_playback.playing) return;
    SetFrameTickSource(nullptr);
    g_playback.playing = false;
    g_playback.recording.settings.Clear();
    g_playback.recording.events.Clear();
    g_playback.next = 0;
    g_playback.nextCapture = 0;
}
