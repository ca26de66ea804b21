// The widget factory and the widget base: every type from a written file in
// file order, custom classes through the registry, definitions applied field
// by field, alpha, names and the tree queries.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ByteOrder.h"
#include "engine/menu/ButtonWidget.h"
#include "engine/menu/CustomWidget.h"
#include "engine/menu/GroupWidget.h"
#include "engine/menu/ImageWidget.h"
#include "engine/menu/SliderWidget.h"
#include "engine/menu/SubMenuWidget.h"
#include "engine/menu/TextWidget.h"
#include "engine/menu/WidgetFactory.h"
#include "tests/engine/menu/MenuTestSupport.h"

namespace {

// Writes menu definitions to bytes, builds menus from them and compares the widgets that result,
// field by field, with what was written. Widgets name their parent by its index in the file's
// list, and a factory looks that parent up while the menu is still being built, so each definition
// here puts a parent before its children. The factories below append to the shared g_made, which
// shows which of them ran and in what order; the fixture empties it after each test. Names, alpha
// and tree queries are tested on bare widgets that have no menu, and the cases that end the
// program are checked by their message.
std::vector<std::string> g_made;

// Does what a working factory has to do: find the parent, construct the widget under it, then
// apply the definition. The parent index is read as 16 unsigned bits and cast to int16_t, so a
// stored 0xFFFF becomes -1, the index a root carries. The class name passed is "first" and not the
// registered "Twice", so a test can tell this widget from an inert one.
Widget* MakeFirst(Menu* menu, const WidgetDefinition* definition, const void*) {
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(definition);
    Widget* parent = menu->GetWidget(static_cast<int16_t>(ReadLE16(bytes + kWidgetParent)));
    CustomWidget* widget = new CustomWidget(menu, parent, "first");
    widget->ApplyDefinition(bytes);
    g_made.push_back("first");
    return widget;
}

// Registered second under a name already taken, so an entry "second" in g_made would mean that the
// later registration had won.
Widget* MakeSecond(Menu*, const WidgetDefinition*, const void*) {
    g_made.push_back("second");
    return nullptr;
}

// Returns null after logging, which separates a factory that was called and made nothing from one
// that was never found.
Widget* MakeNothing(Menu*, const WidgetDefinition*, const void*) {
    g_made.push_back("nothing");
    return nullptr;
}

// The class name is the key looked up in the registry; the widget's own name plays no part in
// choosing a factory.
MenuWidgetDef Custom(const char* name, const char* className, int parent) {
    MenuWidgetDef widget = WidgetOf(kWidgetCustom, name, parent);
    widget.className = className;
    return widget;
}

class WidgetFactoryTest : public MenuTest {
protected:
    // g_made outlives each test, so entries left in it would show up in the next test's
    // comparison. The base fixture is torn down last.
    void TearDown() override {
        ShutdownMenuSystem();
        g_made.clear();
        MenuTest::TearDown();
    }
};

}  // namespace

TEST_F(WidgetFactoryTest, EveryTypeIsMadeUnderItsParentInFileOrder) {
    MenuFileDef def;
    MenuWidgetDef root = WidgetOf(kWidgetGroup, "root", -1);
    root.width = 1280;
    root.height = 720;
    def.widgets.push_back(root);
    MenuWidgetDef button = WidgetOf(kWidgetButton, "button", 0);
    // The ten floats are position (0 to 2), rotation (3 to 6) and scale (7 to 9). Entries 3 and 4
    // keep their defaults, expected as 0 below, and 0.6 and 0.8 make a unit quaternion, since 0.36
    // + 0.64 = 1.
    button.transform[0] = 10;
    button.transform[1] = -20;
    button.transform[2] = 3;
    button.transform[5] = 0.6f;
    button.transform[6] = 0.8f;
    button.transform[7] = 2;
    button.transform[8] = 3;
    button.transform[9] = 4;
    button.width = 200;
    button.height = 50;
    button.alpha = 1.5f;
    button.flags = 9;
    button.anchor = 12;
    button.pivot = 3;
    button.secondaryName = "second";
    def.widgets.push_back(button);
    def.widgets.push_back(WidgetOf(kWidgetGroup, "panel", 0));
    def.widgets.push_back(WidgetOf(kWidgetText, "text", 2));
    def.widgets.push_back(WidgetOf(kWidgetSlider, "slider", 2));
    // No factory is registered for "Nobody", yet the widget must still be made: it takes index 5,
    // and the next text names 5 as its parent.
    def.widgets.push_back(Custom("custom", "Nobody", 0));
    def.widgets.push_back(WidgetOf(kWidgetText, "under custom", 5));
    BuiltMenu menu(def);

    // Stops the test on a wrong count, because the lines below index the list up to 6.
    ASSERT_EQ(menu->widgets.Num(), 7);
    Widget* r = menu->GetRoot();
    ASSERT_EQ(r, menu->widgets[0]);
    const int types[] = {kWidgetGroup,  kWidgetButton, kWidgetGroup, kWidgetText,
                         kWidgetSlider, kWidgetCustom, kWidgetText};
    // Indices into the same list, with -1 for no parent. The text and the slider belong to the
    // panel at 2, which leaves the root with three children: 1, 2 and 5.
    const int parents[] = {-1, 0, 0, 2, 2, 0, 5};
    for (int i = 0; i < 7; ++i) {
        Widget* w = menu->widgets[i];
        EXPECT_EQ(w->GetType(), types[i]) << i;
        EXPECT_EQ(w->parent, parents[i] < 0 ? nullptr : menu->widgets[parents[i]]) << i;
        EXPECT_EQ(w->menu, menu.menu) << i;
    }
    // Siblings in file order.
    ASSERT_EQ(r->children.Num(), 3);
    EXPECT_EQ(r->children[0], menu->widgets[1]);
    EXPECT_EQ(r->children[1], menu->widgets[2]);
    EXPECT_EQ(r->children[2], menu->widgets[5]);

    Widget* b = menu->widgets[1];
    EXPECT_EQ(b->transform.position, Vector4(10, -20, 3, 0));
    EXPECT_EQ(b->transform.rotation, Quaternion(0, 0, 0.6f, 0.8f));
    EXPECT_EQ(b->transform.scale.x, 2.0f);
    EXPECT_EQ(b->transform.scale.y, 3.0f);
    EXPECT_EQ(b->transform.scale.z, 4.0f);
    EXPECT_EQ(b->size[0], 200.0f);
    EXPECT_EQ(b->size[1], 50.0f);
    EXPECT_EQ(b->alpha, 1.5f);  // as stored, not clamped
    EXPECT_EQ(b->flags, 9u);
    EXPECT_EQ(b->anchor, 12u);
    EXPECT_EQ(b->pivot, 3u);
    EXPECT_STREQ(b->name, "button");
    EXPECT_STREQ(b->secondaryName, "second");

    // The type tests.
    EXPECT_EQ(AsButtonWidget(b), b);
    EXPECT_EQ(AsButtonWidget(r), nullptr);
    EXPECT_EQ(AsGroupWidget(menu->widgets[2]), menu->widgets[2]);
    EXPECT_EQ(AsTextWidget(menu->widgets[3]), menu->widgets[3]);
    EXPECT_EQ(AsSliderWidget(menu->widgets[4]), menu->widgets[4]);
    // A type test that does not match gives null, and so does a null widget, so callers can pass
    // on the result of a failed lookup.
    EXPECT_EQ(AsImageWidget(menu->widgets[4]), nullptr);
    EXPECT_EQ(AsTextWidget(nullptr), nullptr);
    EXPECT_TRUE(b->IsFocusable());
    EXPECT_TRUE(menu->widgets[4]->IsFocusable());
    EXPECT_FALSE(menu->widgets[3]->IsFocusable());

    // An unregistered class: inert, named by its class, found by its name, with its children.
    auto* custom = static_cast<CustomWidget*>(menu->widgets[5]);
    // The cast relies on the loop above having found kWidgetCustom at index 5.
    EXPECT_STREQ(custom->className, "Nobody");
    EXPECT_EQ(menu->FindWidget("custom"), custom);
    ASSERT_EQ(custom->children.Num(), 1);
    EXPECT_EQ(menu->FindWidget("under custom"), custom->children[0]);
}

TEST_F(WidgetFactoryTest, TheFirstFactoryOfANameIsUsedAndOneThatMakesNothingGivesAnInertWidget) {
    RegisterCustomWidget("Twice", MakeFirst);
    RegisterCustomWidget("Twice", MakeSecond);
    RegisterCustomWidget("Stand-in", MakeNothing);
    MenuFileDef def;
    def.widgets.push_back(Custom("root", "Twice", -1));
    def.widgets.push_back(Custom("stand-in", "Stand-in", 0));
    def.widgets.push_back(WidgetOf(kWidgetGroup, "child", 1));
    BuiltMenu menu(def);
    // One call for each custom widget, in file order. The group asks no registered factory, so it
    // adds no entry.
    EXPECT_EQ(g_made, (std::vector<std::string>{"first", "nothing"}));
    auto* root = static_cast<CustomWidget*>(menu->GetRoot());
    // The class name comes from MakeFirst's constructor call and the name from the definition it
    // applied.
    EXPECT_STREQ(root->className, "first");
    EXPECT_STREQ(root->name, "root");
    Widget* standIn = menu->widgets[1];
    ASSERT_NE(standIn, nullptr);
    EXPECT_EQ(standIn->GetType(), kWidgetCustom);
    EXPECT_STREQ(static_cast<CustomWidget*>(standIn)->className, "Stand-in");
    EXPECT_EQ(standIn->parent, root);
    // The child names index 1 as its parent, so the inert widget has to stand in the list at that
    // index before the child is made.
    ASSERT_EQ(standIn->children.Num(), 1);
    EXPECT_STREQ(standIn->children[0]->name, "child");
}

TEST(WidgetFactoryFatal, UnsupportedTypesAndLongNamesEndTheProgram) {
    MenuFileDef def;
    def.widgets.push_back(WidgetOf(kWidgetGroup, "root", -1));
    def.widgets.push_back(WidgetOf(9, "odd", 0));
    std::string odd = MenuBytes(def);
    ExpectMenuFatal(
        [&] {
            MenuResource* resource = LoadMenuBytes(odd);
            new Menu(resource);
        },
        "widget: unsupported type 9");
    // Reusing def is fine: the bytes for type 9 were already written to odd.
    def.widgets[1].type = 0;
    std::string zero = MenuBytes(def);
    ExpectMenuFatal(
        [&] {
            MenuResource* resource = LoadMenuBytes(zero);
            new Menu(resource);
        },
        "widget: unsupported type 0");
    // A menu's name is its record's: one of 32 characters does not fit.
    std::string empty = MenuBytes(MenuFileDef());
    // 26 letters and the 7 characters of ".qzmenu" make 33, the second number in the message. The
    // first is the size of the name buffer.
    std::string longName = std::string(26, 'm') + ".qzmenu";
    ExpectMenuFatal(
        [&] {
            MenuResource* resource = LoadMenuBytes(empty, longName.c_str());
            new Menu(resource);
        },
        "string: failed to copy string '" + longName + "' (32 < 33)");
}

TEST(WidgetBase, SetNameCopiesUpToItsTerminatorAndRefusesLongNames) {
    GroupWidget widget(nullptr, nullptr);
    // A short name on the heap: a copy of 32 bytes would read past it.
    std::string* shortName = new std::string("ab");
    widget.SetName(shortName->c_str());
    // Freed before the comparison, so the widget must hold its own copy of the characters.
    delete shortName;
    EXPECT_STREQ(widget.name, "ab");
    // 31 characters and the terminator fill the 32 bytes exactly, the longest name that fits. With
    // 32 characters no room is left for the terminator, hence "32 < 32" below.
    widget.SetName(std::string(31, 'n').c_str());
    EXPECT_EQ(std::string(widget.name), std::string(31, 'n'));
    ExpectFatalRun(
        [] {
            GroupWidget other(nullptr, nullptr);
            other.SetName(std::string(32, 'n').c_str());
        },
        "string: failed to copy string '" + std::string(32, 'n') + "' (32 < 32)");
}

TEST(WidgetBase, AlphaIsClampedWhenSetAndInheritedWhereTheFlagsSay) {
    GroupWidget parent(nullptr, nullptr);
    GroupWidget* child = new GroupWidget(nullptr, &parent);
    struct Case {
        float set;
        float stored;
    } clamps[] = {{1.5f, 1.0f}, {-2.0f, 0.0f}, {0.25f, 0.25f}};
    for (const Case& c : clamps) {
        child->SetAlpha(c.set);
        EXPECT_EQ(child->alpha, c.stored) << c.set;
    }
    // Where the child inherits, the effective alpha is the product: 0.5 * 0.5 = 0.25. In the
    // nearly zero row a product would be 2e-6, so the expected 1e-6 shows that the parent was left
    // out.
    struct Inherit {
        float parentAlpha;
        float childAlpha;
        bool inherit;
        float effective;
    } cases[] = {
        {0.5f, 0.5f, true, 0.25f},
        {0.5f, 0.5f, false, 0.5f},
        {0.5f, 0.0f, true, 0.0f},
        // Nearly zero: the parent is not consulted.
        {2.0f, 1e-6f, true, 1e-6f},
        {1.0f, 0.75f, true, 0.75f},
    };
    for (const Inherit& c : cases) {
        // The fields are written directly because SetAlpha would clamp the 2.0 to 1. The flag is
        // set for each row, as one child serves them all.
        parent.alpha = c.parentAlpha;
        child->alpha = c.childAlpha;
        child->SetInheritAlpha(c.inherit);
        EXPECT_FLOAT_EQ(child->GetEffectiveAlpha(), c.effective) << c.parentAlpha << " " << c.childAlpha;
    }
    // A grandparent's alpha reaches through an inheriting chain.
    GroupWidget* grandchild = new GroupWidget(nullptr, child);
    parent.alpha = 0.5f;
    child->alpha = 0.5f;
    child->SetInheritAlpha(true);
    grandchild->alpha = 0.5f;
    // 0.5 * 0.5 * 0.5. The grandchild's flag is never set here, so this also shows that a new
    // widget inherits by default.
    EXPECT_FLOAT_EQ(grandchild->GetEffectiveAlpha(), 0.125f);
    EXPECT_FLOAT_EQ(parent.GetEffectiveAlpha(), 0.5f);
}

TEST(WidgetBase, FindDescendantWalksDepthFirstAndIsDescendantOfFollowsParents) {
    GroupWidget root(nullptr, nullptr);
    root.SetName("root");
    GroupWidget* a = new GroupWidget(nullptr, &root);
    a->SetName("a");
    GroupWidget* deep = new GroupWidget(nullptr, a);
    deep->SetName("twin");
    GroupWidget* later = new GroupWidget(nullptr, &root);
    later->SetName("twin");
    std::strcpy(later->secondaryName, "a");
    // Both twins match. The deeper one lies under the first child, so a depth-first walk meets it
    // first, where a search level by level would return later.
    EXPECT_EQ(root.FindDescendant("twin"), deep);
    // The search starts with the widget it is called on, whereas IsDescendantOf below does not
    // count a widget as its own descendant.
    EXPECT_EQ(root.FindDescendant("root"), &root);
    EXPECT_EQ(root.FindDescendant("a"), a);  // never by the secondary name
    EXPECT_EQ(later->FindDescendant("twin"), later);
    EXPECT_EQ(root.FindDescendant("none"), nullptr);
    EXPECT_TRUE(deep->IsDescendantOf(&root));
    EXPECT_TRUE(deep->IsDescendantOf(a));
    EXPECT_FALSE(deep->IsDescendantOf(deep));
    EXPECT_FALSE(deep->IsDescendantOf(later));
    EXPECT_FALSE(root.IsDescendantOf(a));
}

TEST(MenuNestingFactory, ASubMenuAdoptsTheNestedRootAsItsLastChild) {
    MenuFileDef inner;
    MenuWidgetDef panel = WidgetOf(kWidgetGroup, "panel", -1);
    panel.width = 800;
    // A height of zero makes the vertical fit a division by zero unless the divisor is held above
    // it; the scale check below covers this.
    panel.height = 0;
    inner.widgets.push_back(panel);
    inner.widgets.push_back(WidgetOf(kWidgetButton, "nested button", 0));
    MenuFileDef outer;
    outer.widgets.push_back(WidgetOf(kWidgetGroup, "root", -1));
    MenuWidgetDef host = WidgetOf(kWidgetSubMenu, "host", 0);
    host.path = "Menus/Inner.qzmenu";
    host.width = 400;
    host.height = 300;
    outer.widgets.push_back(host);
    outer.widgets.push_back(WidgetOf(kWidgetGroup, "after", 1));
    MenuFileDef empty;
    // Despite its name, this one holds a root and a host, and is stored as Hollow.qzmenu. The file
    // without widgets is Empty.qzmenu, which the host points to.
    empty.widgets.push_back(WidgetOf(kWidgetGroup, "root", -1));
    MenuWidgetDef hollow = WidgetOf(kWidgetSubMenu, "hollow", 0);
    hollow.path = "Menus/Empty.qzmenu";
    empty.widgets.push_back(hollow);
    MenuDataDir data({{"Menus/Outer.qzmenu", outer},
                      {"Menus/Inner.qzmenu", inner},
                      {"Menus/Empty.qzmenu", MenuFileDef()},
                      {"Menus/Hollow.qzmenu", empty}});
    Menu* menu = Menu::CreateByName("Menus/Outer.qzmenu");
    auto* sub = static_cast<SubMenuWidget*>(menu->FindWidget("host"));
    ASSERT_NE(sub, nullptr);
    ASSERT_NE(sub->nested, nullptr);
    // The nested menu's name is the file name without its directory.
    EXPECT_STREQ(sub->nested->name, "Inner.qzmenu");
    ASSERT_EQ(sub->children.Num(), 2);
    // The nested root is adopted while the host is made, before "after" is added, so it starts as
    // the first child. Only Update moves it to the end.
    EXPECT_EQ(sub->children[0], sub->nested->GetRoot());
    EXPECT_EQ(sub->nested->GetRoot()->parent, sub);
    // The nested tree is found through the outer root, but it keeps its own list and focus.
    EXPECT_NE(menu->FindWidget("nested button"), nullptr);
    // Root, host and "after". FindWidget reaches the nested button by walking the tree, not
    // through this list.
    EXPECT_EQ(menu->widgets.Num(), 3);
    sub->Update(1.0f / 60);
    ASSERT_EQ(sub->children.Num(), 2);
    EXPECT_EQ(sub->children[1], sub->nested->GetRoot());
    // Host size over nested root size: 400 / 800 = 0.5. The zero height is replaced by 0.001,
    // which gives 300000 vertically, and the depth scale stays 1.
    EXPECT_FLOAT_EQ(sub->nested->GetRoot()->transform.scale.x, 0.5f);
    EXPECT_FLOAT_EQ(sub->nested->GetRoot()->transform.scale.y, 300.0f / 0.001f);
    EXPECT_EQ(sub->nested->GetRoot()->transform.scale.z, 1.0f);
    EXPECT_EQ(sub->nested->GetFocus(), nullptr);
    delete menu;

    // A nested file without a root adopts nothing.
    Menu* hollowMenu = Menu::CreateByName("Menus/Hollow.qzmenu");
    auto* hollowHost = static_cast<SubMenuWidget*>(hollowMenu->FindWidget("hollow"));
    ASSERT_NE(hollowHost, nullptr);
    EXPECT_EQ(hollowHost->children.Num(), 0);
    // With no nested root to move or scale, the update only has to return.
    hollowHost->Update(1.0f / 60);
    delete hollowMenu;
}
