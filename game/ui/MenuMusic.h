#pragma once
// The front-end music. Silent until the sound manager exists.

// Once per frame with the real frame time in seconds, while the in-game
// screen is not current.
void UpdateMenuMusic(float dt);
