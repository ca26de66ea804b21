// Splitting paths into components, folding "." and "..", and comparing paths
// component by component.

#include <cstring>
#include <strings.h>

#include "engine/core/Path.h"
#include "engine/platform/os/FatalError.h"

namespace {
// The empty name after a trailing '/' starts at the text's terminator, so it does not count as a
// separator.
bool IsSeparator(const PathComponent& component) { return component.start[0] == '/'; }

bool IsName(const PathComponent& component, const char* name) {
    return !IsSeparator(component) && component.length == static_cast<int>(strlen(name)) &&
           strncmp(component.start, name, static_cast<size_t>(component.length)) == 0;
}

// Names and separators alternate and the list ends with a name, which may be empty: "a//b" gives
// a, /, b and "a/" gives a, / and an empty name. A relative path thus has its names at even
// indices, an absolute one at odd indices. FoldComponents relies on this.
void SplitComponents(DynArray<PathComponent>& components, const char* text) {
    components.Empty();
    // Empty text gives no components at all, not one empty name.
    if (text[0] == '\0') return;
    const char* scan = text;
    for (;;) {
        if (*scan == '/') {
            components.Append(PathComponent{scan, 1});
            while (*scan == '/') ++scan;
        }
        PathComponent name{scan, 0};
        while (*scan != '\0' && *scan != '/') {
            ++name.length;
            ++scan;
        }
        components.Append(name);
        if (*scan != '/') break;
    }
}

// Removes count components from index on.
void RemoveComponents(DynArray<PathComponent>& components, int index, int count) {
    for (int i = 0; i < count; ++i) components.RemoveIndex(index);
}

// Removes components in place and keeps names and separators alternating, so the name before index
// i stays at i - 2. The text is needed only for the error message.
void FoldComponents(DynArray<PathComponent>& components, const char* text) {
    int i = 0;
    while (i < components.Num()) {
        const PathComponent& component = components[i];
        if (IsName(component, ".")) {
            if (i + 1 < components.Num()) {
                // Takes the "." with the separator behind it: "a/./b" becomes "a/b". The next name
                // moves to i, so i stays.
                RemoveComponents(components, i, 2);
            } else if (i >= 1 && components.Num() >= 3) {
                // A final "." goes with the separator before it: "a/." becomes "a". A lone "." and
                // "/." have too few components for this and stay.
                RemoveComponents(components, i - 1, 2);
            } else {
                ++i;
            }
        } else if (IsName(component, "..")) {
            if (i == 0) {
                // A relative path may begin by climbing.
                ++i;
            } else if (i == 1) {
                // A name at index 1 has only the root separator before it, so the path is absolute
                // and there is nothing to climb out of.
                FatalError("file: invalid path: %s", text);
            } else if (IsName(components[i - 2], "..")) {
                // A ".." that was kept cannot be cancelled by the next one: "../../a" stays as it
                // is.
                ++i;
            } else {
                // The separator behind ".." goes first, while i - 2 to i still index the name, its
                // separator and the "..". For "a/b/../c" i is 4: index 5 goes, then 2 to 4,
                // leaving "a/c", and the scan resumes at c with i = 2.
                if (i + 1 < components.Num()) components.RemoveIndex(i + 1);
                RemoveComponents(components, i - 2, 3);
                i -= 2;
            }
        } else {
            ++i;
        }
    }
}

// A trailing '/' names the same directory as the text without it, so the
// final empty name and the separator before it (unless that is the root) are
// dropped before paths are compared. Folding "a/b/.." leaves such a separator too.
void DropTrailingSlash(DynArray<PathComponent>& components) {
    int count = components.Num();
    // Lowering count here lets the next check see the new last component: "a/" shrinks to a, while
    // "/" keeps its root separator.
    if (count >= 2 && components[count - 1].length == 0) components.RemoveIndex(--count);
    if (count >= 2 && IsSeparator(components[count - 1])) components.RemoveIndex(count - 1);
}

bool ComponentsMatch(const PathComponent& a, const PathComponent& b) {
    if (IsSeparator(a) || IsSeparator(b)) return IsSeparator(a) && IsSeparator(b);
    return a.length == b.length && strncasecmp(a.start, b.start, static_cast<size_t>(a.length)) == 0;
}

void SplitForCompare(DynArray<PathComponent>& components, const char* text) {
    SplitPath(components, text);
    DropTrailingSlash(components);
}
}  // namespace

void SplitPath(DynArray<PathComponent>& components, const char* text) {
    SplitComponents(components, text);
    FoldComponents(components, text);
}

// A path that folds away completely becomes empty text: "a/.." gives "".
void NormalizePath(char* text) {
    DynArray<PathComponent> components;
    SplitPath(components, text);
    // Writing never overtakes reading: each component is written at or before
    // where it starts.
    char* out = text;
    for (const PathComponent& component : components) {
        if (IsSeparator(component)) {
            *out++ = '/';
        } else {
            // Old and new place can overlap, as when "bcd" in "a//bcd" moves from offset 3 to 2,
            // so this must be memmove.
            memmove(out, component.start, static_cast<size_t>(component.length));
            out += component.length;
        }
    }
    *out = '\0';
}

const char* GetRelativePath(const char* path, const char* base) {
    static const char kSamePlace[] = ".";
    DynArray<PathComponent> pathComponents;
    DynArray<PathComponent> baseComponents;
    SplitForCompare(pathComponents, path);
    SplitForCompare(baseComponents, base);
    int baseCount = baseComponents.Num();
    if (baseCount > pathComponents.Num()) return nullptr;
    // Whole components are compared, so "ab/c" is not below "a".
    for (int i = 0; i < baseCount; ++i)
        if (!ComponentsMatch(pathComponents[i], baseComponents[i])) return nullptr;
    // Skips the separator behind the base. The result is the unfolded rest of path: "a/./b//c"
    // below "a" gives "b//c". It points into path, not into the arrays, so it outlives them.
    for (int i = baseCount; i < pathComponents.Num(); ++i)
        if (!IsSeparator(pathComponents[i])) return pathComponents[i].start;
    return kSamePlace;
}

bool IsPathUnder(const char* path, const char* base) { return GetRelativePath(path, base) != nullptr; }

bool PathsEqual(const char* a, const char* b) {
    // Settles a mixed pair before either text is split, so a ".." above the root is not fatal for
    // it.
    if (IsAbsolutePath(a) != IsAbsolutePath(b)) return false;
    DynArray<PathComponent> aComponents;
    DynArray<PathComponent> bComponents;
    SplitForCompare(aComponents, a);
    SplitForCompare(bComponents, b);
    if (aComponents.Num() != bComponents.Num()) return false;
    for (int i = 0; i < aComponents.Num(); ++i)
        if (!ComponentsMatch(aComponents[i], bComponents[i])) return false;
    return true;
}
