#pragma once
// The boss services of the game itself: the runner from the players, body
// animators that animate the boss's charanim models, real effect instances,
// the players' pads and cameras and their beat managers. The worlds install
// them while they exist. Main thread only.

class BossServices;

// The game's own services (also while others are installed).
BossServices& GetGameBossServices();
