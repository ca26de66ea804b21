#pragma once
// The window manager's icon for the window, set before the window opens.

class Image;

// Only 32-bit RGBA images (format 2) are used; anything else, or a surface
// that cannot be made or locked, leaves the icon as it is. False then.
bool SetWindowIcon(const Image& image);
