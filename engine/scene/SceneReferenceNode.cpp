/*
 * Fills a node with the content of another scene. Building that content may create further
 * reference nodes, whose Instantiate runs inside this one, and g_nesting counts the calls still
 * open. Cloning takes no part in this, since it copies content already built.
 */
#include "engine/scene/SceneReferenceNode.h"

#include "engine/core/ByteOrder.h"
#include "engine/core/Str.h"
#include "engine/platform/os/FatalError.h"
#include "engine/resource/ResourceManager.h"
#include "engine/scene/SceneFormat.h"
#include "engine/scene/SceneResource.h"

namespace {

// Reference nodes being instantiated right now, nested.
int g_nesting = 0;

}  // namespace

SceneReferenceNode::SceneReferenceNode(const char* nodeName) : SceneNode(nodeName) { m_sceneName.text[0] = '\0'; }

SceneReferenceNode::SceneReferenceNode(const char* nodeName, const char* scene) : SceneNode(nodeName) {
    StrCopyOrDie(m_sceneName.text, scene, kPathSize);
    Instantiate();
}

SceneReferenceNode* SceneReferenceNode::CreateFromRecord(SceneResource* scene, const uint8_t* record) {
    const char* referenced = reinterpret_cast<const char*>(scene->GetData() + ReadLE32(record + kSceneNodeTypeDataAt));
    SceneReferenceNode* node = new SceneReferenceNode(reinterpret_cast<const char*>(record), referenced);
    // Runs after the constructor has moved the content in, so its MarkDirty reaches those children
    // too.
    node->InitFromRecord(scene, record);
    return node;
}

void SceneReferenceNode::Instantiate() {
    if (g_nesting >= kSceneReferenceDepthLimit) FatalError("SceneReferenceNode: exceeded depth limit");
    ++g_nesting;
    Resource* resource = ResourceManager::Load(m_sceneName.text);
    if (resource == nullptr || GetResourceIdType(resource->id) != kSceneResourceType)
        FatalError("SceneReferenceNode: %s is not a scene", m_sceneName.text);
    SceneResource* scene = static_cast<SceneResource*>(resource);
    // Load may return a scene that is still loading, and the node records are set only when it
    // builds.
    if (scene->loaded == 0) scene->WaitUntilLoaded();

    SceneNode* top = SceneNode::CreateFromRecord(scene, scene->GetNodeRecords());
    while (top->GetChildCount() > 0) {
        SceneNode* child = top->GetChild(0);
        // RemoveChild gives up the top node's reference, which may be the last; this one bridges
        // the gap until AddChild.
        child->AddRef();
        top->RemoveChild(child);
        AddChild(child);
        child->Release();
    }
    top->Release();
    scene->Release();
    --g_nesting;
}

SceneReferenceNode* SceneReferenceNode::Clone() const {
    // This constructor leaves the node empty, so CopyFrom's children are not added to a second
    // instance.
    SceneReferenceNode* node = new SceneReferenceNode(name);
    StrCopyOrDie(node->m_sceneName.text, m_sceneName.text, kPathSize);
    node->CopyFrom(*this);
    return node;
}
