/*
 * Matches shaders to vertex layouts and keeps each result in a shared binding. The constructor
 * fills two groups through ChooseShaderVariant, without and with shadow reception, and both may
 * end up naming the same variant. Constructor and destructor keep ShaderBindingList in step with
 * the live bindings, which Find searches by address. The constructor does not look for an existing
 * pair, so callers must try Find first.
 */
#include "engine/render/ShaderBinding.h"

#include <cstdlib>

#include "engine/platform/os/FatalError.h"
#include "engine/render/ShaderResource.h"
#include "engine/render/ShaderVariant.h"
#include "engine/render/VertexDeclaration.h"

DynArray<ShaderBinding*> ShaderBindingList;

namespace {

void ResolveGroup(ShaderBindingGroup& group, const ShaderResource* shader, const VertexDeclaration* declaration,
                  bool receivesShadows) {
    group.variant = ChooseShaderVariant(shader, declaration, receivesShadows);
    const ShaderVariant* program = group.variant;
    // Slots past the sampler count get -1 without reading the array: with two samplers, slots 2
    // and 3 are -1. Samplers beyond the fourth are not looked up.
    for (int i = 0; i < kMaterialTextureSlots; ++i)
        group.samplerLocations[i] =
            i < shader->samplerCount ? program->GetUniformLocation(shader->samplers[i].uniformName) : -1;
    group.shadowMapLocation = program->GetUniformLocation("sShadowMap");
}

}  // namespace

ShaderVariant* ChooseShaderVariant(const ShaderResource* shader, const VertexDeclaration* declaration,
                                   bool receivesShadows) {
    const DynArray<ShaderVariant*>& variants = shader->variants;
    // A shader file may list no variants; nothing could draw with it.
    if (variants.IsEmpty()) FatalError("shader: shader %s has no variants", shader->GetName());
    if (declaration == nullptr || variants.Num() < 2) return variants[0];
    const int influences = declaration->GetBonesPerVertex();
    const int texCoords = declaration->GetTexCoordSetCount();
    const int colors = declaration->GetColorSetCount();
    const int wanted = receivesShadows ? 1 : 0;
    ShaderVariant* best = nullptr;
    int bestScore = 0;
    for (ShaderVariant* variant : variants) {
        // For a layout of 4 influences, 1 coordinate set and no colours with shadows wanted, a
        // variant that differs only in shadow reception scores 1, and one without bones scores
        // 4000. The weights rank strictly as long as each difference stays below 10.
        int score = 1000 * std::abs(variant->boneInfluences - influences) +
                    100 * std::abs(variant->texCoordSets - texCoords) + 10 * std::abs(variant->colorSets - colors) +
                    std::abs(variant->receivesShadows - wanted);
        // Strictly lower only: on a tie the earlier variant stays.
        if (best == nullptr || score < bestScore) {
            best = variant;
            bestScore = score;
        }
    }
    return best;
}

ShaderBinding::ShaderBinding(ShaderResource* shader_, VertexDeclaration* declaration_)
    : shader(shader_), declaration(declaration_) {
    // Holding the declaration also keeps its address from being reused while Find compares against
    // it.
    declaration->AddRef();
    ShaderBindingList.Append(this);
    ResolveGroup(normal, shader, declaration, false);
    ResolveGroup(shadow, shader, declaration, true);
}

ShaderBinding::~ShaderBinding() {
    declaration->Release();
    declaration = nullptr;
    ShaderBindingList.Remove(this);
}

ShaderBinding* ShaderBinding::Find(const ShaderResource* shader, const VertexDeclaration* declaration) {
    for (ShaderBinding* binding : ShaderBindingList)
        if (binding->shader == shader && binding->declaration == declaration) return binding;
    return nullptr;
}
