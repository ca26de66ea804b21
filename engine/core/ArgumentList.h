#pragma once
// A command-line style list of blank-separated tokens in one 512-byte buffer,
// from which start-up code takes named options: "-name value", "-name=value"
// and bare "-name" flags, names matched ignoring case. Every option read is
// taken out of the list, so what remains is what nobody claimed.
//
// Tokens point into the buffer. A token taken out leaves its text behind, so
// a value returned by TakeOption stays valid until the next Parse, Append,
// Clear or copy. Overflowing the buffer is fatal through StrCopyOrDie.

#include "engine/core/DynArray.h"

class ArgumentList {
public:
    static constexpr int kBufferSize = 512;

    ArgumentList();
    // Parse(text).
    explicit ArgumentList(const char* text);
    // Each text, unsplit, becomes one token.
    ArgumentList(int count, const char* const* texts);
    ArgumentList(const ArgumentList& other);
    ArgumentList& operator=(const ArgumentList& other);

    // Copies the other's text up to the end of its last token and the tokens
    // at the same offsets.
    void CopyFrom(const ArgumentList& other);
    // Copies text into the buffer and splits it at blanks, tabs, carriage
    // returns and line feeds; runs of separators give no empty tokens.
    void Parse(const char* text);
    // No text and no tokens.
    void Clear();
    // Adds text as one token, unsplit, behind the last token (or as the whole
    // content when the list is empty).
    void Append(const char* text);
    // Formats into 128 bytes (longer output is cut at 127 characters), then Append.
    void AppendFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Takes count tokens out from index on; the rest keep their order.
    void RemoveTokens(int index, int count);

    // Names are given without the leading '-'.
    //
    // The value of the first "-name value" (a following token, whatever it
    // is) or "-name=value" (a non-empty value), taken out of the list; null
    // when there is none. A "-name" without a following token does not count.
    const char* TakeOption(const char* name);
    // False, out untouched, when absent; else copies the value (fatal when it
    // does not fit size bytes).
    bool GetString(char* out, int size, const char* name);
    // False when absent; else *out = the value as a base-10 integer (0 when
    // it does not start with a number).
    bool GetInt(int* out, const char* name);
    // False when absent; "true"/"yes" give true and "false"/"no" false, any
    // case. Any other value gives false with *out untouched; the option is
    // taken out all the same.
    bool GetBool(bool* out, const char* name);
    // True, and the token taken out, when a whole token is "-name" (any case).
    bool HasFlag(const char* name);

    int Num() const { return m_tokens.Num(); }
    const char* Token(int index) const { return m_tokens[index]; }
    // Offset just behind the last token's text (the text's length when empty).
    int GetTextLength() const;
    // The tokens joined with single blanks; fatal when they do not fit size bytes.
    void ToString(char* out, int size) const;

private:
    // Copies text to offset and adds it as a token; fatal when it does not fit.
    void AddTokenAt(int offset, const char* text);
    // Offset one byte behind the terminator of the last token.
    int EndOfLastToken() const;

    char m_buffer[kBufferSize];
    DynArray<char*> m_tokens;
};
