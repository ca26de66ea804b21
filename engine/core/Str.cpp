/*
 * Copies, appends, formats and compares C strings without writing past a given capacity. Copying
 * and appending both end in StrCopy, and formatting ends in StrFormatV, so the rules for cutting
 * and terminating live in those two. The OrDie forms act on the same result and raise the fatal
 * error only after the cut text has been written.
 */
#include "engine/core/Str.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "engine/platform/os/FatalError.h"

bool StrCopy(char* dst, const char* src, int size) {
    size_t length = strlen(src);
    // One byte is kept for the terminator: size 4 leaves room 3, so "texture" becomes "tex" and
    // the result is false. With size 0 this would wrap to a huge room, hence the minimum of 1.
    size_t room = static_cast<size_t>(size) - 1;
    size_t count = length < room ? length : room;
    // memmove allows src to overlap dst.
    memmove(dst, src, count);
    dst[count] = '\0';
    return length <= room;
}

void StrCopyOrDie(char* dst, const char* src, int size) {
    if (!StrCopy(dst, src, size))
        FatalError("string: failed to copy string '%s' (%d < %d)", src, size, static_cast<int>(strlen(src)));
}

namespace {
// Room left in dst for an append, terminator included; at least 1.
int AppendRoom(const char* dst, int size) {
    // The scan stops at size - 1, so a dst without a terminator counts as full and still gets room
    // 1, enough for StrCopy to terminate it.
    int length = static_cast<int>(strnlen(dst, static_cast<size_t>(size - 1)));
    return size - length;
}
}  // namespace

bool StrAppend(char* dst, const char* src, int size) {
    int room = AppendRoom(dst, size);
    // size - room is the old length: "abc" in 8 bytes has room 5, so the copy starts at index 3,
    // on the old terminator.
    return StrCopy(dst + (size - room), src, room);
}

void StrAppendOrDie(char* dst, const char* src, int size) {
    int room = AppendRoom(dst, size);
    if (!StrCopy(dst + (size - room), src, room))
        FatalError("string: failed to copy string '%s' (%d < %d)", src, room, static_cast<int>(strlen(src)));
}

// Uses up args, so a caller that needs them again must copy them first.
bool StrFormatV(char* dst, int size, const char* format, va_list args) {
    int written = vsnprintf(dst, static_cast<size_t>(size), format, args);
    if (written < 0) {
        // After a formatting error the contents of dst cannot be relied on, so it becomes empty
        // text.
        dst[0] = '\0';
        return false;
    }
    // Writes the last byte even when the output is short, so size must not exceed the real array.
    dst[size - 1] = '\0';
    // vsnprintf returns the full length the output needed, without terminator: with size 8, 7
    // characters fit and 8 are cut.
    return written < size;
}

bool StrFormat(char* dst, int size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    bool fitted = StrFormatV(dst, size, format, args);
    va_end(args);
    return fitted;
}

void StrFormatOrDie(char* dst, int size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    bool fitted = StrFormatV(dst, size, format, args);
    va_end(args);
    if (!fitted) FatalError("string: failed to copy formatted string '%s'", format);
}

char* StrDuplicate(const char* s, int* outSize) {
    size_t bytes = strlen(s) + 1;
    char* copy = new char[bytes];
    memcpy(copy, s, bytes);
    if (outSize != nullptr) *outSize = static_cast<int>(bytes);
    return copy;
}

bool StrEqual(const char* a, const char* b) { return strcmp(a, b) == 0; }
int StrCompareNoCase(const char* a, const char* b) { return strcasecmp(a, b); }
bool StrEqualNoCase(const char* a, const char* b) { return strcasecmp(a, b) == 0; }
bool StrNEqual(const char* a, const char* b, int n) { return strncmp(a, b, static_cast<size_t>(n)) == 0; }
bool StrNEqualNoCase(const char* a, const char* b, int n) { return strncasecmp(a, b, static_cast<size_t>(n)) == 0; }

bool StrEqualAny(const char* s, ...) {
    va_list args;
    va_start(args, s);
    bool found = false;
    // After a match the loop step still reads one more argument before found ends it. That is at
    // most the closing null, since the match itself was not null.
    for (const char* candidate = va_arg(args, const char*); candidate != nullptr && !found;
         candidate = va_arg(args, const char*))
        found = strcmp(s, candidate) == 0;
    va_end(args);
    return found;
}

bool StrEqualAnyNoCase(const char* s, ...) {
    va_list args;
    va_start(args, s);
    bool found = false;
    for (const char* candidate = va_arg(args, const char*); candidate != nullptr && !found;
         candidate = va_arg(args, const char*))
        found = strcasecmp(s, candidate) == 0;
    va_end(args);
    return found;
}

bool StrContainsAnyOf(const char* s, const char* set) {
    // strchr also finds the terminator of set, so the loop has to end before passing it the one of
    // s.
    for (; *s != '\0'; ++s)
        if (strchr(set, *s) != nullptr) return true;
    return false;
}

void StrRemoveChars(char* s, const char* set) {
    // out never gets ahead of s, so no character is overwritten before it is read: "a-b-c" without
    // "-" becomes "abc".
    char* out = s;
    for (; *s != '\0'; ++s)
        if (strchr(set, *s) == nullptr) *out++ = *s;
    *out = '\0';
}

bool StrGetPrefix(char* out, int size, const char* s) {
    const char* colon = strchr(s, ':');
    if (colon == nullptr) return false;
    int length = static_cast<int>(colon - s);
    // Equal is already too long because of the terminator: "base" needs size 5. A text starting
    // with ':' gives an empty prefix and true.
    if (length >= size) return false;
    memcpy(out, s, static_cast<size_t>(length));
    out[length] = '\0';
    return true;
}
