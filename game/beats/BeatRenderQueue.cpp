/*
 * Gathers scene nodes for one view, then renders them and starts afresh.
 */
#include "game/beats/BeatRenderQueue.h"

#include "engine/scene/SceneNode.h"

void BeatRenderQueue::AddNode(SceneNode* node) {
    if (node != nullptr) m_nodes.Append(node);
}

void BeatRenderQueue::Draw() {
    for (SceneNode* node : m_nodes) node->RenderSubtree();
    m_nodes.Empty();
}
