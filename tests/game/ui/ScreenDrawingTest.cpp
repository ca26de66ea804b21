// The screens' shared drawing routines without a device: the screen fade's
// modes, steps and end, the overlay projection, the scene root with its
// effect layer, and the frame-time functions.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/Projection.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/SceneRoot.h"
#include "game/levels/DeltaToFrames.h"
#include "game/levels/EffectPools.h"
#include "game/ui/ScreenDrawing.h"
#include "game/ui/ScreenFade.h"
#include "tests/support/ScreenFadeSteps.h"

namespace {

// The three colour parts differ from one another and from any alpha used here, so a check of red
// or blue shows that a fade touched only the alpha.
Color WithAlpha(int alpha) {
    Color color(10, 20, 30, 255);
    color.SetAlpha(alpha);
    return color;
}

// Writes its name when drawn.
class RecordingNode : public SceneNode {
public:
    RecordingNode(const char* name_, std::vector<std::string>* drawn) : SceneNode(name_), m_drawn(drawn) {}
    void Render() override { m_drawn->push_back(GetName()); }

private:
    // Borrowed from the test, which declares the list before its SceneRoot so that the list
    // outlives the nodes.
    std::vector<std::string>* m_drawn;
};

// The creator's reference is released once the parent holds the child, so the returned pointer is
// borrowed and stays good only while the child hangs in the tree.
SceneNode* Hang(SceneNode* parent, SceneNode* child) {
    parent->AddChild(child);
    child->Release();
    return child;
}

}  // namespace

TEST(ScreenFade, ModesSetTheirStartAndStepTheAlpha) {
    struct Case {
        int32_t mode;
        int32_t step;
        std::vector<int> alphas;  // after construction, then after each update
    };
    // The last step is cut at the limit: 255, 155, 55 and then 0 rather than -45, and 200 + 100
    // stops at 255. Steady keeps the 40 that the colour came with, while the other modes replace
    // it at construction.
    const Case cases[] = {
        {kFadeIn, 100, {255, 155, 55, 0, 0}},
        {kFadeOut, 100, {0, 100, 200, 255, 255}},
        {kFadeSteady, 100, {40, 40, 40, 40, 40}},
        {kFadeIn, 8, {255, 247, 239, 231, 223}},
    };
    for (const Case& c : cases) {
        ScreenFade fade(c.mode, c.step, WithAlpha(40));
        // The first entry is taken before any update, so five expected alphas mean four updates.
        std::vector<int> alphas = {fade.color.GetAlpha()};
        for (size_t i = 1; i < c.alphas.size(); ++i) {
            fade.Update();
            alphas.push_back(fade.color.GetAlpha());
        }
        EXPECT_EQ(alphas, c.alphas) << "mode " << c.mode << " step " << c.step;
        EXPECT_EQ(fade.GetMode(), c.mode);
        EXPECT_EQ(fade.color.GetRed(), 10);
        // Nothing has called Draw, so even a fade whose alpha has reached its limit is not done.
        // Steady needs no draw.
        EXPECT_EQ(fade.IsDone(), c.mode == kFadeSteady) << "mode " << c.mode << ": not drawn yet";
    }
}

TEST(ScreenFade, OnlyADrawAtTheEndFinishesIt) {
    for (int32_t mode : {kFadeIn, kFadeOut}) {
        ScreenFade fade(mode, 255, WithAlpha(40));
        fade.Draw();
        EXPECT_FALSE(fade.IsDone()) << "mode " << mode << ": drawn at its start";
        // With a step of 255 the first update already reaches the end; the other 99 show that
        // updates alone never finish the fade.
        for (int i = 0; i < 100; ++i) fade.Update();
        EXPECT_FALSE(fade.IsDone()) << "mode " << mode << ": at its end but never drawn";
        fade.Draw();
        EXPECT_TRUE(fade.IsDone()) << "mode " << mode;
        fade.Update();
        fade.Draw();
        EXPECT_TRUE(fade.IsDone()) << "mode " << mode << ": stays done";

        // A new mode or colour starts over, and a fade-in or fade-out
        // replaces the colour's alpha.
        fade.SetColor(WithAlpha(100));
        EXPECT_FALSE(fade.IsDone()) << "mode " << mode;
        EXPECT_EQ(fade.color.GetAlpha(), mode == kFadeIn ? 255 : 0);
        EXPECT_EQ(fade.color.GetBlue(), 30);
        fade.Draw();
        fade.SetMode(mode);
        EXPECT_FALSE(fade.IsDone()) << "mode " << mode;
    }

    // Steady: done at once, and nothing moves its alpha.
    ScreenFade steady(kFadeIn, 8, WithAlpha(40));
    // Built as a fade-in and switched afterwards, so this goes through SetMode and not through the
    // constructor's choice of mode.
    steady.SetMode(kFadeSteady);
    EXPECT_TRUE(steady.IsDone());
    steady.SetColor(WithAlpha(100));
    EXPECT_EQ(steady.color.GetAlpha(), 100);
    StepFade(steady, 5);
    EXPECT_EQ(steady.color.GetAlpha(), 100);
    // The result is the number of rounds needed, which is 0 for a fade that is already done.
    EXPECT_EQ(RunFadeToEnd(steady), 0);
}

TEST(ScreenFade, FadeTimings) {
    struct Case {
        int32_t mode;
        int32_t step;
        int rounds;  // updates, each followed by a draw, until done
    };
    // The rounds are 255 divided by the step, rounded up: 255 / 8 is 31.9 and gives 32, 255 / 4 is
    // 63.75 and gives 64. A step of 300 is cut at the limit and takes one.
    const Case cases[] = {
        {kFadeIn, 8, 32}, {kFadeOut, 8, 32}, {kFadeIn, 4, 64}, {kFadeOut, 4, 64}, {kFadeIn, 255, 1}, {kFadeIn, 300, 1},
    };
    for (const Case& c : cases) {
        ScreenFade fade(c.mode, c.step, WithAlpha(40));
        EXPECT_EQ(RunFadeToEnd(fade), c.rounds) << "mode " << c.mode << " step " << c.step;
        ScreenFade early(c.mode, c.step, WithAlpha(40));
        // For step 8 this is 31 updates, which move the alpha by 248 and leave it 7 short of the
        // end.
        StepFade(early, c.rounds - 1);
        EXPECT_FALSE(early.IsDone()) << "mode " << c.mode << " step " << c.step << ": one update short";
    }
    // A fade without steps never ends.
    ScreenFade stuck(kFadeIn, 0, WithAlpha(40));
    // The second argument limits the rounds, and -1 reports that the limit ran out; without it
    // this fade would loop for ever.
    EXPECT_EQ(RunFadeToEnd(stuck, 300), -1);
}

TEST(ScreenDrawing, ProjectionOfTheLogicalScreenIsYDownFromTheTopLeft) {
    Projection projection;
    SetScreenProjection(projection);
    struct Case {
        float x, y;
        float clipX, clipY;
    };
    const Case cases[] = {{0, 0, -1, 1}, {1280, 720, 1, -1}, {640, 360, 0, 0}, {1280, 0, 1, 1}, {0, 720, -1, -1}};
    // The matrix is stored by columns: elements 0, 4 and 12 give clip x, and 1, 5 and 13 give clip
    // y. For x = 640 that is 640 * 2 / 1280 - 1 = 0. The y scale is negative, which puts row 0 at
    // clip y 1.
    const float* m = projection.matrix.m;
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(m[0] * c.x + m[4] * c.y + m[12], c.clipX) << c.x << ", " << c.y;
        EXPECT_FLOAT_EQ(m[1] * c.x + m[5] * c.y + m[13], c.clipY) << c.x << ", " << c.y;
    }
    EXPECT_EQ(projection.fovY, 0);
    EXPECT_EQ(projection.zNear, 0);
    EXPECT_EQ(projection.zFar, 200);
}

TEST(ScreenDrawing, SceneRootTakesTheEffectPoolOfItsLayer) {
    InitEffectPools();
    struct Case {
        int layer;
        SceneNode* added;
    };
    // The pools must exist before this table is built, because it stores their pointers. Layer 2
    // stands for a value that matches no pool.
    const Case cases[] = {
        {kEffectLayerForeground, GetEffectPool(0)},
        {kEffectLayerBackground, GetEffectPool(1)},
        {kEffectLayerNone, nullptr},
        {2, nullptr},
    };
    SceneRoot root;
    for (const Case& c : cases) {
        RenderSceneRoot(root, c.layer);
        ASSERT_EQ(root.GetRoot()->GetChildCount(), c.added != nullptr ? 1 : 0) << "layer " << c.layer;
        if (c.added != nullptr) {
            EXPECT_EQ(root.GetRoot()->GetChild(0), c.added) << "layer " << c.layer;
        }
        // Takes the pool out again, so that the next case counts from an empty root and no pool is
        // still hanging there at the shutdown below.
        root.Clear();
    }
    ShutdownEffectPools();
    RenderSceneRoot(root, kEffectLayerForeground);
    EXPECT_EQ(root.GetRoot()->GetChildCount(), 0) << "no pools, nothing added";
}

TEST(ScreenDrawing, SceneRootDrawsDepthFirstWithoutHiddenSubtrees) {
    std::vector<std::string> drawn;
    SceneRoot root;
    // The tree is a with children a1 (holding a1x) and a2, then b beside a. A parent is drawn
    // before its children, and siblings in the order they were added.
    SceneNode* a = Hang(root.GetRoot(), new RecordingNode("a", &drawn));
    SceneNode* a1 = Hang(a, new RecordingNode("a1", &drawn));
    Hang(a1, new RecordingNode("a1x", &drawn));
    Hang(a, new RecordingNode("a2", &drawn));
    Hang(root.GetRoot(), new RecordingNode("b", &drawn));

    RenderSceneRoot(root, kEffectLayerNone);
    EXPECT_EQ(drawn, (std::vector<std::string>{"a", "a1", "a1x", "a2", "b"}));
    // Only a1 is marked hidden, yet a1x disappears with it because the walk does not enter a
    // hidden node.
    a1->SetHidden(true);
    drawn.clear();
    RenderSceneRoot(root, kEffectLayerNone);
    EXPECT_EQ(drawn, (std::vector<std::string>{"a", "a2", "b"}));
    root.GetRoot()->SetHidden(true);
    drawn.clear();
    RenderSceneRoot(root, kEffectLayerNone);
    EXPECT_TRUE(drawn.empty());
}

TEST(ScreenDrawing, FrameTime) {
    EXPECT_EQ(GetFrameRate(), 60.0f);
    struct Case {
        float dt;
        float frames;
    };
    // More than 10 frames in one step is a stall and counts as one frame.
    const Case cases[] = {{1.0f / 60.0f, 1.0f}, {0.1f, 6.0f}, {0.15f, 9.0f}, {0.5f, 1.0f}, {0.2f, 1.0f}, {0, 0}};
    // The frames are the time times 60: 0.15 s gives 9 and passes, while 0.2 s gives 12 and 0.5 s
    // gives 30, both over the limit and so counted as 1. Zero time stays zero frames.
    for (const Case& c : cases) EXPECT_FLOAT_EQ(DeltaToFrames(c.dt), c.frames) << c.dt;
}
