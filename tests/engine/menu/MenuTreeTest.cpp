// Menus from written files: lookups and changes by name, the focus and the
// listener's order of calls, back handling, animations as one table, text
// caches, sub-menus, menus without a root and pointer input.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimClip.h"
#include "engine/core/ByteOrder.h"
#include "engine/menu/ButtonWidget.h"
#include "engine/menu/GroupWidget.h"
#include "engine/menu/MenuAnimation.h"
#include "engine/menu/MenuKeys.h"
#include "engine/menu/MenuListener.h"
#include "engine/menu/SliderWidget.h"
#include "engine/menu/SubMenuWidget.h"
#include "engine/menu/TextWidget.h"
#include "engine/platform/Events.h"
#include "tests/engine/menu/MenuTestSupport.h"

namespace {

// Every call, in order, as text.
class RecordingListener : public MenuListener {
public:
    void OnEvent(int32_t code, Widget* widget) override {
        calls.push_back("event " + std::to_string(code) + " " + Name(widget));
    }
    void OnWidgetStateChanged(Widget* button, uint32_t oldFlags, uint32_t newFlags) override {
        calls.push_back("state " + Name(button) + " " + std::to_string(oldFlags) + ">" + std::to_string(newFlags));
    }
    void OnSliderChanged(Widget* slider, float oldValue, float newValue) override {
        calls.push_back("slider " + Name(slider) + " " + std::to_string(oldValue) + ">" + std::to_string(newValue));
    }
    void OnFocusMoved(Widget* from, Widget* to) override { calls.push_back("focus " + Name(from) + ">" + Name(to)); }

    static std::string Name(Widget* widget) { return widget != nullptr ? widget->name : "-"; }
    std::vector<std::string> calls;
};

InputEvent Key(uint32_t key) {
    InputEvent event{};
    event.type = kInputKeyDown;
    event.key = key;
    return event;
}

InputEvent Pad(int button) {
    InputEvent event{};
    event.type = kInputGamepadButtonDown;
    event.button = button;
    event.gamepad = 0;
    return event;
}

// A clip of type 1 (alpha), 2 (size block) or 3 (the x position) of length
// frames running from 0 to to.
AnimClipDef Clip(const char* name, int type, int curve, int32_t length) {
    AnimClipDef clip;
    clip.name = name;
    clip.type = type;
    clip.length = length;
    clip.curve = curve;
    clip.vector = {curve, curve, -1, -1};
    clip.track.position[0] = curve;
    return clip;
}

MenuAnimationDef Animation(const char* name, std::vector<AnimClipDef> clips, std::vector<AnimCurveDef> curves,
                           std::vector<MenuBindingDef> bindings) {
    MenuAnimationDef animation;
    animation.name = name;
    animation.hasData = true;
    animation.data.curves = std::move(curves);
    animation.data.clips = std::move(clips);
    animation.bindings = std::move(bindings);
    return animation;
}

// root; "title" text; "image-like" group; hidden button "first"; slider
// "volume"; button "second". Animations: "fade" (alpha of the title 0 to 1
// over 60 frames), "dim" (alpha of the title 1 to 0 over 30), "slide" (x of
// the title 0 to 100 over 10), "grow" (size of second 0 to 60 over 60),
// "empty" (data, no bindings), "none" (no data).
MenuFileDef Screen() {
    MenuFileDef def;
    def.widgets.push_back(WidgetOf(kWidgetGroup, "root", -1));
    MenuWidgetDef title = WidgetOf(kWidgetText, "title", 0);
    title.text = "Hello";
    def.widgets.push_back(title);
    def.widgets.push_back(WidgetOf(kWidgetGroup, "panel", 0));
    MenuWidgetDef first = WidgetOf(kWidgetButton, "first", 2);
    first.flags = 6 | 1;
    first.eventCode = 21;
    first.navigation = {{3, 2, 4}, {3, 1, 99}, {1, 1, -5}, {2, 9, 0}, {4, 2, 255}};
    def.widgets.push_back(first);
    MenuWidgetDef volume = WidgetOf(kWidgetSlider, "volume", 2);
    volume.value = 1.5f;
    volume.navigation = {{1, 2, 3}, {3, 2, 5}};
    def.widgets.push_back(volume);
    MenuWidgetDef second = WidgetOf(kWidgetButton, "second", 0);
    def.widgets.push_back(second);
    def.animations.push_back(Animation("fade", {Clip("a", 1, 0, 60)}, {LineCurve(0, 1, 60)}, {{0, 1, 3}}));
    def.animations.push_back(Animation("dim", {Clip("a", 1, 0, 30)}, {LineCurve(1, 0, 30)}, {{0, 1, 3}}));
    def.animations.push_back(Animation("slide", {Clip("x", 3, 0, 10)}, {LineCurve(0, 100, 10)}, {{0, 1, 1}}));
    def.animations.push_back(Animation("grow", {Clip("s", 2, 0, 60)}, {LineCurve(0, 60, 60)}, {{0, 5, 2}}));
    MenuAnimationDef empty = Animation("empty", {Clip("a", 1, 0, 5)}, {LineCurve(0, 1, 5)}, {});
    def.animations.push_back(empty);
    MenuAnimationDef none;
    none.name = "none";
    def.animations.push_back(none);
    return def;
}

}  // namespace

TEST_F(MenuTest, WidgetsAreFoundAndChangedByName) {
    BuiltMenu menu(Screen());
    EXPECT_STREQ(menu->name, "Test.qzmenu");
    EXPECT_EQ(menu->FindWidget("volume"), menu->widgets[4]);
    EXPECT_EQ(menu->FindWidget("nothing"), nullptr);
    EXPECT_EQ(menu->SetWidgetVisible("title", false), menu->widgets[1]);
    EXPECT_TRUE(menu->widgets[1]->IsHidden());
    EXPECT_EQ(menu->SetWidgetVisible("first", true), menu->widgets[3]);
    EXPECT_FALSE(menu->widgets[3]->IsHidden());
    EXPECT_EQ(menu->SetWidgetVisible("nothing", true), nullptr);
    menu->SetWidgetText("title", "Bye");
    EXPECT_STREQ(AsTextWidget(menu->widgets[1])->GetText(), "Bye");
    // Only text widgets take a text.
    menu->SetWidgetText("second", "Bye");
    EXPECT_STREQ(AsButtonWidget(menu->widgets[5])->states[0].text, "");
    EXPECT_EQ(menu->FindAnimation("grow"), menu->animations[3]);
    EXPECT_EQ(menu->FindAnimation("Grow"), nullptr);
    EXPECT_FALSE(menu->IsAnimationPlaying("nothing"));
    EXPECT_TRUE(menu->AreAnimationsStopped());
    // The slider's file value stays as stored.
    EXPECT_EQ(AsSliderWidget(menu->widgets[4])->value, 1.5f);
}

TEST_F(MenuTest, ResetFocusesTheFirstFocusableWidgetAndTellsTheListener) {
    BuiltMenu menu(Screen());
    RecordingListener listener;
    menu->SetListener(&listener);
    menu->PlayAnimation(menu->FindAnimation("fade"));
    menu->SetFocus(menu->FindWidget("second"));
    menu->SetFocus(menu->FindWidget("second"));  // the same: nothing
    listener.calls.clear();
    menu->Reset();
    // The hidden "first" comes first in the file and takes the focus; its state
    // change is heard before the focus move.
    EXPECT_EQ(listener.calls,
              (std::vector<std::string>{"state second 2>0", "focus second>-", "state first 0>2", "focus ->first"}));
    EXPECT_EQ(menu->GetFocus(), menu->widgets[3]);
    EXPECT_TRUE(menu->AreAnimationsStopped());
    EXPECT_EQ(AsButtonWidget(menu->widgets[3])->focused, 1);
    EXPECT_EQ(AsButtonWidget(menu->widgets[5])->focused, 0);

    // Without buttons or sliders the focus stays null and nothing is sent.
    MenuFileDef plain;
    plain.widgets.push_back(WidgetOf(kWidgetGroup, "root", -1));
    BuiltMenu quiet(plain);
    RecordingListener silent;
    quiet->SetListener(&silent);
    quiet->Reset();
    EXPECT_EQ(quiet->GetFocus(), nullptr);
    EXPECT_TRUE(silent.calls.empty());
}

TEST_F(MenuTest, EscapeGoesBackAndThePadsBackOnlyWithoutFocus) {
    BuiltMenu menu(Screen());
    RecordingListener listener;
    // No listener: Escape is not handled.
    EXPECT_FALSE(menu->OnKeyDown(Key(kMenuKeyEscape)));
    menu->SetListener(&listener);
    EXPECT_TRUE(menu->OnKeyDown(Key(kMenuKeyEscape)));
    EXPECT_FALSE(menu->OnKeyDown(Key('Q')));
    // No pad is connected here: the pad's back matches nothing.
    EXPECT_FALSE(menu->OnPadButtonDown(Pad(1)));
    menu->SetFocus(menu->FindWidget("second"));
    listener.calls.clear();
    // A focused button without navigation: the cursor keys are not handled, Escape still goes back.
    EXPECT_FALSE(menu->OnKeyDown(Key(kMenuKeyUp)));
    EXPECT_TRUE(menu->OnKeyDown(Key(kMenuKeyEscape | kModifierShift)));
    EXPECT_FALSE(menu->OnKeyUp(Key(kMenuKeyEscape)));
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"event 3 -"}));
}

TEST_F(MenuTest, AnimationsDriveTheirPropertiesAsTheyAreStartedStoppedAndAdvanced) {
    BuiltMenu menu(Screen());
    Widget* title = menu->widgets[1];
    Widget* second = menu->widgets[5];
    MenuAnimation* fade = menu->FindAnimation("fade");
    MenuAnimation* dim = menu->FindAnimation("dim");
    MenuAnimation* slide = menu->FindAnimation("slide");
    MenuAnimation* grow = menu->FindAnimation("grow");
    MenuAnimation* empty = menu->FindAnimation("empty");
    MenuAnimation* none = menu->FindAnimation("none");
    EXPECT_EQ(fade->length, 61);
    EXPECT_EQ(empty->length, 0);
    EXPECT_EQ(none->length, 0);
    EXPECT_EQ(none->animation, nullptr);
    const float step = 1.0f / 60;

    // The one played last drives the shared alpha; the other keeps its time.
    menu->PlayAnimationLooped(fade);
    menu->Update(10 * step);
    EXPECT_NEAR(title->alpha, 10.0f / 60, 1e-4f);
    menu->PlayAnimationOnce(dim);
    EXPECT_NEAR(title->alpha, 1.0f, 1e-4f);
    menu->Update(15 * step);
    EXPECT_NEAR(title->alpha, 0.5f, 1e-4f);
    EXPECT_NEAR(fade->time, 25.0f, 1e-3f);
    EXPECT_TRUE(menu->IsAnimationPlaying(fade));
    // Play on a playing animation neither restarts nor reclaims.
    menu->PlayAnimation(fade);
    EXPECT_NEAR(fade->time, 25.0f, 1e-3f);
    EXPECT_EQ(title->slots[kPropertyAlpha], dim->bindings[0].channel);
    // dim overshoots its 31 frames: posed at its length and stopped in that update.
    menu->Update(20 * step);
    EXPECT_FALSE(menu->IsAnimationPlaying("dim"));
    EXPECT_EQ(dim->time, 31.0f);
    EXPECT_NEAR(title->alpha, 0.0f, 1e-4f);
    EXPECT_EQ(title->slots[kPropertyAlpha], nullptr);
    // fade lost the slot: it plays on and writes nothing.
    menu->Update(5 * step);
    EXPECT_NEAR(title->alpha, 0.0f, 1e-4f);
    EXPECT_NEAR(fade->time, 50.0f, 1e-3f);
    // Looping wraps by the floating remainder: 50 + 12 = 62 past 61.
    menu->Update(12 * step);
    EXPECT_NEAR(fade->time, 1.0f, 1e-3f);
    // Stop keeps the pose.
    title->alpha = 0.3f;
    fade->Stop();
    EXPECT_EQ(title->alpha, 0.3f);
    EXPECT_TRUE(menu->AreAnimationsStopped());

    // Transform and size blocks.
    menu->PlayAnimationOnce(slide);
    menu->Update(5 * step);
    EXPECT_NEAR(title->transform.position.x, 50.0f, 1e-3f);
    EXPECT_EQ(title->transform.scale.x, 1.0f);
    menu->PlayAnimationOnce(grow);
    menu->Update(30 * step);
    EXPECT_NEAR(second->size[0], 30.0f, 1e-3f);
    EXPECT_NEAR(second->size[1], 30.0f, 1e-3f);
    EXPECT_NEAR(title->transform.position.x, 100.0f, 1e-3f);
    EXPECT_FALSE(menu->IsAnimationPlaying(slide));

    // Without bindings: stopped at the first update, looping or not.
    menu->PlayAnimationLooped(empty);
    EXPECT_TRUE(menu->IsAnimationPlaying(empty));
    menu->Update(step);
    EXPECT_FALSE(menu->IsAnimationPlaying(empty));
    menu->PlayAnimation(none);
    menu->Update(step);
    EXPECT_FALSE(menu->IsAnimationPlaying(none));

    // Paused counts as playing and keeps its time.
    menu->PlayAnimationOnce(grow);
    grow->Pause();
    float paused = grow->time;
    menu->Update(step);
    EXPECT_EQ(grow->time, paused);
    EXPECT_TRUE(menu->IsAnimationPlaying(grow));
    menu->StopAnimations();
    EXPECT_TRUE(menu->AreAnimationsStopped());
}

TEST_F(MenuTest, TextListsAreKeptUntilTheTextOrItsLookChanges) {
    BuiltMenu menu(Screen());
    TextWidget* title = AsTextWidget(menu->widgets[1]);
    // Without a renderer there is no font and nothing is built; the cache
    // rules are the setters'.
    title->SetText("Hello");
    EXPECT_FALSE(title->HasCachedList());
    title->FitToText();
    EXPECT_EQ(title->size[0], 0.0f);
    title->SetText("");
    title->FitToText();
    EXPECT_EQ(title->size[0], 0.0f);
    EXPECT_EQ(title->size[1], 0.0f);
}

TEST_F(MenuTest, MenusWithoutARootBuildAndDoNothing) {
    BuiltMenu empty{MenuFileDef()};
    EXPECT_EQ(empty->GetRoot(), nullptr);
    EXPECT_EQ(empty->FindWidget("root"), nullptr);
    empty->Update(0.1f);
    empty->Draw();
    empty->DrawInPlace();
    empty->Reset();
    EXPECT_EQ(empty->GetFocus(), nullptr);
    EXPECT_TRUE(empty->AreAnimationsStopped());

    // Several roots: the last is the root, and every tree goes with the menu.
    MenuFileDef several;
    several.widgets.push_back(WidgetOf(kWidgetGroup, "first root", -1));
    several.widgets.push_back(WidgetOf(kWidgetButton, "under first", 0));
    several.widgets.push_back(WidgetOf(kWidgetGroup, "last root", -1));
    several.widgets.push_back(WidgetOf(kWidgetText, "under last", 2));
    BuiltMenu menu(several);
    EXPECT_EQ(menu->GetRoot(), menu->widgets[2]);
    EXPECT_EQ(menu->FindWidget("under first"), nullptr);
    EXPECT_EQ(menu->FindWidget("under last"), menu->widgets[3]);
    // Reset walks the file's list, so the first root's button takes the focus.
    menu->Reset();
    EXPECT_EQ(menu->GetFocus(), menu->widgets[1]);
}

namespace {

std::vector<std::string> g_updates;

Widget* MakeRecorder(Menu* menu, const WidgetDefinition* definition, const void*) {
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(definition);
    Widget* parent = menu->GetWidget(static_cast<int16_t>(ReadLE16(bytes + kWidgetParent)));
    RecordingWidget* widget = new RecordingWidget(menu, parent, "", &g_updates);
    widget->ApplyDefinition(bytes);
    return widget;
}

}  // namespace

TEST(SubMenuUpdate, TheNestedTreeIsUpdatedTwiceAndItsAnimationsOnce) {
    MenuFileDef inner;
    inner.widgets.push_back(WidgetOf(kWidgetGroup, "panel", -1));
    MenuWidgetDef recorder = WidgetOf(kWidgetCustom, "inner", 0);
    recorder.className = "Recorder";
    inner.widgets.push_back(recorder);
    inner.animations.push_back(Animation("spin", {Clip("a", 1, 0, 600)}, {LineCurve(0, 1, 600)}, {{0, 1, 3}}));
    MenuFileDef outer;
    outer.widgets.push_back(WidgetOf(kWidgetGroup, "root", -1));
    MenuWidgetDef host = WidgetOf(kWidgetSubMenu, "host", 0);
    host.path = "Menus/Inner.qzmenu";
    outer.widgets.push_back(host);
    MenuWidgetDef after = WidgetOf(kWidgetCustom, "sibling", 1);
    after.className = "Recorder";
    outer.widgets.push_back(after);
    MenuDataDir data({{"Menus/Outer.qzmenu", outer}, {"Menus/Inner.qzmenu", inner}});
    RegisterCustomWidget("Recorder", MakeRecorder);
    Menu* menu = Menu::CreateByName("Menus/Outer.qzmenu");
    auto* sub = static_cast<SubMenuWidget*>(menu->FindWidget("host"));
    ASSERT_NE(sub, nullptr);
    MenuAnimation* spin = sub->nested->FindAnimation("spin");
    sub->nested->PlayAnimation(spin);
    g_updates.clear();
    menu->Update(0.5f);
    EXPECT_EQ(g_updates, (std::vector<std::string>{"update inner", "update sibling", "update inner"}));
    EXPECT_NEAR(spin->time, 30.0f, 1e-3f);
    // The nested root is the last child again, drawn over its siblings.
    EXPECT_EQ(sub->children[sub->children.Num() - 1], sub->nested->GetRoot());
    delete menu;
    g_updates.clear();
}

namespace {

// A button that logs its pointer handlers by its name.
class PointerButton : public ButtonWidget {
public:
    PointerButton(Menu* menu_, Widget* parent_, const char* name_, std::vector<std::string>* log_)
        : ButtonWidget(menu_, parent_), log(log_) {
        SetName(name_);
    }
    bool OnPointerDown(const InputEvent& event) override { return Note("down", event); }
    // A button's own release always counts as handled: false shows the result is the widget's.
    bool OnPointerUp(const InputEvent& event) override { return Note("up", event); }
    void OnPointerMove(const InputEvent& event) override { Note("move", event); }
    void OnPointerDrag(const InputEvent& event) override { Note("drag", event); }
    void OnPointerWheel(const InputEvent& event) override { Note("wheel", event); }

    bool Note(const char* what, const InputEvent& event) {
        log->push_back(std::string(what) + " " + name + " " + std::to_string(static_cast<int>(event.position.x)));
        return false;
    }
    std::vector<std::string>* log;
};

InputEvent PointerAt(float x, float y) {
    InputEvent event{};
    event.type = kInputMouseButtonDown;
    event.position = Vector4(x, y, 0, 0);
    return event;
}

}  // namespace

TEST(MenuPointer, PressesFocusTheWidgetUnderThePointerAndTheRestGoToTheFocus) {
    Menu menu("pointer");
    std::vector<std::string> log;
    // A root of pivot 0 at the reference rectangle's corner: screen and root coordinates agree.
    menu.root = new GroupWidget(&menu, nullptr);
    menu.root->anchor = 0;
    menu.root->pivot = 0;
    menu.root->size[0] = 1000;
    menu.root->size[1] = 500;
    auto* left = new PointerButton(&menu, menu.root, "left", &log);
    auto* right = new PointerButton(&menu, menu.root, "right", &log);
    for (PointerButton* button : {left, right}) {
        button->anchor = 0;
        button->pivot = 0;
        button->size[0] = 100;
        button->size[1] = 50;
    }
    right->SetPosition(500, 0);
    RecordingListener listener;
    menu.SetListener(&listener);

    using Entry = bool (Menu::*)(const InputEvent&);
    struct Row {
        const char* what;
        Entry entry;
        bool withoutFocus, withFocus;
        const char* heard;  // by the focused "right", or null
    } rows[] = {
        {"released", &Menu::OnPointerReleased, true, false, "up right 7"},
        {"moved", &Menu::OnPointerMoved, false, true, "move right 7"},
        {"dragged", &Menu::OnPointerDragged, false, true, "drag right 7"},
        {"wheel", &Menu::OnPointerWheel, false, false, nullptr},
    };
    for (const Row& row : rows) {
        EXPECT_EQ((menu.*row.entry)(PointerAt(7, 7)), row.withoutFocus) << row.what;
        EXPECT_TRUE(log.empty()) << row.what;
    }

    // Nothing under the pointer: handled, the focus stays away.
    EXPECT_TRUE(menu.OnPointerPressed(PointerAt(300, 10)));
    EXPECT_EQ(menu.GetFocus(), nullptr);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(menu.OnPointerPressed(PointerAt(550, 10)));
    EXPECT_EQ(menu.GetFocus(), right);
    EXPECT_EQ(listener.calls.back(), "focus ->right");
    EXPECT_EQ(log, (std::vector<std::string>{"down right 550"}));

    for (const Row& row : rows) {
        log.clear();
        EXPECT_EQ((menu.*row.entry)(PointerAt(7, 7)), row.withFocus) << row.what;
        // Not the widget under the pointer: the focused one.
        EXPECT_EQ(log, row.heard != nullptr ? std::vector<std::string>{row.heard} : std::vector<std::string>{})
            << row.what;
    }
    // A hidden button under the pointer is not pressed.
    log.clear();
    left->SetHidden(true);
    EXPECT_TRUE(menu.OnPointerPressed(PointerAt(50, 10)));
    EXPECT_EQ(menu.GetFocus(), right);
    EXPECT_TRUE(log.empty());
}
