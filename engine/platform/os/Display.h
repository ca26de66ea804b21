#pragma once
// The desktop's size, the fullscreen OpenGL modes SDL offers, and the one
// mode the application has chosen. Main thread only.

#include <cstddef>
#include <cstdint>

#include "engine/core/DynArray.h"

struct DisplayMode {
    enum Flags : uint32_t {
        kHasDepth = 1u << 0,
        kHasRefresh = 1u << 1,
        kHasSpare = 1u << 2,  // the spare word holds a float
    };

    int32_t width = 0;    // pixels
    int32_t height = 0;   // pixels
    int32_t depth = 0;    // bits per pixel, when kHasDepth is set
    int32_t refresh = 0;  // Hz, when kHasRefresh is set
    int32_t spare = 0;    // the bits of a float (an aspect ratio), when kHasSpare is set
    uint32_t flags = 0;

    bool HasDepth() const { return (flags & kHasDepth) != 0; }
    bool HasRefresh() const { return (flags & kHasRefresh) != 0; }

    // "WxH", "WxHxD", "WxH @ RHz" or "WxHxD @ RHz" by the flags; cut to the
    // buffer and always terminated. True when the text fitted.
    bool Format(char* buffer, size_t size) const;
    // Reads "W x H [x D [@ R Hz]]" with any white space. False, leaving the
    // mode unchanged, for fewer than two numbers or a side below 64. A refresh
    // rate without a depth is not read.
    bool Parse(const char* text);
};

// Width, height and flags equal, and each field the flags give (the spare
// word compared as a float).
bool operator==(const DisplayMode& a, const DisplayMode& b);
inline bool operator!=(const DisplayMode& a, const DisplayMode& b) { return !(a == b); }

// Ascending by width, height, then depth and refresh when either mode gives them.
int CompareDisplayModes(const DisplayMode& a, const DisplayMode& b);
// Sorts ascending by CompareDisplayModes.
void SortDisplayModes(DynArray<DisplayMode>& modes);

class Display {
public:
    // The chosen mode's size when one is set, else the desktop's (1280 x 720
    // when it cannot be read).
    int GetWidth() const;
    int GetHeight() const;
    // The chosen mode's depth, else the desktop's with 24 reported as 32 (32
    // when it cannot be read).
    int GetDepth() const;

    // Fills modes with SDL's fullscreen OpenGL modes, sorted. False (and an
    // empty array) when SDL gives no list or accepts any size.
    bool ListModes(DynArray<DisplayMode>& modes) const;
    bool IsModeSupported(const DisplayMode& mode) const;
    // Stores a supported mode; refuses a second while the first stands.
    bool SetMode(const DisplayMode& mode);
    // Forgets the chosen mode; the size queries report the desktop again.
    bool Reset();
    // The smallest listed mode at least as large as wanted, else the largest;
    // a depth or refresh rate that no listed mode has is dropped.
    bool FindClosestMode(DisplayMode& out, const DisplayMode& wanted) const;
    // Picks from a given sorted list; what FindClosestMode does after listing.
    static bool FindClosestModeIn(const DynArray<DisplayMode>& modes, DisplayMode& out, const DisplayMode& wanted);

    bool modeSet = false;
    bool spareFlag = false;
    DisplayMode mode;
};

Display& GetDisplay();
