#pragma once
// A character animation file as a resource (type 106, extension
// "charanim"): the character's model (and an optional second model), its
// clips grouped into animation sets with their collision boxes, the scale,
// the trail anchors and the effect name. Animators (CharacterAnimator.h)
// are filled from it; the layout is in CharacterAnimFormat.h. Main thread
// only.

#include <cstddef>
#include <cstdint>

#include "engine/core/DynArray.h"
#include "engine/core/ReadResult.h"
#include "engine/math/Vector4.h"
#include "engine/resource/Resource.h"
#include "game/zavuzi/CharacterAnimFormat.h"

class SceneModelNode;

struct CharacterClip {
    char name[kCharacterClipNameSize];  // cut to 31 characters
    uint8_t loop;
    float weight;
};

struct CharacterAnimSet {
    int32_t id;
    const CharacterClip* clips;  // the set's first clip inside the resource's clip array
    int32_t clipCount;
    uint8_t hasBox;
    Vector4 boxCentre;  // x, y, 0, 0
    Vector4 boxSize;    // width, height, 0, 0
};

class CharacterAnimResource : public Resource {
public:
    // Empty: no sets, clips or models; adds its own size to the statistics.
    explicit CharacterAnimResource(ResourceId resourceId);
    // Releases both model nodes.
    ~CharacterAnimResource() override;

    // The create function of type 106.
    static Resource* Create(ResourceId resourceId);
    // Registers type 106 for "charanim" with the resource manager at game
    // start (nothing when it is registered already), and takes it away again
    // at shutdown.
    static void RegisterType();
    static void UnregisterType();

    // The embedded scene is built from a copy: the file may be read into the
    // shared read buffer.
    uint32_t GetLoadFlags() override { return 1; }
    // LoadBytes on the buffer, then loaded.
    void Load(DataBuffer* data) override;
    // Fills the resource from a whole file, with this resource on top of the
    // owner stack; once only. Fatal (CheckCharacterAnimFile) "Character Anim
    // Resource: version mismatch (%d != %d)" (read, 115) or "Character Anim
    // Resource: bad file <name> (<what>)", and the scene reader's errors for
    // the embedded scene. The scene named by a set 30 clip (".qzscn" added
    // when the name has no extension) is loaded and waited for; a missing
    // one is fatal as a required file; one without model nodes, or a name
    // that is no scene file, gives no second model (logged).
    void LoadBytes(const uint8_t* data, size_t size);

    const char* GetName();

    char name[kCharacterAnimNameSize] = {};
    char effectName[kCharacterAnimEffectNameSize] = {};
    DynArray<CharacterAnimSet> sets;        // file order; set 30 records with clips are left out
    DynArray<CharacterClip> clips;          // file order
    SceneModelNode* mainModel = nullptr;    // one reference
    SceneModelNode* secondModel = nullptr;  // one reference, or null
    uint8_t trailAnchors[kCharacterAnimTrailAnchorsSize] = {};
    float scale = 1.0f;

private:
    // The second model from the scene file a set 30 clip names.
    void LoadSecondModel(const char* clipName);
};

// Checks a whole file before anything is built from it: the version first,
// the header, the clip and set tables, every set's clips against the clip
// table, every box (width and height positive and finite, centre finite:
// Box2D cannot take a box without area on a moving body), the embedded
// scene (as the scene loader checks it; a bad material record in it is
// fatal on its own, naming fileName) and the two node indices, which must
// name model node records of that scene. className, when not null, gets the
// class a failure is reported under: "Character Anim Resource", or
// "SceneResource" for the scene's own faults.
ReadResult CheckCharacterAnimFile(const uint8_t* data, size_t size, const char* fileName,
                                  const char** className = nullptr);
