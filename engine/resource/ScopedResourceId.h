#pragma once
// Holds the id of a resource that is built from bytes inside another
// resource (embedded) or made at run time (transient), for the block of code
// that builds it.

#include <cstdint>

#include "engine/resource/ResourceId.h"

enum ScopedResourceIdMode : uint32_t {
    // The next embedded id of the resource on top of the owner stack; fatal
    // "resource: tried to alloc an ownerless embedded ID" when there is none.
    kScopedResourceIdEmbedded = 0,
    // A new transient id, pushed on the owner stack while the scope is open so
    // that resources built meanwhile become its embedded children.
    kScopedResourceIdTransient = 1,
};

class ScopedResourceId {
public:
    ScopedResourceId(const char* name, uint32_t typeId, ScopedResourceIdMode mode);
    // Pops the owner stack when its top is the held id; the held id becomes 0.
    ~ScopedResourceId();
    ScopedResourceId(const ScopedResourceId&) = delete;
    ScopedResourceId& operator=(const ScopedResourceId&) = delete;

    ResourceId Get() const { return m_id; }

private:
    ResourceId m_id;
};
