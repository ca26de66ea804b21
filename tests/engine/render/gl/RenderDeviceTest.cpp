/*
 * Exercises the render device's state cache on the CPU, with no window or GL context. A setter
 * stores its value and marks a group of bits in the dirty word, and the tests clear that word,
 * call setters and compare the bits exactly. Applying is imitated by moving pending sources to the
 * committed fields by hand, which shows who holds which reference. Later tests cover the light
 * lists and the counters fed from them. Constructing a device makes it the current one, so each
 * test relies on earlier devices being gone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Projection.h"
#include "engine/render/IndexBuffer.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderLight.h"
#include "engine/render/RenderStats.h"
#include "engine/render/ShaderResource.h"
#include "engine/render/ShaderVariant.h"
#include "engine/render/TextureHandle.h"
#include "engine/render/VertexBuffer.h"
#include "engine/render/VertexDeclaration.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"

namespace {

// The float that lies n units in the last place above x.
float Ulps(float x, int n) {
    // Adding to the bit pattern of a positive, finite float steps to its neighbours, and a
    // negative n steps down. At 100 one step is 2^-17, at 1000 it is 2^-14.
    int32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    bits += n;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

// A device in shader mode with a clean dirty word.
struct ShaderModeDevice : RenderDevice {
    // Both versions are needed for shader mode. A new device starts with all bits dirty, so the
    // word is cleared to let a test see only the bits its own calls set.
    ShaderModeDevice() {
        vertexShaderMajor = 1;
        pixelShaderMajor = 1;
        dirty = 0;
    }
};

Matrix4 Translation(float x) {
    Matrix4 m;
    m.m[12] = x;
    return m;
}

// Differs from the default of 255, so that setting it counts as a change.
const uint8_t kGrey[4] = {128, 128, 128, 255};
const float kSomeColor[4] = {0.25f, 0.5f, 0.75f, 1.0f};

// The bits are the whole dirty word expected after the first call, not a subset, so a setter that
// marks too much fails as well.
struct SetterCase {
    const char* name;
    uint32_t bits;
    std::function<void(RenderDevice&)> set;
};

}  // namespace

TEST(RenderDeviceTest, NewDeviceHoldsTheDefaultsAndIsCurrent) {
    EXPECT_EQ(CurrentRenderDevice, nullptr);
    {
        // The inner block ends the device's life before the last check, which expects the current
        // pointer to be null again.
        RenderDevice device;
        EXPECT_EQ(CurrentRenderDevice, &device);
        EXPECT_EQ(device.dirty, 0xFFFFFFFFu) << "the first apply must send everything";
        EXPECT_EQ(device.worldMatrixCount, 1);
        EXPECT_EQ(device.globalAmbient[0], 0.3f);
        EXPECT_EQ(device.globalAmbient[3], 1.0f);
        EXPECT_EQ(device.cullMode, 1);
        EXPECT_EQ(device.depthTest, 1);
        EXPECT_EQ(device.colorWriteMask, 15);
        EXPECT_TRUE(device.depthWrite);
        EXPECT_EQ(device.lightMask, 0xFFFFFFFFu);
        EXPECT_EQ(device.materialDiffuse[0], 255);
        EXPECT_EQ(device.specularExponent, 1.0f);
        EXPECT_EQ(device.positionScale, 1.0f);
        EXPECT_FALSE(device.IsShaderMode()) << "no shader versions yet";
        device.vertexShaderMajor = 1;
        EXPECT_FALSE(device.IsShaderMode()) << "both versions are needed";
        device.pixelShaderMajor = 1;
        EXPECT_TRUE(device.IsShaderMode());
        device.DisableShaders();
        EXPECT_FALSE(device.IsShaderMode());
    }
    EXPECT_EQ(CurrentRenderDevice, nullptr);
}

TEST(RenderDeviceTest, EachSetterMarksItsGroupOnceForTheSameValue) {
    // Being static, the matrices can be used by the lambdas below without a capture, and their
    // address stays the same for both calls of the client array setters.
    static Matrix4 someMatrices[2] = {Translation(1.0f), Translation(2.0f)};
    Projection perspective;
    perspective.SetPerspective(1.0f, 1.5f, 0.1f, 100.0f);
    // Each value must differ from the device's default, or the first call would mark nothing: cull
    // mode 2 against 1, depth test 3 against 1, colour mask 7 against 15. The view matrix marks
    // the lights as well.
    const std::vector<SetterCase> cases = {
        {"view matrix", kDirtyViewMatrix | kDirtyLights, [](RenderDevice& d) { d.SetViewMatrix(Translation(3.0f)); }},
        {"world matrix", kDirtyWorldMatrices, [](RenderDevice& d) { d.SetWorldMatrix(Translation(3.0f)); }},
        {"uv transform", kDirtyUVTransforms, [](RenderDevice& d) { d.SetUVTransform(1, Translation(0.5f)); }},
        {"blend", kDirtyBlend, [](RenderDevice& d) { d.SetBlendMode(2); }},
        {"front face", kDirtyCull, [](RenderDevice& d) { d.SetFrontFace(1); }},
        {"cull", kDirtyCull, [](RenderDevice& d) { d.SetCullMode(2); }},
        {"depth test", kDirtyDepthTest, [](RenderDevice& d) { d.SetDepthTest(3); }},
        {"polygon offset", kDirtyPolygonOffset, [](RenderDevice& d) { d.SetPolygonOffset(1.0f, 2.0f); }},
        {"depth write", kDirtyDepthWrite, [](RenderDevice& d) { d.SetDepthWrite(false); }},
        {"colour mask", kDirtyColorMask, [](RenderDevice& d) { d.SetColorWriteMask(7); }},
        {"alpha test", kDirtyAlphaTest, [](RenderDevice& d) { d.SetAlphaTest(5, 128); }},
        {"line width", kDirtyLineWidth, [](RenderDevice& d) { d.SetLineWidth(2.0f); }},
        {"ambient", kDirtyMaterial, [](RenderDevice& d) { d.SetMaterialAmbient(kGrey); }},
        {"diffuse", kDirtyMaterial, [](RenderDevice& d) { d.SetMaterialDiffuse(kGrey); }},
        {"specular", kDirtyMaterial, [](RenderDevice& d) { d.SetMaterialSpecular(kGrey, 8.0f); }},
        {"alpha", kDirtyMaterial, [](RenderDevice& d) { d.SetMaterialAlpha(0.5f); }},
        {"light mask", kDirtyLights, [](RenderDevice& d) { d.SetLightMask(3); }},
        {"global ambient", kDirtyLights, [](RenderDevice& d) { d.SetGlobalAmbient(kSomeColor); }},
        {"directional ambient", kDirtyLights, [](RenderDevice& d) { d.SetDirAmbientColor(kSomeColor); }},
        {"fog enabled", kDirtyFog, [](RenderDevice& d) { d.SetFogEnabled(1); }},
        {"position scale", kDirtyStreams, [](RenderDevice& d) { d.SetPositionScale(0.5f); }},
        {"texcoord scale", kDirtyStreams, [](RenderDevice& d) { d.SetTexCoordScale(3, 2.0f); }},
        {"client vertices", kDirtyStreams, [](RenderDevice& d) { d.SetClientVertices(someMatrices, 64); }},
        {"client indices", kDirtyStreams, [](RenderDevice& d) { d.SetClientIndices(someMatrices); }},
    };
    for (const SetterCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new device for each case, so that no value set by an earlier one can hide a change.
        ShaderModeDevice device;
        c.set(device);
        EXPECT_EQ(device.dirty, c.bits) << "first call";
        device.dirty = 0;
        c.set(device);
        EXPECT_EQ(device.dirty, 0u) << "the same value again";
    }

    // These always store and mark.
    ShaderModeDevice device;
    device.SetViewport(1, 2, 3, 4);
    device.SetProjection(perspective);
    EXPECT_EQ(device.dirty, kDirtyViewport | kDirtyProjection);
    device.dirty = 0;
    // The same values again mark both groups again: these two setters do not compare with what is
    // stored.
    device.SetViewport(1, 2, 3, 4);
    device.SetProjection(perspective);
    EXPECT_EQ(device.dirty, kDirtyViewport | kDirtyProjection);
    device.dirty = 0;
    device.SetWorldMatrices(someMatrices, 2);
    EXPECT_EQ(device.dirty, kDirtyWorldMatrices);
    device.dirty = 0;
    const float clear[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    device.SetClearColor(clear);
    EXPECT_EQ(device.dirty, 0u) << "the clear colour is read by the clear itself";
    EXPECT_EQ(device.clearColor[3], 0.4f);
    EXPECT_EQ(device.viewport[2], 3.0f);
}

TEST(RenderDeviceTest, FloatChangesWithinTheToleranceAreNotStored) {
    // Pairs a setter with the field it changes. Where a setter takes several values, the others
    // are passed as the device holds them, so that only the tested component can cause a change.
    struct FloatSetter {
        const char* name;
        std::function<void(RenderDevice&, float)> set;
        std::function<float(const RenderDevice&)> get;
    };
    const std::vector<FloatSetter> setters = {
        {"line width", [](RenderDevice& d, float v) { d.SetLineWidth(v); },
         [](const RenderDevice& d) { return d.lineWidth; }},
        {"material alpha", [](RenderDevice& d, float v) { d.SetMaterialAlpha(v); },
         [](const RenderDevice& d) { return d.materialAlpha; }},
        {"specular exponent", [](RenderDevice& d, float v) { d.SetMaterialSpecular(d.materialSpecular, v); },
         [](const RenderDevice& d) { return d.specularExponent; }},
        {"position scale", [](RenderDevice& d, float v) { d.SetPositionScale(v); },
         [](const RenderDevice& d) { return d.positionScale; }},
        {"polygon offset units", [](RenderDevice& d, float v) { d.SetPolygonOffset(d.polygonOffsetFactor, v); },
         [](const RenderDevice& d) { return d.polygonOffsetUnits; }},
        {"fog end", [](RenderDevice& d, float v) { d.SetFogRange(d.fogStart, v); },
         [](const RenderDevice& d) { return d.fogEnd; }},
        {"global ambient blue",
         [](RenderDevice& d, float v) {
             // Rebuilds the colour from the stored one with only blue replaced.
             float rgba[4] = {d.globalAmbient[0], d.globalAmbient[1], v, d.globalAmbient[3]};
             d.SetGlobalAmbient(rgba);
         },
         [](const RenderDevice& d) { return d.globalAmbient[2]; }},
        {"fog colour alpha",
         [](RenderDevice& d, float v) {
             float rgba[4] = {d.fogColor[0], d.fogColor[1], d.fogColor[2], v};
             d.SetFogColor(rgba);
         },
         [](const RenderDevice& d) { return d.fogColor[3]; }},
    };
    // Large enough that one unit in the last place is more than 2^-19.
    const float base = 100.0f;
    // Half of the absolute tolerance of 2^-19.
    const float tiny = std::ldexp(1.0f, -20);
    for (const FloatSetter& s : setters) {
        SCOPED_TRACE(s.name);
        ShaderModeDevice device;
        // The fog setters mark nothing while fog is off. Writing the field directly turns it on
        // without going through a setter.
        device.fogEnabled = 1;
        s.set(device, base);
        // The steps below are measured from this value, so the test stops here if it was not
        // stored.
        ASSERT_EQ(s.get(device), base);
        device.dirty = 0;
        // At 100 three steps are 3 x 2^-17, far more than 2^-19, so only the tolerance in units
        // can accept this.
        s.set(device, Ulps(base, 3));
        EXPECT_EQ(s.get(device), base) << "3 units in the last place are within the tolerance";
        // Compared with the stored 100, not with the value offered before it. Because a small move
        // is not stored, many of them in a row cannot add up unnoticed.
        s.set(device, Ulps(base, -4));
        EXPECT_EQ(s.get(device), base);
        EXPECT_EQ(device.dirty, 0u);
        s.set(device, Ulps(base, 5));
        EXPECT_EQ(s.get(device), Ulps(base, 5)) << "5 units are a change";
        EXPECT_NE(device.dirty, 0u);

        // Near zero the absolute test decides.
        s.set(device, 0.0f);
        device.dirty = 0;
        // Zero and 2^-20 are a vast number of float steps apart, so here only the absolute
        // tolerance can treat them as equal. The negative value tries the same from the other
        // side.
        s.set(device, tiny);
        EXPECT_EQ(s.get(device), 0.0f) << "a move below 2^-19 is not stored";
        s.set(device, -tiny);
        EXPECT_EQ(s.get(device), 0.0f);
        EXPECT_EQ(device.dirty, 0u);
    }
}

TEST(RenderDeviceTest, UVTransformsCompareByMagnitudeOnly) {
    ShaderModeDevice device;
    // At 1000 neighbouring floats are 2^-14 apart. The setters of the test above would ignore one
    // such step, but UV transforms have no tolerance in units and must store it.
    Matrix4 big = Translation(1000.0f);
    device.SetUVTransform(0, big);
    device.dirty = 0;
    Matrix4 nextFloat = Translation(Ulps(1000.0f, 1));
    device.SetUVTransform(0, nextFloat);
    EXPECT_EQ(device.dirty, kDirtyUVTransforms) << "one unit at 1000 is more than 2^-19 apart";
    EXPECT_EQ(device.uvTransforms[0].m[12], Ulps(1000.0f, 1));
    device.dirty = 0;
    // Half the tolerance away from the 0 that slot 1 holds, so nothing is stored or marked.
    device.SetUVTransform(1, Translation(std::ldexp(1.0f, -20)));
    EXPECT_EQ(device.dirty, 0u);
    EXPECT_EQ(device.uvTransforms[1].m[12], 0.0f);
}

TEST(RenderDeviceTest, OneWorldMatrixAfterSeveralIsStored) {
    Matrix4 matrices[2] = {Translation(1.0f), Translation(2.0f)};
    ShaderModeDevice device;
    device.SetWorldMatrices(matrices, 2);
    EXPECT_EQ(device.worldMatrixCount, 2);
    device.dirty = 0;
    // The matrix equals the first one stored, so comparing matrices alone would skip the call and
    // leave the count at 2.
    device.SetWorldMatrix(matrices[0]);
    EXPECT_EQ(device.worldMatrixCount, 1) << "same first matrix, but the count changed";
    EXPECT_EQ(device.dirty, kDirtyWorldMatrices);
}

TEST(RenderDeviceTest, WithoutShadersMatricesAndScalesMarkOtherGroups) {
    // A plain device has no shader versions and so is not in shader mode. Its dirty word starts
    // full and is cleared by hand.
    RenderDevice device;
    device.dirty = 0;
    device.SetWorldMatrix(Translation(1.0f));
    EXPECT_EQ(device.dirty, kDirtyWorldMatrices | kDirtyLights);
    device.dirty = 0;
    // In shader mode the same setter marks the streams; here the scale counts as part of the world
    // matrices.
    device.SetPositionScale(2.0f);
    EXPECT_EQ(device.dirty, kDirtyWorldMatrices);
    device.dirty = 0;
    device.SetTexCoordScale(0, 2.0f);
    EXPECT_EQ(device.dirty, 0u);
    EXPECT_EQ(device.texCoordScale, 2.0f) << "stored all the same";

    struct FlagCase {
        int from;
        int to;
        uint32_t bits;
    };
    // Only the bits that change matter: 1 marks the lights, 2 the fog, 4 and 8 the streams. Going
    // from 3 to 0 changes bits 1 and 2 and marks both groups, while 16 is stored without a mark.
    const FlagCase flagCases[] = {
        {0, 1, kDirtyLights},
        {0, 2, kDirtyFog},
        {0, 4, kDirtyStreams},
        {0, 8, kDirtyStreams},
        {3, 0, kDirtyLights | kDirtyFog},
        {0, 16, 0},
        {5, 5, 0},
    };
    for (const FlagCase& c : flagCases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        // The starting flags are written directly, so that reaching them marks nothing.
        device.fixedFunctionFlags = c.from;
        device.dirty = 0;
        device.SetFixedFunctionFlags(c.to);
        EXPECT_EQ(device.dirty, c.bits);
        EXPECT_EQ(device.fixedFunctionFlags, c.to);
    }

    ShaderModeDevice shaded;
    shaded.SetFixedFunctionFlags(3);
    EXPECT_EQ(shaded.fixedFunctionFlags, 0) << "ignored in shader mode";
    EXPECT_EQ(shaded.dirty, 0u);
}

TEST(RenderDeviceTest, AlphaReferenceIsClamped) {
    struct Case {
        int reference;
        int stored;
    };
    // References are held to 0 to 255: 300 becomes 255 and -5 becomes 0, while values in range
    // pass unchanged.
    const Case cases[] = {{300, 255}, {255, 255}, {-5, 0}, {17, 17}};
    for (const Case& c : cases) {
        ShaderModeDevice device;
        device.SetAlphaTest(4, c.reference);
        EXPECT_EQ(device.alphaTestFunction, 4);
        EXPECT_EQ(device.alphaReference, c.stored) << c.reference;
    }
    ShaderModeDevice device;
    device.SetAlphaTest(4, 255);
    device.dirty = 0;
    // Clamping must come before the comparison. 1000 turns into the 255 already stored, so there
    // is no change to mark.
    device.SetAlphaTest(4, 1000);
    EXPECT_EQ(device.dirty, 0u) << "300 and 255 are the same reference once clamped";
}

TEST(RenderDeviceTest, FogRangeAndColourWaitForFogToBeEnabled) {
    ShaderModeDevice device;
    const float blue[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    // Both values are stored at once although nothing is marked. Turning fog on marks the group,
    // and that is what gets them sent later.
    device.SetFogColor(blue);
    device.SetFogRange(10.0f, 50.0f);
    EXPECT_EQ(device.fogColor[2], 1.0f);
    EXPECT_EQ(device.fogEnd, 50.0f);
    EXPECT_EQ(device.dirty, 0u) << "fog is off";
    device.SetFogEnabled(1);
    EXPECT_EQ(device.dirty, kDirtyFog);
    device.dirty = 0;
    device.SetFogRange(10.0f, 60.0f);
    EXPECT_EQ(device.dirty, kDirtyFog);
}

TEST(RenderDeviceTest, ProjectionFlipsOffscreenAndTracksMirroring) {
    Projection projection;
    projection.SetPerspective(1.0f, 1.0f, 0.1f, 10.0f);
    ShaderModeDevice device;
    device.SetProjection(projection);
    // Drawing to the window keeps the matrix bit for bit.
    EXPECT_EQ(std::memcmp(&device.projectionMatrix, &projection.matrix, sizeof(Matrix4)), 0);

    // The flag takes effect when a projection is set, so the same projection is set again after
    // changing it. Offscreen targets negate the second row, elements 1, 5, 9 and 13, which turns
    // the picture upside down.
    device.colorTargetOffscreen = true;
    device.SetProjection(projection);
    for (int i = 0; i < 16; ++i) {
        bool secondRow = i % 4 == 1;
        EXPECT_EQ(device.projectionMatrix.m[i], secondRow ? -projection.matrix.m[i] : projection.matrix.m[i]) << i;
    }
    device.colorTargetOffscreen = false;

    struct Case {
        float signX, signY, signZ;
        bool mirrored;
    };
    // An odd number of negative signs mirrors the picture. Two of them cancel out, as in -1, -1,
    // 1, while three mirror it again.
    const Case cases[] = {
        {1, 1, 1, false}, {-1, 1, 1, true}, {-1, -1, 1, false}, {1, 1, -1, true}, {-1, -1, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.signX << " " << c.signY << " " << c.signZ);
        Projection p;
        p.signX = c.signX;
        p.signY = c.signY;
        p.signZ = c.signZ;
        // The device is carried from case to case, so culling is marked only when the mirrored
        // flag changes. The last case follows another mirrored one and marks the projection alone.
        bool was = (device.faceFlags & kFaceProjectionMirrored) != 0;
        device.dirty = 0;
        device.SetProjection(p);
        EXPECT_EQ((device.faceFlags & kFaceProjectionMirrored) != 0, c.mirrored);
        EXPECT_EQ(device.dirty, kDirtyProjection | (was != c.mirrored ? kDirtyCull : 0u));
    }
}

namespace {

// Counts its own destruction, so that released references show.
template <typename Base>
class Counted : public Base {
public:
    // Builds Base with its default constructor. The counter belongs to the test and must outlive
    // the object.
    explicit Counted(int* destroyed) : m_destroyed(destroyed) {}
    ~Counted() override { ++*m_destroyed; }

private:
    int* m_destroyed;
};

// A shader resource with a record of its own in a fresh database.
ResourceId NewShaderId() {
    // Starting the database afresh keeps records of other tests out. The id joins the shader type
    // with the index of the new record; the test that uses it clears the database at the end.
    ResourceDatabase& database = ResourceManager::GetDatabase();
    database.Init(8);
    return MakeResourceId(kShaderResourceType, database.GetIndex(database.AllocRecord("owner.qzshader")));
}

class OwnerShader : public ShaderResource {
public:
    // Takes no arguments, because Counted can only build a base that has a default constructor.
    OwnerShader() : ShaderResource(NewShaderId()) {}
};

}  // namespace

TEST(RenderDeviceTest, SourcesHoldReferencesWhilePendingOrCommitted) {
    int destroyed = 0;
    auto* declarationA = new Counted<VertexDeclaration>(&destroyed);
    auto* declarationB = new Counted<VertexDeclaration>(&destroyed);
    auto* buffer = new Counted<VertexBuffer>(&destroyed);
    auto* indices = new Counted<IndexBuffer>(&destroyed);
    {
        ShaderModeDevice device;
        device.SetVertexDeclaration(declarationA);
        EXPECT_EQ(device.dirty, kDirtyDeclaration);
        // One reference is the test's own, from creating the object; the other belongs to the
        // device's pending slot.
        EXPECT_EQ(declarationA->refCount, 2);
        device.dirty = 0;
        device.SetVertexDeclaration(declarationA);
        EXPECT_EQ(device.dirty, 0u);
        EXPECT_EQ(declarationA->refCount, 2);
        device.SetVertexDeclaration(declarationB);
        EXPECT_EQ(declarationA->refCount, 1) << "the replaced pending one is released";
        EXPECT_EQ(device.pendingDeclaration, declarationB);

        // What the GL device does when it applies.
        device.committedDeclaration = device.pendingDeclaration;
        // The reference moves along with the pointer, so no count changes. Clearing the pending
        // slot keeps the device from releasing the same reference twice.
        device.pendingDeclaration = nullptr;
        device.dirty = 0;
        device.SetVertexDeclaration(declarationB);
        EXPECT_EQ(device.dirty, 0u) << "the committed declaration counts when nothing is pending";

        device.SetVertexBuffer(buffer);
        EXPECT_EQ(buffer->refCount, 2);
        EXPECT_TRUE(device.vertexBufferMode);
        device.dirty = 0;
        device.SetVertexBuffer(buffer);
        EXPECT_EQ(device.dirty, 0u);
        EXPECT_EQ(buffer->refCount, 2);

        int vertices[4] = {};
        // Client arrays are plain pointers without a reference, so the device lets go of the
        // buffer they replace.
        device.SetClientVertices(vertices, 16);
        EXPECT_EQ(buffer->refCount, 1) << "client vertices drop the pending buffer";
        EXPECT_EQ(device.pendingVertexBuffer, nullptr);
        EXPECT_FALSE(device.vertexBufferMode);
        EXPECT_EQ(device.clientVertexBytes, 16);
        device.dirty = 0;
        device.SetClientVertices(vertices, 16);
        EXPECT_EQ(device.dirty, 0u);

        // A committed buffer chosen again after client vertices only turns buffer mode back on.
        device.committedVertexBuffer = buffer;
        // Stands for the reference that the committed slot owns. Without it the device would later
        // release one that the test still counts on.
        buffer->AddRef();
        device.SetVertexBuffer(buffer);
        EXPECT_EQ(device.dirty, kDirtyStreams);
        EXPECT_TRUE(device.vertexBufferMode);
        EXPECT_EQ(device.clientVertices, nullptr);
        EXPECT_EQ(device.clientVertexBytes, 0);
        // The buffer is already committed, so it is not made pending and gains no further
        // reference: one is the test's, one the committed slot's.
        EXPECT_EQ(device.pendingVertexBuffer, nullptr);
        EXPECT_EQ(buffer->refCount, 2);

        device.SetIndexBuffer(indices);
        EXPECT_EQ(indices->refCount, 2);
        EXPECT_TRUE(device.indexBufferMode);
        device.SetClientIndices(vertices);
        EXPECT_EQ(indices->refCount, 1);
        EXPECT_FALSE(device.indexBufferMode);
        // Set once more so that the device holds the index buffer when it is destroyed.
        device.SetIndexBuffer(indices);

        // After these four releases declaration A has no holder left. B and the vertex buffer live
        // on in the committed slots and the index buffer in the pending one, until the device goes
        // at the end of the block.
        declarationA->Release();
        declarationB->Release();
        buffer->Release();
        indices->Release();
        EXPECT_EQ(destroyed, 1) << "only declaration A is unused";
    }
    EXPECT_EQ(destroyed, 4) << "the device's references go with it";
}

TEST(RenderDeviceTest, ShaderProgramsKeepTheirOwnerAlive) {
    int destroyed = 0;
    auto* owner = new Counted<OwnerShader>(&destroyed);
    // The variants are plain locals without a count. The device counts references on the shader
    // they point to, and as they are declared before the device they outlive it.
    ShaderVariant first;
    ShaderVariant second;
    first.shader = owner;
    second.shader = owner;
    ShaderModeDevice device;
    device.SetShader(&first);
    EXPECT_EQ(device.dirty, kDirtyShader);
    EXPECT_EQ(owner->refCount, 2);
    device.dirty = 0;
    device.SetShader(&first);
    EXPECT_EQ(device.dirty, 0u);
    // The first program's reference is dropped and the second's added. Both point to the same
    // owner, so the count stays at 2.
    device.SetShader(&second);
    EXPECT_EQ(device.pendingShader, &second);
    EXPECT_EQ(owner->refCount, 2) << "one reference per held program";
    device.committedShader = device.pendingShader;
    device.pendingShader = nullptr;
    device.dirty = 0;
    device.SetShader(&second);
    EXPECT_EQ(device.dirty, 0u);
    // The second program stays committed while the first becomes pending, so the owner is held
    // twice by the device and once by the test.
    device.SetShader(&first);
    EXPECT_EQ(owner->refCount, 3) << "pending and committed each hold one";
    owner->Release();
    // Drops both the pending and the committed reference. With the test's own already gone, this
    // destroys the owner.
    device.ReleaseResources();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(device.committedShader, nullptr);
    EXPECT_EQ(device.pendingShader, nullptr);
    // Removes the record made for the owner, once nothing uses it any more.
    ResourceManager::GetDatabase().Clear();
}

TEST(RenderDeviceTest, NamedParametersAreCopied) {
    DynArray<ShaderParameter> list;
    // Far more than the three entries need, so that the check on the capacity can tell whether it
    // was taken over as well.
    list.Reserve(40);
    for (int i = 0; i < 3; ++i) {
        ShaderParameter parameter = {};
        std::snprintf(parameter.name, sizeof parameter.name, "sParam%d", i);
        parameter.value[0] = static_cast<float>(i);
        list.Append(parameter);
    }
    ShaderModeDevice device;
    device.SetSceneParameters(list);
    EXPECT_EQ(device.dirty, kDirtyParameters);
    // Changed after the call: a device that kept a pointer to the list would now show 99.
    list[0].value[0] = 99.0f;
    ASSERT_EQ(device.sceneParameters.Num(), 3);
    EXPECT_EQ(device.sceneParameters[0].value[0], 0.0f) << "the device keeps its own copy";
    EXPECT_STREQ(device.sceneParameters[2].name, "sParam2");
    EXPECT_GE(device.sceneParameters.Capacity(), 40) << "grown to the list's capacity";

    device.dirty = 0;
    DynArray<ShaderParameter> empty;
    device.SetMaterialParameters(list);
    // An empty list replaces the three parameters set just before; it is not ignored.
    device.SetMaterialParameters(empty);
    EXPECT_EQ(device.materialParameters.Num(), 0);
    EXPECT_EQ(device.dirty, kDirtyParameters);
}

namespace {

// The caller owns the light and must delete it after the device has let go of it.
DirectionalLight* MakeSun() { return new DirectionalLight(Vector4(0.0f, -1.0f, 0.0f, 0.0f)); }

class ShadowedSun : public DirectionalLight {
public:
    // Apart from having a shadow map, this light is built exactly like plainA below, so only the
    // map can explain a different place in the list.
    ShadowedSun() : DirectionalLight(Vector4(0.0f, -1.0f, 0.0f, 0.0f)) { m_shadowMap = new TextureHandle(nullptr); }
};

}  // namespace

TEST(RenderDeviceTest, ShadowedDirectionalLightsLeadTheirList) {
    DirectionalLight plainA(Vector4(0.0f, -1.0f, 0.0f, 0.0f));
    DirectionalLight plainB(Vector4(1.0f, 0.0f, 0.0f, 0.0f));
    ShadowedSun shadowedA;
    ShadowedSun shadowedB;
    PointLight point(Vector4(), 1.0f);
    SpotLight spot(Transform(Vector4(), Quaternion()), 1.0f, 0.5f);
    ShaderModeDevice device;
    // Plain lights are added at the end and casters at the front. The list grows from A, B to
    // shadowed A, A, B and then shadowed B, shadowed A, A, B, while the point and spot lights go
    // to lists of their own.
    device.AddLight(&plainA);
    device.AddLight(&plainB);
    device.AddLight(&shadowedA);
    device.AddLight(&point);
    device.AddLight(&spot);
    device.AddLight(&shadowedB);
    ASSERT_EQ(device.directionalLights.Num(), 4);
    EXPECT_EQ(device.directionalLights[0], &shadowedB) << "the latest caster comes first";
    EXPECT_EQ(device.directionalLights[1], &shadowedA);
    EXPECT_EQ(device.directionalLights[2], &plainA);
    EXPECT_EQ(device.directionalLights[3], &plainB);
    ASSERT_EQ(device.pointLights.Num(), 1);
    ASSERT_EQ(device.spotLights.Num(), 1);
    EXPECT_EQ(device.dirty, kDirtyLights);

    device.dirty = 0;
    // Emptying the lists marks the lights too, so that the old ones do not stay in effect.
    device.ClearLights();
    EXPECT_EQ(device.dirty, kDirtyLights);
    EXPECT_EQ(device.directionalLights.Num() + device.pointLights.Num() + device.spotLights.Num(), 0);
}

TEST(RenderDeviceTest, LightsTooDimToSeeAreIgnored) {
    struct Case {
        const char* name;
        float diffuse[3];
        float specular[3];
        float intensity;
        bool kept;
    };
    // What counts is the size of a colour times the intensity, and either diffuse or specular is
    // enough. 0.001 is ignored, but at intensity 10 it becomes 0.01 and is kept, as is 0.004, just
    // above 1/255. The negative light shows that the sign does not matter.
    const Case cases[] = {
        {"faint red, black specular", {0.001f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 1.0f, false},
        {"white at a tiny intensity", {1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}, 0.001f, false},
        {"white at zero intensity", {1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}, 0.0f, false},
        {"faint red made bright", {0.001f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 10.0f, true},
        {"black diffuse, blue specular", {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.01f}, 1.0f, true},
        {"negative light", {-0.5f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 1.0f, true},
        {"one step of a byte", {0.0f, 0.004f, 0.0f}, {0.0f, 0.0f, 0.0f}, 1.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PointLight light(Vector4(), 1.0f);
        light.SetDiffuseColor(c.diffuse[0], c.diffuse[1], c.diffuse[2]);
        light.SetSpecularColor(c.specular[0], c.specular[1], c.specular[2], 1.0f);
        light.SetIntensity(c.intensity);
        ShaderModeDevice device;
        device.AddLight(&light);
        EXPECT_EQ(device.pointLights.Num(), c.kept ? 1 : 0);
        // An ignored light must leave the dirty word alone, or it would cause needless work.
        EXPECT_EQ(device.dirty, c.kept ? kDirtyLights : 0u);
    }
}

TEST(RenderDeviceTest, StatisticsKeepTheLargestLightCountOfAnyScene) {
    PointLight points[3] = {PointLight(Vector4(), 1.0f), PointLight(Vector4(), 1.0f), PointLight(Vector4(), 1.0f)};
    DirectionalLight* sun = MakeSun();
    ShaderModeDevice device;
    // No statistics frame is open yet, so adding a light must also work without counters.
    device.AddLight(&points[0]);  // outside a frame nothing is counted
    device.ClearLights();

    BeginRenderStatsFrame();
    // Scene one: three point lights.
    for (PointLight& p : points) device.AddLight(&p);
    // Clearing the lights separates one scene from the next. Point lights number 3 and then 2, so
    // the counter must stay at 3 and not reach 5.
    device.ClearLights();
    // Scene two: two point lights and a sun.
    device.AddLight(&points[0]);
    device.AddLight(&points[1]);
    device.AddLight(sun);
    device.ClearLights();
    EXPECT_EQ(CurrentRenderStats->pointLights, 3) << "the most in one scene, not the sum";
    EXPECT_EQ(CurrentRenderStats->directionalLights, 1);
    EXPECT_EQ(CurrentRenderStats->spotLights, 0);
    // The counters are read before this call, while their frame is still open.
    EndRenderStatsFrame();
    // The device's list was cleared above, so it no longer points to the light.
    delete sun;
}
