#pragma once
// The recording file that a whole-program run plays: the tuned settings the
// run needs (applied by key before the game starts) and input events keyed by
// fixed-step number. Little-endian, read field by field:
//
//   0   4 bytes  "ZREC"
//   4   u8       version (kRecordingVersion)
//   5   u8       number of settings
//   6   u16      0
//   8   u32      number of events
//   12  settings, each: u8 type (TuningType: 0 bool, 5 int, 7 float),
//       u8 key length 1..kRecordingMaxKeyLength, the key's bytes (no zero),
//       u32 value (a bool is 0 or 1)
//   then events, 12 bytes each, in non-decreasing step:
//       u32 step, u16 kind (RecordingEventKind), u16 0, u32 value
//
// Nothing may follow the last event.

#include <cstddef>
#include <cstdint>

constexpr uint8_t kRecordingMagic[4] = {'Z', 'R', 'E', 'C'};
constexpr uint8_t kRecordingVersion = 1;
constexpr size_t kRecordingHeaderSize = 12;
constexpr size_t kRecordingEventSize = 12;
constexpr size_t kRecordingMaxKeyLength = 63;
// Events a file may hold: about an hour of a key every step.
constexpr uint32_t kRecordingMaxEvents = 1u << 18;

enum RecordingEventKind : uint16_t {
    // value: a key code of the input events (letters upper case), no modifier flags.
    kRecordingKeyDown = 1,
    kRecordingKeyUp = 2,
    // value: a number naming the capture. The frame drawn after the step is
    // saved as "capture-<value>.tga" in the per-user data directory.
    kRecordingCapture = 3,
    // The program quits as on a window close (exit code 0); value 0, unused.
    kRecordingQuit = 4,
};
