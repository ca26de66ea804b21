#pragma once
// A reference-counted store of indices. The render device holds a reference
// on the pending and the committed buffer.

#include "engine/resource/RefCounted.h"

class IndexBuffer : public RefCounted {
public:
    ~IndexBuffer() override = default;
};
