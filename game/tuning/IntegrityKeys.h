#pragma once
// The keys the game's checksummed data files mix into their crc32 ahead of
// the bytes they cover, shared by the readers and the writers that make the
// files. A file whose covered bytes were changed and given a plain crc32 of
// themselves still fails its check. They guard against casual edits only:
// the keys ship in the program.

#include <cstdint>

// "Gameplay/tune.data": ahead of the value words.
constexpr uint8_t kTuneDataIntegrityBytes[4] = {0x5A, 0x74, 0x75, 0x6E};
// ".challenge" files: ahead of the header's music name, offsets and counts.
constexpr uint8_t kChallengeIntegrityBytes[4] = {0x5A, 0x63, 0x68, 0x6C};
