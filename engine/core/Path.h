#pragma once
// The engine's fixed path buffer and path operations on '/'-separated text.
//
// Path holds at most 511 characters and its terminator. It is a plain value
// type: copy it, keep it on the stack or inside records. The text functions
// below work on any zero-terminated text, not only on a Path.

#include "engine/core/DynArray.h"

constexpr int kPathSize = 512;

struct Path {
    // All bytes zero.
    Path();
    // All bytes zero, then the text; fatal when it is longer than 511 characters.
    explicit Path(const char* text);

    // Replaces the text; fatal when it is longer than 511 characters.
    void Assign(const char* text);
    // printf-style write; longer output is cut at 511 characters without error.
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Joins part behind a '/' (no '/' when the path is empty); fatal when the
    // result does not fit.
    void Append(const char* part);
    bool IsEmpty() const { return text[0] == '\0'; }

    char text[kPathSize];
};

// One element of a split path, pointing into the split text (not a copy). A
// separator stands for a whole run of slashes and has length 1.
struct PathComponent {
    const char* start;
    int length;
};

bool IsAbsolutePath(const char* text);
// True when text contains a '/'.
bool HasDirectoryPart(const char* text);
// The part after the last '/', or text itself.
const char* GetFileNamePart(const char* text);
// The part after the last '.' of the file name, or null when the file name has
// no '.'; dots in directory names do not count.
const char* GetExtension(const char* text);
// GetExtension equals ext (without the dot), ignoring case.
bool HasExtension(const char* text, const char* ext);
// The text before the last '/' into out: "/" when that is the first
// character, "." when there is no '/'. False, out untouched, when it does not fit.
bool GetDirectoryPart(char* out, int size, const char* text);
// As GetDirectoryPart; fatal "string: failed to copy directory: dst too small".
void GetDirectoryPartOrDie(char* out, int size, const char* text);
// Replaces what follows the file name's last '.' by ext, or appends "." and
// ext; the whole stays within size bytes. False when it did not fit.
bool ReplaceExtension(char* text, int size, const char* ext);
// As ReplaceExtension; fatal "string: failed to replace extension".
void ReplaceExtensionOrDie(char* text, int size, const char* ext);
// Cuts text at its last '.', wherever it is (a dot in a directory name counts
// too), and returns where the dot was, or null when there is none.
char* StripExtension(char* text);

// Splits text into components and folds "." and "..". Fatal "file: invalid
// path: %s" when a ".." climbs above the root of an absolute path. The
// components stay valid while text is unchanged.
void SplitPath(DynArray<PathComponent>& components, const char* text);
// Rewrites text in place from its folded components: "a//b/./c/../d" gives "a/b/d".
void NormalizePath(char* text);
// The part of path below base (components compared ignoring case), "." when
// both name the same place, or null when path is not below base. The result
// points into path or to a static ".".
const char* GetRelativePath(const char* path, const char* base);
bool IsPathUnder(const char* path, const char* base);
// Both name the same path, component by component, ignoring case.
bool PathsEqual(const char* a, const char* b);
