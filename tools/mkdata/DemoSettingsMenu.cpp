/*
 * Builds the settings menu from a table of rows, finds where a widget of it lies on the screen,
 * and writes it to a file. The rows are walked twice: first for the focusable controls, which link
 * to each other by index, then for the highlights, labels and value displays beside them.
 * Positions are given in screen coordinates and stored relative to the root. The position lookup
 * rebuilds the menu and adds the stored offsets up again, so it follows the layout without a table
 * of its own.
 */
#include "tools/mkdata/DemoSettingsMenu.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/menu/MenuFormat.h"
#include "tools/mkdata/DemoMenuParts.h"

namespace {

// One line of the screen. The kind decides which control is built and whether shown is used;
// sliders leave it null.
struct Row {
    const char* widget;  // the focusable widget
    const char* text;    // its label
    int kind;            // 0 slider, 1 toggle, 2 stepper
    const char* shown;   // the toggle square or the stepper's text
};

const Row kRows[] = {
    {"sfxVol", "Effects volume", 0, nullptr},
    {"musicVol", "Music volume", 0, nullptr},
    {"Vibration", "Vibration", 1, "vibrationToggle"},
    {"fullscreen", "Fullscreen", 1, "fullscreenToggle"},
    {"fullscreenSize", "Fullscreen resolution", 2, "fullscreenSettings"},
    {"windowSize", "Window size", 2, "windowSettings"},
    {"depthOfField", "Depth of field", 1, "depthToggle"},
    {"retina", "Retina scaling", 1, "retinaToggle"},
    {"vsync", "Vertical sync", 1, "vsyncToggle"},
};
// Has to match the table by hand: a larger number would read past its end, a smaller one would
// drop the last rows.
constexpr int kRowCount = 9;
constexpr float kFirstRowY = 130.0f;
constexpr float kRowSpacing = 50.0f;
constexpr float kLabelX = 430.0f;
constexpr float kControlX = 890.0f;
constexpr float kHighlightX = 160.0f;

// Children of the root, placed by screen coordinates.
MenuWidgetDef At(int type, const std::string& name, float x, float y, float width, float height) {
    return Widget(type, name.c_str(), 0, x - 640.0f, y - 360.0f, width, height);
}

MenuWidgetDef Box(const std::string& name, float x, float y, float width, float height, uint32_t color) {
    MenuWidgetDef box = At(kWidgetImage, name, x, y, width, height);
    for (uint32_t& corner : box.cornerColors) corner = color;
    return box;
}

MenuWidgetDef Text(const std::string& name, float x, float y, float width, const char* text, float pixels) {
    MenuWidgetDef label = At(kWidgetText, name, x, y, width, pixels * 1.5f);
    label.text = text;
    label.textPixels = pixels;
    for (uint32_t& color : label.textColors) color = Rgba(255, 255, 255, 255);
    label.alignment = 5;
    return label;
}

// Builds the name of a row's highlight bar: "sfxVol" gives "selectSfxVol", while "Vibration"
// already has its capital and gives "selectVibration". Index 6 is the first letter after the six
// of "select".
std::string Highlight(const char* widget) {
    std::string name = std::string("select") + widget;
    name[6] = static_cast<char>(name[6] >= 'a' && name[6] <= 'z' ? name[6] - 'a' + 'A' : name[6]);
    return name;
}

// The row's slider or button.
MenuWidgetDef Control(const Row& row, float y) {
    // A slider sits in the control column and carries no text, so its label is added later as a
    // separate widget. Toggles and steppers are both buttons in the label column that show their
    // own text.
    if (row.kind == 0) {
        MenuWidgetDef slider = At(kWidgetSlider, row.widget, kControlX, y, 300, 24);
        // All three parts draw with the menu's single material, at index 0, and differ by colour.
        slider.sliderMaterials[0] = slider.sliderMaterials[1] = slider.sliderMaterials[2] = 0;
        slider.sliderColors[0] = Rgba(255, 176, 0, 255);
        slider.sliderColors[1] = Rgba(90, 90, 110, 255);
        slider.sliderColors[2] = Rgba(255, 255, 255, 255);
        return slider;
    }
    MenuWidgetDef button = At(kWidgetButton, row.widget, kLabelX, y, 460, 40);
    for (MenuButtonStateDef& state : button.states) {
        state.text = row.text;
        state.textColor = Rgba(220, 220, 220, 255);
    }
    // Set after the loop so that the common grey doesn't overwrite it.
    button.states[2].textColor = Rgba(255, 200, 40, 255);
    button.textSize = 26;
    // Compared as a std::string, since comparing the two char pointers would test addresses and
    // not letters.
    if (std::string(row.widget) == "Vibration") button.eventCode = 15;
    return button;
}

}  // namespace

MenuFileDef SettingsMenu() {
    MenuFileDef def;
    def.materials.push_back(PlainMaterial());
    def.widgets.push_back(Widget(kWidgetGroup, "root", -1, 0, 0, 1280, 720));
    def.widgets.push_back(At(kWidgetImage, "backdrop", 640, 360, 1280, 720));
    for (uint32_t& corner : def.widgets.back().cornerColors) corner = Rgba(36, 28, 64, 255);
    def.widgets.push_back(Text("title", 640, 60, 800, "Settings", 48));
    // Root is 0 and backdrop 1. The pulsing animation targets this index, so a widget inserted
    // before the title has to change it.
    const int title = 2;

    // The focusable widgets first, in row order, so that navigation can name them.
    const int firstControl = static_cast<int>(def.widgets.size());
    for (int i = 0; i < kRowCount; ++i) {
        const Row& row = kRows[i];
        float y = kFirstRowY + kRowSpacing * i;
        MenuWidgetDef control = Control(row, y);
        // Row i has index firstControl + i. With firstControl at 3, "musicVol" at 4 links up to 3
        // and down to 5; the ends have one link each, so focus stops there.
        if (i > 0) control.navigation.push_back({1, 2, firstControl + i - 1});
        if (i + 1 < kRowCount) control.navigation.push_back({3, 2, firstControl + i + 1});
        def.widgets.push_back(control);
    }
    // A separate pass, because a highlight pushed between two controls would break the numbering
    // that the links rely on.
    for (int i = 0; i < kRowCount; ++i) {
        const Row& row = kRows[i];
        float y = kFirstRowY + kRowSpacing * i;
        def.widgets.push_back(Box(Highlight(row.widget), kHighlightX, y, 24, 36, Rgba(255, 176, 0, 255)));
        if (row.kind == 0) {
            def.widgets.push_back(Text(std::string(row.widget) + "Label", kLabelX, y, 460, row.text, 26));
        } else if (row.kind == 1) {
            def.widgets.push_back(Box(row.shown, kControlX, y, 60, 36, Rgba(40, 220, 90, 255)));
        } else {
            def.widgets.push_back(Text(row.shown, kControlX, y, 300, "1280x720", 26));
        }
    }

    // The group's own index, read before it is pushed. The two prompts have to follow it directly,
    // as the loop below finds them at prompts + 1 and prompts + 2.
    const int prompts = static_cast<int>(def.widgets.size());
    def.widgets.push_back(At(kWidgetGroup, "buttons", 640, 680, 1280, 40));
    def.widgets.push_back(Widget(kWidgetText, "buttonsDefault", prompts, 0, 0, 1000, 36));
    def.widgets.push_back(Widget(kWidgetText, "buttonsController", prompts, 0, 0, 1000, 36));
    const char* promptTexts[2] = {"Return: toggle   J: defaults   Esc: back", "A: toggle   X: defaults   B: back"};
    for (int i = 0; i < 2; ++i) {
        MenuWidgetDef& prompt = def.widgets[prompts + 1 + i];
        prompt.text = promptTexts[i];
        prompt.textPixels = 24;
        for (uint32_t& color : prompt.textColors) color = Rgba(255, 255, 255, 255);
        prompt.alignment = 5;
    }

    def.animations.push_back(AlphaAnimation("introSettings", 0, {{0, 0.0f}, {20, 1.0f}}));
    // Starts and ends at full alpha, so a repeat shows no jump.
    def.animations.push_back(AlphaAnimation("idleSettings", title, {{0, 1.0f}, {30, 0.6f}, {60, 1.0f}}));
    def.animations.push_back(AlphaAnimation("outroSettings", 0, {{0, 1.0f}, {12, 0.0f}}));
    return def;
}

// Returns the first widget with the name and leaves *x and *y untouched if there is none. Each
// call builds the whole menu anew.
bool DemoSettingsWidgetCentre(const char* name, float* x, float* y) {
    MenuFileDef def = SettingsMenu();
    for (const MenuWidgetDef& widget : def.widgets) {
        if (widget.name != name) continue;
        float cx = 640.0f;
        float cy = 360.0f;
        // Climbs from the widget to the root, adding each offset to the screen's centre, and stops
        // at the root because its parent is -1. "buttonsDefault" has offset 0, 0 and its group 0,
        // 320, which gives 640, 680.
        for (const MenuWidgetDef* w = &widget; w->parent >= 0; w = &def.widgets[w->parent]) {
            cx += w->transform[0];
            cy += w->transform[1];
        }
        *x = cx;
        *y = cy;
        return true;
    }
    return false;
}

bool WriteDemoSettingsMenu(const std::string& outDir, std::string* error) {
    std::string dir = outDir + "/Menus";
    std::error_code created;
    std::filesystem::create_directories(dir, created);
    // Set only on a real failure, not when the directory already exists.
    if (created) {
        *error = "cannot create " + dir;
        return false;
    }
    return WriteMenuFile(dir + "/Settings.qzmenu", SettingsMenu(), error);
}
