/*
 * Owns the tables of an animation and builds them through ReadAnimData, either from a whole file
 * or from bytes inside another resource. Load fills an object that already exists, while
 * LoadEmbedded finds or creates one itself. Both mark the resource loaded only after the reader's
 * result has been checked.
 */
#include "engine/anim/AnimResource.h"

#include <cassert>

#include "engine/anim/AnimClip.h"
#include "engine/anim/AnimCurve.h"
#include "engine/anim/AnimFileReader.h"
#include "engine/anim/AnimQuatCurve.h"
#include "engine/platform/os/DataBuffer.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"
#include "engine/resource/ScopedResourceId.h"

Resource* CreateAnimResource(ResourceId id) { return new AnimResource(id); }

AnimResource::AnimResource(ResourceId resourceId) : Resource(resourceId) {}

AnimResource::~AnimResource() {
    // Clips go first because they point into the two curve tables.
    for (AnimClip* clip : clips) delete clip;
    for (AnimQuatCurve* curve : quatCurves) delete curve;
    for (AnimCurve* curve : curves) delete curve;
    clips.Clear();
    quatCurves.Clear();
    curves.Clear();
}

const char* AnimResource::GetName() { return GetDatabaseRecord()->name; }

void AnimResource::Load(DataBuffer* data) {
    // In a standalone file the header sits at the first byte, so data and base are the same
    // pointer, and used bounds every read.
    ReadResult result = ReadAnimData(*this, data->data, data->data, data->used);
    if (!result.Ok()) FailBadFile("AnimResource", GetName(), result);
    SetLoaded();
}

void AnimResource::RegisterType() {
    const char* const extensions[] = {"qzanim"};
    ResourceManager::RegisterType(kAnimResourceType, CreateAnimResource, extensions, 1);
}

void AnimResource::UnregisterType() { ResourceManager::UnregisterType(kAnimResourceType); }

AnimResource* AnimResource::Get(const char* name) {
    Resource* resource = ResourceManager::Load(name);
    assert(resource == nullptr || GetResourceIdType(resource->id) == kAnimResourceType);
    return static_cast<AnimResource*>(resource);
}

AnimResource* AnimResource::LoadEmbedded(const char* name, const uint8_t* data, const uint8_t* base, size_t size) {
    ScopedResourceId scope(name, kAnimResourceType, kScopedResourceIdEmbedded);
    // A live resource under this id is shared, and the bytes passed in are not read again.
    if (Resource* alive = ResourceManager::GetResource(scope.Get())) {
        alive->AddRef();
        return static_cast<AnimResource*>(alive);
    }
    AnimResource* anim = new AnimResource(scope.Get());
    ReadResult result = ReadAnimData(*anim, data, base, size);
    if (!result.Ok()) FailBadFile("AnimResource", name, result);
    anim->SetLoaded();
    return anim;
}
