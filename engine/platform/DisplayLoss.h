#pragma once
// Losing the X server. Xlib's own answer to a broken connection is exit(),
// which runs the static destructors while the game's objects still hold
// resources, and anything that then talks to the display waits on the dead
// connection for good. Instead the loss is logged ("display error: lost the
// connection to the X server <name>"), the exit hook runs, and the process
// ends at once with status 255, touching neither SDL nor the display again.

// Makes the loss end the program as above. Main thread, once SDL's video has
// started (and again after a window is opened, should SDL have put its own
// handler in place); calling it again changes nothing.
void InstallDisplayLossHandler();
