#pragma once
// Writes menu files ("qzmenu", version 40): material records, widget
// definitions with their type data and navigation tables, animation records
// with their binding tables and the embedded animation data the animation
// writer builds at its offset, and font records, in the layout of
// engine/menu/MenuFormat.h. Indices refer to the def's own tables.

#include <cstdint>
#include <string>
#include <vector>

#include "authoring/AnimFileWriter.h"
#include "authoring/MaterialRecordWriter.h"

struct MenuNavigationDef {
    int direction = 0;  // 1 up, 2 right, 3 down, 4 left
    int action = 0;     // 1 send argument as an event, 2 focus widget argument (255: none)
    int argument = 0;   // a signed byte, or 255
};

struct MenuButtonStateDef {
    uint32_t imageColor = 0xFFFFFFFFu;  // packed RGBA, red in the lowest byte
    uint32_t textColor = 0xFF000000u;
    std::string text;  // at most 31 characters
};

struct MenuWidgetDef {
    int type = 3;  // 1 image, 2 button, 3 group, 4 text, 5 slider, 6 sub-menu, 7 custom
    uint16_t flags = 6;
    uint16_t anchor = 5;
    uint16_t pivot = 5;
    // Position x, y, z; rotation quaternion x, y, z, w; scale x, y, z.
    float transform[10] = {0, 0, 0, 0, 0, 0, 1, 1, 1, 1};
    float width = 0.0f;
    float height = 0.0f;
    float alpha = 1.0f;
    std::string secondaryName;  // at most 31 characters
    std::string name;           // at most 31 characters
    int parent = -1;            // an earlier widget, or -1 for a root

    // Image.
    int material = 0;
    uint32_t cornerColors[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    // Button and slider.
    std::vector<MenuNavigationDef> navigation;
    // Button.
    MenuButtonStateDef states[4];
    std::string fontName;  // "" for the default font
    float textSize = 16.0f;
    int32_t eventCode = 0;
    int textAlignment = 5;
    int imageAlignment = 5;
    int imageFit = 0;
    // Text.
    std::string text;  // at most 63 characters
    uint32_t textColors[4] = {0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u};
    uint32_t backgroundColor = 0;
    int32_t fontIndex = -1;  // into the fonts; negative: the default font
    float textPixels = 16.0f;
    float textScale[2] = {1.0f, 1.0f};
    float layoutValues[2] = {0.0f, 0.0f};
    int layoutMode = 0;
    int alignment = 0;
    // Slider: filled part, empty part, knob; a negative material draws nothing.
    int sliderMaterials[3] = {-1, -1, -1};
    uint32_t sliderColors[3] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    float value = 0.5f;
    float minimum = 0.0f;
    float maximum = 1.0f;
    // Sub-menu: the nested file's resource path.
    std::string path;
    // Custom: the class name (at most 31 characters), then the class's data.
    std::string className;
    std::string classData;
};

struct MenuBindingDef {
    int clip = 0;    // into the animation's clips
    int widget = 0;  // into the widgets
    int kind = 1;    // 1 transform, 2 size block, 3 alpha
};

struct MenuAnimationDef {
    std::string name;  // at most 31 characters
    bool hasData = false;
    AnimFileDef data;  // written when hasData is set
    std::vector<MenuBindingDef> bindings;
};

struct MenuFileDef {
    std::vector<MaterialRecordDef> materials;
    std::vector<MenuWidgetDef> widgets;
    std::vector<MenuAnimationDef> animations;
    std::vector<std::string> fonts;  // font names, at most 31 characters each
};

// The file's bytes; false, with a reason in *error, when the def breaks a rule
// above or an index points outside its table.
bool BuildMenuFile(const MenuFileDef& menu, std::string* bytes, std::string* error);
// Builds and writes the file at path; false with a reason in *error.
bool WriteMenuFile(const std::string& path, const MenuFileDef& menu, std::string* error);
