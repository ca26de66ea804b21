#pragma once
// One compiled program of a shader resource, as the render device binds it.
// The device keeps the owning shader alive through the owner's reference
// count while the variant is pending or committed.

#include "engine/resource/RefCounted.h"

class ShaderVariant {
public:
    virtual ~ShaderVariant() = default;

    // The shader resource the variant belongs to; no reference of its own.
    RefCounted* shader = nullptr;
};
