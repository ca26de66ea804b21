/*
 * Reads a recording in one pass, with a cursor that moves over bytes only after their presence has
 * been checked. The header gives the two counts, the settings follow with their varying lengths,
 * and whatever is left must be exactly the events. Each failure goes through Fail, which empties
 * what had been collected, so a caller never sees half a recording.
 */
#include "game/app/RecordingFile.h"

#include <cstring>

#include "engine/core/ByteOrder.h"
#include "game/tuning/TuningTable.h"

namespace {
// Returns false so that a check can fail in a single return statement. The reason is a string
// literal and needs no freeing.
bool Fail(Recording* out, const char** reason, const char* text) {
    out->settings.Clear();
    out->events.Clear();
    *reason = text;
    return false;
}

// A range test, which relies on the kinds being numbered without gaps from key down to quit.
bool IsKnownKind(uint16_t kind) { return kind >= kRecordingKeyDown && kind <= kRecordingQuit; }

bool IsKnownType(uint32_t type) { return type == kTuningBool || type == kTuningInt || type == kTuningFloat; }
}  // namespace

bool ParseRecording(const uint8_t* data, size_t size, Recording* out, const char** reason) {
    out->settings.Clear();
    out->events.Clear();
    // The size is tested first, so the comparison and the header reads below stay within the data.
    if (size < kRecordingHeaderSize || std::memcmp(data, kRecordingMagic, 4) != 0)
        return Fail(out, reason, "not a recording");
    if (data[4] != kRecordingVersion) return Fail(out, reason, "unknown version");
    if (ReadLE16(data + 6) != 0) return Fail(out, reason, "bad header padding");
    uint32_t settingCount = data[5];
    uint32_t eventCount = ReadLE32(data + 8);
    if (eventCount > kRecordingMaxEvents) return Fail(out, reason, "too many events");

    size_t at = kRecordingHeaderSize;
    for (uint32_t i = 0; i < settingCount; ++i) {
        // The cursor never passes size, so this unsigned subtraction cannot wrap round.
        if (size - at < 2) return Fail(out, reason, "setting past the end");
        RecordingSetting setting{};
        setting.type = data[at];
        size_t length = data[at + 1];
        if (!IsKnownType(setting.type)) return Fail(out, reason, "unknown setting type");
        if (length == 0 || length > kRecordingMaxKeyLength) return Fail(out, reason, "bad key length");
        at += 2;
        // Covers the key and its 4-byte value together: a 5-byte key needs 9 more bytes here, 11
        // with the type and length.
        if (size - at < length + 4) return Fail(out, reason, "setting past the end");
        if (std::memchr(data + at, 0, length) != nullptr) return Fail(out, reason, "key holds a zero");
        std::memcpy(setting.key, data + at, length);
        // The length is at most 63 and the array holds 64, so the terminator fits.
        setting.key[length] = '\0';
        at += length;
        setting.value = ReadLE32(data + at);
        at += 4;
        if (setting.type == kTuningBool && setting.value > 1) return Fail(out, reason, "bool setting not 0 or 1");
        out->settings.Append(setting);
    }

    // Division rounds down, so a remainder is left to the next check: with 30 bytes left and 2
    // events, 30 / 12 = 2 passes here, but 30 is not 24 and the file is refused.
    if ((size - at) / kRecordingEventSize < eventCount) return Fail(out, reason, "events past the end");
    if (size - at != static_cast<size_t>(eventCount) * kRecordingEventSize)
        return Fail(out, reason, "bytes after the last event");
    // Reserved only after the count has been matched to the bytes, so a damaged count cannot ask
    // for needless memory.
    out->events.Reserve(static_cast<int>(eventCount));
    uint32_t lastStep = 0;
    for (uint32_t i = 0; i < eventCount; ++i, at += kRecordingEventSize) {
        RecordingEvent event;
        event.step = ReadLE32(data + at);
        event.kind = ReadLE16(data + at + 4);
        event.value = ReadLE32(data + at + 8);
        if (!IsKnownKind(event.kind)) return Fail(out, reason, "unknown event kind");
        if (ReadLE16(data + at + 6) != 0) return Fail(out, reason, "bad event padding");
        if (event.kind == kRecordingQuit && event.value != 0) return Fail(out, reason, "quit value not 0");
        // Events of the same step are allowed and keep their order in the file.
        if (event.step < lastStep) return Fail(out, reason, "events out of step order");
        lastStep = event.step;
        out->events.Append(event);
    }
    return true;
}
