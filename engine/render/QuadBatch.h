#pragma once
// The batch that quads drawn one by one share (DrawQuad): 24-byte textured
// vertices that grow by one quad at a time, drawn as indexed triangles whose
// indices come from one pattern that every quad batch points at. The pattern
// is never written through a batch: AppendIndices must not be used on one.
// Main thread only.

#include "engine/render/PrimitiveBatch.h"

class QuadBatch final : public TexturedBatch {
public:
    // Most quads one batch holds: its indices are 16-bit.
    static constexpr int kMaxQuads = 16384;

    // An empty batch with room for one quad, from the frame pool when one is
    // set, with a reference for the caller. The triangles of quad k turn as
    // AppendQuad's: 4k + (0, 2, 1, 1, 2, 3) when swapped (a y-down
    // projection), else 4k + (0, 1, 2, 1, 3, 2).
    static QuadBatch* Create(bool swapped);
    // Leaves the shared indices alone.
    ~QuadBatch() override;

    // Where the next quad's four vertices go (96 bytes), already counted;
    // null when the batch is full or, in the frame pool, cannot grow where it
    // lies (something else was carved after it, or the pool is full).
    uint8_t* AddQuad();
    bool IsSwapped() const { return m_swapped; }

private:
    friend class PrimitiveBatch;
    explicit QuadBatch(bool swapped);
    bool Grow();

    bool m_swapped;
};
