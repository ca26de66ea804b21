#pragma once
// A reference-counted store of vertices. The render device holds a reference
// on the pending and the committed buffer.

#include "engine/resource/RefCounted.h"

class VertexBuffer : public RefCounted {
public:
    ~VertexBuffer() override = default;
};
