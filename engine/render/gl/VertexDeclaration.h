#pragma once
// An interned, reference-counted vertex layout. The render device holds a
// reference on the pending and the committed declaration.

#include "engine/resource/RefCounted.h"

class VertexDeclaration : public RefCounted {
public:
    ~VertexDeclaration() override = default;
};
