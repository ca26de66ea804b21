#pragma once
// A scene file ("qzscn", resource type 6): the whole file image, from which
// node trees are built whenever game code (or a reference node) wants an
// instance (SceneNode::CreateFromRecord), and what all instances share,
// built once at load: the materials, the embedded models, the embedded
// animation and the scenes that reference nodes name. The layout is in
// SceneFormat.h; every offset, count and index is checked at load
// (SceneFileCheck.h), so the records are sound for the resource's life.
// Main thread only.

#include <cstddef>
#include <cstdint>

#include "engine/core/DynArray.h"
#include "engine/resource/Resource.h"
#include "engine/scene/SceneFormat.h"

class AnimResource;
class Material;
class ModelResource;

class SceneResource : public Resource {
public:
    explicit SceneResource(ResourceId id);
    // Frees an owned image and releases the models, animation, referenced
    // scenes and materials.
    ~SceneResource() override;

    // The file may be read into the shared read buffer.
    uint32_t GetLoadFlags() override { return 1; }
    // Copies the file image (the size in its header), then builds from it.
    // Fatal: "SceneResource: version mismatch (%d != %d)" (value read, 104);
    // "SceneNode: invalid object type %d"; "SceneLight: invalid light type
    // %d"; "SceneResource: bad file %s (%s)" for a header, table, record,
    // name or index that does not fit the file; and the fatal errors of the
    // material, model and animation readers.
    void Load(DataBuffer* data) override;
    // The animation, models, referenced scenes and materials are loaded and
    // ready.
    bool IsReady() override;

    // Registers type 6 for the extension "qzscn" with the resource manager.
    static void RegisterType();
    static void UnregisterType();
    // The scene of that name through ResourceManager::Load: returned at
    // once with a reference for the caller, possibly still loading.
    static SceneResource* Get(const char* name);
    // A scene inside another resource's bytes, under the next embedded id
    // (named "tmp") of the resource being built: a live one gains a
    // reference; otherwise one is built on the bytes at data without copying
    // them, with base for the offsets that count from the base, where base
    // to base + size may be read. The bytes must outlive the scene. Fatal as
    // Load. The caller owns the returned reference.
    static SceneResource* LoadEmbedded(const uint8_t* data, const uint8_t* base, size_t size);
    // As LoadEmbedded, but the scene data (the size in its header) are
    // copied into an image that the scene owns.
    static SceneResource* LoadEmbeddedCopy(const uint8_t* data, const uint8_t* base, size_t size);

    int GetNodeCount() const { return m_nodeCount; }
    const uint8_t* GetNodeRecord(int index) const {
        return m_nodeRecords + static_cast<size_t>(index) * kSceneNodeRecordSize;
    }
    // Record 0, the top node.
    const uint8_t* GetNodeRecords() const { return m_nodeRecords; }
    int GetNodeIndex(const uint8_t* record) const {
        return static_cast<int>(static_cast<size_t>(record - m_nodeRecords) / kSceneNodeRecordSize);
    }
    const uint8_t* GetMaterialRecord(int index) const;
    int GetMaterialRecordCount() const { return m_materialRecordCount; }
    const uint8_t* GetSkeletonRecord(int index) const;
    int GetSkeletonRecordCount() const { return m_skeletonRecordCount; }
    // The bytes of the scene data; record offsets count from here.
    const uint8_t* GetData() const { return data; }
    uint32_t GetSceneSize() const { return m_sceneSize; }
    // The record's name, for messages.
    const char* GetName();

    uint8_t* data = nullptr;                     // the scene's image
    uint32_t dataSize = 0;                       // bytes owned, 0 when the image is someone else's
    const uint8_t* header = nullptr;             // the same address as data
    DynArray<const uint8_t*> modelNodeRecords;   // type 2, record order
    DynArray<const uint8_t*> cameraNodeRecords;  // type 4, record order
    DynArray<uint32_t> lightMasks;
    DynArray<ModelResource*> models;    // one reference each
    AnimResource* animation = nullptr;  // one reference, or null
    // One reference each. A scene that this one is already reachable from
    // (itself included) is not held, so that scenes that reference each
    // other do not keep each other alive; its reference nodes still meet
    // the nesting limit when they are built.
    DynArray<SceneResource*> referencedScenes;
    DynArray<Material*> materials;  // one reference each, record order

private:
    // Steps after the image is in place: check, materials, referenced
    // scenes, node lists, light masks, models, animation.
    void Build(const uint8_t* base, size_t size);
    // Whether target is this scene or is held below it.
    bool Reaches(const SceneResource* target, uint32_t mark);
    static SceneResource* LoadEmbeddedImpl(const uint8_t* data, const uint8_t* base, size_t size, bool copy);

    const uint8_t* m_nodeRecords = nullptr;
    int m_nodeCount = 0;
    int m_materialRecordCount = 0;
    int m_skeletonRecordCount = 0;
    uint32_t m_sceneSize = 0;
    uint32_t m_visitMark = 0;
};

// The create function of the scene resource type.
Resource* CreateSceneResource(ResourceId id);
