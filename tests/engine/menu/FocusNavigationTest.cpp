// Focus navigation from written navigation tables, buttons and sliders
// driven by keys and a (virtual) gamepad, and the pad's menu predicates over
// the mapping types.

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/menu/ButtonWidget.h"
#include "engine/menu/MenuKeys.h"
#include "engine/menu/MenuListener.h"
#include "engine/menu/SliderWidget.h"
#include "engine/platform/Events.h"
#include "engine/platform/Gamepad.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "tests/engine/menu/MenuTestSupport.h"
#include "tests/engine/platform/VirtualJoystick.h"
#include "tests/support/EnvOverride.h"

namespace {

// Turns each listener callback into a line of text in one shared list, so a test can compare what
// was reported, with which values, and in which order across the different callbacks.
class Recorder : public MenuListener {
public:
    void OnEvent(int32_t code, Widget* widget) override {
        calls.push_back("event " + std::to_string(code) + " " + Name(widget));
    }
    void OnWidgetStateChanged(Widget* button, uint32_t oldFlags, uint32_t newFlags) override {
        calls.push_back("state " + Name(button) + " " + std::to_string(oldFlags) + ">" + std::to_string(newFlags));
    }
    void OnSliderChanged(Widget* slider, float oldValue, float newValue) override {
        char text[96];
        // Two decimals hide float rounding, so a value a hair off 0.95 still reads 0.95. A text
        // longer than the buffer would be cut, not overrun it.
        std::snprintf(text, sizeof text, "slider %s %.2f>%.2f", Name(slider).c_str(), oldValue, newValue);
        calls.push_back(text);
    }
    void OnFocusMoved(Widget* from, Widget* to) override { calls.push_back("focus " + Name(from) + ">" + Name(to)); }

    // A null widget becomes "-", so "focus ->plain" means the focus came from nowhere and "event 3
    // -" is an event without a widget.
    static std::string Name(Widget* widget) { return widget != nullptr ? widget->name : "-"; }
    std::vector<std::string> calls;
};

InputEvent Key(uint32_t key) {
    InputEvent event{};
    event.type = kInputKeyDown;
    event.key = key;
    return event;
}

// Slot 0 is where PadTest expects its virtual pad; other slots serve to show that events from
// absent pads are ignored.
InputEvent Pad(int button, int slot = 0) {
    InputEvent event{};
    event.type = kInputGamepadButtonDown;
    event.button = button;
    event.gamepad = slot;
    return event;
}

// root; "first" (event 21) walking down to "volume", sending -5 up, doing
// nothing right and focusing none left, with a second down entry that never
// runs; "volume" (file value 1.5) moving up to "first" and down to the
// hidden "quiet" (event 0); "plain" without navigation.
MenuFileDef Focusable() {
    MenuFileDef def;
    def.widgets.push_back(WidgetOf(kWidgetGroup, "root", -1));
    MenuWidgetDef first = WidgetOf(kWidgetButton, "first", 0);
    first.eventCode = 21;
    // Each entry is direction, action, argument. Directions are 1 up, 2 right, 3 down, 4 left;
    // action 1 sends the argument as an event and action 2 focuses the widget at that index, with
    // 255 for none. So {3, 2, 2} moves down to widget 2, "volume".
    first.navigation = {{3, 2, 2}, {3, 1, 99}, {1, 1, -5}, {2, 9, 0}, {4, 2, 255}};
    def.widgets.push_back(first);
    MenuWidgetDef volume = WidgetOf(kWidgetSlider, "volume", 0);
    volume.value = 1.5f;
    volume.minimum = 10;
    volume.maximum = 20;
    // The entry for right would send event 77, but a focused slider uses left and right to step
    // its value, so that event does not show up in the walk below, even at the limit.
    volume.navigation = {{1, 2, 1}, {3, 2, 3}, {2, 1, 77}};
    def.widgets.push_back(volume);
    MenuWidgetDef quiet = WidgetOf(kWidgetButton, "quiet", 0);
    quiet.flags = 7;
    quiet.navigation = {{3, 1, 40}};
    def.widgets.push_back(quiet);
    def.widgets.push_back(WidgetOf(kWidgetButton, "plain", 0));
    return def;
}

// A virtual pad in slot 0 with the Xbox mapping, on SDL's dummy video driver.
class PadTest : public MenuTest {
protected:
    // SDL has to be running before the virtual joystick is attached, and the joystick has to be
    // there before the scan that puts it in slot 0. A failed assertion returns early, yet TearDown
    // still runs.
    void SetUp() override {
        MenuTest::SetUp();
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        m_joystick = std::make_unique<VirtualJoystick>("Xbox 360 Controller", 6, 11, 1);
        ASSERT_TRUE(m_joystick->IsAttached());
        InitInput(PlatformConfig());
        // Set right after InitInput, so that TearDown shuts the input down only if it was started,
        // even when a later assertion fails.
        m_started = true;
        SetGamepadEnableMask(1);
        ScanGamepads();
        ASSERT_NE(GetGamepad(0), nullptr);
        ASSERT_EQ(GetGamepad(0)->layout, kGamepadLayoutXbox);
    }
    void TearDown() override {
        if (m_started) ShutdownInput();
        // Released by hand before SDL_Quit; left to the destructor, the joystick would outlive
        // SDL.
        m_joystick.reset();
        SDL_Quit();
        MenuTest::TearDown();
    }

    // As a member it is in place before SetUp calls SDL_Init, which reads the variable to choose
    // the video driver, and it lasts until after SDL_Quit.
    EnvOverride m_videoDriver{"SDL_VIDEODRIVER", "dummy"};
    std::unique_ptr<VirtualJoystick> m_joystick;
    bool m_started = false;
};

}  // namespace

TEST_F(PadTest, MenuButtonsFollowThePadsMappingType) {
    using Predicate = bool (*)(const InputEvent&);
    // The order must match the columns of the table below: up, down, left, right, accept, back.
    const Predicate predicates[kMenuPadFunctionCount] = {IsGamepadMenuUp,    IsGamepadMenuDown,   IsGamepadMenuLeft,
                                                         IsGamepadMenuRight, IsGamepadMenuAccept, IsGamepadMenuBack};
    struct Row {
        int mapping;
        int buttons[kMenuPadFunctionCount];  // -1: the function has no button
    } rows[] = {
        {0, {-1, -1, -1, -1, -1, -1}},    {1, {11, 12, 13, 14, 0, 1}},   {2, {11, 12, 13, 14, 0, 1}},
        {3, {-1, -1, -1, -1, -1, -1}},    {4, {11, 12, 13, 14, 0, 1}},   {5, {11, 12, 13, 14, 0, 1}},
        {6, {8, 9, 10, 11, 0, 1}},        {7, {-1, -1, -1, -1, -1, -1}}, {-1, {-1, -1, -1, -1, -1, -1}},
        {1000, {-1, -1, -1, -1, -1, -1}},
    };
    Gamepad* pad = GetGamepad(0);
    for (const Row& row : rows) {
        // The predicates find the pad through the event's slot and read its layout at each call,
        // so writing the field is enough to switch mappings.
        pad->layout = row.mapping;
        for (int button = -1; button <= 16; ++button) {
            // Button -1 equals the table's mark for "no button", so the expectation also asks for
            // button >= 0; without that, mapping 0 would seem to match an invalid button.
            for (int f = 0; f < kMenuPadFunctionCount; ++f)
                EXPECT_EQ(predicates[f](Pad(button)), button >= 0 && button == row.buttons[f])
                    << "mapping " << row.mapping << " button " << button << " function " << f;
        }
    }
    // A pad that is not there, or not enabled, matches nothing.
    pad->layout = kGamepadLayoutXbox;
    EXPECT_TRUE(IsGamepadMenuAccept(Pad(0)));
    EXPECT_FALSE(IsGamepadMenuAccept(Pad(0, 1)));
    EXPECT_FALSE(IsGamepadMenuAccept(Pad(0, -1)));
    // The pad is still attached and its mapping unchanged; clearing its enable bit alone must
    // silence it.
    SetGamepadEnableMask(0);
    EXPECT_FALSE(IsGamepadMenuAccept(Pad(0)));
    EXPECT_FALSE(IsGamepadMenuBack(Pad(1)));
}

// Runs one menu through a chain of inputs. Each step starts from the focus and slider value the
// previous one left, so steps cannot be reordered or dropped alone.
TEST_F(PadTest, NavigationWalksTheTableAndThePadDrivesButtonsAndSliders) {
    BuiltMenu menu(Focusable());
    Recorder listener;
    menu->SetListener(&listener);
    menu->Reset();
    Widget* first = menu->widgets[1];
    Widget* volume = menu->widgets[2];
    Widget* quiet = menu->widgets[3];
    ASSERT_EQ(menu->GetFocus(), first);
    listener.calls.clear();
    // The expected calls also fix the order: on a focus change the button's state is reported
    // before the move. The slider steps first and clamps after: 1.5 - 0.05 = 1.45 becomes 1.00,
    // and the next step left gives 0.95.
    struct Step {
        InputEvent event;
        bool handled;
        Widget* focus;  // afterwards
        std::vector<std::string> calls;
    } steps[] = {
        // The first entry of a direction wins.
        {Key(kMenuKeyUp), true, first, {"event -5 first"}},
        {Pad(11), true, first, {"event -5 first"}},
        {Key(kMenuKeyRight), true, first, {}},  // action 9: handled, nothing done
        {Key(kMenuKeyLeft), true, first, {}},   // focus none
        {Key(kMenuKeyReturn), true, first, {"event 21 first"}},
        {Pad(0), true, first, {"event 21 first"}},
        {Key('Q'), false, first, {}},
        // With a focus the pad's back is the widget's: no match, nothing from the menu.
        {Pad(1), false, first, {}},
        {Pad(12), true, volume, {"state first 2>0", "focus first>volume"}},
        // Left and right step the slider: its file value 1.5 until then.
        {Key(kMenuKeyLeft), true, volume, {"slider volume 1.50>1.00"}},
        {Pad(13), true, volume, {"slider volume 1.00>0.95"}},
        {Pad(14), true, volume, {"slider volume 0.95>1.00"}},
        {Key(kMenuKeyRight), true, volume, {}},  // at the limit: handled and silent
        // The hidden button is not skipped.
        {Key(kMenuKeyDown), true, quiet, {"state quiet 0>2", "focus volume>quiet"}},
        // Event code 0: handled and silent.
        {Key(kMenuKeyReturn), true, quiet, {}},
        {Key(kMenuKeyDown), true, quiet, {"event 40 quiet"}},
        {Key(kMenuKeyEscape), true, quiet, {"event 3 -"}},
    };
    int index = 0;
    for (const Step& step : steps) {
        listener.calls.clear();
        // Keys and pad buttons enter the menu through separate handlers; both must give the same
        // navigation.
        bool handled =
            step.event.type == kInputKeyDown ? menu->OnKeyDown(step.event) : menu->OnPadButtonDown(step.event);
        EXPECT_EQ(handled, step.handled) << "step " << index;
        EXPECT_EQ(menu->GetFocus(), step.focus) << "step " << index;
        EXPECT_EQ(listener.calls, step.calls) << "step " << index;
        ++index;
    }
    // Without a focus the pad's back goes back.
    menu->SetFocus(nullptr);
    // Drops whatever taking the focus away has recorded.
    listener.calls.clear();
    EXPECT_TRUE(menu->OnPadButtonDown(Pad(1)));
    // Accept has no widget to act on now, so it goes unhandled.
    EXPECT_FALSE(menu->OnPadButtonDown(Pad(0)));
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"event 3 -"}));
}

TEST_F(MenuTest, ButtonStatesAndTheirSetters) {
    BuiltMenu menu(Focusable());
    Recorder listener;
    menu->SetListener(&listener);
    ButtonWidget* button = AsButtonWidget(menu->FindWidget("plain"));
    ASSERT_NE(button, nullptr);
    // Made in code: white images, black text but blue in state 1, 16 pixels.
    ButtonWidget* made = ButtonWidget::Create(menu->GetRoot(), "Made", 8);
    EXPECT_EQ(made->textSize, 16.0f);
    EXPECT_EQ(made->textAlignment, 5);
    EXPECT_EQ(made->eventCode, 8);
    EXPECT_STREQ(made->states[3].text, "Made");
    EXPECT_EQ(made->states[1].textColor.b, 1.0f);
    EXPECT_EQ(made->states[2].textColor.b, 0.0f);
    EXPECT_EQ(made->states[2].color.g, 1.0f);
    EXPECT_EQ(made->parent, menu->GetRoot());
    button->SetState(1);
    // Focus is bit 2 of the state, so 1 becomes 3. The SetState(3) that follows changes nothing
    // and stays silent, and SetFocused(false) takes the bit off again, 3 to 1, without reporting a
    // focus move.
    menu->SetFocus(button);
    button->SetState(3);
    button->SetFocused(false);
    EXPECT_EQ(listener.calls,
              (std::vector<std::string>{"state plain 0>1", "state plain 1>3", "focus ->plain", "state plain 3>1"}));
    button->SetText(kButtonAllStates, "All");
    // Replaces the text of state 2 alone; the others keep what the call for all states gave them.
    button->SetText(2, "Focused");
    EXPECT_STREQ(button->states[0].text, "All");
    EXPECT_STREQ(button->states[2].text, "Focused");
    EXPECT_STREQ(button->states[3].text, "All");
    WidgetColor red;
    red.g = red.b = 0.0f;
    button->SetTextColor(kButtonAllStates, red);
    button->SetColor(3, red);
    EXPECT_EQ(button->states[0].textColor.g, 0.0f);
    EXPECT_EQ(button->states[3].color.g, 0.0f);
    EXPECT_EQ(button->states[2].color.g, 1.0f);
    // States run from 0 to 3; an index past them is ignored rather than written.
    button->SetText(4, "Nowhere");  // no such state
    EXPECT_STREQ(button->states[3].text, "All");
    // The length must be below the buffer's 32 bytes to leave room for the terminator, so 31
    // characters are the most that fit and 32 are fatal.
    ExpectFatalRun([&] { button->SetText(0, std::string(32, 'b').c_str()); },
                   "string: failed to copy string '" + std::string(32, 'b') + "' (32 < 32)");
}

TEST_F(MenuTest, SliderValuesStepClampAndMapOntoTheirRange) {
    BuiltMenu menu(Focusable());
    Recorder listener;
    menu->SetListener(&listener);
    SliderWidget* slider = AsSliderWidget(menu->FindWidget("volume"));
    ASSERT_NE(slider, nullptr);
    // The file's value is kept as it is, outside 0 to 1; it is clamped once something changes it.
    EXPECT_EQ(slider->value, 1.5f);
    EXPECT_EQ(slider->minimum, 10.0f);
    EXPECT_EQ(slider->maximum, 20.0f);
    // Twenty steps from 0 reach 1 within rounding; the clamp keeps it there.
    slider->value = 0.0f;
    for (int i = 0; i < 20; ++i) slider->Step(kSliderStep);
    EXPECT_NEAR(slider->value, 1.0f, 1e-5f);
    slider->Step(kSliderStep);
    EXPECT_EQ(slider->value, 1.0f);
    slider->value = 0.97f;
    listener.calls.clear();
    // 0.97 + 0.05 = 1.02 is clamped to 1, and the listener gets the clamped value.
    EXPECT_TRUE(slider->Step(kSliderStep));
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"slider volume 0.97>1.00"}));
    // A change within float rounding is no change.
    listener.calls.clear();
    slider->SetValue(1.0f - 1e-7f);
    // Clamps to 1, the value it already has, so this too is silent.
    slider->SetValue(2.0f);
    EXPECT_TRUE(listener.calls.empty());

    struct Mapping {
        float a, b, value, mapped;
    } mappings[] = {{10, 20, 0.25f, 12.5f}, {20, 10, 0.25f, 12.5f}, {-1, 1, 0.5f, 0.0f}, {0, 100, 1.0f, 100.0f}};
    for (const Mapping& m : mappings) {
        slider->SetRange(m.a, m.b);
        // Written directly, past SetValue, so each mapping starts from exactly this number.
        slider->value = m.value;
        EXPECT_FLOAT_EQ(slider->GetMappedValue(), m.mapped) << m.a << ".." << m.b;
        slider->value = 0.0f;
        slider->SetMappedValue(m.mapped);
        EXPECT_FLOAT_EQ(slider->value, m.value) << m.a << ".." << m.b;
    }
    slider->SetRange(10, 20);
    // (25 - 10) / 10 = 1.5 clamps to 1, and below, (-5 - 10) / 10 = -1.5 clamps to 0.
    slider->SetMappedValue(25);
    EXPECT_EQ(slider->value, 1.0f);
    slider->SetMappedValue(-5);
    EXPECT_EQ(slider->value, 0.0f);
    // An empty range leaves the value as it is, never NaN.
    slider->value = 0.3f;
    slider->SetRange(5, 5);
    slider->SetMappedValue(5);
    EXPECT_EQ(slider->value, 0.3f);
    // Dividing by the zero span would give infinity here, not NaN, and clamping would turn that
    // into 1; the value must stay at 0.3 in this case too.
    slider->SetMappedValue(7);
    EXPECT_EQ(slider->value, 0.3f);
    EXPECT_EQ(slider->GetMappedValue(), 5.0f);
    listener.calls.clear();
    slider->SetValue(0.3f);
    EXPECT_TRUE(listener.calls.empty());
}
