/*
 * Keeps start-up options as pointers into one fixed text buffer. Parse writes terminators over the
 * separators, so each token is a C string in place, and Append adds further ones behind the last.
 * TakeOption finds a named value and drops its tokens; GetString, GetInt and GetBool convert what
 * it returns, while HasFlag searches for bare flags itself. Tokens stay in ascending buffer order,
 * which EndOfLastToken relies on to find the free space.
 */
#include "engine/core/ArgumentList.h"

#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "engine/core/Str.h"
#include "engine/platform/os/FatalError.h"

namespace {
constexpr int kFormatSize = 128;

bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// StrCopyOrDie for the room left in the buffer, which may be none at all.
void CopyIntoRoom(char* dst, const char* src, int room) {
    // Room is 0 when the last token's terminator sits in byte 511, the buffer's last: the next
    // offset is then 512.
    if (room < 1) FatalError("string: failed to copy string '%s' (%d < %d)", src, room, static_cast<int>(strlen(src)));
    StrCopyOrDie(dst, src, room);
}
}  // namespace

// The other constructors delegate here, since CopyFrom and GetTextLength run strlen on the buffer
// when there are no tokens.
ArgumentList::ArgumentList() { m_buffer[0] = '\0'; }

ArgumentList::ArgumentList(const char* text) : ArgumentList() { Parse(text); }

ArgumentList::ArgumentList(int count, const char* const* texts) : ArgumentList() {
    int offset = 0;
    for (int i = 0; i < count; ++i) {
        AddTokenAt(offset, texts[i]);
        offset = EndOfLastToken();
    }
}

ArgumentList::ArgumentList(const ArgumentList& other) : ArgumentList() { CopyFrom(other); }

ArgumentList& ArgumentList::operator=(const ArgumentList& other) {
    CopyFrom(other);
    return *this;
}

void ArgumentList::CopyFrom(const ArgumentList& other) {
    if (this == &other) return;
    // Text behind the last token is not copied. Without tokens, the buffer's first string and its
    // terminator are.
    int length = other.m_tokens.IsEmpty() ? static_cast<int>(strlen(other.m_buffer)) + 1 : other.EndOfLastToken();
    memcpy(m_buffer, other.m_buffer, static_cast<size_t>(length));
    m_tokens.Empty();
    // Token pointers are rebased: one at offset 5 of the other's buffer becomes offset 5 of this
    // one. Copied as they are, they would point into the other object.
    for (const char* token : other.m_tokens) m_tokens.Append(m_buffer + (token - other.m_buffer));
}

void ArgumentList::Parse(const char* text) {
    StrCopyOrDie(m_buffer, text, kBufferSize);
    m_tokens.Empty();
    char* cursor = m_buffer;
    while (*cursor != '\0') {
        // For "a  b" both blanks become terminators and the tokens start at offsets 0 and 3.
        if (IsSeparator(*cursor)) {
            *cursor++ = '\0';
            continue;
        }
        m_tokens.Append(cursor);
        while (*cursor != '\0' && !IsSeparator(*cursor)) ++cursor;
    }
}

void ArgumentList::Clear() {
    m_buffer[0] = '\0';
    m_tokens.Empty();
}

void ArgumentList::Append(const char* text) {
    if (m_tokens.IsEmpty()) {
        AddTokenAt(0, text);
        return;
    }
    AddTokenAt(EndOfLastToken(), text);
}

void ArgumentList::AppendFormat(const char* format, ...) {
    char text[kFormatSize];
    va_list args;
    va_start(args, format);
    StrFormatV(text, kFormatSize, format, args);  // cut output is wanted here
    va_end(args);
    Append(text);
}

void ArgumentList::RemoveTokens(int index, int count) {
    if (count < 1 || index < 0) return;
    // The index stays put because the list closes up after each removal. A count past the end
    // stops at the last token.
    for (int i = 0; i < count && index < m_tokens.Num(); ++i) m_tokens.RemoveIndex(index);
}

const char* ArgumentList::TakeOption(const char* name) {
    const int length = static_cast<int>(strlen(name));
    for (int i = 0; i < m_tokens.Num(); ++i) {
        const char* token = m_tokens[i];
        // Only the first length characters are compared, so "-volume=3" also passes for the name
        // "vol". The rest decides: "ume=3" is neither empty nor starts with '=', so the search
        // goes on, while for "volume" the rest "=3" gives "3".
        if (token[0] != '-' || !StrNEqualNoCase(token + 1, name, length)) continue;
        const char* rest = token + 1 + length;
        if (rest[0] == '\0' && i + 1 < m_tokens.Num()) {
            const char* value = m_tokens[i + 1];
            // Drops only the pointers; the text stays in the buffer, so value can still be
            // returned.
            RemoveTokens(i, 2);
            return value;
        }
        if (rest[0] == '=' && rest[1] != '\0') {
            RemoveTokens(i, 1);
            return rest + 1;
        }
        // A longer name, an empty value or a last "-name": keep looking.
    }
    return nullptr;
}

bool ArgumentList::GetString(char* out, int size, const char* name) {
    const char* value = TakeOption(name);
    if (value == nullptr) return false;
    StrCopyOrDie(out, value, size);
    return true;
}

bool ArgumentList::GetInt(int* out, const char* name) {
    const char* value = TakeOption(name);
    if (value == nullptr) return false;
    long number = strtol(value, nullptr, 10);
    // Where long is wider than int, 3000000000 becomes 2147483647 instead of being cut to its low
    // bits.
    if (number > INT_MAX) number = INT_MAX;
    if (number < INT_MIN) number = INT_MIN;
    *out = static_cast<int>(number);
    return true;
}

bool ArgumentList::GetBool(bool* out, const char* name) {
    const char* value = TakeOption(name);
    if (value == nullptr) return false;
    if (StrEqualAnyNoCase(value, "true", "yes", nullptr)) {
        *out = true;
        return true;
    }
    if (StrEqualAnyNoCase(value, "false", "no", nullptr)) {
        *out = false;
        return true;
    }
    return false;
}

bool ArgumentList::HasFlag(const char* name) {
    for (int i = 0; i < m_tokens.Num(); ++i) {
        const char* token = m_tokens[i];
        // The whole token must match, so "-log=1" is no flag "log". For "-log 1" only "-log" is
        // taken and "1" stays in the list.
        if (token[0] == '-' && StrEqualNoCase(token + 1, name)) {
            RemoveTokens(i, 1);
            return true;
        }
    }
    return false;
}

int ArgumentList::GetTextLength() const {
    if (m_tokens.IsEmpty()) return static_cast<int>(strlen(m_buffer));
    // Counts the separators as they stood: "a  b" gives 4, though ToString writes the 3 characters
    // "a b".
    return EndOfLastToken() - 1;
}

void ArgumentList::ToString(char* out, int size) const {
    // The joined text is never longer than the buffer's: every token was
    // followed by at least its terminator there.
    char joined[kBufferSize];
    int length = 0;
    for (int i = 0; i < m_tokens.Num(); ++i) {
        if (i > 0) joined[length++] = ' ';
        const int tokenLength = static_cast<int>(strlen(m_tokens[i]));
        memcpy(joined + length, m_tokens[i], static_cast<size_t>(tokenLength));
        length += tokenLength;
    }
    joined[length] = '\0';
    StrCopyOrDie(out, joined, size);
}

void ArgumentList::AddTokenAt(int offset, const char* text) {
    CopyIntoRoom(m_buffer + offset, text, kBufferSize - offset);
    m_tokens.Append(m_buffer + offset);
}

// Needs at least one token; callers test for an empty list or have just added one. The last token
// is also the furthest in the buffer, as removal keeps the order.
int ArgumentList::EndOfLastToken() const {
    const char* last = m_tokens[m_tokens.Num() - 1];
    return static_cast<int>(last - m_buffer) + static_cast<int>(strlen(last)) + 1;
}
