#pragma once
// The vertex and index stream records of model geometry, as stored in model
// files, and the bytes their data offsets point into.
//
// Vertex stream record, 60 bytes: 8 packed elements of 4 signed bytes
// (usage, data type, component count, offset) at 0; elements in use at 32;
// data offset at 36; vertex count at 40; source stride at 44; flags byte at
// 49; position scale at 52; texcoord scale at 56. Index stream record: data
// offset at 0, index count at 4, data type at 16.

#include <cstddef>
#include <cstdint>

#include "engine/render/VertexDeclaration.h"

constexpr int kVertexStreamRecordSize = 60;
constexpr int kIndexStreamRecordSize = 20;
constexpr int kMaxPackedVertexElements = 8;
constexpr int kPackedVertexElementSize = 4;

// The file bytes that a record's data offset counts from.
struct StreamData {
    const uint8_t* base;
    size_t size;           // bytes from base that belong to the file
    const char* fileName;  // for messages
};

struct VertexStreamFields {
    const uint8_t* packedElements;  // inside the record
    VertexElement elements[kMaxPackedVertexElements];
    int elementCount;
    uint32_t dataOffset;
    uint32_t vertexCount;
    uint32_t sourceStride;
    uint8_t flags;
    float positionScale;
    float texCoordScale;
};

// The packed element at p, each signed byte widened.
VertexElement UnpackVertexElement(const uint8_t* p);

// Reads a vertex stream record of kVertexStreamRecordSize bytes. More than 8
// elements, a usage outside 0-9, a component count outside 1-4, a negative
// offset, or a vertex count or stride above 2^31 - 1 is fatal: "VertexBuffer:
// bad vertex stream record in %s".
VertexStreamFields ReadVertexStreamRecord(const uint8_t* record, const char* fileName);

// Fatal "VertexBuffer: stream data outside the file %s" unless count bytes
// from offset lie within data.
void CheckStreamRange(const StreamData& data, uint64_t offset, uint64_t count);
