#pragma once
// Uploads of the render device's cached values into the committed shader
// program's standard uniforms, one per group of dirty state. A uniform the
// program lacks is skipped. Main thread only, with the program in use.

#include "engine/core/DynArray.h"
#include "engine/render/ShaderParameter.h"

class GLRenderDevice;
class GLShaderProgram;

// World, view and projection matrices and what is derived from them; forced
// sends the view and projection parts whatever their dirty bits say.
void UploadMatrices(GLRenderDevice& device, bool forced);
// Point, spot and directional light lists up to the program's limits, the
// shadow caster's matrix and colour, and the ambient colours.
void UploadLights(GLRenderDevice& device);
void UploadUVTransforms(GLRenderDevice& device);
void UploadMaterialColors(GLRenderDevice& device);
// Each named parameter to the uniform of its name, looked up every time.
void UploadNamedParameters(GLShaderProgram& program, const DynArray<ShaderParameter>& list);
void UploadFog(GLRenderDevice& device);
