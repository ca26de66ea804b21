/*
 * Builds and takes apart paths purely as text, without asking the file system. The Path methods
 * write into their fixed buffer through the bounded string functions: Assign and Append stop the
 * program on a cut, Format accepts it. The extension functions look for a dot only behind the last
 * slash, except StripExtension. Pointers handed back lead into the caller's text and last no
 * longer than it does.
 */
#include "engine/core/Path.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "engine/core/Str.h"
#include "engine/platform/os/FatalError.h"

Path::Path() { memset(text, 0, sizeof text); }

Path::Path(const char* source) {
    memset(text, 0, sizeof text);
    StrCopyOrDie(text, source, kPathSize);
}

// Unlike after construction, bytes behind the new terminator keep the older text, so Paths must be
// compared as strings, not as raw memory.
void Path::Assign(const char* source) { StrCopyOrDie(text, source, kPathSize); }

void Path::Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    StrFormatV(text, kPathSize, format, args);
    va_end(args);
}

void Path::Append(const char* part) {
    if (IsEmpty()) {
        Assign(part);
        return;
    }
    // The old text is an argument of the write, so it must not be the destination.
    Path old = *this;
    StrFormatOrDie(text, kPathSize, "%s/%s", old.text, part);
}

bool IsAbsolutePath(const char* text) { return text[0] == '/'; }

bool HasDirectoryPart(const char* text) { return strchr(text, '/') != nullptr; }

const char* GetFileNamePart(const char* text) {
    const char* slash = strrchr(text, '/');
    return slash != nullptr ? slash + 1 : text;
}

const char* GetExtension(const char* text) {
    const char* dot = strrchr(GetFileNamePart(text), '.');
    return dot != nullptr ? dot + 1 : nullptr;
}

bool HasExtension(const char* text, const char* ext) {
    const char* extension = GetExtension(text);
    return extension != nullptr && strcasecmp(extension, ext) == 0;
}

bool GetDirectoryPart(char* out, int size, const char* text) {
    const char* slash = strrchr(text, '/');
    if (slash == nullptr) return StrCopy(out, ".", size);
    if (slash == text) return StrCopy(out, "/", size);
    int count = static_cast<int>(slash - text);
    // The terminator needs a byte too: the directory of "maps/a" has 4 characters and needs size
    // 5.
    if (count >= size) return false;
    // memmove lets out be text itself, which cuts the path in place.
    memmove(out, text, static_cast<size_t>(count));
    out[count] = '\0';
    return true;
}

void GetDirectoryPartOrDie(char* out, int size, const char* text) {
    if (!GetDirectoryPart(out, size, text)) FatalError("string: failed to copy directory: dst too small");
}

bool ReplaceExtension(char* text, int size, const char* ext) {
    char* dot = strrchr(const_cast<char*>(GetFileNamePart(text)), '.');
    if (dot != nullptr) {
        // The dot is kept: in "maps/a.tga" it is at index 6, so the new extension starts at 7 with
        // size - 7 bytes left.
        int keep = static_cast<int>(dot - text) + 1;
        return StrCopy(text + keep, ext, size - keep);
    }
    int length = static_cast<int>(strlen(text));
    // Needs room for the dot and the terminator. Failing here leaves text unchanged, while a
    // failed append below leaves the dot and a cut extension.
    if (length + 1 >= size) return false;
    text[length] = '.';
    text[length + 1] = '\0';
    return StrAppend(text, ext, size);
}

void ReplaceExtensionOrDie(char* text, int size, const char* ext) {
    if (!ReplaceExtension(text, size, ext)) FatalError("string: failed to replace extension");
}

char* StripExtension(char* text) {
    // Deliberately the last dot of the whole text, not of the file name:
    // "dir.d/file" becomes "dir".
    char* dot = strrchr(text, '.');
    if (dot != nullptr) *dot = '\0';
    return dot;
}
