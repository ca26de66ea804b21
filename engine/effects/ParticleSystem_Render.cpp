// Particles as camera-facing quads in the current render scene.

#include <cmath>
#include <cstring>

#include "engine/effects/ParticleSystem.h"
#include "engine/effects/EffectsRandom.h"
#include "engine/render/PrimitiveBatch.h"
#include "engine/render/RenderScene.h"

namespace {

constexpr float kLeastAlpha = 1.0f / 255.0f;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

struct ParticleVertex {
    float x, y, z;
    uint32_t color;
    float u, v;
};
// Render code copies whole vertices by this size: 12 bytes of position, 4 of colour and 8 of
// texture coordinates, without padding.
static_assert(sizeof(ParticleVertex) == 24, "the textured batch's vertex layout");

}  // namespace

uint32_t ParticleSystem::ParticleColor(const Particle& particle) const {
    int entries = colors.Num();
    if (entries == 0) return kWhite;
    // The index is kept inside the table whatever the particle holds.
    float position = particle.colorIndex >= 0.0f ? particle.colorIndex : 0.0f;
    // Comparing as floats first keeps a huge position out of the integer conversion. With three
    // entries, position 1.5 gives i = 1 and f = 0.5, while 2 or more gives the last entry, which
    // has no neighbour to blend with.
    int i = position < static_cast<float>(entries - 1) ? static_cast<int>(position) : entries - 1;
    float t = particle.t;
    float f = position - static_cast<float>(i);
    uint32_t word = 0;
    for (int k = 0; k < 4; ++k) {
        // Each blend drops its fraction: start 10 and end 21 at t = 0.5 give 15, and halfway to a
        // neighbour at 20 the result is 17, not 17.5.
        float c = std::trunc(colors[i].start[k] * (1.0f - t) + colors[i].end[k] * t);
        if (i + 1 < entries) {
            float next = std::trunc(colors[i + 1].start[k] * (1.0f - t) + colors[i + 1].end[k] * t);
            c = std::trunc(c * (1.0f - f) + next * f);
        }
        uint32_t byte = c > 0.0f ? (c < 255.0f ? static_cast<uint32_t>(c) : 255u) : 0u;
        word |= byte << (8 * k);
    }
    return word;
}

void ParticleSystem::Render() {
    // The negated comparison also rejects a NaN alpha.
    if (count == 0 || !(alpha >= kLeastAlpha) || material == nullptr || CurrentRenderScene == nullptr) return;
    for (int first = 0; first < count; first += kParticlesPerBatch) {
        int particles = count - first < kParticlesPerBatch ? count - first : kParticlesPerBatch;
        RenderRange(first, particles);
    }
}

void ParticleSystem::RenderRange(int first, int particles) {
    RenderScene* scene = CurrentRenderScene;
    PrimitiveBatch* batch =
        scene->BeginTexturedBatch(material, 4 * particles, 6 * particles, kPrimitiveIndexedTriangles);
    const float* camera = scene->cameraMatrix.m;
    const float right[3] = {camera[0], camera[1], camera[2]};
    const float up[3] = {camera[4], camera[5], camera[6]};
    static const uint16_t kQuadIndices[6] = {0, 1, 2, 1, 3, 2};
    for (int n = 0; n < particles; ++n) {
        const Particle& p = pool[first + n];
        float s = std::sin(p.angle);
        float c = std::cos(p.angle);
        // These are half extents, since the corners lie at plus and minus a and b: an interpolated
        // size of 1.5 with scale 1 makes a quad 3 units wide.
        float hx = EffectsLerp(startSize[0], endSize[0], p.t) * p.widthScale;
        float hy = EffectsLerp(startSize[1], endSize[1], p.t) * p.heightScale;
        float a[3], b[3];
        for (int axis = 0; axis < 3; ++axis) {
            // Turns the camera's axes within the view plane. At angle 0, a follows right and b
            // follows up; at a quarter turn, a follows up and b points against right.
            a[axis] = hx * (c * right[axis] + s * up[axis]);
            b[axis] = hy * (c * up[axis] - s * right[axis]);
        }
        uint32_t color = ParticleColor(p);
        // Corners run upper left, upper right, lower left, lower right before rotation, with v
        // growing downwards. The index list depends on this order for two triangles sharing the
        // edge 1-2.
        const float signA[4] = {-1, 1, -1, 1};
        const float signB[4] = {1, 1, -1, -1};
        const float us[4] = {0, 1, 0, 1};
        const float vs[4] = {0, 0, 1, 1};
        for (int v = 0; v < 4; ++v) {
            ParticleVertex vertex;
            vertex.x = p.position.x + signA[v] * a[0] + signB[v] * b[0];
            vertex.y = p.position.y + signA[v] * a[1] + signB[v] * b[1];
            vertex.z = p.position.z + signA[v] * a[2] + signB[v] * b[2];
            vertex.color = color;
            vertex.u = us[v];
            vertex.v = vs[v];
            std::memcpy(batch->vertices + sizeof(ParticleVertex) * static_cast<size_t>(4 * n + v), &vertex,
                        sizeof vertex);
        }
        // In a full batch the last quad starts at 4 * 16383 = 65532, so its highest index, 65535,
        // still fits 16 bits.
        batch->AppendIndicesOffset(kQuadIndices, 6, static_cast<uint16_t>(4 * n));
    }
    // The vertices were written straight into the batch's memory, so their number must be set
    // before the batch ends.
    batch->vertexCount = 4 * particles;
    scene->EndBatch(batch);
}
