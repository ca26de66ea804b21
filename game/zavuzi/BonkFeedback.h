#pragma once
// What a player hears and feels when it is bonked. Main thread only.

// The bonk sound on the beat at its level volume (a retro world's own, by
// whether the player has lives left) and a strong rumble on its slot.
// player 0..3; no sound without a sound manager.
void PlayBonkFeedback(int player);
