#pragma once
// Bounded operations on zero-terminated byte strings in fixed-size arrays.
//
// Every size is the full capacity of the destination in bytes, terminator
// included, and must be at least 1. Every function leaves the destination
// terminated. The reporting forms cut and return false; the "OrDie" forms make
// the cut copy and then stop the program with FatalError, for places where a
// cut name would be a corrupt name.

#include <cstdarg>

// Copies src cut to size - 1 characters; true when all of src fitted.
bool StrCopy(char* dst, const char* src, int size);
// As StrCopy; when cut: fatal "string: failed to copy string '%s' (%d < %d)"
// with src, size and the length of src.
void StrCopyOrDie(char* dst, const char* src, int size);
// Appends src behind the text in dst, the whole cut to size bytes; true when
// all of src fitted.
bool StrAppend(char* dst, const char* src, int size);
// As StrAppend; when cut: fatal with the StrCopyOrDie message, giving the room
// that was left (size minus the old length of dst) and the length of src.
void StrAppendOrDie(char* dst, const char* src, int size);
// printf-style write cut to size - 1 characters; true when the output fitted
// and formatting did not fail.
bool StrFormat(char* dst, int size, const char* format, ...) __attribute__((format(printf, 3, 4)));
bool StrFormatV(char* dst, int size, const char* format, va_list args) __attribute__((format(printf, 3, 0)));
// As StrFormat; when cut or failed: fatal "string: failed to copy formatted
// string '%s'" with the format (not the output).
void StrFormatOrDie(char* dst, int size, const char* format, ...) __attribute__((format(printf, 3, 4)));
// A copy of s in a new array (array operator new; free it with delete[]); the
// byte count including the terminator goes to *outSize when given.
char* StrDuplicate(const char* s, int* outSize = nullptr);

bool StrEqual(const char* a, const char* b);
// Negative, 0 or positive like strcasecmp (ASCII case only).
int StrCompareNoCase(const char* a, const char* b);
bool StrEqualNoCase(const char* a, const char* b);
// The first n characters are equal.
bool StrNEqual(const char* a, const char* b, int n);
bool StrNEqualNoCase(const char* a, const char* b, int n);
// True when s equals one of the candidates; the list ends with a null pointer.
bool StrEqualAny(const char* s, ...) __attribute__((sentinel));
bool StrEqualAnyNoCase(const char* s, ...) __attribute__((sentinel));

// True when some character of s occurs in set (false for an empty s).
bool StrContainsAnyOf(const char* s, const char* set);
// Removes in place every character of s that occurs in set, keeping the order of the rest.
void StrRemoveChars(char* s, const char* set);
// The text before the first ':' of s into out when s has one and that text
// fits; otherwise false and out is left alone. "base:file" gives "base".
bool StrGetPrefix(char* out, int size, const char* s);
