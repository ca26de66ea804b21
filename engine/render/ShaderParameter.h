#pragma once
// A named four-float shader parameter, as scenes and materials keep them and
// the render device copies them: 32 bytes of name, then the value.

constexpr int kShaderParameterNameSize = 32;

struct ShaderParameter {
    char name[kShaderParameterNameSize];  // NUL-terminated
    float value[4];
};
static_assert(sizeof(ShaderParameter) == 48, "parameters are 48-byte entries");
