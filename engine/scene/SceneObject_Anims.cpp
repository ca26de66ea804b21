/*
 * Follows the reference list of an object's record and hands each clip it names to the object's
 * binding of that anim type.
 */
#include "engine/anim/AnimBinding.h"
#include "engine/anim/AnimResource.h"
#include "engine/core/ByteOrder.h"
#include "engine/platform/os/FatalError.h"
#include "engine/scene/SceneFileCheck.h"
#include "engine/scene/SceneFormat.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneResource.h"

void SceneObject::LoadAnims(SceneResource* scene, const uint8_t* record) {
    // The list's offset counts from the start of the scene data, not from the record.
    const uint8_t* refs = scene->GetData() + ReadLE32(record + kSceneAnimRefsAt);
    int32_t count = ReadLEI32(record + kSceneAnimRefCountAt);
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* ref = refs + static_cast<size_t>(i) * kSceneAnimRefSize;
        int clipIndex = static_cast<int16_t>(ReadLE16(ref));
        int animType = static_cast<int16_t>(ReadLE16(ref + 2));
        // The load checked every reference; this keeps records of other
        // origins from reaching a clip that is not there.
        if (const char* problem = SceneAnimRefProblem(clipIndex, animType, scene->animation))
            FatalError("SceneObject: bad anim reference in %s (%s)", scene->GetName(), problem);
        AnimBinding* binding = FindAnimBinding(static_cast<uint32_t>(animType));
        // References of one type share a binding: on an object without bindings, types 3, 5, 3
        // make two, and the first gets two clips.
        if (binding == nullptr) binding = AddAnimBinding(static_cast<uint32_t>(animType));
        binding->AddClip(scene->animation->clips[clipIndex]);
    }
}
