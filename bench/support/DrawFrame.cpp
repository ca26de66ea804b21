/*
 * Runs whole engine frames around a caller's draw function and gathers their times and allocation
 * counts. FirstFrame runs one frame and then clears the sums, so the averages cover only the
 * frames after it; Report turns them into counters. The object installs its own frame pool as the
 * current one for its lifetime, so nested objects must be destroyed in reverse order.
 */
#include "bench/support/DrawFrame.h"

#include <GL/gl.h>

#include "bench/support/BenchRenderer.h"
#include "engine/math/Matrix4.h"
#include "engine/platform/os/Memory.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderFramePool.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/gl/SDLRenderDevice.h"

namespace {
constexpr double kFrameBudgetSeconds = 1.0 / 60.0;
}

void FinishGL() { glFinish(); }

DrawFrameBench::DrawFrameBench(uint32_t poolSize)
    : m_scene(new RenderScene),
      m_camera(new Matrix4),
      m_pool(RenderFramePool::Create(poolSize, 2)),
      m_previousPool(GetRenderFramePool()) {
    m_scene->projection.SetOrthographic(0, kBenchWidth, 0, kBenchHeight, 0, 1);
    SetRenderFramePool(m_pool);
}

DrawFrameBench::~DrawFrameBench() {
    // The old pool becomes current again before m_pool is deleted, so the current pool never
    // points to freed memory.
    SetRenderFramePool(m_previousPool);
    delete m_scene;
    delete m_camera;
    delete m_pool;
}

Projection& DrawFrameBench::GetProjection() { return m_scene->projection; }

void DrawFrameBench::SetCamera(const Matrix4& camera) { *m_camera = camera; }

void DrawFrameBench::FirstFrame(const std::function<void()>& fill) {
    const uint64_t before = GetAllocationCallCount();
    Frame(fill);
    // Frame has already added this frame to the sums, so its allocations are saved here and
    // everything else is set back to zero.
    m_firstAllocations = GetAllocationCallCount() - before;
    m_mostAllocations = 0;
    m_submitSeconds = 0;
    m_frameSeconds = 0;
    m_frames = 0;
}

void DrawFrameBench::Frame(const std::function<void()>& fill) {
    const uint64_t before = GetAllocationCallCount();
    const double frameSeconds = PairedTiming::Time([&] {
        RenderBeginFrame();
        // The cast is unchecked: the current device must be the SDL one that OpenBenchRenderer
        // creates.
        auto* device = static_cast<SDLRenderDevice*>(CurrentRenderDevice);
        device->SetViewport(0, 0, kBenchWidth, kBenchHeight);
        const float black[4] = {0, 0, 0, 1};
        device->SetClearColor(black);
        device->Clear(kClearColor | kClearDepth);
        m_scene->Begin(*m_camera);
        // Timed inside the outer timing, so the submit time is a part of the frame time and not an
        // addition to it.
        m_submitSeconds += PairedTiming::Time(fill);
        m_scene->End();
        device->Flush();
        // GL may put work off; waiting inside the timed part makes the frame pay for its own
        // drawing.
        FinishGL();
        RenderEndFrame();
    });
    const uint64_t allocations = GetAllocationCallCount() - before;
    // The highest count is kept, not the average: frames with 0, 0 and 3 allocations report 3.
    if (allocations > m_mostAllocations) m_mostAllocations = allocations;
    m_frameSeconds += frameSeconds;
    ++m_frames;
}

void DrawFrameBench::Report(benchmark::State& state) const {
    state.counters["allocs_first"] = static_cast<double>(m_firstAllocations);
    state.counters["allocs_per_frame"] = static_cast<double>(m_mostAllocations);
    if (m_frames == 0) return;
    state.counters["submit_ms"] = m_submitSeconds / static_cast<double>(m_frames) * 1e3;
    // 1 means a full sixtieth of a second; an average frame of 8.33 ms gives about 0.5.
    state.counters["budget"] = m_frameSeconds / static_cast<double>(m_frames) / kFrameBudgetSeconds;
}

double DrawFrameBench::GetSubmitMilliseconds() const {
    return m_frames == 0 ? 0.0 : m_submitSeconds / static_cast<double>(m_frames) * 1e3;
}
