#pragma once
// The X11 default screen as SDL's window-manager information reports it.
// Kept apart from Display.h: Xlib has a type of that name.

// Width, height and depth of the desktop's default screen; false when SDL has
// no window-manager information (no X11 video driver).
bool QueryDesktopScreen(int* width, int* height, int* depth);
