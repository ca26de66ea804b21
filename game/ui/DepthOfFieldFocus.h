#pragma once
// The frame's depth-of-field focus from player 0's camera: the projection's
// near and far, the distance along the camera's forward (z) axis to the
// runner at the environment's focus depth, and the environment's focus
// range. Pure; the in-game screen hands the result to the post effects.

struct Matrix4;
class Projection;
struct EnvironmentEntry;

struct DepthOfFieldFocus {
    float zNear;
    float zFar;
    float distance;
    float range;
};

// camera: the camera's world matrix. environment: the level's near
// environment, null (or without scenery) when the level has none: then the
// distance is 0 and the range 100. World 4 keeps everything in focus.
DepthOfFieldFocus ComputeDepthOfFieldFocus(const Matrix4& camera, const Projection& projection, float runnerX,
                                           float runnerY, const EnvironmentEntry* environment, int world);
