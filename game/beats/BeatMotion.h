#pragma once
// The per-step move of a live beat by its velocity, shared by the beat
// types' updates.

class BeatInstance;

// Moves the instance by velocity x dt (not forced). A vertical mover (vy
// not 0, |vx| below 0.001) within 0.1 of its target point is put on the
// target and stopped (its vz kept) instead; one farther away moves on, so a
// long step can carry it past. dt 0 re-places a beat without moving it.
void StepBeatMotion(BeatInstance* instance, float dt);
