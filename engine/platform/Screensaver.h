#pragma once
// The desktop screensaver: suspended through xdg-screensaver while the
// game's window is open, and kept from starting by a background thread that
// runs "gnome-screensaver-command -p" every five seconds.

// Not fatal when the thread cannot start; the reason is logged.
void StartScreensaverThread();
// Asks the thread to stop (it wakes at once) without waiting for it.
void StopScreensaverThread();

// Runs "xdg-screensaver suspend <id>" for the window and returns the
// command's exit status (0: suspended; 127: it could not be started). The
// id is passed as a decimal number in its own argument; no shell sees it.
int SuspendScreensaver(unsigned long windowId);
// "xdg-screensaver resume <id>", for a window whose suspend returned 0.
void ResumeScreensaver(unsigned long windowId);
