#pragma once
// Multisample levels: 0 none; 1, 2, 3 for 2, 4 and 8 samples.

struct GLCapabilities;

// level is 1, 2 or 3.
bool IsValidMultisampleLevel(int level);
// 2, 4 or 8 for levels 1-3, else 0.
int GetMultisampleSamples(int level);
// Level 0 always; levels 1-3 when multisampling is there with enough samples.
bool IsMultisampleLevelSupported(const GLCapabilities& caps, int level);
// level when supported; else the level whose sample count equals the maximum
// exactly, or 0.
int ClampMultisampleLevel(const GLCapabilities& caps, int level);
