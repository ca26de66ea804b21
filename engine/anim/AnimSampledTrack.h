#pragma once
// Fixed-size values stepped by whole frames (visibility flags, mesh masks):
// the value of the last entry at or before a frame holds until the next.

#include <cstddef>
#include <cstdint>

struct AnimSampledTrack {
    AnimSampledTrack() = default;
    // Frees frames and values.
    ~AnimSampledTrack();
    AnimSampledTrack(const AnimSampledTrack&) = delete;
    AnimSampledTrack& operator=(const AnimSampledTrack&) = delete;

    // Copies the value in force at frame (clamped to the start and end
    // frames) into out: valueSize bytes, cut to outSize; a shorter value is
    // padded with zeros to outSize.
    void GetValue(void* out, size_t outSize, int32_t frame) const;
    // The value as stored (little-endian) for tracks of 2-, 4- and 8-byte
    // values; a shorter value reads as zero-extended.
    uint16_t GetValue16(int32_t frame) const;
    uint32_t GetValue32(int32_t frame) const;
    uint64_t GetValue64(int32_t frame) const;

    int32_t* frames = nullptr;  // owned; ascending
    uint8_t* values = nullptr;  // owned; entryCount values of valueSize bytes
    int32_t entryCount = 0;     // at least 1 when loaded
    int32_t startFrame = 0;
    int32_t endFrame = 0;
    uint32_t valueSize = 0;

private:
    const uint8_t* FindValue(int32_t frame) const;
};
