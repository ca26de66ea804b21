// Recording files: the reader on any bytes. A file it reads whole must say
// again, written back by the writer, exactly what it held (unless it set a
// key twice, which the writer folds into one); a refused file leaves nothing.

#include <cstring>
#include <string>
#include <vector>

#include "authoring/RecordingWriter.h"
#include "fuzz/FuzzTarget.h"
#include "game/app/RecordingFile.h"
#include "game/tuning/TuningTable.h"

namespace {

// Parses arbitrary bytes as a recording and, if they are accepted, hands the settings and then the
// events to a RecordingWriter and compares what it builds with the input. WriteBack also reports
// through keysUnique whether a key occurs twice, and Feed must look at that before it compares. No
// fatal error is caught here: a refusal has to come as a false return with a reason.
std::string WriteBack(const Recording& recording, bool* keysUnique) {
    RecordingWriter writer;
    *keysUnique = true;
    for (int i = 0; i < recording.settings.Num(); ++i) {
        const RecordingSetting& setting = recording.settings[i];
        for (int j = 0; j < i; ++j)
            if (std::strcmp(recording.settings[j].key, setting.key) == 0) *keysUnique = false;
        if (setting.type == kTuningBool) {
            // The value shrinks to true or false here, so if the parser took both 1 and 2, only
            // one of those files could come back byte for byte.
            writer.SetBool(setting.key, setting.value != 0);
        } else if (setting.type == kTuningInt) {
            writer.SetInt(setting.key, static_cast<int32_t>(setting.value));
        } else {
            float value;
            // The setting holds the bits of the float, not its number: 100.0f is stored as
            // 0x42C80000, and a plain conversion would give 1120403456.0f.
            std::memcpy(&value, &setting.value, sizeof value);
            writer.SetFloat(setting.key, value);
        }
    }
    for (const RecordingEvent& event : recording.events) {
        switch (event.kind) {
            case kRecordingKeyDown:
                writer.KeyDown(event.step, event.value);
                break;
            case kRecordingKeyUp:
                writer.KeyUp(event.step, event.value);
                break;
            case kRecordingCapture:
                writer.Capture(event.step, event.value);
                break;
            default:
                // Every kind other than the three above is written as a quit, and its value is
                // dropped.
                writer.Quit(event.step);
                break;
        }
    }
    return writer.Build();
}

void Feed(const uint8_t* data, size_t size) {
    Recording recording;
    const char* reason = nullptr;
    if (!ParseRecording(data, size, &recording, &reason)) {
        if (reason == nullptr || recording.settings.Num() != 0 || recording.events.Num() != 0) FuzzFinding();
        return;
    }
    bool keysUnique = false;
    std::string back = WriteBack(recording, &keysUnique);
    if (!keysUnique) return;
    // The sizes are compared first, so memcmp does not read past the end of a shorter result.
    if (back.size() != size || std::memcmp(back.data(), data, size) != 0) FuzzFinding();
}

void Seeds(std::vector<FuzzSeed>& seeds) {
    RecordingWriter small;
    small.SetBool("Debug - SkipMenu", true);
    small.Tap(30, ' ', 4);
    small.Quit(600);
    seeds.push_back({"skip-menu", small.Build()});

    RecordingWriter all;
    all.SetBool("Debug - SkipMenu", true);
    all.SetInt("Debug - Level", 3);
    all.SetFloat("Camera - Far", 100.0f);
    // Ten taps at steps 0 to 36; the key wraps after 26 letters, so step 24 gives Y and step 28
    // gives C. The captures at 10 and 20 are added afterwards, so the writer gets events out of
    // step order.
    for (uint32_t step = 0; step < 40; step += 4) all.Tap(step, 'A' + step % 26, 2);
    all.Capture(10, 1);
    all.Capture(20, 2);
    all.Quit(50);
    seeds.push_back({"every-kind", all.Build()});
    seeds.push_back({"empty", RecordingWriter().Build()});
}

}  // namespace

ZINTARO_FUZZ_TARGET("recording_fuzz", Feed, Seeds);
