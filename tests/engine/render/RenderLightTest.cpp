/*
 * Exercises lights through their public calls: defaults, the direction derived from the transform,
 * cloning, settings copies, and the effect of the shadow flag. Small subclasses plant a shadow map
 * from outside, and a watched handle raises a flag when it is destroyed, which shows the moment a
 * light lets its map go. The list of shadow casters is global, so what one test leaves in it would
 * disturb the counts of the next. Lights therefore switch their shadows off or go out of scope
 * before the closing count checks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/render/RenderLight.h"
#include "engine/render/TextureHandle.h"

namespace {

// A handle that says when it is gone.
class WatchedHandle : public TextureHandle {
public:
    // The handle keeps only the address of the flag, so the flag must outlive it. The tests
    // declare the flag before the light that will own the handle.
    explicit WatchedHandle(bool* gone) : TextureHandle(nullptr), m_gone(gone) {}
    ~WatchedHandle() override { *m_gone = true; }

private:
    bool* m_gone;
};

// Stands in for the shadow pass, which hands the light its map and matrix.
class ShadowedSpot : public SpotLight {
public:
    using SpotLight::SpotLight;
    // The light takes the map over: the tests pass a fresh handle and never delete it themselves,
    // leaving its release to the light.
    void GiveShadowMap(TextureHandle* map, const Matrix4& matrix) {
        m_shadowMap = map;
        m_shadowMatrix = matrix;
    }
};

class ShadowedDirectional : public DirectionalLight {
public:
    using DirectionalLight::DirectionalLight;
    // The matrix stays as it was, since the directional tests look only at the map and the caster
    // list.
    void GiveShadowMap(TextureHandle* map) { m_shadowMap = map; }
};

// Compares addresses and stops at the first match, so a light listed twice looks the same as one
// listed once. Tests that care about duplicates count the entries instead.
bool IsListed(const RenderLight* light) {
    for (int i = 0; i < GetShadowCasterCount(); ++i)
        if (GetShadowCaster(i) == light) return true;
    return false;
}

// Exact comparison works here because an untouched shadow matrix is expected to equal the identity
// bit for bit in value, with no rounding to allow for.
bool IsIdentity(const Matrix4& m) {
    for (int i = 0; i < 16; ++i)
        if (m.m[i] != Matrix4::Identity.m[i]) return false;
    return true;
}

// Differs from the identity on the diagonal and in elements 12 to 14, which are 1, 2 and 3, so a
// matrix that was copied or kept cannot be mistaken for a reset one.
const Matrix4 kSomeMatrix(2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1);

}  // namespace

TEST(RenderLightTest, NewLightsHaveTheirDefaults) {
    PointLight point(Vector4(1.0f, 2.0f, 3.0f, 1.0f), 10.0f);
    EXPECT_EQ(point.GetKind(), kPointLight);
    EXPECT_EQ(point.GetTransform().position, Vector4(1.0f, 2.0f, 3.0f, 1.0f));
    EXPECT_EQ(point.GetTransform().rotation, Quaternion());
    EXPECT_EQ(point.GetTransform().scale.z, 1.0f);
    // With no rotation and unit scale the direction is plain +z, the axis that the rotation test
    // below turns.
    EXPECT_EQ(point.GetDirection(), Vector4(0.0f, 0.0f, 1.0f, 0.0f));
    EXPECT_EQ(point.GetRange(), 10.0f);
    const float* diffuse = point.GetDiffuseColor();
    // The sums check several channels at once: 3 for a diffuse of three ones, 4 for a specular
    // with its fourth channel, 0 for a black shadow colour.
    EXPECT_EQ(diffuse[0] + diffuse[1] + diffuse[2], 3.0f);
    EXPECT_EQ(point.GetIntensity(), 1.0f);
    const float* specular = point.GetSpecularColor();
    EXPECT_EQ(specular[0] + specular[1] + specular[2] + specular[3], 4.0f);
    const float* shadow = point.GetShadowColor();
    EXPECT_EQ(shadow[0] + shadow[1] + shadow[2], 0.0f);
    EXPECT_EQ(shadow[3], 1.0f);
    // As a signed integer, -1 has every bit set, so a new light matches whatever mask bit is
    // tested.
    EXPECT_EQ(point.GetLightMask(), -1);
    EXPECT_TRUE(IsIdentity(point.GetShadowMatrix()));
    EXPECT_FALSE(point.HasShadowMap());
    EXPECT_EQ(point.GetShadowMapWidth(), 512);
    EXPECT_EQ(point.GetShadowMapHeight(), 512);
    EXPECT_FALSE(point.CastsShadow());

    SpotLight spot(Transform(Vector4(), Quaternion()), 5.0f, 0.7f);
    EXPECT_EQ(spot.GetKind(), kSpotLight);
    EXPECT_EQ(spot.GetInnerCone(), 0.0f);
    EXPECT_EQ(spot.GetCone(), 0.7f);
}

TEST(RenderLightTest, DirectionFollowsRotationAndZScale) {
    // A quarter turn about x takes +z to -y; the z scale lengthens it.
    Quaternion quarterX;
    Quaternion::FromAxisAngle(quarterX, Vector4(1.0f, 0.0f, 0.0f, 0.0f), 1.5707964f);
    SpotLight spot(Transform(Vector4(), Quaternion()), 5.0f, 0.5f);
    spot.SetTransform(Transform(Vector4(4.0f, 5.0f, 6.0f, 1.0f), quarterX, Vector4(1.0f, 1.0f, 2.0f, 0.0f)));
    // The quarter turn is a rounded angle, so these components come out only close to 0 and -2 and
    // need a tolerance.
    EXPECT_NEAR(spot.GetDirection().x, 0.0f, 1e-6f);
    EXPECT_NEAR(spot.GetDirection().y, -2.0f, 1e-6f);
    EXPECT_NEAR(spot.GetDirection().z, 0.0f, 1e-6f);
    EXPECT_EQ(spot.GetDirection().w, 0.0f);

    spot.SetPosition(Vector4(7.0f, 8.0f, 9.0f, 1.0f));
    EXPECT_EQ(spot.GetTransform().position, Vector4(7.0f, 8.0f, 9.0f, 1.0f));
    EXPECT_NEAR(spot.GetDirection().y, -2.0f, 1e-6f) << "moving the light keeps its direction";

    // The length of 3 is lost and -1 is left. This direction is also exactly opposite to the
    // default +z, where the axis of the turn is not unique.
    DirectionalLight sun(Vector4(0.0f, 0.0f, -3.0f, 0.0f));
    EXPECT_EQ(sun.GetKind(), kDirectionalLight);
    EXPECT_NEAR(sun.GetDirection().x, 0.0f, 1e-5f);
    EXPECT_NEAR(sun.GetDirection().y, 0.0f, 1e-5f);
    EXPECT_NEAR(sun.GetDirection().z, -1.0f, 1e-5f) << "the direction is normalised through the transform";
    sun.SetDirection(Vector4(2.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_NEAR(sun.GetDirection().x, 1.0f, 1e-5f);
    EXPECT_NEAR(sun.GetDirection().z, 0.0f, 1e-5f);
}

TEST(RenderLightTest, CloneCopiesSettingsButNotTheShadowState) {
    bool gone = false;
    // Every setting below gets a value other than its default, so one that the clone misses shows
    // up as a mismatch.
    ShadowedSpot spot(Transform(Vector4(1.0f, 0.0f, 0.0f, 1.0f), Quaternion()), 12.0f, 0.8f);
    spot.SetInnerCone(0.3f);
    spot.SetDiffuseColor(0.1f, 0.2f, 0.3f);
    spot.SetSpecularColor(0.4f, 0.5f, 0.6f, 0.7f);
    spot.SetIntensity(2.5f);
    spot.SetShadowColor(0.2f, 0.2f, 0.3f, 0.9f);
    spot.SetLightMask(6);
    spot.SetShadowMapSize(1024, 256);
    spot.SetCastsShadow(true);
    spot.GiveShadowMap(new WatchedHandle(&gone), kSomeMatrix);

    std::unique_ptr<RenderLight> clone(spot.Clone());
    ASSERT_EQ(clone->GetKind(), kSpotLight);
    // The kind assertion above must come first, because this cast is checked by nobody else.
    auto* spotClone = static_cast<SpotLight*>(clone.get());
    EXPECT_EQ(spotClone->GetRange(), 12.0f);
    EXPECT_EQ(spotClone->GetCone(), 0.8f);
    EXPECT_EQ(spotClone->GetInnerCone(), 0.3f);
    EXPECT_EQ(clone->GetTransform().position, spot.GetTransform().position);
    EXPECT_EQ(clone->GetDiffuseColor()[2], 0.3f);
    EXPECT_EQ(clone->GetSpecularColor()[3], 0.7f);
    EXPECT_EQ(clone->GetIntensity(), 2.5f);
    EXPECT_EQ(clone->GetShadowColor()[3], 0.9f);
    EXPECT_EQ(clone->GetLightMask(), 6);
    EXPECT_EQ(clone->GetShadowMapWidth(), 1024);
    EXPECT_EQ(clone->GetShadowMapHeight(), 256);
    EXPECT_TRUE(clone->CastsShadow());
    EXPECT_TRUE(IsListed(clone.get())) << "a clone that casts shadows is a caster too";
    // Were the pointer copied too, two lights would own one handle and both would release it.
    EXPECT_FALSE(clone->HasShadowMap());
    EXPECT_TRUE(IsIdentity(clone->GetShadowMatrix()));
    EXPECT_TRUE(spot.HasShadowMap()) << "cloning leaves the source's map alone";
    EXPECT_FALSE(gone);

    PointLight point(Vector4(3.0f, 0.0f, 0.0f, 1.0f), 4.0f);
    point.SetIntensity(0.5f);
    std::unique_ptr<RenderLight> pointClone(point.Clone());
    EXPECT_EQ(pointClone->GetKind(), kPointLight);
    EXPECT_EQ(static_cast<PointLight*>(pointClone.get())->GetRange(), 4.0f);
    EXPECT_EQ(pointClone->GetIntensity(), 0.5f);
    EXPECT_FALSE(IsListed(pointClone.get()));

    DirectionalLight sun(Vector4(1.0f, 0.0f, 0.0f, 0.0f));
    std::unique_ptr<RenderLight> sunClone(sun.Clone());
    EXPECT_EQ(sunClone->GetKind(), kDirectionalLight);
    EXPECT_NEAR(sunClone->GetDirection().x, 1.0f, 1e-5f);

    // Both steps are needed for the count to reach zero: the source leaves the list through its
    // flag, the clone through its destruction.
    spot.SetCastsShadow(false);
    clone.reset();
    EXPECT_EQ(GetShadowCasterCount(), 0);
}

TEST(RenderLightTest, CastsShadowManagesTheListAndTheMap) {
    bool gone = false;
    // The counts below are absolute, so the list has to be empty at the start.
    ASSERT_EQ(GetShadowCasterCount(), 0);
    // Allocated on the heap so that it can be destroyed in the middle of the test while it is
    // still listed.
    auto* a = new ShadowedDirectional(Vector4(0.0f, -1.0f, 0.0f, 0.0f));
    ShadowedDirectional b(Vector4(0.0f, -1.0f, 0.0f, 0.0f));
    ShadowedDirectional c(Vector4(0.0f, -1.0f, 0.0f, 0.0f));
    a->SetCastsShadow(true);
    b.SetCastsShadow(true);
    c.SetCastsShadow(true);
    c.SetCastsShadow(true);
    EXPECT_EQ(GetShadowCasterCount(), 3) << "setting the flag twice lists the light once";

    b.GiveShadowMap(new WatchedHandle(&gone));
    b.SetCastsShadow(false);
    EXPECT_TRUE(gone) << "turning shadows off releases the map at once";
    EXPECT_FALSE(b.HasShadowMap());
    EXPECT_FALSE(IsListed(&b));
    EXPECT_EQ(GetShadowCasterCount(), 2);
    b.SetCastsShadow(true);
    EXPECT_FALSE(b.HasShadowMap()) << "no map until the next shadow pass";
    EXPECT_TRUE(IsListed(&b));

    delete a;
    EXPECT_EQ(GetShadowCasterCount(), 2) << "a destroyed light leaves the list";
    EXPECT_TRUE(IsListed(&b));
    EXPECT_TRUE(IsListed(&c));

    // The map of b already raised the flag, so it is lowered before it watches a second handle.
    gone = false;
    c.GiveShadowMap(new WatchedHandle(&gone));
    c.ReleaseShadowMap();
    EXPECT_TRUE(gone);
    EXPECT_TRUE(c.CastsShadow()) << "releasing the map keeps the flag";
    // The light has no map by now; this call only has to get through without touching the deleted
    // handle.
    c.ReleaseShadowMap();

    b.SetCastsShadow(false);
    c.SetCastsShadow(false);
    EXPECT_EQ(GetShadowCasterCount(), 0);
}

TEST(RenderLightTest, CopySettingsMovesTheDestinationWithTheFlag) {
    struct Case {
        bool destinationCasts;
        bool sourceCasts;
    };
    // The four pairs cover staying out of the list, joining it, leaving it and staying in it.
    const Case cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "destination " << c.destinationCasts << ", source " << c.sourceCasts);
        bool gone = false;
        ShadowedSpot destination(Transform(Vector4(), Quaternion()), 1.0f, 0.2f);
        // The flag is set before the map is given, because switching shadows off releases a map.
        destination.SetCastsShadow(c.destinationCasts);
        // The map is planted even where the flag will not change, so its release is tied to the
        // copy and not to a change of the flag.
        destination.GiveShadowMap(new WatchedHandle(&gone), kSomeMatrix);
        Quaternion quarterX;
        Quaternion::FromAxisAngle(quarterX, Vector4(1.0f, 0.0f, 0.0f, 0.0f), 1.5707964f);
        PointLight source(Vector4(5.0f, 5.0f, 5.0f, 1.0f), 2.0f);
        source.SetTransform(Transform(Vector4(5.0f, 5.0f, 5.0f, 1.0f), quarterX));
        source.SetLightMask(1);
        source.SetCastsShadow(c.sourceCasts);

        RenderLight::CopySettings(destination, source);
        EXPECT_TRUE(gone) << "the destination's map is released";
        EXPECT_EQ(destination.CastsShadow(), c.sourceCasts);
        int listed = 0;
        // Counting catches a double entry, which the case of two casting lights would otherwise
        // hide.
        for (int i = 0; i < GetShadowCasterCount(); ++i) listed += GetShadowCaster(i) == &destination;
        EXPECT_EQ(listed, c.sourceCasts ? 1 : 0);
        EXPECT_EQ(destination.GetTransform().position, Vector4(5.0f, 5.0f, 5.0f, 1.0f));
        EXPECT_EQ(destination.GetLightMask(), 1);
        EXPECT_EQ(destination.GetKind(), kSpotLight) << "the kind is the destination's own";
        // The source is turned a quarter about x and so points to -y, while the destination still
        // reports its own +z.
        EXPECT_EQ(destination.GetDirection(), Vector4(0.0f, 0.0f, 1.0f, 0.0f)) << "the direction is not copied";
        // The planted matrix has 1 in this element and an identity has 0, so a reset or copied
        // matrix would fail.
        EXPECT_EQ(destination.GetShadowMatrix().m[12], 1.0f) << "the shadow matrix is not copied";
    }
    // The last pair still cast shadows when the loop ended, so this relies on their destructors to
    // unlist them.
    EXPECT_EQ(GetShadowCasterCount(), 0);
}
