/*
 * Builds a widget tree with its animations from a menu resource, then runs it: updates, drawing,
 * focus and input. Keys and pad buttons go first to the focused widget, and a back request goes to
 * the listener as an event. The widgets list follows file order, so that file data can name
 * widgets by index, while the root leads the tree that is searched, updated and drawn. A press
 * moves the focus before it is delivered, and the move, drag and release that follow go to
 * whatever holds the focus.
 */
#include "engine/menu/Menu.h"

#include "engine/core/ByteOrder.h"
#include "engine/core/Str.h"
#include "engine/menu/GroupWidget.h"
#include "engine/menu/InteractiveWidget.h"
#include "engine/menu/MenuAnimation.h"
#include "engine/menu/MenuKeys.h"
#include "engine/menu/MenuListener.h"
#include "engine/menu/MenuResource.h"
#include "engine/menu/TextWidget.h"
#include "engine/menu/WidgetFactory.h"
#include "engine/platform/Events.h"
#include "engine/platform/os/FatalError.h"
#include "engine/render/Material.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"

namespace {
// Menus being built inside each other through sub-menu widgets.
int g_nesting = 0;
}  // namespace

Menu::Menu(const char* name_) { StrCopyOrDie(name, name_, kMenuNameSize); }

Menu::Menu(MenuResource* resource) {
    StrCopyOrDie(name, resource->GetName(), kMenuNameSize);
    // The count rises while this constructor runs, and a sub-menu widget made below enters it
    // again. A file that contains itself would otherwise recurse without end.
    if (g_nesting >= kMenuMostNesting)
        FatalError("MenuResource: menus nested deeper than %d in %s", kMenuMostNesting, name);
    ++g_nesting;
    materials.Reserve(resource->materials.Num());
    // Filled before the widgets are made, since ImageWidget::ApplyTypeData fetches its material
    // from this list by index.
    for (Material* material : resource->materials) materials.Append(material->Clone());
    int count = resource->GetWidgetCount();
    widgets.Reserve(count);
    for (int i = 0; i < count; ++i) {
        const uint8_t* definition = resource->GetWidgetDefinition(i);
        Widget* widget = CreateWidget(this, resource, definition, resource->GetFileData());
        widgets.Append(widget);
        // A negative parent index marks the top of a tree. Earlier tops lose the root pointer to
        // later ones but stay in m_roots for deletion.
        if (static_cast<int16_t>(ReadLE16(definition + kWidgetParent)) < 0) {
            m_roots.Append(widget);
            root = widget;
        }
    }
    // Built after the widgets, because a MenuAnimation looks up its bound widgets through
    // GetWidget in its constructor.
    int animationCount = resource->GetAnimationCount();
    animations.Reserve(animationCount);
    for (int i = 0; i < animationCount; ++i)
        animations.Append(
            new MenuAnimation(this, resource->GetAnimationRecord(i), resource->animations[i], resource->GetFileData()));
    --g_nesting;
}

Menu::~Menu() {
    // Images hold references of their own, so a clone in use outlives this release until its
    // widget goes.
    for (Material* material : materials) material->Release();
    for (MenuAnimation* animation : animations) delete animation;
    // Every tree, also those of earlier roots that the last one replaced.
    for (Widget* tree : m_roots) delete tree;
    // CreateEmpty does not enter its root in m_roots, so that root is deleted here; a root built
    // from a resource went with the loop above.
    if (m_roots.IsEmpty()) delete root;
}

Menu* Menu::CreateByName(const char* path) {
    Resource* resource = ResourceManager::LoadNow(path);
    // Checked before the static_cast below, which would accept a resource of another type.
    if (GetResourceIdType(resource->id) != kMenuResourceType) FatalError("MenuResource: %s is not a menu file", path);
    Menu* menu = new Menu(static_cast<MenuResource*>(resource));
    resource->Release();
    return menu;
}

Menu* Menu::CreateEmpty(const char* name_, float width, float height) {
    Menu* menu = new Menu(name_);
    // Only root is set; while widgets is empty, GetWidget returns null and Reset finds nothing to
    // focus.
    menu->root = new GroupWidget(menu, nullptr);
    menu->root->size[0] = width;
    menu->root->size[1] = height;
    return menu;
}

Widget* Menu::GetWidget(int index) const { return index >= 0 && index < widgets.Num() ? widgets[index] : nullptr; }

Widget* Menu::FindWidget(const char* widgetName) {
    return root != nullptr ? root->FindDescendant(widgetName) : nullptr;
}

Widget* Menu::SetWidgetVisible(const char* widgetName, bool visible) {
    Widget* widget = FindWidget(widgetName);
    if (widget != nullptr) widget->SetHidden(!visible);
    return widget;
}

void Menu::SetWidgetText(const char* widgetName, const char* text) {
    if (TextWidget* widget = AsTextWidget(FindWidget(widgetName))) widget->SetText(text);
}

void Menu::SetFocus(Widget* widget) {
    if (widget == focused) return;
    Widget* old = focused;
    if (InteractiveWidget* before = AsInteractiveWidget(old)) before->SetFocused(false);
    // Set between the two calls, so that the new widget's SetFocused and the listener already see
    // it as the focus. A widget that is not interactive is stored too, but gets no SetFocused
    // call.
    focused = widget;
    if (InteractiveWidget* after = AsInteractiveWidget(widget)) after->SetFocused(true);
    if (listener != nullptr) listener->OnFocusMoved(old, widget);
}

void Menu::Reset() {
    // The listener hears two separate moves, old to null and null to new, even when the same
    // widget takes the focus back.
    if (focused != nullptr) {
        Widget* old = focused;
        if (InteractiveWidget* before = AsInteractiveWidget(old)) before->SetFocused(false);
        focused = nullptr;
        if (listener != nullptr) listener->OnFocusMoved(old, nullptr);
    }
    StopAnimations();
    for (Widget* widget : widgets) {
        if (widget == nullptr || !widget->IsFocusable()) continue;
        focused = widget;
        AsInteractiveWidget(widget)->SetFocused(true);
        if (listener != nullptr) listener->OnFocusMoved(nullptr, widget);
        return;
    }
}

MenuAnimation* Menu::FindAnimation(const char* animationName) {
    // With duplicate names the first in file order wins.
    for (MenuAnimation* animation : animations)
        if (StrEqual(animation->name, animationName)) return animation;
    return nullptr;
}

bool Menu::IsAnimationPlaying(const MenuAnimation* animation) const {
    return animation != nullptr && !animation->IsStopped();
}

bool Menu::IsAnimationPlaying(const char* animationName) { return IsAnimationPlaying(FindAnimation(animationName)); }

bool Menu::AreAnimationsStopped() const {
    for (const MenuAnimation* animation : animations)
        if (!animation->IsStopped()) return false;
    return true;
}

void Menu::PlayAnimation(MenuAnimation* animation) {
    if (animation != nullptr) animation->Play();
}

void Menu::PlayAnimationOnce(MenuAnimation* animation) {
    if (animation == nullptr) return;
    // An animation already playing keeps its time and ends at its length. The flag stays for later
    // plain PlayAnimation calls.
    animation->SetLooping(false);
    animation->Play();
}

void Menu::PlayAnimationLooped(MenuAnimation* animation) {
    if (animation == nullptr) return;
    animation->SetLooping(true);
    animation->Play();
}

void Menu::StopAnimations() {
    for (MenuAnimation* animation : animations)
        if (!animation->IsStopped()) animation->Stop();
}

void Menu::Update(float dt) {
    if (root != nullptr) root->Update(dt);
    for (int i = 0; i < animations.Num(); ++i) animations[i]->Update(dt);
}

void Menu::Draw() {
    if (root == nullptr || root->IsHidden()) return;
    LayoutContext context;
    if (root->parent != nullptr)
        root->parent->ComputeWorldLayout(context);
    else
        Widget::GetBaseLayout(context);
    root->DrawTree(context);
}

void Menu::DrawInPlace() {
    if (root != nullptr) root->DrawInPlace();
}

void Menu::SendBack() {
    if (listener != nullptr) listener->OnEvent(kMenuEventBack, nullptr);
}

bool Menu::OnKeyDown(const InputEvent& event) {
    bool escape = MenuKeyCode(event) == kMenuKeyEscape;
    if (InteractiveWidget* widget = AsInteractiveWidget(focused)) {
        if (widget->OnKeyDown(event)) return true;
        // Escape becomes the back event only when the widget left it unused, and then counts as
        // handled even without a listener.
        if (!escape) return false;
        SendBack();
        return true;
    }
    if (!escape || listener == nullptr) return false;
    SendBack();
    return true;
}

bool Menu::OnKeyUp(const InputEvent& event) {
    InteractiveWidget* widget = AsInteractiveWidget(focused);
    return widget != nullptr && widget->OnKeyUp(event);
}

bool Menu::OnPadButtonDown(const InputEvent& event) {
    // With a focus the pad's back button is the widget's business alone.
    if (InteractiveWidget* widget = AsInteractiveWidget(focused)) return widget->OnPadButtonDown(event);
    if (!IsGamepadMenuBack(event) || listener == nullptr) return false;
    SendBack();
    return true;
}

bool Menu::OnPadButtonUp(const InputEvent& event) {
    InteractiveWidget* widget = AsInteractiveWidget(focused);
    return widget != nullptr && widget->OnPadButtonUp(event);
}

bool Menu::OnPointerPressed(const InputEvent& event) {
    Widget* hit = root != nullptr ? root->FindWidgetAt(event.position, true) : nullptr;
    if (hit == nullptr) return true;
    // The focus moves first, since OnPointerReleased goes to the focused widget. The conversion
    // below is not tested for null, so the search must return focusable widgets only.
    SetFocus(hit);
    AsInteractiveWidget(hit)->OnPointerDown(event);
    return true;
}

bool Menu::OnPointerReleased(const InputEvent& event) {
    // The widget that holds the focus gets the release wherever the pointer is by now.
    InteractiveWidget* widget = AsInteractiveWidget(focused);
    return widget == nullptr || widget->OnPointerUp(event);
}

bool Menu::OnPointerMoved(const InputEvent& event) {
    InteractiveWidget* widget = AsInteractiveWidget(focused);
    if (widget == nullptr) return false;
    widget->OnPointerMove(event);
    return true;
}

bool Menu::OnPointerDragged(const InputEvent& event) {
    InteractiveWidget* widget = AsInteractiveWidget(focused);
    if (widget == nullptr) return false;
    widget->OnPointerDrag(event);
    return true;
}

bool Menu::OnPointerWheel(const InputEvent& event) {
    (void)event;
    return false;
}
