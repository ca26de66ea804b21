#pragma once
// A background thread that keeps the desktop screensaver from starting by
// running "gnome-screensaver-command -p" every five seconds.

// Not fatal when the thread cannot start; the reason is logged.
void StartScreensaverThread();
// Asks the thread to stop (it wakes at once) without waiting for it.
void StopScreensaverThread();
