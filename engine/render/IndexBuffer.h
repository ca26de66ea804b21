#pragma once
// A reference-counted store of indices. The render device holds a reference
// on the pending and the committed buffer.
//
// The back end makes every index buffer (RenderBackend::CreateIndexBuffer).
// Main thread only, with the back end's context current and a render device
// made.

#include <cstdint>

#include "engine/core/RefCounted.h"

struct StreamData;

class IndexBuffer : public RefCounted {
public:
    // Frees nothing: data only ever holds the back end's mapping, which its
    // buffer unmaps before it goes.
    ~IndexBuffer() override = default;

    // A buffer over the indices of an index stream record (20 bytes) whose
    // data offset counts from data.base. An invalid data type or data
    // outside the file is fatal.
    static IndexBuffer* CreateFromStream(const uint8_t* record, const StreamData& data, uint32_t flags);

    // Makes this the device's pending index buffer.
    void Bind();
    // Bytes accounted to size counter `which`; the figure counts two bytes
    // per index whatever the data type.
    int GetSize(int which) const;

    uint8_t* data;  // the mapping while locked, else null
    int indexCount;
    bool locked;
    int dataType;  // VertexDataType code

protected:
    IndexBuffer() : data(nullptr), indexCount(0), locked(false), dataType(0) {}
};
