#pragma once
// The binding of one shader to one vertex layout: the variant that draws
// the layout with and without shadow reception, and where each of the
// shader's first four samplers and the shadow map sit in those programs.
//
// Bindings are shared: every live one is listed in ShaderBindingList (which
// holds no references), and materials look there before building a new
// one, so a (shader, declaration) pair is resolved once, not per draw.
// Main thread only.

#include "engine/core/DynArray.h"
#include "engine/core/RefCounted.h"

class ShaderResource;
class ShaderVariant;
class VertexDeclaration;

// Samplers a binding and a material look at.
constexpr int kMaterialTextureSlots = 4;

// One variant with the program locations a draw needs.
struct ShaderBindingGroup {
    ShaderVariant* variant;
    // Location of the shader's sampler i; -1 when the shader has fewer samplers.
    int samplerLocations[kMaterialTextureSlots];
    int shadowMapLocation;  // of "sShadowMap"; -1 when the program has none
};

class ShaderBinding : public RefCounted {
public:
    // Takes a reference on the declaration (not on the shader), lists the
    // binding, then resolves both groups. The shader's variants must be GL
    // programs, as a loaded shader's are.
    ShaderBinding(ShaderResource* shader, VertexDeclaration* declaration);
    // Releases the declaration and unlists the binding, keeping the order of
    // the others.
    ~ShaderBinding() override;

    // The live binding of that pair, without adding a reference; null when none.
    static ShaderBinding* Find(const ShaderResource* shader, const VertexDeclaration* declaration);

    ShaderResource* shader;          // no reference of its own
    VertexDeclaration* declaration;  // holds a reference
    ShaderBindingGroup normal;       // without shadow reception
    ShaderBindingGroup shadow;       // with shadow reception
};

// Every live binding, in construction order.
extern DynArray<ShaderBinding*> ShaderBindingList;

// The variant of the shader that fits the declaration best: the first
// variant without a declaration or with fewer than 2 variants; otherwise the
// lowest score of 1000 × influences, 100 × texture-coordinate sets, 10 ×
// colour sets and 1 × shadow reception differences, the earlier variant on
// a tie. Fatal "shader: shader %s has no variants" for an empty shader.
ShaderVariant* ChooseShaderVariant(const ShaderResource* shader, const VertexDeclaration* declaration,
                                   bool receivesShadows);
