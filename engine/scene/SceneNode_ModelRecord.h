#pragma once
// The factory's builder for model node records (node type 2).

#include <cstdint>

class SceneNode;
class SceneResource;

SceneNode* CreateModelNodeFromRecord(SceneResource* scene, const uint8_t* record);
