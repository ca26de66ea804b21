#pragma once
// The audio bank file, version 1: the 16-bit PCM of one group's events. All
// fields are little-endian and every offset counts from the first byte of
// the file.
//
// Header (92 bytes): magic "ZABK" at 0, version u32 at 4, sample rate in Hz
// u32 at 8, entry count u32 at 12, entry records' offset u32 at 16, sample
// data offset u32 at 20, sample data size in bytes u32 at 24, the group's
// name zero-terminated in 64 bytes at 28 (the rules of project names).
// Entry record (16 bytes): event id i32 at 0 (unique), channels u16 at 4,
// zero u16 at 6, offset of the first sample in the sample data u32 at 8
// (even), frame count u32 at 12. An entry's samples are frame count x
// channels signed 16-bit values, channels interleaved.

#include <cstddef>
#include <cstdint>

constexpr uint32_t kAudioBankMagic = 0x4B42415Au;  // "ZABK"
constexpr uint32_t kAudioBankVersion = 1;
constexpr size_t kAudioBankHeaderSize = 92;
constexpr size_t kAudioBankSampleRate = 8;
constexpr size_t kAudioBankEntryCount = 12;
constexpr size_t kAudioBankEntryTable = 16;
constexpr size_t kAudioBankDataOffset = 20;
constexpr size_t kAudioBankDataSize = 24;
constexpr size_t kAudioBankGroupName = 28;

constexpr size_t kAudioBankEntrySize = 16;
constexpr size_t kAudioBankEntryEvent = 0;
constexpr size_t kAudioBankEntryChannels = 4;
constexpr size_t kAudioBankEntryZero = 6;
constexpr size_t kAudioBankEntrySamples = 8;
constexpr size_t kAudioBankEntryFrames = 12;

constexpr uint32_t kAudioMinSampleRate = 8000;
constexpr uint32_t kAudioMaxSampleRate = 192000;
constexpr uint32_t kAudioMaxBankEntries = 65536;
