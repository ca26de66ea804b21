#pragma once
// Writes recording files (game/app/RecordingFormat.h): settings by tuning key
// and input events by fixed-step number, for the whole-program tests.

#include <cstdint>
#include <string>
#include <vector>

class RecordingWriter {
public:
    // A key set again keeps its place and takes the new value. Keys are cut
    // to kRecordingMaxKeyLength bytes.
    void SetBool(const std::string& key, bool value);
    void SetInt(const std::string& key, int32_t value);
    void SetFloat(const std::string& key, float value);

    // Events; the file holds them in step order, those of one step in the
    // order they were added.
    void KeyDown(uint32_t step, uint32_t key);
    void KeyUp(uint32_t step, uint32_t key);
    // Down at step, up `steps` steps later.
    void Tap(uint32_t step, uint32_t key, uint32_t steps = 1);
    void Capture(uint32_t step, uint32_t frame);
    void Quit(uint32_t step);

    std::string Build() const;
    // False with a reason in *error.
    bool WriteTo(const std::string& path, std::string* error) const;

private:
    struct Setting {
        uint8_t type;
        std::string key;
        uint32_t value;
    };
    struct Event {
        uint32_t step;
        uint16_t kind;
        uint32_t value;
    };
    void Set(uint8_t type, const std::string& key, uint32_t value);
    void Add(uint32_t step, uint16_t kind, uint32_t value);

    std::vector<Setting> m_settings;
    std::vector<Event> m_events;
};
