#pragma once
// The X11 default screen and the window as SDL's window-manager information
// reports them.
// Kept apart from Display.h: Xlib has a type of that name.

// Width, height and depth of the desktop's default screen; false when SDL has
// no window-manager information (no X11 video driver).
bool QueryDesktopScreen(int* width, int* height, int* depth);
// The X11 id of the open video window, asked with SDL 1.2.14's record;
// false when SDL gives no window-manager information for it.
bool QueryX11WindowId(unsigned long* id);
