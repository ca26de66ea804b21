#include "engine/scene/SceneRoot.h"

#include "engine/scene/SceneNode.h"

SceneRoot::SceneRoot() : root(SceneNode::Create("root")) {}

SceneRoot::~SceneRoot() {
    root->RemoveAllChildren();
    root->Release();
}

void SceneRoot::Clear() { root->RemoveAllChildren(); }

void SceneRoot::Update(float dt) { root->Update(dt); }

void SceneRoot::Render() { root->RenderSubtree(); }
