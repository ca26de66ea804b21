// Placing widgets in their parents, the drawing walk, the hit test and the
// matrix operations built on the same placement.

#include <cmath>

#include "engine/math/FloatCompare.h"
#include "engine/math/Quaternion.h"
#include "engine/menu/Widget.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderScene.h"

namespace {

// True once g_reference holds a rectangle taken from a render scene. The window's size used as a
// fallback is never stored there.
bool g_haveReference = false;
float g_reference[4] = {0, 0, 0, 0};

// The low two bits choose the left edge, middle or right edge; 3 gives 0, the parent's own origin.
// With x = -50 and width = 100 the results are -50, 0, 50 and 0.
float AnchorX(uint32_t bits, float x, float width) {
    switch (bits & 3u) {
        case 0:
            return x;
        case 1:
            return x + width / 2;
        case 2:
            return x + width;
        default:
            return 0.0f;
    }
}

// The same choice in bits 2 and 3, so the cases are 0, 4, 8 and 12 without shifting.
float AnchorY(uint32_t bits, float y, float height) {
    switch (bits & 12u) {
        case 0:
            return y;
        case 4:
            return y + height / 2;
        case 8:
            return y + height;
        default:
            return 0.0f;
    }
}

// The rotation and translation of m into out with the translation t and a
// last row of (0, 0, 0, 1).
void PlaceTranslation(Matrix4& m, const Vector4& t) {
    m.m[3] = m.m[7] = m.m[11] = 0.0f;
    m.m[12] = t.x;
    m.m[13] = t.y;
    m.m[14] = t.z;
    m.m[15] = 1.0f;
}

// Matrices are stored by columns, with the translation in m[12] to m[14]. Only the 3x3 part is
// written, so PlaceTranslation has to fill in the rest. out must be neither a nor b, whose
// elements are still being read while out is written.
void MultiplyColumns3(Matrix4& out, const Matrix4& a, const Matrix4& b) {
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            out.m[4 * column + row] =
                a.m[row] * b.m[4 * column] + a.m[4 + row] * b.m[4 * column + 1] + a.m[8 + row] * b.m[4 * column + 2];
}

Vector4 ApplyPoint(const Matrix4& m, const Vector4& p) {
    return Vector4(m.m[0] * p.x + m.m[4] * p.y + m.m[8] * p.z + m.m[12],
                   m.m[1] * p.x + m.m[5] * p.y + m.m[9] * p.z + m.m[13],
                   m.m[2] * p.x + m.m[6] * p.y + m.m[10] * p.z + m.m[14], 0.0f);
}

// U and S of w's world context as products of per-level matrices, with or
// without w's own scale in S.
void WorldProduct(const Widget& w, Matrix4& unscaled, Matrix4& scaled, bool ownScale) {
    // A widget without a parent uses both matrices untouched, so this relies on a default Matrix4
    // being the identity; correction and scale below do too.
    Matrix4 parentUnscaled;
    Matrix4 parentScaled;
    float parentRect[4];
    if (w.parent != nullptr) {
        WorldProduct(*w.parent, parentUnscaled, parentScaled, true);
        w.parent->GetLocalRect(parentRect);
    } else {
        Widget::GetScreenReferenceRect(parentRect);
    }
    Vector4 a = w.GetAnchorPoint(parentRect);
    Vector4 origin(a.x + w.transform.position.x, a.y + w.transform.position.y, w.transform.position.z, 0.0f);
    Matrix4 local;
    Transform(origin, w.transform.rotation).ToMatrixUnscaled(local);
    // The parent's scale moves the origin even where the rotation below is
    // the unscaled one: C = T(Sp·o - Up·o).
    Vector4 scaledOrigin = ApplyPoint(parentScaled, origin);
    Vector4 unscaledOrigin = ApplyPoint(parentUnscaled, origin);
    Matrix4 correction;
    correction.m[12] = scaledOrigin.x - unscaledOrigin.x;
    correction.m[13] = scaledOrigin.y - unscaledOrigin.y;
    correction.m[14] = scaledOrigin.z - unscaledOrigin.z;
    Matrix4 placed;
    Matrix4::Multiply(placed, parentUnscaled, local);
    Matrix4::Multiply(unscaled, correction, placed);
    // parentScaled times local already puts the origin at Sp·o, so only the other branch needs the
    // corrected matrix.
    if ((w.flags & kWidgetInheritScale) != 0)
        Matrix4::Multiply(scaled, parentScaled, local);
    else
        scaled = unscaled;
    // Stopping here still leaves the ancestors' scales in the result when the widget inherits
    // them.
    if (!ownScale) return;
    Matrix4 scale;
    scale.m[0] = w.transform.scale.x;
    scale.m[5] = w.transform.scale.y;
    scale.m[10] = w.transform.scale.z;
    Matrix4::Multiply(scaled, scaled, scale);
}

}  // namespace

// The current scene's projection comes first, then the rectangle remembered from an earlier scene,
// then the main window's size, and zeros without a window. Layout outside drawing therefore agrees
// with the last scene drawn.
void Widget::GetScreenReferenceRect(float out[4]) {
    if (CurrentRenderScene != nullptr) {
        const Projection& projection = CurrentRenderScene->projection;
        g_reference[0] = 0.0f;
        g_reference[1] = 0.0f;
        g_reference[2] = projection.right - projection.left;
        // The screens' projection has its top at 0 and its bottom at the height.
        g_reference[3] = projection.bottom - projection.top;
        g_haveReference = true;
    }
    if (!g_haveReference) {
        Window* window = GetMainWindow();
        out[0] = out[1] = 0.0f;
        out[2] = window != nullptr ? static_cast<float>(window->GetWidth()) : 0.0f;
        out[3] = window != nullptr ? static_cast<float>(window->GetHeight()) : 0.0f;
        return;
    }
    for (int i = 0; i < 4; ++i) out[i] = g_reference[i];
}

// The old numbers stay in g_reference but are not read until a scene refreshes them.
void Widget::ForgetScreenReferenceRect() { g_haveReference = false; }

void Widget::GetBaseLayout(LayoutContext& out) {
    out.unscaled = Matrix4::Identity;
    out.scaled = Matrix4::Identity;
    GetScreenReferenceRect(out.rect);
}

// Where the top left corner lies relative to the widget's origin, using the same bit layout as the
// anchor. A 100 by 40 widget with pivot 5 (middle in both directions) gives (-50, -20).
Vector4 Widget::GetPivotOffset(float w, float h) const {
    float x0 = (pivot & 3u) == 1 ? -w / 2 : ((pivot & 3u) == 2 ? -w : 0.0f);
    float y0 = (pivot & 12u) == 4 ? -h / 2 : ((pivot & 12u) == 8 ? -h : 0.0f);
    return Vector4(x0, y0, 0.0f, 0.0f);
}

// The rectangle is left, top, width, height, not two corners.
void Widget::GetLocalRect(float out[4]) const {
    Vector4 offset = GetPivotOffset(size[0], size[1]);
    out[0] = offset.x;
    out[1] = offset.y;
    out[2] = size[0];
    out[3] = size[1];
}

// For a parent 200 wide whose pivot is at its left edge, a right anchor gives x = 200; with
// kWidgetCentreAnchor it gives -100 + 200 = 100.
Vector4 Widget::GetAnchorPoint(const float parentRect[4]) const {
    if ((flags & kWidgetCentreAnchor) != 0) {
        // The parent's size centred on its origin, whatever its pivot.
        return Vector4(AnchorX(anchor, -parentRect[2] / 2, parentRect[2]),
                       AnchorY(anchor, -parentRect[3] / 2, parentRect[3]), 0.0f, 0.0f);
    }
    return Vector4(AnchorX(anchor, parentRect[0], parentRect[2]), AnchorY(anchor, parentRect[1], parentRect[3]), 0.0f,
                   0.0f);
}

// Places the widget in an already computed parent context. Both result matrices share one
// translation and differ only in scale. With an unrotated parent at x = 100 scaled by 2, a child
// 10 from the parent's origin lands at 120 whether or not it inherits scale. out and p must be
// different objects, since p is read after out is first written.
void Widget::ComputeLayout(LayoutContext& out, const LayoutContext& p) const {
    Vector4 a = GetAnchorPoint(p.rect);
    Vector4 origin(a.x + transform.position.x, a.y + transform.position.y, transform.position.z, 0.0f);
    // The parent's scale always moves the child's position.
    Vector4 t = ApplyPoint(p.scaled, origin);
    Matrix4 rotation;
    transform.rotation.ToMatrix(rotation);
    MultiplyColumns3(out.unscaled, p.unscaled, rotation);
    PlaceTranslation(out.unscaled, t);
    // Without the flag the ancestors' scales stop here and only their rotations carry on.
    const Matrix4& base = (flags & kWidgetInheritScale) != 0 ? p.scaled : p.unscaled;
    MultiplyColumns3(out.scaled, base, rotation);
    PlaceTranslation(out.scaled, t);
    const float scale[3] = {transform.scale.x, transform.scale.y, transform.scale.z};
    // Scaling the columns leaves the translation alone: a widget's own scale never moves its
    // origin, but does move its children's.
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row) out.scaled.m[4 * column + row] *= scale[column];
    GetLocalRect(out.rect);
}

void Widget::ComputeParentLayout(LayoutContext& out) const {
    if (parent == nullptr) {
        GetBaseLayout(out);
        return;
    }
    parent->ComputeWorldLayout(out);
}

// Climbs to the root through ComputeParentLayout and places each level on the way back, so the
// cost grows with depth. DrawTree avoids this by passing the context down.
void Widget::ComputeWorldLayout(LayoutContext& out) const {
    LayoutContext parentContext;
    ComputeParentLayout(parentContext);
    ComputeLayout(out, parentContext);
}

// Draws the widget before its children, so later children come out on top. Only the children are
// checked for being hidden; the caller answers for this widget.
void Widget::DrawTree(const LayoutContext& parentContext) {
    LayoutContext context;
    ComputeLayout(context, parentContext);
    Draw(context.scaled, context.rect);
    for (int i = 0; i < children.Num(); ++i)
        if (!children[i]->IsHidden()) children[i]->DrawTree(context);
}

// With an identity context and an empty rectangle every anchor point is 0, so the widget's own
// position alone places it and its parent is ignored.
void Widget::DrawInPlace() {
    if (IsHidden()) return;
    LayoutContext base;
    base.unscaled = Matrix4::Identity;
    base.scaled = Matrix4::Identity;
    base.rect[0] = base.rect[1] = base.rect[2] = base.rect[3] = 0.0f;
    DrawTree(base);
}

// Neither the hidden state nor the children are looked at.
void Widget::DrawSingle() {
    LayoutContext context;
    ComputeWorldLayout(context);
    Draw(context.scaled, context.rect);
}

// Takes off the origin, then projects the offset onto the matrix's columns, which undoes a
// rotation. For a quarter turn with columns (0, 1, 0) and (-1, 0, 0), the offset (0, 5, 0) becomes
// local (5, 0, 0).
Vector4 Widget::ScreenToLocal(const Vector4& point) const {
    LayoutContext context;
    ComputeWorldLayout(context);
    const Matrix4& m = (flags & kWidgetInheritScale) != 0 ? context.scaled : context.unscaled;
    float d[3] = {point.x - m.m[12], point.y - m.m[13], point.z - m.m[14]};
    Vector4 local;
    local.x = d[0] * m.m[0] + d[1] * m.m[1] + d[2] * m.m[2];
    local.y = d[0] * m.m[4] + d[1] * m.m[5] + d[2] * m.m[6];
    local.z = d[0] * m.m[8] + d[1] * m.m[9] + d[2] * m.m[10];
    local.w = 0.0f;
    return local;
}

// The right and bottom edges are outside, so two widgets side by side never both claim the shared
// edge, and one of zero size contains nothing.
bool Widget::ContainsPoint(const Vector4& local) const {
    float rect[4];
    GetLocalRect(rect);
    return local.x >= rect[0] && local.x < rect[0] + rect[2] && local.y >= rect[1] && local.y < rect[1] + rect[3];
}

// A point outside this widget ends the search for its whole subtree, even where a child reaches
// beyond it. Children are tried last to first, the reverse of drawing, so the topmost hit wins.
Widget* Widget::FindWidgetAt(const Vector4& point, bool focusableOnly) {
    if (IsHidden() || !ContainsPoint(ScreenToLocal(point))) return nullptr;
    for (int i = children.Num() - 1; i >= 0; --i)
        if (Widget* hit = children[i]->FindWidgetAt(point, focusableOnly)) return hit;
    return !focusableOnly || IsFocusable() ? this : nullptr;
}

Matrix4 Widget::GetWorldMatrix() const {
    LayoutContext context;
    ComputeWorldLayout(context);
    return context.scaled;
}

// Position and rotation are in world space, but the scale is the widget's own, without its
// ancestors'.
Transform Widget::GetWorldTransform() const {
    LayoutContext context;
    ComputeWorldLayout(context);
    Transform world;
    Transform::FromMatrix(world, context.unscaled);
    world.scale = transform.scale;
    return world;
}

// The climb includes the scale of the first ancestor lacking the flag, then stops. With scales 2,
// 3 and 5 from the widget upwards, and only the widget inheriting, the result is 6.
void Widget::GetAccumulatedScale(float out[2]) const {
    out[0] = transform.scale.x;
    out[1] = transform.scale.y;
    for (const Widget* w = this; (w->flags & kWidgetInheritScale) != 0 && w->parent != nullptr; w = w->parent) {
        out[0] *= w->parent->transform.scale.x;
        out[1] *= w->parent->transform.scale.y;
    }
}

void Widget::ComputeWorldMatrices(Matrix4& unscaled, Matrix4& scaled) const {
    WorldProduct(*this, unscaled, scaled, true);
}

void Widget::ComputeWorldMatrix(Matrix4& out) const {
    Matrix4 unscaled;
    WorldProduct(*this, unscaled, out, true);
}

void Widget::ComputeWorldMatrixWithoutScale(Matrix4& out) const {
    Matrix4 unscaled;
    WorldProduct(*this, unscaled, out, false);
}

// Runs ComputeLayout backwards, solving for the position, rotation and scale that give this world
// matrix under the present parent and anchor.
void Widget::SetWorldMatrix(const Matrix4& world) {
    LayoutContext p;
    ComputeParentLayout(p);
    // The origin in the parent's space, less the anchor point.
    Matrix4 inverse;
    // Uses the scaled matrix whatever the flag says, because the parent's scale always moves a
    // child's position.
    Matrix4::InvertAffine(inverse, p.scaled);
    Vector4 origin = ApplyPoint(inverse, Vector4(world.m[12], world.m[13], world.m[14], 0.0f));
    Vector4 a = GetAnchorPoint(p.rect);
    transform.position = Vector4(origin.x - a.x, origin.y - a.y, origin.z, 0.0f);
    // The rotation and scale left once the parent's part is taken out.
    const Matrix4& base = (flags & kWidgetInheritScale) != 0 ? p.scaled : p.unscaled;
    Matrix4 baseInverse;
    Matrix4::InvertAffine(baseInverse, base);
    Matrix4 own;
    MultiplyColumns3(own, baseInverse, world);
    float scale[3];
    // Each column's length is the scale on that axis, so it is never negative: (0, 2, 0) gives
    // scale 2 and axis (0, 1, 0). A column of nearly no length is not divided, which would blow it
    // up.
    for (int column = 0; column < 3; ++column) {
        float* c = &own.m[4 * column];
        scale[column] = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
        if (!NearlyZero(scale[column]))
            for (int row = 0; row < 3; ++row) c[row] /= scale[column];
    }
    PlaceTranslation(own, Vector4(0, 0, 0, 0));
    Quaternion::FromMatrix(transform.rotation, own);
    transform.scale = Vector4(scale[0], scale[1], scale[2], 0.0f);
}
