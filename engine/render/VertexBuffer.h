#pragma once
// A reference-counted store of vertices. The render device holds a reference
// on the pending and the committed buffer.
//
// The back end makes every vertex buffer (RenderBackend::CreateVertexBuffer)
// and maps it. Main thread only, with the back end's context current and a
// render device made.

#include <cstdint>

#include "engine/core/RefCounted.h"

class VertexDeclaration;
struct StreamData;

// Lock access bits.
constexpr int kLockRead = 1;
constexpr int kLockWrite = 2;

// Creation flag bit 0, kept for the buffer's users.
constexpr uint32_t kVertexBufferFlagCpu = 1u << 0;

class VertexBuffer : public RefCounted {
public:
    // Releases the declaration. Frees nothing else: data only ever holds the
    // back end's mapping, which its buffer unmaps before it goes.
    ~VertexBuffer() override;

    // A buffer over the vertices of a vertex stream record (60 bytes) whose
    // data offset counts from data.base; the bytes are uploaded as they are.
    // Creation flags are flags, plus bit 0 when the record asks for it or when
    // the stream has bone indices and the device draws without shaders. A bad
    // record or data outside the file is fatal.
    static VertexBuffer* CreateFromStream(const uint8_t* record, const StreamData& data, uint32_t flags);
    // A buffer of positions and bone influences only (position, then indices
    // and weights when the stream has indices), for skinning on the CPU. A
    // stream without a position, a bad record or data outside the file is
    // fatal.
    static VertexBuffer* CreateSkinSource(const uint8_t* record, const StreamData& data);

    // Maps the buffer: access kLockRead, kLockWrite or both (0 reads). Null,
    // and still unlocked, when the back end cannot map it (a buffer of no
    // back end never maps).
    virtual void* Lock(int access);
    // Unmaps a locked buffer; nothing otherwise.
    virtual void Unlock();
    // Three floats of vertex index of a locked buffer: its first bytes, or
    // its Normal element.
    void GetPosition(float out[3], int index) const;
    void GetNormal(float out[3], int index) const;

    // Hands declaration, buffer and scales to the render device.
    void Bind();
    bool HasNormal() const;
    bool HasBlendIndices() const;
    int GetDeclarationType() const;
    // Bytes accounted to the owning resource's size counter `which`.
    int GetSize(int which) const;

    VertexDeclaration* declaration;  // owned reference
    uint8_t* data;                   // the mapping while locked, else null
    int vertexCount;
    bool locked;
    uint32_t flags;
    float positionScale;  // uniform "sPositionScale"
    float texCoordScale;  // uniform "sTexCoordScale0"

protected:
    VertexBuffer();
};
