/*
 * Turns the plot's rings and the beat marker into coloured quads and draws them. CollectQuads
 * rebuilds the list from nothing on each call and also moves the flash timer on, so it should run
 * once a frame. Render does both jobs: it collects into the list the plot keeps, then draws that
 * list in order.
 */
#include <cmath>

#include "engine/math/Matrix4.h"
#include "engine/render/Quad.h"
#include "engine/render/RenderSettings.h"
#include "game/levels/DebugPlot.h"
#include "game/zavuzi/clock/BeatClock.h"

namespace {

// One step at 60 a second, so the 22/60 s flash lasts about 22 calls of CollectQuads.
constexpr float kFrameSeconds = 0.016666668f;
constexpr float kPointHalfSize = 0.035f;
constexpr float kPointDepth = -0.001f;
constexpr float kMarkerHalfSize = 0.5f;
constexpr float kMarkerHeight = 1.0f;
constexpr float kMarkerDepthScale = 2.5f;

// Colour words from their bytes, the most significant (alpha) first.
constexpr uint32_t Word(uint32_t a, uint32_t b2, uint32_t b1, uint32_t b0) { return a << 24 | b2 << 16 | b1 << 8 | b0; }

// Odd and even points get separate colour pairs so that neighbours can be told apart; start
// belongs to the newest point, end to the oldest.
struct RingColors {
    uint32_t oddStart, oddEnd, evenStart, evenEnd;
};
// Rings 0 and 2, then 1 and 3.
constexpr RingColors kPathColors = {Word(255, 17, 166, 43), Word(128, 90, 86, 29), Word(255, 121, 53, 54),
                                    Word(128, 89, 42, 38)};
constexpr RingColors kMoveColors = {Word(255, 170, 166, 43), Word(128, 90, 86, 29), Word(255, 167, 108, 220),
                                    Word(128, 79, 58, 97)};
// By the beat within the bar; 3 and later take the last.
constexpr uint32_t kMarkerColors[4] = {Word(255, 255, 255, 255), Word(255, 196, 196, 196), Word(255, 64, 64, 64),
                                       Word(255, 0, 0, 0)};

// Byte by byte from start (t = 0) to end (t = 1), to the nearest integer.
uint32_t Blend(uint32_t start, uint32_t end, float t) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float from = static_cast<float>((start >> shift) & 0xFFu);
        const float to = static_cast<float>((end >> shift) & 0xFFu);
        // With t from 0 to 1 each result stays within its byte, so no channel spills into the
        // next. From 255 to 128 at t = 0.5 gives 191.5, which rounds to 192.
        out |= static_cast<uint32_t>(std::lround(from + (to - from) * t)) << shift;
    }
    return out;
}

// Walks back from the head and wraps below slot 0: with 4 points and the head at 1 the slots are
// 1, 0, 3, 2. Their t values are 0, 0.25, 0.5 and 0.75, so the end colour is approached but not
// reached. An empty ring skips the loop, and with it the division by count.
void AddRing(const PointRing& ring, const RingColors& colors, DynArray<DebugQuad>& out) {
    for (int i = 0; i < ring.count; ++i) {
        int index = ring.head - i;
        if (index < 0) index += ring.count;
        const DebugPoint& p = ring.points[index];
        const float t = static_cast<float>(i) / static_cast<float>(ring.count);
        // Counted by age from the newest point, not by slot in the ring.
        const bool odd = (i & 1) != 0;
        const uint32_t color =
            odd ? Blend(colors.oddStart, colors.oddEnd, t) : Blend(colors.evenStart, colors.evenEnd, t);
        out.Append(DebugQuad{p.x, p.y, kPointDepth, kPointHalfSize, kPointHalfSize, 1.0f, 1.0f, 1.0f, color});
    }
}

}  // namespace

void DebugPlot::CollectQuads(const DebugPlotFrame& frame, DynArray<DebugQuad>& out) {
    out.Empty();
    if (frame.showPaths) {
        AddRing(playerPath, kPathColors, out);
        AddRing(cameraPath, kMoveColors, out);
    }
    AddRing(probePath, kPathColors, out);
    AddRing(trajectoryPath, kMoveColors, out);

    // The time is tested before it is moved on, so the call that uses up the last of it can still
    // add a marker. The timer also runs down when there is no running clock or no runner, since
    // those are checked after the update. Each return leaves the ring quads in the list.
    if (m_flash.GetRemaining() <= 0.0f) return;
    m_flash.Update(kFrameSeconds);
    const BeatClock* clock = frame.clock;
    if (clock == nullptr || !clock->IsRunning() || !frame.hasRunner) return;
    // 1 right after a beat, falling to 0 before the next.
    const float secondsPerBeat = clock->GetSecondsPerBeat();
    // With 0.5 s a beat, the last beat at 10.0 and the clock at 10.1, this is (0.5 + 10.0 - 10.1)
    // / 0.5 = 0.8. The marker's half size of 0.5 is then drawn as 0.4, and it shrinks until the
    // next beat.
    const float phase =
        static_cast<float>((secondsPerBeat + clock->GetLastBeatTime() - clock->GetElapsedTime()) / secondsPerBeat);
    const uint32_t beat = clock->GetBeatIndex();
    const uint32_t color = kMarkerColors[beat < 3 ? beat : 3];
    out.Append(DebugQuad{frame.runnerX, frame.runnerY + kMarkerHeight, 0.0f, kMarkerHalfSize, kMarkerHalfSize, phase,
                         phase, kMarkerDepthScale, color});
}

void DebugPlot::Render(const DebugPlotFrame& frame) {
    CollectQuads(frame, m_quads);
    for (const DebugQuad& quad : m_quads) {
        // The scale goes on the diagonal and the centre into elements 12 to 14; the other elements
        // stay as Matrix4 constructs them.
        Matrix4 matrix;
        matrix.m[0] = quad.sx;
        matrix.m[5] = quad.sy;
        matrix.m[10] = quad.sz;
        matrix.m[12] = quad.x;
        matrix.m[13] = quad.y;
        matrix.m[14] = quad.z;
        const float half[2] = {quad.halfW, quad.halfH};
        DrawCenteredQuad(matrix, half, DefaultFlatMaterial, quad.color);
    }
}
