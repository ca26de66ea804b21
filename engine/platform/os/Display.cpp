/*
 * Reports the display's size, depth and modes, and holds the one mode the program has chosen.
 * SetMode only checks and records a mode; it opens no window and switches nothing. While no mode
 * is set, the getters ask the desktop and use fixed fallbacks when that fails. For a search,
 * ListModes turns SDL's list into a sorted array and FindClosestModeIn picks from it; the order of
 * the array can affect the pick.
 */
#include "engine/platform/os/Display.h"

#include <SDL.h>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/platform/os/DesktopScreen.h"
#include "engine/platform/os/Log.h"

namespace {
constexpr int kFallbackWidth = 1280;
constexpr int kFallbackHeight = 720;
constexpr int kFallbackDepth = 32;
constexpr int kMinParsedSide = 64;
// Listing and testing share these flags, so both ask about fullscreen OpenGL modes.
constexpr Uint32 kModeFlags = SDL_FULLSCREEN | SDL_OPENGL;

Display g_display;

int CurrentPixelDepth() {
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    return info != nullptr && info->vfmt != nullptr ? info->vfmt->BitsPerPixel : 0;
}

bool Fits(const DisplayMode& mode, const DisplayMode& wanted) {
    return mode.width >= wanted.width && mode.height >= wanted.height;
}

// Only what wanted flags is compared, so a request without flags accepts every mode.
bool IsCandidate(const DisplayMode& mode, const DisplayMode& wanted) {
    if (wanted.HasDepth() && mode.depth != wanted.depth) return false;
    if (wanted.HasRefresh() && mode.refresh != wanted.refresh) return false;
    return true;
}
}  // namespace

bool DisplayMode::Format(char* buffer, size_t size) const {
    int length;
    if (HasDepth() && HasRefresh())
        length = snprintf(buffer, size, "%dx%dx%d @ %dHz", width, height, depth, refresh);
    else if (HasRefresh())
        length = snprintf(buffer, size, "%dx%d @ %dHz", width, height, refresh);
    else if (HasDepth())
        length = snprintf(buffer, size, "%dx%dx%d", width, height, depth);
    else
        length = snprintf(buffer, size, "%dx%d", width, height);
    // snprintf returns the length the whole text needs, so a length equal to size already means a
    // cut: "1280x720" has 8 characters and needs a size of 9.
    return length >= 0 && static_cast<size_t>(length) < size;
}

bool DisplayMode::Parse(const char* text) {
    if (text == nullptr) return false;
    int values[4] = {0, 0, 0, 0};
    // A space in the format matches any run of white space or none, so "1920x1080x32@60Hz" gives a
    // count of 4 and "1280 x 720" gives 2.
    int count = sscanf(text, " %d x %d x %d @ %d Hz ", &values[0], &values[1], &values[2], &values[3]);
    // No member is written before this test, so a failed parse leaves the mode as it was. A side
    // of 63 fails, 64 passes.
    if (count < 2 || values[0] < kMinParsedSide || values[1] < kMinParsedSide) return false;
    width = values[0];
    height = values[1];
    flags = 0;
    if (count >= 3) {
        depth = values[2];
        flags |= kHasDepth;
    }
    if (count >= 4) {
        refresh = values[3];
        flags |= kHasRefresh;
    }
    return true;
}

bool operator==(const DisplayMode& a, const DisplayMode& b) {
    if (a.width != b.width || a.height != b.height || a.flags != b.flags) return false;
    // The flags are equal from here on, so testing those of a is enough.
    if (a.HasDepth() && a.depth != b.depth) return false;
    if (a.HasRefresh() && a.refresh != b.refresh) return false;
    // Compared as floats, not as bits: 0.0 equals -0.0, and a NaN makes a mode differ even from
    // itself.
    if ((a.flags & DisplayMode::kHasSpare) != 0) {
        float x;
        float y;
        std::memcpy(&x, &a.spare, sizeof x);
        std::memcpy(&y, &b.spare, sizeof y);
        if (x != y) return false;
    }
    return true;
}

int CompareDisplayModes(const DisplayMode& a, const DisplayMode& b) {
    // The first difference decides: 1280x1024 comes before 1920x1080, as 1280 - 1920 is negative,
    // whatever the heights.
    if (a.width != b.width) return a.width - b.width;
    if (a.height != b.height) return a.height - b.height;
    if ((a.HasDepth() || b.HasDepth()) && a.depth != b.depth) return a.depth - b.depth;
    if ((a.HasRefresh() || b.HasRefresh()) && a.refresh != b.refresh) return a.refresh - b.refresh;
    return 0;
}

void SortDisplayModes(DynArray<DisplayMode>& modes) {
    if (modes.Num() < 2) return;
    // A stable sort keeps modes that compare equal in the order they were listed.
    std::stable_sort(modes.begin(), modes.end(),
                     [](const DisplayMode& a, const DisplayMode& b) { return CompareDisplayModes(a, b) < 0; });
}

int Display::GetWidth() const {
    if (modeSet) return mode.width;
    int width, height, depth;
    return QueryDesktopScreen(&width, &height, &depth) ? width : kFallbackWidth;
}

int Display::GetHeight() const {
    if (modeSet) return mode.height;
    int width, height, depth;
    return QueryDesktopScreen(&width, &height, &depth) ? height : kFallbackHeight;
}

int Display::GetDepth() const {
    if (modeSet) return mode.depth;
    int width, height, depth;
    if (!QueryDesktopScreen(&width, &height, &depth)) return kFallbackDepth;
    // A 24-bit desktop renders into 32-bit pixels.
    return depth == 24 ? 32 : depth;
}

bool Display::ListModes(DynArray<DisplayMode>& modes) const {
    modes.Empty();
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    SDL_Rect** rects = info != nullptr ? SDL_ListModes(info->vfmt, kModeFlags) : nullptr;
    // SDL returns null when no mode fits and -1 when any size will do. Neither is an array that
    // can be walked, so both count as failure.
    if (rects == nullptr || rects == reinterpret_cast<SDL_Rect**>(-1)) {
        LogMessage("display: failed to get supported modes");
        return false;
    }
    // SDL's rectangles carry sizes only, so each mode gets the depth of the current pixel format
    // and no refresh flag.
    int depth = info->vfmt->BitsPerPixel;
    for (int i = 0; rects[i] != nullptr; ++i) {
        DisplayMode listed;
        listed.width = rects[i]->w;
        listed.height = rects[i]->h;
        listed.depth = depth;
        listed.flags = DisplayMode::kHasDepth;
        modes.Append(listed);
    }
    SortDisplayModes(modes);
    return true;
}

bool Display::IsModeSupported(const DisplayMode& wanted) const {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    // SDL_VideoModeOK returns the closest depth it can offer, or 0 for none, so a request for 32
    // that is answered with 24 is refused.
    if (wanted.HasDepth())
        return SDL_VideoModeOK(wanted.width, wanted.height, wanted.depth, kModeFlags) == wanted.depth;
    return SDL_VideoModeOK(wanted.width, wanted.height, CurrentPixelDepth(), kModeFlags) != 0;
}

bool Display::SetMode(const DisplayMode& wanted) {
    // A recorded mode is not replaced; Reset has to come first.
    if (modeSet || !IsModeSupported(wanted)) return false;
    mode = wanted;
    modeSet = true;
    return true;
}

bool Display::Reset() {
    modeSet = false;
    return true;
}

bool Display::FindClosestMode(DisplayMode& out, const DisplayMode& wanted) const {
    DynArray<DisplayMode> modes;
    if (!ListModes(modes) || modes.IsEmpty()) return false;
    return FindClosestModeIn(modes, out, wanted);
}

bool Display::FindClosestModeIn(const DynArray<DisplayMode>& modes, DisplayMode& out, const DisplayMode& wanted) {
    const DisplayMode* best = nullptr;
    bool bestFits = false;
    for (const DisplayMode& candidate : modes) {
        if (!IsCandidate(candidate, wanted)) continue;
        // While nothing fits, a larger mode replaces the best; after that, only a smaller one that
        // still fits does. From 640x480, 1280x720 and 1920x1080, a wish for 1000x600 gives
        // 1280x720, and one for 2560x1440 gives 1920x1080.
        if (!bestFits) {
            // A mode that fits always passes this test: the best so far falls short of wanted in
            // width or height, and the candidate does not.
            if (best == nullptr || candidate.width > best->width || candidate.height > best->height) {
                best = &candidate;
                bestFits = Fits(candidate, wanted);
            }
        } else if (Fits(candidate, wanted)) {
            // Narrower, or else lower, wins: a wide low mode can replace a
            // narrower, taller one.
            if (candidate.width < best->width || candidate.height < best->height) best = &candidate;
        }
    }
    if (best != nullptr) {
        // Copied because best points into modes, which in FindClosestMode is a local list.
        out = *best;
        return true;
    }
    if (!wanted.HasDepth() && !wanted.HasRefresh()) return false;
    DisplayMode bySize = wanted;
    // With both flags cleared the second search goes by size alone and cannot recurse again. A
    // wish for 16-bit pixels among 32-bit modes ends up here.
    bySize.flags &= ~(DisplayMode::kHasDepth | DisplayMode::kHasRefresh);
    return FindClosestModeIn(modes, out, bySize);
}

Display& GetDisplay() { return g_display; }
