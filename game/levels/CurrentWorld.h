#pragma once
// Which world is being played or shown: -1 for none, else 0 to 6 (5 and 6
// are the retro worlds). Until the world table exists it is the index alone.
// Main thread only.

int GetCurrentWorldIndex();
void SetCurrentWorldIndex(int index);
