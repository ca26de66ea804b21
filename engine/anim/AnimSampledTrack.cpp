/*
 * Looks up fixed-size values by whole frame, without blending. Every getter goes through GetValue,
 * which copies the bytes that FindValue locates and zero-fills the rest. The integer getters then
 * assemble those bytes in little-endian order, whatever the byte order of the machine.
 */
#include "engine/anim/AnimSampledTrack.h"

#include <algorithm>
#include <cstring>

#include "engine/anim/AnimCurve.h"

AnimSampledTrack::~AnimSampledTrack() {
    delete[] frames;
    delete[] values;
}

const uint8_t* AnimSampledTrack::FindValue(int32_t frame) const {
    int32_t f = std::min(endFrame, std::max(startFrame, frame));
    int i = FindAnimKey(entryCount, f, [this](int32_t k) { return frames[k]; });
    // A frame before the first entry takes the first value. With entries at 0, 10 and 20, frame 14
    // picks entry 1, which is byte 4 for 4-byte values.
    if (i < 0) i = 0;
    return values + static_cast<size_t>(i) * valueSize;
}

void AnimSampledTrack::GetValue(void* out, size_t outSize, int32_t frame) const {
    size_t copied = std::min(outSize, static_cast<size_t>(valueSize));
    std::memcpy(out, FindValue(frame), copied);
    std::memset(static_cast<uint8_t*>(out) + copied, 0, outSize - copied);
}

namespace {

uint64_t ReadLittleEndian(const AnimSampledTrack& track, int32_t frame, size_t size) {
    uint8_t bytes[8];
    track.GetValue(bytes, size, frame);
    uint64_t value = 0;
    // Runs from the highest byte down: 34 12 in hex becomes 0x12, then 0x1234.
    for (size_t i = size; i-- > 0;) value = (value << 8) | bytes[i];
    return value;
}

}  // namespace

uint16_t AnimSampledTrack::GetValue16(int32_t frame) const {
    return static_cast<uint16_t>(ReadLittleEndian(*this, frame, 2));
}

uint32_t AnimSampledTrack::GetValue32(int32_t frame) const {
    return static_cast<uint32_t>(ReadLittleEndian(*this, frame, 4));
}

uint64_t AnimSampledTrack::GetValue64(int32_t frame) const { return ReadLittleEndian(*this, frame, 8); }
