#pragma once
// One frame of the engine in a drawing benchmark, timed like the raw GL
// baseline's: RenderBeginFrame (which presents the previous frame), clear,
// one RenderScene filled by the caller (in the 1280 x 720 screen projection
// unless the caller changes it),
// its End, the device flush, glFinish, RenderEndFrame. Also counts the heap
// allocations of each frame.

#include <cstdint>
#include <functional>

#include "bench/support/PairedTiming.h"

class RenderFramePool;
class RenderScene;
class Projection;
struct Matrix4;

class DrawFrameBench {
public:
    // The scene (kept across frames, as a game keeps its views) and a frame
    // pool of two poolSize-byte pools made current.
    explicit DrawFrameBench(uint32_t poolSize);
    // Puts the previous frame pool back.
    ~DrawFrameBench();
    DrawFrameBench(const DrawFrameBench&) = delete;
    DrawFrameBench& operator=(const DrawFrameBench&) = delete;

    // The scene's projection, to be changed before the first frame.
    Projection& GetProjection();
    // The camera's world matrix the scene begins with (the identity at first).
    void SetCamera(const Matrix4& camera);

    // One engine frame; fill submits the draws into the current scene.
    void Frame(const std::function<void()>& fill);
    // One frame whose allocations are not counted among the later ones.
    void FirstFrame(const std::function<void()>& fill);

    // Adds allocs_first, allocs_per_frame (the most of any later frame),
    // submit_ms (filling the scene) and budget (engine frame / 16.7 ms).
    void Report(benchmark::State& state) const;
    // Milliseconds of filling the scene per frame since the first frame.
    double GetSubmitMilliseconds() const;

private:
    RenderScene* m_scene;
    Matrix4* m_camera;
    RenderFramePool* m_pool;
    RenderFramePool* m_previousPool;
    uint64_t m_firstAllocations = 0;
    uint64_t m_mostAllocations = 0;
    double m_submitSeconds = 0;
    double m_frameSeconds = 0;
    int64_t m_frames = 0;
};

// glFinish: the raster of the frame is done.
void FinishGL();
