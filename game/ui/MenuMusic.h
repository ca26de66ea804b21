#pragma once
// The front-end music. Silent until the sound manager plays sounds.

// Once per frame with the real frame time in seconds, while the in-game
// screen is not current.
void UpdateMenuMusic(float dt);
// The front-end music is playing.
bool IsMenuMusicActive();
// Stops the front-end music and its looping sound (at shutdown).
void StopMenuMusic();
void StopMenuLoopSound();
