/*
 * Holds the tree and property side of a widget: who owns whom, and the values that layout and
 * drawing later read. A parent owns its children through the array and each child points back
 * through parent; the constructor and AddChild set both ends, while RemoveChild undoes only the
 * array's. Update and deletion walk down the children, whereas effective alpha and ancestry walk
 * up the parents. Values from a definition are stored as they are, so limits such as SetAlpha's
 * hold only for values that come through the setters.
 */
#include "engine/menu/Widget.h"

#include <cstring>

#include "engine/core/ByteOrder.h"
#include "engine/core/ReadResult.h"
#include "engine/core/Str.h"
#include "engine/math/FloatCompare.h"
#include "engine/menu/Menu.h"

void CopyNameField(char* out, const uint8_t* field, int fieldSize) {
    const void* end = std::memchr(field, 0, static_cast<size_t>(fieldSize));
    if (end != nullptr) {
        // Copies up to and including the terminator, so a field holding "ok" takes 3 bytes; the
        // rest of out is left untouched.
        std::memcpy(out, field, static_cast<size_t>(static_cast<const uint8_t*>(end) - field) + 1);
        return;
    }
    // The field's bytes with a terminator, handed to the bounded copy, which
    // stops the program naming them.
    char whole[ReadResult::kNameSize + 2];
    int length = fieldSize <= ReadResult::kNameSize ? fieldSize : ReadResult::kNameSize;
    std::memcpy(whole, field, static_cast<size_t>(length));
    whole[length] = '\0';
    StrCopyOrDie(out, whole, fieldSize);
}

Widget::Widget(Menu* menu_, Widget* parent_) : menu(menu_), parent(parent_) {
    transform.SetIdentity();
    transform.scale.w = 0.0f;
    // A widget built with a parent is already among its children; AddChild as well would list it
    // twice, and the destructor would then delete it twice.
    if (parent != nullptr) parent->children.Append(this);
}

Widget::~Widget() {
    // A child's destructor does not touch its parent's array, so the array stays steady during
    // this walk.
    for (Widget* child : children) delete child;
    children.Clear();
}

void Widget::SetParams(const float values[4]) { std::memcpy(size, values, sizeof size); }

void Widget::Update(float dt) {
    // The count is read again on each pass, so a child appended during the walk is updated too.
    for (int i = 0; i < children.Num(); ++i) children[i]->Update(dt);
}

void Widget::Draw(const Matrix4& world, const float rect[4]) {
    (void)world;
    (void)rect;
}

void Widget::ApplyDefinition(const uint8_t* definition) {
    float packed[10];
    for (int i = 0; i < 10; ++i) packed[i] = ReadLEFloat(definition + kWidgetTransform + 4 * i);
    transform.Unpack(packed);
    size[0] = ReadLEFloat(definition + kWidgetWidth);
    size[1] = ReadLEFloat(definition + kWidgetHeight);
    CopyNameField(secondaryName, definition + kWidgetSecondaryName, kMenuNameSize);
    CopyNameField(name, definition + kWidgetName, kMenuNameSize);
    // As stored: a file's alpha is not clamped.
    alpha = ReadLEFloat(definition + kWidgetAlpha);
    flags = ReadLE16(definition + kWidgetFlags);
    anchor = ReadLE16(definition + kWidgetAnchor);
    pivot = ReadLE16(definition + kWidgetPivot);
}

float Widget::GetEffectiveAlpha() const {
    // A nearly zero alpha ends the climb early. Otherwise 0.5 under a parent of 0.5 under a root
    // of 1 gives 0.25; a clear flag on the parent would cut the root out.
    if (parent == nullptr || NearlyZero(alpha) || (flags & kWidgetInheritAlpha) == 0) return alpha;
    return alpha * parent->GetEffectiveAlpha();
}

namespace {
// With flags 6, setting bit 1 gives 7 and clearing it again gives 6; the other bits are kept.
void SetFlag(uint32_t& flags, uint32_t bit, bool on) { flags = on ? flags | bit : flags & ~bit; }
}  // namespace

void Widget::SetHidden(bool hidden) { SetFlag(flags, kWidgetHidden, hidden); }
void Widget::SetInheritScale(bool inherit) { SetFlag(flags, kWidgetInheritScale, inherit); }
void Widget::SetInheritAlpha(bool inherit) { SetFlag(flags, kWidgetInheritAlpha, inherit); }

void Widget::SetAlpha(float value) { alpha = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value); }

void Widget::SetPosition(float x, float y) {
    transform.position.x = x;
    transform.position.y = y;
    transform.position.w = 0.0f;
}

void Widget::SetPosition(const Vector4& position) { transform.position = position; }

void Widget::SetScale(float x, float y) {
    transform.scale.x = x;
    transform.scale.y = y;
    transform.scale.z = 1.0f;
}

void Widget::SetTransform(const Transform& value) { transform = value; }

void Widget::SetName(const char* value) { StrCopyOrDie(name, value, kMenuNameSize); }

void Widget::AddChild(Widget* child) {
    children.Append(child);
    child->parent = this;
}

bool Widget::RemoveChild(Widget* child) {
    int index = children.FindIndex(child);
    if (index < 0) return false;
    // Removing B from A, B, C, D leaves A, D, C, so the order of the siblings can change. The
    // child is not deleted and its parent pointer stays; SubMenuWidget relies on this when it
    // takes the nested root out and puts it back.
    children[index] = children[children.Num() - 1];
    children.RemoveIndex(children.Num() - 1);
    return true;
}

bool Widget::IsDescendantOf(const Widget* ancestor) const {
    for (const Widget* up = parent; up != nullptr; up = up->parent)
        if (up == ancestor) return true;
    return false;
}

Widget* Widget::FindDescendant(const char* value) {
    // Only name is compared, not secondaryName.
    if (StrEqual(name, value)) return this;
    for (Widget* child : children)
        if (Widget* found = child->FindDescendant(value)) return found;
    return nullptr;
}

MenuListener* Widget::GetListener() const { return menu != nullptr ? menu->GetListener() : nullptr; }

bool Widget::IsFocusable() const {
    int type = GetType();
    return type == kWidgetButton || type == kWidgetSlider;
}

void Widget::ClearAnimationSlots() {
    // Only the pointers are dropped; the clips themselves are not deleted here.
    for (const AnimClip*& slot : slots) slot = nullptr;
}
