/*
 * Keeps the resource types in a fixed table whose slot number is the type id, so a lookup by id is
 * one range check and one read. RegisterType fills a slot and the table owns the object from then
 * on; UnregisterType deletes it and empties the slot, after which the id can be registered again.
 */
#include "engine/resource/ResourceManager.h"

#include "engine/core/Path.h"
#include "engine/platform/os/FatalError.h"
#include "engine/resource/ResourceManager_local.h"

namespace {

// Indexed by type id.
ResourceType* g_types[kResourceTypeCount];

}  // namespace

namespace ResourceManager {

ResourceType* RegisterType(uint32_t typeId, ResourceCreateFunction create, const char* const* extensions, int count) {
    if (typeId >= kResourceTypeCount) FatalError("resource: invalid resource type id %u", typeId);
    if (g_types[typeId] != nullptr) FatalError("resource: resource type %u registered twice", typeId);
    ResourceType* type = new ResourceType(typeId, create);
    for (int i = 0; i < count; ++i) type->AddExtension(extensions[i]);
    g_types[typeId] = type;
    return type;
}

ResourceType* GetType(uint32_t typeId) { return typeId < kResourceTypeCount ? g_types[typeId] : nullptr; }

void UnregisterType(uint32_t typeId) {
    if (typeId >= kResourceTypeCount) return;
    // An empty slot holds null, and deleting null does nothing.
    delete g_types[typeId];
    g_types[typeId] = nullptr;
}

ResourceType* FindTypeForName(const char* name) {
    const char* extension = GetExtension(name);
    if (extension == nullptr) return nullptr;
    // Slots are tried from id 0 up, so when two types share an extension the lower id wins.
    for (ResourceType* type : g_types)
        if (type != nullptr && type->MatchesExtension(extension)) return type;
    return nullptr;
}

void DestroyTypes() {
    for (uint32_t id = 0; id < kResourceTypeCount; ++id) UnregisterType(id);
}

}  // namespace ResourceManager
