/*
 * Takes an id on construction and gives up its place on the shared owner stack on destruction. A
 * transient id is pushed, so embedded ids allocated meanwhile get it as owner; an embedded id is
 * allocated under the stack's top and not pushed.
 */
#include "engine/resource/ScopedResourceId.h"

#include "engine/core/DynArray.h"
#include "engine/platform/os/FatalError.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"

ScopedResourceId::ScopedResourceId(const char* name, uint32_t typeId, ScopedResourceIdMode mode) {
    DynArray<ResourceId>& owners = ResourceManager::GetOwnerStack();
    ResourceDatabase& database = ResourceManager::GetDatabase();
    if (mode == kScopedResourceIdTransient) {
        m_id = database.AllocTransientId(name, typeId);
        owners.Append(m_id);
        return;
    }
    if (owners.IsEmpty()) FatalError("resource: tried to alloc an ownerless embedded ID");
    m_id = database.AllocEmbeddedId(owners[owners.Num() - 1], name, typeId);
}

ScopedResourceId::~ScopedResourceId() {
    DynArray<ResourceId>& owners = ResourceManager::GetOwnerStack();
    // An embedded scope pushed nothing, so the comparison leaves its owner in place.
    if (!owners.IsEmpty() && owners[owners.Num() - 1] == m_id) owners.RemoveIndex(owners.Num() - 1);
    m_id = 0;
}
