// Widget layout: anchors, pivots and scales as one table, the screen
// reference rectangle, the drawing walk, the hit test and the inverse of
// the placement, and the world matrices by product.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/menu/ButtonWidget.h"
#include "engine/menu/GroupWidget.h"
#include "engine/menu/SliderWidget.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderScene.h"
#include "tests/engine/menu/MenuTestSupport.h"

namespace {

// A render scene whose orthographic projection is width x height, current
// while it lives; it draws nothing.
class ProjectionScope {
public:
    ProjectionScope(float width, float height) {
        scene.projection.SetOrthographic(0, width, 0, height, 0, 1);
        // The global holds the address of this object's own scene, so it must not be read through
        // after the scope ends. The projection is set first, so the scene becomes current with its
        // size already in place.
        CurrentRenderScene = &scene;
    }
    // Clears the global instead of restoring an earlier scene. Scopes must follow one another and
    // not nest, or the end of an inner one would leave the outer one alive but no longer current.
    ~ProjectionScope() { CurrentRenderScene = nullptr; }
    RenderScene scene;
};

// The screen reference rectangle is remembered by the Widget class between calls, so it would
// outlive a test. Forgetting it on both sides keeps one test's projection from placing the root of
// the next, and lets the fallback to the window's size be seen at all.
class WidgetLayoutTest : public testing::Test {
protected:
    void SetUp() override { Widget::ForgetScreenReferenceRect(); }
    void TearDown() override { Widget::ForgetScreenReferenceRect(); }
};

}  // namespace

// Anchor and pivot each pack two bits per axis, the low two for x and the next two for y: 0 is the
// low edge, 1 the centre, 2 the high edge. So 5 is the centre in both axes, 10 is high in both,
// and 2 is high x with low y. The anchor picks the point of the parent's rectangle where the
// child's origin goes; the pivot only shifts the child's own rectangle about that origin.
TEST_F(WidgetLayoutTest, AnchorsPivotsAndScalesPlaceTheChild) {
    ProjectionScope screen(1280, 720);
    struct Case {
        const char* what;
        uint32_t rootPivot;
        float rootScale;
        // In the flags, 2 is InheritScale and 8 is the centre anchor. With 8 the parent's
        // rectangle counts as centred on its origin: under a root of pivot 0, anchor 2 gives x =
        // 640 + 640 + 10 = 1290 instead of 640 + 1280 + 10 = 1930.
        uint32_t anchor, pivot, flags;
        float x, y, w, h;
        float originX, originY;  // the child's origin on the screen
        float rect[4];
        // A parent scale of 2 doubles the child's offset, 640 + 2 * 10 = 660, with or without
        // InheritScale. The flag decides only whether the quad itself grows, which is what this
        // value tells apart.
        float quadScale;  // of the child's scaled matrix
    } cases[] = {
        {"centred on the centre", 5, 1, 5, 5, 6, 0, 0, 100, 50, 640, 360, {-50, -25, 100, 50}, 1},
        {"low edges, offset", 5, 1, 0, 0, 6, 10, 20, 100, 50, 10, 20, {0, 0, 100, 50}, 1},
        {"high edges, pivot at the far corner", 5, 1, 10, 10, 6, 0, 0, 100, 50, 1280, 720, {-100, -50, 100, 50}, 1},
        {"high x under a root of pivot 0", 0, 1, 2, 0, 6, 10, 0, 10, 10, 640 + 1280 + 10, 360, {0, 0, 10, 10}, 1},
        {"centre anchor ignores the root's pivot",
         0,
         1,
         2,
         0,
         6 | 8,
         10,
         0,
         10,
         10,
         640 + 640 + 10,
         0,
         {0, 0, 10, 10},
         1},
        {"centre anchor, low edges", 5, 1, 0, 0, 6 | 8, 0, 0, 10, 10, 0, 0, {0, 0, 10, 10}, 1},
        {"anchor 3 and 12 are the parent's origin", 0, 1, 15, 5, 6, 10, 20, 10, 10, 650, 380, {-5, -5, 10, 10}, 1},
        {"pivot 3 and 12 act as 0", 5, 1, 5, 15, 6, 0, 0, 10, 10, 640, 360, {0, 0, 10, 10}, 1},
        {"the parent's scale moves the child", 5, 2, 5, 5, 6, 10, 0, 10, 10, 660, 360, {-5, -5, 10, 10}, 2},
        {"without InheritScale the quad keeps its size", 5, 2, 5, 5, 4, 10, 0, 10, 10, 660, 360, {-5, -5, 10, 10}, 1},
    };
    for (const Case& c : cases) {
        // The root keeps its default anchor, which puts its origin at the middle of the screen,
        // (640, 360). Changing its pivot moves its rectangle, not that origin.
        GroupWidget root(nullptr, nullptr);
        root.size[0] = 1280;
        root.size[1] = 720;
        root.pivot = c.rootPivot;
        root.SetScale(c.rootScale, c.rootScale);
        GroupWidget* child = new GroupWidget(nullptr, &root);
        child->anchor = c.anchor;
        child->pivot = c.pivot;
        child->flags = c.flags;
        child->SetPosition(c.x, c.y);
        child->size[0] = c.w;
        child->size[1] = c.h;
        LayoutContext context;
        child->ComputeWorldLayout(context);
        // Elements 12 and 13 are the translation; 0 and 5 are the x and y scales, since no case
        // rotates. Both matrices share the origin, but only the scaled one carries the inherited
        // scale.
        EXPECT_FLOAT_EQ(context.scaled.m[12], c.originX) << c.what;
        EXPECT_FLOAT_EQ(context.scaled.m[13], c.originY) << c.what;
        EXPECT_FLOAT_EQ(context.unscaled.m[12], c.originX) << c.what;
        for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(context.rect[i], c.rect[i]) << c.what << " rect " << i;
        EXPECT_FLOAT_EQ(context.scaled.m[0], c.quadScale) << c.what;
        EXPECT_FLOAT_EQ(context.scaled.m[5], c.quadScale) << c.what;
        EXPECT_FLOAT_EQ(context.unscaled.m[0], 1.0f) << c.what;
    }
}

// The rectangle comes from the current scene, else from the last scene remembered, else from the
// main window. The window has to be tested first: once a scene has been seen, its size no longer
// shows.
TEST_F(WidgetLayoutTest, TheRootSitsInTheScreenReferenceRectangle) {
    GroupWidget root(nullptr, nullptr);
    root.size[0] = 1280;
    root.size[1] = 720;
    float rect[4];
    {
        // Before any scene: the main window's size.
        SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, 320, 200, 32, 0, 0, 0, 0);
        Window window(surface, nullptr);
        Widget::GetScreenReferenceRect(rect);
        EXPECT_EQ(rect[2], 320.0f);
        EXPECT_EQ(rect[3], 200.0f);
        LayoutContext context;
        // The origin lands at half of 320 x 200 although the root itself is 1280 x 720: its own
        // size shapes its rectangle, not its place on the screen.
        root.ComputeWorldLayout(context);
        EXPECT_FLOAT_EQ(context.scaled.m[12], 160.0f);
        EXPECT_FLOAT_EQ(context.scaled.m[13], 100.0f);
        {
            ProjectionScope screen(1280, 720);
            // The same context is filled again and must give 640, not 160 + 640: a call replaces
            // the earlier layout instead of adding to it.
            root.ComputeWorldLayout(context);
            EXPECT_FLOAT_EQ(context.scaled.m[12], 640.0f);
            EXPECT_FLOAT_EQ(context.scaled.m[13], 360.0f);
            const float expected[4] = {-640, -360, 1280, 720};
            for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(context.rect[i], expected[i]);
        }
        // The last scene's projection stays while none is current, window or not.
        Widget::GetScreenReferenceRect(rect);
        EXPECT_EQ(rect[2], 1280.0f);
        EXPECT_EQ(rect[3], 720.0f);
        SDL_FreeSurface(surface);
    }
    {
        ProjectionScope small(854, 480);
        // This query is made for its effect: the rectangle is remembered while the scene is
        // current, and the checks below read it after the scope has ended.
        Widget::GetScreenReferenceRect(rect);
    }
    Widget::GetScreenReferenceRect(rect);
    EXPECT_EQ(rect[0], 0.0f);
    EXPECT_EQ(rect[1], 0.0f);
    EXPECT_EQ(rect[2], 854.0f);
    EXPECT_EQ(rect[3], 480.0f);
}

TEST_F(WidgetLayoutTest, DrawingWalksInPreOrderSkippingHiddenSubtrees) {
    ProjectionScope screen(1280, 720);
    std::vector<std::string> drawn;
    RecordingWidget root(nullptr, nullptr, "root", &drawn);
    auto* a = new RecordingWidget(nullptr, &root, "a", &drawn);
    new RecordingWidget(nullptr, a, "a1", &drawn);
    auto* hidden = new RecordingWidget(nullptr, a, "hidden", &drawn);
    // This widget is not hidden itself, so its absence from the list shows that the walk cuts off
    // the whole subtree.
    new RecordingWidget(nullptr, hidden, "under hidden", &drawn);
    auto* clear = new RecordingWidget(nullptr, &root, "transparent", &drawn);
    clear->alpha = 0.0f;
    new RecordingWidget(nullptr, clear, "under transparent", &drawn);
    hidden->SetHidden(true);
    LayoutContext base;
    // The walk starts from a layout that the caller supplies, which takes the place of a parent
    // for the root.
    Widget::GetBaseLayout(base);
    root.DrawTree(base);
    // The recording class draws whatever its alpha: a transparent widget's children are still visited.
    EXPECT_EQ(drawn, (std::vector<std::string>{"root", "a", "a1", "transparent", "under transparent"}));

    // In place: identity matrices and an empty rectangle, so positions are absolute.
    drawn.clear();
    a->SetPosition(30, 40);
    // Neither the parent nor the screen centre takes part here, so (30, 40) comes out unchanged as
    // the translation. The widget's own children are still drawn.
    a->DrawInPlace();
    EXPECT_EQ(drawn, (std::vector<std::string>{"a", "a1"}));
    EXPECT_FLOAT_EQ(a->lastWorld.m[12], 30.0f);
    EXPECT_FLOAT_EQ(a->lastWorld.m[13], 40.0f);
    drawn.clear();
    root.SetHidden(true);
    root.DrawInPlace();
    EXPECT_TRUE(drawn.empty());
}

// With centred pivots, the x ranges on the screen are 540 to 740 for low, 590 to 790 for high, 190
// to 290 for panel and 415 to 465 for outside. So x = 720 lies in both controls and x = 560 in low
// alone.
TEST_F(WidgetLayoutTest, TheHitTestFindsTheTopmostFocusableWidget) {
    ProjectionScope screen(1280, 720);
    GroupWidget root(nullptr, nullptr);
    root.size[0] = 1280;
    root.size[1] = 720;
    auto place = [](Widget* w, float x, float y, float width, float height) {
        w->SetPosition(x, y);
        w->size[0] = width;
        w->size[1] = height;
    };
    ButtonWidget* low = new ButtonWidget(nullptr, &root);
    place(low, 0, 0, 200, 100);
    SliderWidget* high = new SliderWidget(nullptr, &root);
    place(high, 50, 0, 200, 100);
    GroupWidget* panel = new GroupWidget(nullptr, &root);
    place(panel, -400, 0, 100, 100);
    ButtonWidget* outside = new ButtonWidget(nullptr, panel);
    place(outside, 200, 0, 50, 50);  // beyond its parent's rectangle
    // A point outside a parent's rectangle never reaches its children, so x = 440 finds nothing
    // although it lies within outside. Groups are not focusable: panel and root answer only when
    // focusableOnly is false.
    struct Case {
        float x, y;
        bool focusableOnly;
        Widget* expected;
    } cases[] = {
        {640 + 80, 360, true, high},  // both cover it; the later sibling is on top
        {640 - 80, 360, true, low},     {640 - 400, 360, true, nullptr},
        {640 - 400, 360, false, panel}, {640 - 200, 360, true, nullptr},  // inside the child, outside its parent
        {10, 10, false, &root},         {2000, 10, false, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(root.FindWidgetAt(Vector4(c.x, c.y, 0, 0), c.focusableOnly), c.expected) << c.x << ", " << c.y;
    // With the upper sibling hidden, the same point must fall through to the one beneath it.
    high->SetHidden(true);
    EXPECT_EQ(root.FindWidgetAt(Vector4(640 + 80, 360, 0, 0), true), low);
}

// Both levels are rotated, by different angles, and the child hangs at the root's low corner. An
// inverse that skipped a level or undid them in the wrong order would miss the expected point.
TEST_F(WidgetLayoutTest, ScreenToLocalAndSetWorldMatrixInvertThePlacement) {
    ProjectionScope screen(1280, 720);
    GroupWidget root(nullptr, nullptr);
    root.size[0] = 1280;
    root.size[1] = 720;
    Quaternion::FromAxisAngle(root.transform.rotation, Vector4(0, 0, 1, 0), 0.5f);
    GroupWidget* child = new GroupWidget(nullptr, &root);
    child->anchor = 0;
    child->pivot = 0;
    child->size[0] = 100;
    child->size[1] = 40;
    child->SetPosition(30, -20);
    Quaternion::FromAxisAngle(child->transform.rotation, Vector4(0, 0, 1, 0), -1.2f);

    // A local point goes to the screen through the world matrix and back.
    Matrix4 world = child->GetWorldMatrix();
    const Vector4 local(12, 7, 0, 0);
    // The matrices are column-major: elements 0 and 1 are the x axis, 4 and 5 the y axis. The
    // third column drops out because the local z is 0.
    Vector4 onScreen(world.m[0] * local.x + world.m[4] * local.y + world.m[12],
                     world.m[1] * local.x + world.m[5] * local.y + world.m[13], 0, 0);
    Vector4 back = child->ScreenToLocal(onScreen);
    EXPECT_NEAR(back.x, local.x, 1e-3f);
    EXPECT_NEAR(back.y, local.y, 1e-3f);
    EXPECT_TRUE(child->ContainsPoint(back));
    // With pivot 0 the local x runs from 0 to the width, and a point at the width itself, 100,
    // already counts as outside.
    EXPECT_FALSE(child->ContainsPoint(Vector4(100, 0, 0, 0)));

    // Setting the world matrix it has changes nothing; setting another one
    // and reading it back gives that one.
    Transform before = child->transform;
    child->SetWorldMatrix(world);
    EXPECT_NEAR(child->transform.position.x, before.position.x, 1e-3f);
    EXPECT_NEAR(child->transform.position.y, before.position.y, 1e-3f);
    // A quaternion and its negative are the same rotation, and either may come back from a matrix,
    // so only the magnitudes are compared.
    EXPECT_NEAR(std::fabs(child->transform.rotation.z), std::fabs(before.rotation.z), 1e-4f);
    Matrix4 target;
    Quaternion turn;
    Quaternion::FromAxisAngle(turn, Vector4(0, 0, 1, 0), 2.0f);
    turn.ToMatrix(target);
    // Only the first column is stretched, which gives the x axis a length of 3. The root has scale
    // 1, so the child's own scale must come back as (3, 1) whatever the two rotations are.
    for (int i = 0; i < 3; ++i) target.m[i] *= 3.0f;
    target.m[12] = 100;
    target.m[13] = 600;
    child->SetWorldMatrix(target);
    Matrix4 result = child->GetWorldMatrix();
    for (int i = 0; i < 15; ++i) EXPECT_NEAR(result.m[i], target.m[i], 1e-3f) << "element " << i;
    EXPECT_NEAR(child->transform.scale.x, 3.0f, 1e-4f);
    EXPECT_NEAR(child->transform.scale.y, 1.0f, 1e-4f);
}

// The matrix recorded while drawing is the reference, and each other way to reach the leaf's
// placement is compared with it. The uneven scales and rotations matter because their matrices do
// not commute, so a wrong order of products shows.
TEST_F(WidgetLayoutTest, WorldMatricesByProductMatchTheDrawingWalk) {
    ProjectionScope screen(1280, 720);
    struct Level {
        uint32_t anchor, pivot, flags;
        float x, y, scaleX, scaleY, angle;
    };
    struct Case {
        const char* what;
        Level root, middle, leaf;
        // The product of the scales from the leaf upwards, ending with the first level that lacks
        // InheritScale. In the second case x is 3 * 1.5 * 2 = 9; without the flag on the middle
        // level it stops at 3 * 1.5 = 4.5, and without it on the leaf at 3.
        float accumulated[2];  // the leaf's
    } cases[] = {
        {"nested, unscaled", {0, 0, 6, 0, 0, 1, 1, 0}, {0, 0, 6, 30, 40, 1, 1, 0}, {10, 0, 6, -5, 7, 1, 1, 0}, {1, 1}},
        {"scales inherited down the chain",
         {5, 5, 6, 0, 0, 2, 2, 0},
         {5, 5, 6, 10, 0, 1.5f, 0.5f, 0},
         {0, 0, 6, 4, 6, 3, 1, 0},
         {9, 1}},
        {"the leaf keeps its own scale",
         {5, 5, 6, 0, 0, 2, 2, 0},
         {5, 5, 6, 10, 0, 1.5f, 0.5f, 0},
         {0, 0, 4, 4, 6, 3, 1, 0},
         {3, 1}},
        {"the chain stops at a middle level without InheritScale",
         {5, 5, 6, 0, 0, 2, 2, 0},
         {5, 5, 4, 10, 0, 1.5f, 0.5f, 0},
         {0, 0, 6, 4, 6, 3, 1, 0},
         {4.5f, 0.5f}},
        {"rotated and unevenly scaled levels",
         {5, 5, 6, 20, -10, 2, 1, 0.3f},
         {2, 8, 6, 15, 5, 1, 3, -0.7f},
         {8, 5, 6, -3, 9, 0.5f, 2, 1.1f},
         {1, 6}},
        {"rotated, no level inherits",
         {5, 5, 6, 20, -10, 2, 1, 0.3f},
         {2, 8, 4, 15, 5, 1, 3, -0.7f},
         {8, 5, 4, -3, 9, 0.5f, 2, 1.1f},
         {0.5f, 2}},
        {"centre anchors under a root of pivot 0",
         {0, 0, 6, 0, 0, 2, 2, 0.2f},
         {2, 10, 6 | 8, -8, 3, 1, 1, 0},
         {8, 10, 4 | 8, 2, -2, 1.5f, 1, -0.4f},
         {1.5f, 1}},
    };
    // The size is part of the placement, since a child's anchor offset is measured on its parent's
    // rectangle. The flags are replaced as a whole, so no default bit survives.
    auto apply = [](Widget* w, const Level& level, float width, float height) {
        w->anchor = level.anchor;
        w->pivot = level.pivot;
        w->flags = level.flags;
        w->SetPosition(level.x, level.y);
        w->SetScale(level.scaleX, level.scaleY);
        Quaternion::FromAxisAngle(w->transform.rotation, Vector4(0, 0, 1, 0), level.angle);
        w->size[0] = width;
        w->size[1] = height;
    };
    for (const Case& c : cases) {
        RecordingWidget root(nullptr, nullptr, "root", nullptr);
        auto* middle = new RecordingWidget(nullptr, &root, "middle", nullptr);
        auto* leaf = new RecordingWidget(nullptr, middle, "leaf", nullptr);
        apply(&root, c.root, 1280, 720);
        apply(middle, c.middle, 200, 100);
        apply(leaf, c.leaf, 40, 20);
        LayoutContext base;
        Widget::GetBaseLayout(base);
        root.DrawTree(base);
        const Matrix4& drawn = leaf->lastWorld;
        const float ownScale[3] = {c.leaf.scaleX, c.leaf.scaleY, 1};

        Matrix4 byWalk = leaf->GetWorldMatrix();
        Matrix4 product, withoutScale, unscaled, scaled;
        leaf->ComputeWorldMatrix(product);
        leaf->ComputeWorldMatrixWithoutScale(withoutScale);
        leaf->ComputeWorldMatrices(unscaled, scaled);
        LayoutContext context;
        leaf->ComputeWorldLayout(context);
        for (int i = 0; i < 16; ++i) {
            // ComputeWorldMatrixWithoutScale leaves out only the leaf's own scale and keeps what
            // it inherits. Element i belongs to column i / 4, so dividing the first three columns
            // gives the expected value: 9 / 3 = 3 for x in the second case. The translation, from
            // element 12 on, does not depend on the leaf's own scale.
            float unscaledDrawn = i < 12 ? drawn.m[i] / ownScale[i / 4] : drawn.m[i];
            EXPECT_NEAR(byWalk.m[i], drawn.m[i], 1e-3f) << c.what << " element " << i;
            EXPECT_NEAR(product.m[i], drawn.m[i], 1e-3f) << c.what << " element " << i;
            EXPECT_NEAR(scaled.m[i], drawn.m[i], 1e-3f) << c.what << " element " << i;
            EXPECT_NEAR(withoutScale.m[i], unscaledDrawn, 1e-3f) << c.what << " element " << i;
            // The unscaled matrix of this pair leaves out the inherited scale too, so it is
            // compared with the layout's unscaled matrix and not with the quotient above.
            EXPECT_NEAR(unscaled.m[i], context.unscaled.m[i], 1e-3f) << c.what << " element " << i;
        }

        float accumulated[2];
        leaf->GetAccumulatedScale(accumulated);
        EXPECT_FLOAT_EQ(accumulated[0], c.accumulated[0]) << c.what;
        EXPECT_FLOAT_EQ(accumulated[1], c.accumulated[1]) << c.what;

        // Position and rotation of the unscaled placement, the leaf's own scale.
        Transform world = leaf->GetWorldTransform();
        EXPECT_NEAR(world.position.x, drawn.m[12], 1e-3f) << c.what;
        EXPECT_NEAR(world.position.y, drawn.m[13], 1e-3f) << c.what;
        // This is the leaf's own scale and not the accumulated one: 3, not 9, in the second case.
        EXPECT_FLOAT_EQ(world.scale.x, c.leaf.scaleX) << c.what;
        EXPECT_FLOAT_EQ(world.scale.y, c.leaf.scaleY) << c.what;
        Matrix4 rotation, turned;
        world.rotation.ToMatrix(rotation);
        // All turns are about z, so the angles simply add up: 0.3 - 0.7 + 1.1 = 0.7 in the rotated
        // cases. Comparing matrices avoids the ambiguous sign of a quaternion.
        Matrix4::SetRotationZ(turned, c.root.angle + c.middle.angle + c.leaf.angle);
        for (int i = 0; i < 11; ++i) EXPECT_NEAR(rotation.m[i], turned.m[i], 1e-4f) << c.what << " rotation " << i;
    }
}
