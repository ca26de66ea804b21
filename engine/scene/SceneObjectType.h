#pragma once
// Kinds of scene object: what SceneObject::GetObjectType returns. 1 to 6 are
// also the node types of scene files and the keys of the node factory.

#include <cstdint>

enum SceneObjectType : uint32_t {
    kSceneObjectNode = 1,
    kSceneObjectModelNode = 2,
    kSceneObjectLight = 3,
    kSceneObjectCamera = 4,
    kSceneObjectEnvironment = 5,
    kSceneObjectReference = 6,
    kSceneObjectSkeleton = 7,
    kSceneObjectMaterial = 8,
};

// Object names hold 47 characters and the terminator.
constexpr int kSceneObjectNameSize = 48;
