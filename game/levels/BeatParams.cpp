/*
 * Copies beat parameters by type and gives word, float and byte views of the same twelve words.
 * Every view goes through range checks, and bytes are picked by shifting, so their numbering does
 * not depend on the machine's byte order.
 */
#include "game/levels/BeatParams.h"

#include <cstring>

#include "engine/core/Str.h"

namespace {

// How many words after the type word each type keeps (type 15 keeps its name instead).
int KeptWords(int32_t type) {
    switch (type) {
        case 1:
        case 19:
        case 82:
            return 1;
        case 9:
        case 18:
        case 95:
            return 2;
        case 12:
        case 30:
            return 3;
        case 13:
            return kBeatParamsWordCount;
        default:
            return 0;
    }
}

void CopyMenuName(BeatParams& dst, const BeatParams& src) {
    // One byte longer than the field, so a name with no zero in its 32 bytes is still terminated
    // before it is copied.
    char name[kBeatParamsMenuNameSize + 1];
    for (int i = 0; i < kBeatParamsMenuNameSize; ++i)
        name[i] = static_cast<char>(src.GetByte(kBeatParamsMenuNameAt + i));
    name[kBeatParamsMenuNameSize] = '\0';
    // A name that fills its bytes does not fit: the bounded copy reports it.
    char copy[kBeatParamsMenuNameSize];
    StrCopyOrDie(copy, name, kBeatParamsMenuNameSize);
    // Stops at the terminator: Assign has already zeroed dst, so bytes after the name in src are
    // not carried over.
    for (int i = 0; copy[i] != '\0'; ++i) dst.SetByte(kBeatParamsMenuNameAt + i, static_cast<uint8_t>(copy[i]));
}

}  // namespace

void BeatParams::Assign(BeatParams& dst, const BeatParams* src) {
    // src must not be dst, because dst is cleared before src is read.
    dst = BeatParams();
    if (src == nullptr) return;
    dst.type = src->type;
    if (src->type == 15) {
        CopyMenuName(dst, *src);
        dst.SetByte(kBeatParamsFollowByteAt, src->GetByte(kBeatParamsFollowByteAt));
        return;
    }
    int kept = KeptWords(src->type);
    for (int n = 1; n <= kept; ++n) dst.SetWord(n, src->GetWord(n));
}

uint32_t BeatParams::GetWord(int n) const { return n >= 1 && n <= kBeatParamsWordCount ? words[n - 1] : 0; }

float BeatParams::GetFloat(int n) const {
    uint32_t word = GetWord(n);
    float value;
    // Copies the bits, not the number: word 0x3F800000 reads as 1.0.
    std::memcpy(&value, &word, sizeof value);
    return value;
}

void BeatParams::SetWord(int n, uint32_t value) {
    if (n >= 1 && n <= kBeatParamsWordCount) words[n - 1] = value;
}

void BeatParams::SetFloat(int n, float value) {
    uint32_t word;
    std::memcpy(&word, &value, sizeof word);
    SetWord(n, word);
}

uint8_t BeatParams::GetByte(int offset) const {
    if (offset < 4 || offset >= kBeatParamsSize) return 0;
    int at = offset - 4;
    // Offset 9 gives at 5, which is bits 8 to 15 of words[1].
    return static_cast<uint8_t>(words[at / 4] >> (8 * (at % 4)));
}

void BeatParams::SetByte(int offset, uint8_t value) {
    if (offset < 4 || offset >= kBeatParamsSize) return;
    int at = offset - 4;
    int shift = 8 * (at % 4);
    uint32_t& word = words[at / 4];
    // Clears the target byte first and leaves the word's other three as they were.
    word = (word & ~(0xFFu << shift)) | (static_cast<uint32_t>(value) << shift);
}
