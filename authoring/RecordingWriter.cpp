/*
 * Gathers settings and timed input events in memory and serialises them as a header, the settings
 * and then the events. The typed setters all go through Set, and the event methods through Add, so
 * events may be added in any order of steps. Build sorts a copy and changes nothing, so it can be
 * called again after more has been added.
 */
#include "authoring/RecordingWriter.h"

#include <algorithm>
#include <cstring>

#include "authoring/ByteWriter.h"
#include "game/app/RecordingFormat.h"
#include "game/tuning/TuningTable.h"

// The key is cut before the search, so keys that agree up to the maximum length share one setting.
// The latest type and value win, but the setting keeps its first place in the list.
void RecordingWriter::Set(uint8_t type, const std::string& key, uint32_t value) {
    std::string cut = key.substr(0, kRecordingMaxKeyLength);
    for (Setting& setting : m_settings) {
        if (setting.key == cut) {
            setting.type = type;
            setting.value = value;
            return;
        }
    }
    m_settings.push_back({type, cut, value});
}

void RecordingWriter::SetBool(const std::string& key, bool value) { Set(kTuningBool, key, value ? 1u : 0u); }

void RecordingWriter::SetInt(const std::string& key, int32_t value) {
    Set(kTuningInt, key, static_cast<uint32_t>(value));
}

// Stores the bit pattern, not a converted number: 1.0f becomes 0x3F800000.
void RecordingWriter::SetFloat(const std::string& key, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    Set(kTuningFloat, key, bits);
}

void RecordingWriter::Add(uint32_t step, uint16_t kind, uint32_t value) { m_events.push_back({step, kind, value}); }

void RecordingWriter::KeyDown(uint32_t step, uint32_t key) { Add(step, kRecordingKeyDown, key); }
void RecordingWriter::KeyUp(uint32_t step, uint32_t key) { Add(step, kRecordingKeyUp, key); }

// Tap(10, key, 3) presses at step 10 and releases at 13.
void RecordingWriter::Tap(uint32_t step, uint32_t key, uint32_t steps) {
    KeyDown(step, key);
    KeyUp(step + steps, key);
}

void RecordingWriter::Capture(uint32_t step, uint32_t frame) { Add(step, kRecordingCapture, frame); }
void RecordingWriter::Quit(uint32_t step) { Add(step, kRecordingQuit, 0); }

std::string RecordingWriter::Build() const {
    std::vector<Event> events = m_events;
    // The sort has to be stable: events of one step keep their call order, so a tap of 0 steps
    // still presses before it releases.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.step < b.step; });
    ByteWriter out;
    out.Bytes(kRecordingMagic, 4);
    out.U8(kRecordingVersion);
    // The count has one byte, which can express up to 255 settings.
    out.U8(static_cast<uint8_t>(m_settings.size()));
    out.U16(0);
    out.U32(static_cast<uint32_t>(events.size()));
    for (const Setting& setting : m_settings) {
        out.U8(setting.type);
        out.U8(static_cast<uint8_t>(setting.key.size()));
        out.Bytes(setting.key);
        out.U32(setting.value);
    }
    // Twelve bytes per event, including two zero bytes after the kind.
    for (const Event& event : events) {
        out.U32(event.step);
        out.U16(event.kind);
        out.U16(0);
        out.U32(event.value);
    }
    return out.Data();
}

bool RecordingWriter::WriteTo(const std::string& path, std::string* error) const {
    ByteWriter out;
    out.Bytes(Build());
    if (out.WriteTo(path)) return true;
    *error = "cannot write " + path;
    return false;
}
