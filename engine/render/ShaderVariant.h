#pragma once
// One compiled program of a shader resource, as the render device binds it.
// The device keeps the owning shader alive through the owner's reference
// count while the variant is pending or committed.
//
// A variant is made for one vertex layout (texture-coordinate sets, colour
// sets, bone influences) and for shadow reception or not, and takes up to a
// given number of lights of each kind. Its id is process-wide: the draw
// queues group draws by it.

#include <cstdint>

class ShaderResource;

constexpr int kShaderVariantNameSize = 32;
// Bytes of a variant record in a shader file.
constexpr int kShaderVariantRecordSize = 120;

class ShaderVariant {
public:
    // The owner and id, all else zero.
    explicit ShaderVariant(ShaderResource* shader = nullptr, int id = 0);
    virtual ~ShaderVariant() = default;
    ShaderVariant(const ShaderVariant&) = delete;
    ShaderVariant& operator=(const ShaderVariant&) = delete;

    // Name (cut at 31 characters) and counts from a variant record of
    // kShaderVariantRecordSize bytes.
    void SetFromRecord(const uint8_t* record);
    // The location of a uniform in the back end's program, -1 when it has
    // none; a variant without a program has none.
    virtual int GetUniformLocation(const char* uniformName) const;
    // Bytes accounted to the shader's size counter `which`.
    virtual int GetSize(int which) const;

    // The shader resource the variant belongs to; no reference of its own.
    ShaderResource* shader;
    int id;
    char name[kShaderVariantNameSize];
    int attributeMask;  // bit n: the program takes the attribute of vertex usage n
    int texCoordSets;
    int colorSets;
    int boneInfluences;
    int receivesShadows;  // 0 or 1
    int maxPointLights;
    int maxSpotLights;
    int maxDirectionalLights;
};
