// Loops: the path geometry the runner follows, the outline, handing the loop
// to the runner, its prompts and rating popups, and the shared rating
// materials.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "authoring/PackageTocWriter.h"
#include "engine/core/Str.h"
#include "engine/platform/FileRequest.h"
#include "engine/platform/Platform.h"
#include "engine/render/Material.h"
#include "engine/render/ShaderResource.h"
#include "engine/resource/ResourceManager.h"
#include "engine/resource/ScopedResourceId.h"
#include "game/beats/LoopBeats.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/TextureMaterials.h"
#include "game/zavuzi/clock/BeatClock.h"
#include "game/zavuzi/clock/GameBeatClock.h"
#include "tests/game/beats/BeatPlayKit.h"
#include "tests/support/TempDir.h"

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kRadius = 3.0f;
constexpr float kSide = 4.0f;
// Half the diagonal of the square loop, which stands on one corner: 4 / 1.4142135 is about 2.828.
// The side corners lie this far to the left and right of the placement and this far up, the top
// corner twice as far up.
const float kCorner = kSide / 1.4142135f;

// One record serves both shapes. A circle keeps its centre in a and its radius in size and leaves
// b zero; a line keeps its ends in a and b and its thickness in size.
struct DrawCall {
    std::string kind;
    float a[3];
    float b[2];
    float size;
    uint32_t color;
};

// Keeps the calls in the order they come, so a test can follow the sides of a square or see that
// nothing was drawn.
class RecordingCanvas : public LoopPathCanvas {
public:
    void DrawCircle(const Vector4& center, float radius, uint32_t color) override {
        calls.push_back({"circle", {center.x, center.y, center.z}, {0.0f, 0.0f}, radius, color});
    }
    void DrawThickLine(const float from[2], const float to[2], float thickness, uint32_t color) override {
        calls.push_back({"line", {from[0], from[1], 0.0f}, {to[0], to[1]}, thickness, color});
    }
    std::vector<DrawCall> calls;
};

// No rating materials unless a test makes them.
Material* NoMaterial(const char*) { return nullptr; }

class LoopTest : public BeatPlayTest {
protected:
    void SetUp() override {
        BeatPlayTest::SetUp();
        // The tuning values are globals and one test turns LoopAutoEntry on, so they are set again
        // for each test.
        Tuning::LoopCircleRadius = kRadius;
        Tuning::LoopSquareSideLen = kSide;
        Tuning::LoopAutoEntry = false;
        SetTextureMaterialMaker(&NoMaterial);
        SetLoopPathCanvas(&m_canvas);
        CreateGameBeatClock();
        GetGameBeatClock()->SetTempo(120.0f, 4.0f);  // half a second a beat
    }
    void TearDown() override {
        // Leaves the clock at 160 beats a minute instead of this fixture's 120. The canvas pointer
        // is cleared because m_canvas dies with the fixture.
        GetGameBeatClock()->SetTempo(160.0f, 4.0f);
        SetLoopPathCanvas(nullptr);
        SetTextureMaterialMaker(nullptr);
        BeatPlayTest::TearDown();
    }

    RecordingCanvas m_canvas;
};

// x and y get a tolerance for rounding, while z has to be exactly 0.
void ExpectPoint(const Vector4& p, float x, float y, const std::string& what) {
    EXPECT_NEAR(p.x, x, 1e-5f) << what;
    EXPECT_NEAR(p.y, y, 1e-5f) << what;
    EXPECT_EQ(p.z, 0.0f) << what;
}

}  // namespace

TEST_F(LoopTest, TheEasingIsFastAtTheEndsAndSlowOverTheTop) {
    // The values mirror around the middle: 0.30625 at a quarter and 0.69375 at three quarters add
    // up to 1.
    const struct {
        float t;
        float eased;
    } cases[] = {{0.0f, 0.0f}, {0.25f, 0.30625f}, {0.5f, 0.5f}, {0.75f, 0.69375f}, {1.0f, 1.0f}};
    for (const auto& c : cases) EXPECT_NEAR(EaseLoopProgress(c.t), c.eased, 1e-6f) << "t " << c.t;
    // 1.5 units of progress per unit of t at the entry, 0.6 at the top.
    EXPECT_NEAR(EaseLoopProgress(0.001f) / 0.001f, 1.5f, 0.01f);
    // The gain over a step of 0.001 gives the slope; the 0.5 already reached at the top is taken
    // off first.
    EXPECT_NEAR((EaseLoopProgress(0.501f) - 0.5f) / 0.001f, 0.6f, 0.01f);
}

TEST_F(LoopTest, ACircleStartsAndEndsOnItsPlacementWithItsTopHalfway) {
    LoopTemplate circle(UnitBeatArgs(), 39);
    ExpectPoint(GetLoopPathOffset(&circle, 10.0f, 2.0f, 0.0f), 10.0f, 2.0f, "entry");
    ExpectPoint(GetLoopPathOffset(&circle, 10.0f, 2.0f, 1.0f), 10.0f, 2.0f, "exit");
    ExpectPoint(GetLoopPathOffset(&circle, 10.0f, 2.0f, 0.5f), 10.0f, 2.0f + 2.0f * kRadius, "top");
    // Forward and up first.
    float a = 2.0f * kPi * 0.30625f;
    // An eased quarter is 0.30625 of the circle, or 110.25 degrees, so the point is already past
    // the rightmost one: about (12.81, 6.04).
    ExpectPoint(GetLoopPathOffset(&circle, 10.0f, 2.0f, 0.25f), 10.0f + kRadius * std::sin(a),
                2.0f + kRadius - kRadius * std::cos(a), "a quarter");
    // The normal points from the path to the centre, so it turns over between the entry and the
    // top.
    ExpectPoint(GetLoopPathNormal(&circle, 0.0f), 0.0f, 1.0f, "up at the entry");
    ExpectPoint(GetLoopPathNormal(&circle, 0.5f), 0.0f, -1.0f, "down at the top");
    EXPECT_NEAR(GetLoopPathAngle(&circle, 0.5f), kPi, 1e-5f);
    // The angle is not wrapped: a full loop ends at 2 pi, not back at 0.
    EXPECT_NEAR(GetLoopPathAngle(&circle, 1.0f), 2.0f * kPi, 1e-5f);
    EXPECT_EQ(GetLoopRadius(), kRadius);

    BeatInstance* instance = Place(&circle, 10.0f, 2.0f);
    ExpectPoint(GetLoopCenter(instance), 10.0f, 2.0f + kRadius, "centre");
}

TEST_F(LoopTest, ASquareMovesOnRawProgressButTurnsOnEasedProgress) {
    LoopTemplate square(UnitBeatArgs(), 40);
    ExpectPoint(GetLoopPathOffset(&square, 1.0f, 1.0f, 0.0f), 1.0f, 1.0f, "bottom corner");
    // Each side takes a quarter of the progress, so an eighth is half a side: 1 + 2.828 / 2 is
    // about 2.414 on both axes.
    ExpectPoint(GetLoopPathOffset(&square, 1.0f, 1.0f, 0.125f), 1.0f + kCorner / 2, 1.0f + kCorner / 2, "first side");
    ExpectPoint(GetLoopPathOffset(&square, 1.0f, 1.0f, 0.5f), 1.0f, 1.0f + 2 * kCorner, "top corner");
    ExpectPoint(GetLoopPathOffset(&square, 1.0f, 1.0f, 0.75f), 1.0f - kCorner, 1.0f + kCorner, "left corner");
    ExpectPoint(GetLoopPathOffset(&square, 1.0f, 1.0f, 1.0f), 1.0f, 1.0f, "back at the bottom");

    // At t = 0.25 the point is on the right corner while E = 0.30625 has
    // already chosen the second side (up and to the left).
    ExpectPoint(GetLoopPathOffset(&square, 1.0f, 1.0f, 0.25f), 1.0f + kCorner, 1.0f + kCorner, "right corner");
    const float h = 1.0f / 1.4142135f;
    // Four sides times 0.30625 is 1.225, which lies on the second side, so the normal and the 135
    // degrees belong to that side while the point is still on the corner.
    ExpectPoint(GetLoopPathNormal(&square, 0.25f), -h, -h, "second side's inside");
    EXPECT_NEAR(GetLoopPathAngle(&square, 0.25f), 0.75f * kPi, 1e-5f);

    // One progress on each side (by its eased value) and the side's heading and inside.
    const struct {
        // The last two headings are -135 and -45 degrees, not 225 and 315. Each normal is its
        // heading turned 90 degrees to the left: 45 degrees becomes 135, which is (-h, h).
        float t;
        float degrees;
        float nx, ny;
    } sides[] = {{0.1f, 45.0f, -h, h}, {0.3f, 135.0f, -h, -h}, {0.6f, -135.0f, h, -h}, {0.9f, -45.0f, h, h}};
    for (const auto& side : sides) {
        EXPECT_NEAR(GetLoopPathAngle(&square, side.t), side.degrees * kPi / 180.0f, 1e-5f) << "t " << side.t;
        ExpectPoint(GetLoopPathNormal(&square, side.t), side.nx, side.ny, "t " + std::to_string(side.t));
    }
}

TEST_F(LoopTest, TypesFortyOneAndFortyTwoStayOnTheirPlacementAndDrawNoOutline) {
    for (int type : {41, 42}) {
        LoopTemplate other(UnitBeatArgs(), type);
        for (float t : {0.0f, 0.3f, 0.5f, 1.0f}) {
            ExpectPoint(GetLoopPathOffset(&other, 5.0f, 6.0f, t), 5.0f, 6.0f, "type " + std::to_string(type));
            ExpectPoint(GetLoopPathNormal(&other, t), 0.0f, 1.0f, "type " + std::to_string(type));
            EXPECT_EQ(GetLoopPathAngle(&other, t), 0.0f);
        }
        // Both ways to an outline are tried, the direct call and the render of a placed instance.
        // The canvas is not cleared in between, so a call from either would show.
        DrawLoopPath(&other, 5.0f, 6.0f);
        BeatInstance* instance = Place(&other, 5.0f, 6.0f);
        instance->Render(nullptr);
        EXPECT_TRUE(m_canvas.calls.empty()) << "type " << type;
    }
}

TEST_F(LoopTest, TheOutlinesAreDrawnInTheirColoursAndARenderWithoutPartsDrawsThem) {
    LoopTemplate circle(UnitBeatArgs(), 39);
    LoopTemplate square(UnitBeatArgs(), 40);
    DrawLoopPath(&circle, 2.0f, 1.0f);
    ASSERT_EQ(m_canvas.calls.size(), 1u);
    const DrawCall& ring = m_canvas.calls[0];
    EXPECT_EQ(ring.kind, "circle");
    EXPECT_EQ(ring.a[0], 2.0f);
    // The circle rests on its placement, so its centre is one radius higher: 1 + 3 = 4.
    EXPECT_EQ(ring.a[1], 1.0f + kRadius);
    EXPECT_EQ(ring.a[2], 0.0f);
    EXPECT_EQ(ring.size, kRadius);
    EXPECT_EQ(ring.color, 0xFF80C4FFu);

    m_canvas.calls.clear();
    DrawLoopPath(&square, 2.0f, 1.0f);
    // Five points for four sides: the first corner comes again at the end, so that side 3 can be
    // checked from corners[3] to corners[4].
    const float corners[5][2] = {{2.0f, 1.0f},
                                 {2.0f + kCorner, 1.0f + kCorner},
                                 {2.0f, 1.0f + 2 * kCorner},
                                 {2.0f - kCorner, 1.0f + kCorner},
                                 {2.0f, 1.0f}};
    // ASSERT, because the loop below indexes the calls.
    ASSERT_EQ(m_canvas.calls.size(), 4u);
    for (int side = 0; side < 4; ++side) {
        const DrawCall& line = m_canvas.calls[side];
        EXPECT_EQ(line.kind, "line");
        EXPECT_NEAR(line.a[0], corners[side][0], 1e-5f) << "side " << side;
        EXPECT_NEAR(line.a[1], corners[side][1], 1e-5f) << "side " << side;
        EXPECT_NEAR(line.b[0], corners[side + 1][0], 1e-5f) << "side " << side;
        EXPECT_NEAR(line.b[1], corners[side + 1][1], 1e-5f) << "side " << side;
        EXPECT_EQ(line.size, 0.125f);
        EXPECT_EQ(line.color, 0xFFFFC480u);
    }

    // Cleared so that only the render is counted. The x of 7 then shows that the outline follows
    // the instance's placement and not the earlier call at 2.
    m_canvas.calls.clear();
    Place(&circle, 7.0f, 0.0f)->Render(nullptr);
    ASSERT_EQ(m_canvas.calls.size(), 1u) << "a loop without parts shows its outline";
    EXPECT_EQ(m_canvas.calls[0].a[0], 7.0f);
}

TEST_F(LoopTest, ATouchHandsTheLoopToTheRunnerUnlessDoneHitOrRespawning) {
    LoopTemplate circle(UnitBeatArgs(), 39);
    LoopTemplate square(UnitBeatArgs(), 40);
    LoopTemplate other(UnitBeatArgs(), 41);
    // loopType is what the runner should hold afterwards: 1 for type 39, 2 for type 40 and 0 when
    // the touch is ignored.
    const struct {
        const char* what;
        LoopTemplate* loop;
        bool done, hit, respawn;
        uint8_t loopType;
    } cases[] = {
        {"circle", &circle, false, false, false, 1},    {"square", &square, false, false, false, 2},
        {"done", &circle, true, false, false, 0},       {"hit", &square, false, true, false, 0},
        {"respawning", &circle, false, false, true, 0}, {"type 41", &other, false, false, false, 0},
    };
    for (const auto& c : cases) {
        // The cases share one runner. Without this, an ignored touch would still show the loop of
        // the case before.
        m_runner.loopTypeNow = 0;
        m_runner.loopInstance = nullptr;
        m_runner.hit = c.hit;
        m_runner.respawnIssued = c.respawn;
        BeatInstance* instance = Place(c.loop, 4.0f, 0.0f);
        instance->SetDone(c.done);
        c.loop->OnContact(instance, 0);
        EXPECT_EQ(m_runner.loopTypeNow, c.loopType) << c.what;
        EXPECT_EQ(m_runner.loopInstance, c.loopType != 0 ? instance : nullptr) << c.what;
        // The done flag has to stay as the case set it, which is true in the done case.
        c.loop->OnHit(instance, 0);
        EXPECT_EQ(instance->IsDone(), c.done) << c.what << ": a loop never fails";
    }
}

TEST_F(LoopTest, IdleShowsTheEntryPromptUnlessAutoEntryAndSuccessLeavesTheLoopInPlay) {
    LoopTemplate circle(UnitBeatArgs(), 39);
    GiveEffects(circle);
    BeatInstance* instance = Place(&circle, 8.0f, 1.0f);
    circle.OnIdle(instance, 0);
    ASSERT_EQ(Popups().size(), 1u);
    const PlayerPopup& prompt = Popups()[0].popup;
    EXPECT_EQ(prompt.player, 0);
    EXPECT_EQ(prompt.text, nullptr);
    EXPECT_FLOAT_EQ(prompt.lifetime, 2.0f) << "four beats";
    // The prompt sits 0.4 to the right of the placement (8, 1) and 0.5 above it.
    ExpectPoint(prompt.position, 8.4f, 1.5f, "prompt");
    EXPECT_EQ(prompt.scale, 1.0f);
    EXPECT_EQ(prompt.flag, 1);
    EXPECT_EQ(instance->GetEffectCount(), 1);

    // With both set, the popup count has to stay at 1 because of auto entry, while the effect
    // count still goes to 2 for a runner that is hit.
    Tuning::LoopAutoEntry = true;
    m_runner.hit = true;  // the idle reaction of a loop has no guard
    circle.OnIdle(instance, 0);
    EXPECT_EQ(Popups().size(), 1u) << "no prompt with auto entry";
    EXPECT_EQ(instance->GetEffectCount(), 2) << "the idle effect all the same";

    // Success only adds a third effect. The instance has to stay, since the runner may still hold
    // it as its loopInstance.
    circle.OnSuccess(instance, 0);
    EXPECT_EQ(instance->GetEffectCount(), 3);
    EXPECT_FALSE(instance->IsDone());
    EXPECT_FALSE(instance->IsMarkedForRemoval());
}

TEST_F(LoopTest, PromptsAndRatingsSitWhereTheRunnerNeedsThem) {
    LoopTemplate circle(UnitBeatArgs(), 39);
    LoopTemplate square(UnitBeatArgs(), 40);
    GiveEffects(circle);
    GiveEffects(square);
    BeatInstance* ring = Place(&circle, 10.0f, 0.0f);
    BeatInstance* box = Place(&square, 20.0f, 0.0f);

    // Popups are compared by index, so these calls and the expected rows have to keep the same
    // order.
    ShowLoopButtonPrompt(box, 0);
    ShowSquareLoopPromptRight(&square, box, 0);
    ShowSquareLoopPromptUp(&square, box, 0);
    ShowSquareLoopPromptLeft(&square, box, 0);
    ShowCircleLoopRatingLarge(&circle, ring, 0, "Great", nullptr, 0.5f);
    ShowCircleLoopRatingSmall(&circle, ring, 0, "Good", nullptr, 0.0f);
    ShowSquareLoopRating(&square, box, 0, "Perfect", nullptr, 0.4f);

    // With kCorner at about 2.828, the right prompt sits at x = 20 + 2.828 + 1.5 = 24.328, outside
    // its corner. At half a second a beat the four prompts last four, one, two and three beats.
    // The circle ratings sit at y = 3 + 3.6 = 6.6 and y = 3 - 3.6 = -0.6.
    const struct {
        float x, y, lifetime, scale;
        const char* text;
    } expected[] = {
        {20.0f, 1.0f, 2.0f, 0.6f, ""},
        {20.0f + kCorner + 1.5f, kCorner, 0.5f, 0.6f, ""},
        {20.0f, 2 * kCorner + 1.5f, 1.0f, 0.6f, ""},
        {20.0f - kCorner - 1.5f, kCorner, 1.5f, 0.6f, ""},
        {10.0f, kRadius + 1.2f * kRadius, 0.017f, 1.2f, "Great"},  // a fifth beyond the top
        {10.0f, kRadius - 1.2f * kRadius, 0.017f, 0.5f, "Good"},   // and below the bottom
        {20.0f, kCorner, 0.5f, 2.5f, "Perfect"},                   // the square's centre
    };
    ASSERT_EQ(Popups().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const SeenPopup& seen = Popups()[i];
        ExpectPoint(seen.popup.position, expected[i].x, expected[i].y, "popup " + std::to_string(i));
        EXPECT_FLOAT_EQ(seen.popup.lifetime, expected[i].lifetime) << "popup " << i;
        EXPECT_FLOAT_EQ(seen.popup.scale, expected[i].scale) << "popup " << i;
        EXPECT_EQ(seen.text, expected[i].text) << "popup " << i;
        EXPECT_EQ(seen.popup.angle, 0.0f);
        EXPECT_EQ(seen.popup.flag, 1);
    }
    // The rating effect plays where the popup is.
    ASSERT_EQ(ring->GetEffectCount(), 2);
    // The one effect comes from the square's rating, so the four prompts on this instance added
    // none.
    ASSERT_EQ(box->GetEffectCount(), 1);
}

namespace {

// Materials on a bare shader, one extra reference kept by the test.
std::vector<std::string> g_loaded;
// Filled in step with g_loaded, so g_made[i] is the material made for g_loaded[i].
std::vector<Material*> g_made;
ShaderResource* g_shader = nullptr;
// The extra reference keeps a material alive after the templates let go of theirs, so its refCount
// can still be read.
Material* MakeMaterial(const char* name) {
    g_loaded.push_back(name);
    Material* material = new Material(g_shader);
    material->AddRef();
    g_made.push_back(material);
    return material;
}

}  // namespace

// Loop templates share one set of four rating materials. The first template loads it, a second one
// reuses it, and the first to be destroyed releases and clears it even while the other lives.
TEST_F(LoopTest, DestroyingOneOfTwoLoopTemplatesClearsTheSharedRatingMaterials) {
    TempDir temp;
    std::string error;
    // The package table has to be on disk and the file requests set up before the resource manager
    // starts on this folder.
    ASSERT_TRUE(WritePackageToc(temp.Path(), &error)) << error;
    InitFileRequests(PlatformConfig());
    ResourceManagerConfig config;
    StrCopyOrDie(config.resourceDir, temp.Path().c_str(), kPathSize);
    ResourceManager::Init(config);
    {
        ScopedResourceId scope("bare.qzshader", kShaderResourceType, kScopedResourceIdTransient);
        g_shader = new ShaderResource(scope.Get());
    }
    g_loaded.clear();
    g_made.clear();
    // Has to come before the first template, whose constructor does the loading; SetUp left
    // NoMaterial in place.
    SetTextureMaterialMaker(&MakeMaterial);

    auto first = std::make_unique<LoopTemplate>(UnitBeatArgs(), 39);
    auto second = std::make_unique<LoopTemplate>(UnitBeatArgs(), 40);
    const std::vector<std::string> names = {"Textures/loopGood.qztex", "Textures/loopGreat.qztex",
                                            "Textures/loopAwesome.qztex", "Textures/loopPerfect.qztex"};
    EXPECT_EQ(g_loaded, names) << "loaded once for both templates";
    ASSERT_EQ(g_made.size(), 4u);
    EXPECT_EQ(GetLoopGoodTexture(), g_made[0]);
    EXPECT_EQ(GetLoopGreatTexture(), g_made[1]);
    EXPECT_EQ(GetLoopAwesomeTexture(), g_made[2]);
    EXPECT_EQ(GetLoopPerfectTexture(), g_made[3]);

    first.reset();
    // The one reference left is the test's own.
    for (Material* material : g_made) EXPECT_EQ(material->refCount, 1) << "released once";
    EXPECT_EQ(GetLoopGoodTexture(), nullptr);
    EXPECT_EQ(GetLoopPerfectTexture(), nullptr);
    // The remaining template has to go on working while the shared pointers are null.
    BeatInstance* ring = Place(second.get(), 0.0f, 0.0f);
    ShowCircleLoopRatingLarge(second.get(), ring, 0, "Awesome", GetLoopAwesomeTexture(), 0.5f);
    ASSERT_EQ(Popups().size(), 1u);
    EXPECT_EQ(Popups()[0].popup.icon, nullptr) << "the popup goes up without an icon";

    // With the set cleared, the next constructor loads four more: 4 + 4 = 8, and the new good
    // texture is g_made[4].
    auto third = std::make_unique<LoopTemplate>(UnitBeatArgs(), 39);
    EXPECT_EQ(g_loaded.size(), 8u) << "the next template loads them again";
    EXPECT_EQ(GetLoopGoodTexture(), g_made[4]);

    SetTextureMaterialMaker(&NoMaterial);
    // The instances go before the templates they were placed from. Once both templates are gone,
    // the test drops its own reference to all eight materials, then the shader they were built on,
    // and the resource manager shuts down last.
    m_instances.clear();
    second.reset();
    third.reset();
    for (Material* material : g_made) material->Release();
    g_shader->Release();
    CancelFileRequests();
    ResourceManager::Shutdown();
}
