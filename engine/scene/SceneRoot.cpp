/*
 * Forwards clearing, updating and drawing to one owned node, whose children are removed before its
 * reference is released.
 */
#include "engine/scene/SceneRoot.h"

#include "engine/scene/SceneNode.h"

SceneRoot::SceneRoot() : m_root(SceneNode::Create("root")) {}

SceneRoot::~SceneRoot() {
    m_root->RemoveAllChildren();
    m_root->Release();
}

void SceneRoot::Clear() { m_root->RemoveAllChildren(); }

void SceneRoot::Update(float dt) { m_root->Update(dt); }

void SceneRoot::Render() { m_root->RenderSubtree(); }
