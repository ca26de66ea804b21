/*
 * Defines the current-view pointer, null until something sets it.
 */
#include "engine/render/RenderSceneView.h"

RenderSceneView* CurrentRenderSceneView = nullptr;
