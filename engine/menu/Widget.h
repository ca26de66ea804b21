#pragma once
// A node of a menu's widget tree: a transform, a size block, an opacity,
// flags, a name and owned children. Widgets have no screen coordinates of
// their own: each is placed in its parent by its anchor and pivot
// (WidgetLayout.cpp), and a menu draws the tree from its root. Deleting a
// widget deletes its subtree but does not detach it from its parent, so
// widgets go with their whole tree. Main thread only.

#include <cstdint>

#include "engine/core/DynArray.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Transform.h"
#include "engine/math/Vector4.h"
#include "engine/menu/MenuFormat.h"

class Menu;
class MenuListener;
struct AnimClip;

// WidgetFlags.
constexpr uint32_t kWidgetHidden = 1;
constexpr uint32_t kWidgetInheritScale = 2;  // its own quad is scaled by its parent's scale
constexpr uint32_t kWidgetInheritAlpha = 4;  // its effective alpha multiplies in its parent's
constexpr uint32_t kWidgetCentreAnchor = 8;  // anchors resolve against the parent's size around its origin
constexpr uint32_t kWidgetDefaultFlags = kWidgetInheritScale | kWidgetInheritAlpha;

// Anchor and pivot bits: 0-1 horizontal (0 low x, 1 centre, 2 high x), 2-3
// vertical (0 low y, 4 middle, 8 high y); 5 centres on both.
constexpr uint32_t kWidgetCentred = 5;

// Property kinds an animation drives; a widget holds one slot per kind.
constexpr int kWidgetPropertySlots = 12;
constexpr int kPropertyTransform = 1;
constexpr int kPropertySize = 2;
constexpr int kPropertyAlpha = 3;

// Nothing is drawn fainter than one step of a colour byte.
constexpr float kWidgetLeastAlpha = 0.003921569f;

// What a parent hands its children while the tree is walked.
struct LayoutContext {
    Matrix4 unscaled;  // rotations and translations only
    Matrix4 scaled;    // with the scales
    float rect[4];     // x, y, width, height of the widget in its own space
};

class Widget {
public:
    // The defaults: identity transform, size 0, alpha 1, flags 6, anchor and
    // pivot 5, no name. Appended to the parent's children when there is one.
    Widget(Menu* menu, Widget* parent);
    // Deletes every child in order.
    virtual ~Widget();
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;

    // WidgetType of the class.
    virtual int GetType() const = 0;
    // Copies the four values into the size block.
    virtual void SetParams(const float values[4]);
    // Updates every child in order (dt in seconds).
    virtual void Update(float dt);
    // Draws the widget's own parts in rect (its local rectangle) mapped by
    // world; nothing here.
    virtual void Draw(const Matrix4& world, const float rect[4]);

    // Transform, width and height, both names, alpha as stored, flags,
    // anchor and pivot from a checked definition. Fatal through the bounded
    // copy for a name that fills its field.
    void ApplyDefinition(const uint8_t* definition);

    // Its own alpha without a parent, with InheritAlpha clear, or when the
    // alpha is nearly zero; otherwise times the parent's effective alpha.
    float GetEffectiveAlpha() const;

    bool IsHidden() const { return (flags & kWidgetHidden) != 0; }
    void SetHidden(bool hidden);
    void SetInheritScale(bool inherit);
    void SetInheritAlpha(bool inherit);
    // Clamped to 0..1.
    void SetAlpha(float value);
    // x and y; z kept, w 0.
    void SetPosition(float x, float y);
    void SetPosition(const Vector4& position);
    // (x, y, 1).
    void SetScale(float x, float y);
    void SetTransform(const Transform& value);
    // Fatal through the bounded copy for a name of 32 characters or more.
    void SetName(const char* value);
    void SetAnchor(uint32_t bits) { anchor = bits; }
    void SetPivot(uint32_t bits) { pivot = bits; }
    // Appends child and makes this its parent; the child must be in no other
    // child array.
    void AddChild(Widget* child);
    // Takes child out of the children (the last one takes its place); false
    // when it is not one.
    bool RemoveChild(Widget* child);
    // True when ancestor is on the parent chain (never for the widget itself).
    bool IsDescendantOf(const Widget* ancestor) const;
    // This widget when its name is name, else the first match among the
    // children's subtrees in order, depth first; null when absent.
    Widget* FindDescendant(const char* value);
    // The owning menu's listener, or null.
    MenuListener* GetListener() const;
    // Buttons and sliders.
    bool IsFocusable() const;
    void ClearAnimationSlots();

    // Layout. The context of this widget in its parent's.
    void ComputeLayout(LayoutContext& out, const LayoutContext& parentContext) const;
    // From the root down, the root in the base context.
    void ComputeWorldLayout(LayoutContext& out) const;
    // The parent's world context, or the base context for a root.
    void ComputeParentLayout(LayoutContext& out) const;
    // (x0, y0, width, height) by the pivot.
    void GetLocalRect(float out[4]) const;
    Vector4 GetPivotOffset(float w, float h) const;
    // The anchor point in the parent's rectangle by the anchor bits and CentreAnchor.
    Vector4 GetAnchorPoint(const float parentRect[4]) const;
    // Draws this widget, then each visible child's tree in order; the caller
    // skips a hidden widget. Allocates nothing.
    void DrawTree(const LayoutContext& parentContext);
    // When visible: the tree with identity matrices and an empty rectangle.
    void DrawInPlace();
    // This widget alone in its world context.
    void DrawSingle();
    // A point in this widget's local space (exact for rotations).
    Vector4 ScreenToLocal(const Vector4& point) const;
    // x0 <= x < x0 + w and y0 <= y < y0 + h in the local rectangle.
    bool ContainsPoint(const Vector4& local) const;
    // The topmost visible widget of this subtree under the point (a button
    // or slider when focusableOnly), or null; children outside their
    // parent's rectangle are not hit there.
    Widget* FindWidgetAt(const Vector4& point, bool focusableOnly);
    Matrix4 GetWorldMatrix() const;
    Transform GetWorldTransform() const;
    // Scale x and y times each ancestor's while InheritScale holds up the chain.
    void GetAccumulatedScale(float out[2]) const;
    // The world context's matrices again, as a product of one matrix per
    // level from the root down (T(anchor + position)·R, the parent's scale
    // moving the origin, then the scale) rather than by the drawing walk.
    void ComputeWorldMatrices(Matrix4& unscaled, Matrix4& scaled) const;
    // The scaled one: GetWorldMatrix.
    void ComputeWorldMatrix(Matrix4& out) const;
    // The same without this widget's own scale; its parents' scales stay
    // where InheritScale brings them in.
    void ComputeWorldMatrixWithoutScale(Matrix4& out) const;
    // Position, rotation and scale such that the world matrix becomes world.
    void SetWorldMatrix(const Matrix4& world);

    // The rectangle a root is placed in: the current render scene's
    // projection size (remembered), else the last one seen, else the main
    // window's size.
    static void GetScreenReferenceRect(float out[4]);
    // Identity matrices and the screen reference rectangle.
    static void GetBaseLayout(LayoutContext& out);
    // Forgets the remembered rectangle, for tests.
    static void ForgetScreenReferenceRect();

    Transform transform;
    float size[4] = {0, 0, 0, 0};  // width, height and two values of SetParams and animations
    Menu* menu;
    Widget* parent;
    DynArray<Widget*> children;  // owned, in insertion order
    char secondaryName[kMenuNameSize] = {};
    char name[kMenuNameSize] = {};
    float alpha = 1.0f;
    uint32_t flags = kWidgetDefaultFlags;
    uint32_t anchor = kWidgetCentred;
    uint32_t pivot = kWidgetCentred;
    // The clip driving each property kind, or null.
    const AnimClip* slots[kWidgetPropertySlots] = {};
};

// Copies a stored name field of fieldSize bytes; fatal through the bounded
// copy (measured inside the field) when it holds no terminator.
void CopyNameField(char* out, const uint8_t* field, int fieldSize);
