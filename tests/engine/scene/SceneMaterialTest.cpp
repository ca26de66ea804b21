// Scene materials: what Apply pushes into the material from its
// animations (texture layers, colours with their packing, alpha), light
// masks taken from a scene's list, and clones.

#include <gtest/gtest.h>

#include "engine/anim/AnimBinding.h"
#include "engine/scene/SceneMaterial.h"
#include "tests/engine/scene/SceneModelTestSupport.h"
#include "tests/engine/scene/SceneTestSupport.h"

namespace {

class SceneMaterialTest : public SceneModelTest {};

// Clip 0: a colour (1.2, -0.1, 0.5, 1); clip 1: the colour (0.5, 1, 0),
// whose alpha reads as 1; clip 2: alpha 0.25; clip 3: a texture transform
// moved by (0.25, 0.5, 0).
AnimFileDef MaterialAnims() {
    AnimFileDef def;
    // Clips refer to these curves by index, and one curve may serve several: the 0.5 at index 2 is
    // the blue of clip 0, the red of clip 1 and the y offset of clip 3.
    def.curves = {ConstantCurve(1.2f), ConstantCurve(-0.1f), ConstantCurve(0.5f), ConstantCurve(1.0f),
                  ConstantCurve(0.25f)};
    AnimClipDef diffuse = ClipOfType(2, "diffuse");
    diffuse.vector = {0, 1, 2, 3};
    AnimClipDef ambient = ClipOfType(2, "ambient");
    // An index of -1 means no curve. The missing blue then reads as 0 and the missing alpha as 1.
    ambient.vector = {2, 3, -1, -1};
    AnimClipDef alpha = ClipOfType(1, "alpha");
    alpha.curve = 4;
    AnimClipDef layer = ClipOfType(3, "scroll");
    // Curve 4 holds 0.25 and curve 2 holds 0.5, so the layer moves by (0.25, 0.5); z has no curve
    // set here and stays 0.
    layer.track.position[0] = 4;
    layer.track.position[1] = 2;
    def.clips = {diffuse, ambient, alpha, layer};
    return def;
}

}  // namespace

TEST_F(SceneMaterialTest, ApplyPushesAnimatedValuesWithClampedColours) {
    AnimResource* anim = LoadAnimDef(MaterialAnims());
    Material* material = NewMaterial();
    material->AddTexture();
    material->AddTexture();
    material->SetAlpha(0.75f);
    // Distinct byte values, so a colour that Apply wrongly touched or reordered would show.
    material->SetDiffuseColor(0x11223344u);
    material->SetAmbientColor(0x55667788u);
    SceneMaterial* scene = new SceneMaterial("paint", material);
    EXPECT_EQ(scene->GetObjectType(), kSceneObjectMaterial);
    EXPECT_EQ(scene->GetLightMaskIndex(), kSceneMaterialNoLightMask);

    // No animations: both layers get identity matrices at every apply, the rest stays.
    for (int pass = 0; pass < 2; ++pass) {
        // Both matrices are spoiled before each apply, so the second pass proves that Apply writes
        // identity again and not just the first time.
        material->textures[0].matrix = Translation(1.0f, 2.0f, 3.0f);
        material->textures[1].matrix = Translation(4.0f, 5.0f, 6.0f);
        scene->Apply();
        EXPECT_TRUE(MatrixNear(material->textures[0].matrix, Matrix4::Identity)) << "pass " << pass;
        EXPECT_TRUE(MatrixNear(material->textures[1].matrix, Matrix4::Identity)) << "pass " << pass;
    }
    EXPECT_EQ(material->diffuseColor, 0x11223344u);
    EXPECT_EQ(material->ambientColor, 0x55667788u);
    EXPECT_EQ(material->alpha, 0.75f);

    scene->AddAnimBinding(kAnimDiffuseColor)->Play(anim->clips[0]);
    scene->AddAnimBinding(kAnimAmbientColor)->Play(anim->clips[1]);
    scene->AddAnimBinding(kAnimAlpha)->Play(anim->clips[2]);
    // Layers are bound by offset from kAnimTextureLayer0, so this drives layer 1. Layer 0 has no
    // binding and must still go back to identity.
    scene->AddAnimBinding(kAnimTextureLayer0 + 1)->Play(anim->clips[3]);
    material->textures[0].matrix = Translation(1.0f, 2.0f, 3.0f);
    scene->Apply();
    // 1.2 clamps to 255, -0.1 to 0, 0.5 truncates to 127; red is the lowest byte.
    EXPECT_EQ(material->diffuseColor, 0xFF7F00FFu);
    // Red is 0.5 * 255 = 127.5, cut to 0x7F; green is full, blue 0 and alpha 0xFF from the
    // defaults for missing curves.
    EXPECT_EQ(material->ambientColor, 0xFF00FF7Fu);
    EXPECT_EQ(material->alpha, 0.25f);
    EXPECT_TRUE(MatrixNear(material->textures[0].matrix, Matrix4::Identity));
    EXPECT_TRUE(MatrixNear(material->textures[1].matrix, Translation(0.25f, 0.5f, 0.0f)));

    scene->Release();
    material->Release();
    anim->Release();
}

// Two masks make 0 and 1 the valid indices, with 2 the first one past the end. An index outside
// the list leaves the material's mask as it was, so the -1 expected in those cases is what a new
// material holds.
TEST_F(SceneMaterialTest, LightMaskComesFromTheListWhenTheIndexIsInIt) {
    DynArray<uint32_t> masks;
    masks.Append(7);
    masks.Append(9);
    struct Case {
        int32_t index;
        int lightMask;
    } const cases[] = {{kSceneMaterialNoLightMask, -1}, {0, 7}, {1, 9}, {2, -1}, {-5, -1}};
    for (const Case& c : cases) {
        Material* material = NewMaterial();
        SceneMaterial* scene = new SceneMaterial("paint", material);
        scene->SetLightMaskIndex(c.index);
        scene->ApplyLightMask(masks);
        EXPECT_EQ(material->lightMask, c.lightMask) << "index " << c.index;
        // No index fits an empty list, so the mask from the call before must survive: index 0
        // keeps its 7.
        scene->ApplyLightMask(DynArray<uint32_t>());
        EXPECT_EQ(material->lightMask, c.lightMask) << "index " << c.index << ", empty list";
        scene->Release();
        material->Release();
    }
}

// A clone must share neither material nor binding target with its source, or animating one would
// change the other.
TEST_F(SceneMaterialTest, CloneOwnsACopyOfTheMaterial) {
    AnimResource* anim = LoadAnimDef(MaterialAnims());
    Material* material = NewMaterial();
    material->SetDiffuseColor(0x11223344u);
    SceneMaterial* scene = new SceneMaterial("paint", material);
    // One reference is the test's and one the scene material's, so both have to be released.
    EXPECT_EQ(material->refCount, 2);
    scene->SetLightMaskIndex(3);
    scene->AddAnimBinding(kAnimAlpha)->Play(anim->clips[2]);

    SceneMaterial* clone = scene->Clone();
    EXPECT_STREQ(clone->GetName(), "paint");
    EXPECT_EQ(clone->GetLightMaskIndex(), 3);
    ASSERT_NE(clone->GetMaterial(), material);
    EXPECT_EQ(clone->GetMaterial()->diffuseColor, 0x11223344u);
    // The copied material is held by the clone alone and goes away with it.
    EXPECT_EQ(clone->GetMaterial()->refCount, 1);
    ASSERT_NE(clone->FindAnimBinding(kAnimAlpha), nullptr);
    // The copied binding has to aim at the clone, not at the scene material it was copied from.
    EXPECT_EQ(clone->FindAnimBinding(kAnimAlpha)->target, clone);
    clone->Apply();
    EXPECT_EQ(clone->GetMaterial()->alpha, 0.25f);
    // Applying the clone wrote 0.25 to its own material and left the source at its full alpha.
    EXPECT_EQ(material->alpha, 1.0f);

    clone->Release();
    scene->Release();
    // Releasing the scene material drops its reference, which leaves the test's own.
    EXPECT_EQ(material->refCount, 1);
    material->Release();
    anim->Release();
}
