/*
 * Ends in a fatal error that names the scene, whatever the model record holds.
 */
#include "engine/scene/SceneNode_ModelRecord.h"

#include "engine/platform/FatalError.h"
#include "engine/scene/SceneResource.h"

SceneNode* CreateModelNodeFromRecord(SceneResource* scene, const uint8_t* record) {
    (void)record;
    FatalError("SceneNode: model nodes of %s cannot be built", scene->GetName());
}
