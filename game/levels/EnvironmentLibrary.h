#pragma once
// The environment library and its post effects. Until the library file is
// read there are no environments, and the post passes draw nothing.

#include "engine/math/Vector4.h"

class TextureHandle;

// At game start-up and shutdown.
void InitEnvironmentLibrary();
void ShutdownEnvironmentLibrary();
// The brightness post effect: stores (scale ^ 2.2, offset ^ 2.2, 0, 0).
void SetBrightnessParams(float scale, float offset);
// (1, 0, 0, 0) until set.
const Vector4& GetBrightnessParams();
// The depth-of-field passes: the scene's depth into alpha, then the scene's
// colour blurred by it into the current target.
void RenderDepthToAlphaPass(TextureHandle* depth);
void RenderDepthOfFieldPass(TextureHandle* color);
