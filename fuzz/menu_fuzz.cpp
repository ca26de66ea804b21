// Feeds arbitrary bytes to the menu loader: a file is either refused with a
// reason by the check the resource runs first, or its material records are
// read as the material builder reads them, its animation data is read as an
// embedded animation and every binding's clip is looked up in it, and every
// widget's type data is read where the widgets read it. A file that needs no
// renderer and no other file (no materials, no nested menus, no button
// fonts; its fonts stand empty) is then built into a Menu, reset, animated,
// driven by the menu keys and drawn without a scene.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "authoring/MenuFileWriter.h"
#include "engine/anim/AnimClip.h"
#include "engine/anim/AnimFileReader.h"
#include "engine/anim/AnimFormat.h"
#include "engine/anim/AnimResource.h"
#include "engine/anim/AnimTransformTrack.h"
#include "engine/core/ByteOrder.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuFileCheck.h"
#include "engine/menu/MenuFormat.h"
#include "engine/menu/MenuKeys.h"
#include "engine/menu/MenuResource.h"
#include "engine/menu/Widget.h"
#include "engine/platform/Events.h"
#include "engine/render/MaterialRecord.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"
#include "engine/resource/ScopedResourceId.h"
#include "fuzz/FuzzTarget.h"

namespace {

void ReadMaterials(const uint8_t* data, size_t size) {
    uint32_t table = ReadLE32(data + kMenuMaterialTable);
    uint32_t count = ReadLE32(data + kMenuMaterialTable + 4);
    for (uint32_t i = 0; i < count && i < 64; ++i) {
        RunCatchingFatal([&] {
            MaterialRecordData record;
            ReadMaterialRecord(data + table + static_cast<size_t>(i) * kMenuMaterialRecordSize, data, size,
                               "fuzz.qzmenu", &record);
        });
    }
}

void ReadAnimations(const uint8_t* data, size_t size) {
    uint32_t table = ReadLE32(data + kMenuAnimationTable);
    uint32_t count = ReadLE32(data + kMenuAnimationTable + 4);
    for (uint32_t i = 0; i < count && i < 64; ++i) {
        const uint8_t* record = data + table + static_cast<size_t>(i) * kMenuAnimationRecordSize;
        uint32_t offset = ReadLE32(record + kMenuAnimationData);
        if (offset == 0) continue;
        ScopedResourceId scope("fuzz.qzanim", kAnimResourceType, kScopedResourceIdTransient);
        AnimResource* anim = new AnimResource(scope.Get());
        volatile uint32_t sink = 0;
        if (ReadAnimData(*anim, data + offset, data, size).Ok()) {
            uint32_t bindings = ReadLE32(record + kMenuAnimationBindings);
            uint32_t entries = ReadLE32(record + kMenuAnimationBindingCount);
            for (uint32_t b = 0; b < entries; ++b) {
                int clip = static_cast<int16_t>(ReadLE16(data + bindings + b * kAnimationBindingSize));
                if (clip < 0) FuzzFinding();
                // The loader refuses clips past the list; those inside it are read.
                if (clip < anim->clips.Num()) sink = sink + static_cast<uint32_t>(anim->clips[clip]->length);
            }
        }
        anim->Release();
    }
}

// Every field a widget reads from its definition and type data, and the
// strings the widgets copy, which the check found terminated.
void ReadWidgets(const uint8_t* data, size_t size) {
    uint32_t table = ReadLE32(data + kMenuWidgetTable);
    uint32_t count = ReadLE32(data + kMenuWidgetTable + 4);
    volatile uint32_t sink = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* definition = data + table + static_cast<size_t>(i) * kWidgetDefinitionSize;
        sink = sink + static_cast<uint32_t>(std::strlen(reinterpret_cast<const char*>(definition + kWidgetName)));
        int type = static_cast<int16_t>(ReadLE16(definition + kWidgetType));
        const uint8_t* typeData = data + ReadLE32(definition + kWidgetTypeData);
        switch (type) {
            case kWidgetButton:
            case kWidgetSlider: {
                uint32_t navigation = ReadLE32(typeData + kNavigationTable);
                uint32_t entries = ReadLE32(typeData + kNavigationCount);
                for (uint32_t e = 0; e < entries; ++e) sink = sink + data[navigation + e * kNavigationEntrySize + 3];
                if (type == kWidgetButton) {
                    sink = sink + typeData[kButtonImageFit] + ReadLE32(typeData + kButtonEventCode);
                    sink = sink +
                           static_cast<uint32_t>(std::strlen(reinterpret_cast<const char*>(typeData + kButtonFont)));
                } else {
                    sink = sink + ReadLE32(typeData + kSliderMaximum);
                }
                break;
            }
            case kWidgetImage:
                sink = sink + ReadLE32(typeData + kImageColors + 12);
                break;
            case kWidgetText:
                sink = sink + typeData[kTextAlignment] +
                       static_cast<uint32_t>(std::strlen(reinterpret_cast<const char*>(typeData)));
                break;
            case kWidgetSubMenu:
            case kWidgetCustom:
                sink = sink + static_cast<uint32_t>(std::strlen(reinterpret_cast<const char*>(typeData)));
                break;
            default:
                break;
        }
    }
    (void)size;
}

// No materials, nested menus or button fonts, and only types the factory
// makes (any other ends the build after part of the tree is made).
bool BuildsAlone(const uint8_t* data) {
    if (ReadLE32(data + kMenuMaterialTable + 4) != 0) return false;
    uint32_t table = ReadLE32(data + kMenuWidgetTable);
    uint32_t count = ReadLE32(data + kMenuWidgetTable + 4);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* definition = data + table + static_cast<size_t>(i) * kWidgetDefinitionSize;
        int type = static_cast<int16_t>(ReadLE16(definition + kWidgetType));
        if (type < kWidgetImage || type > kWidgetCustom || type == kWidgetSubMenu) return false;
        const uint8_t* typeData = data + ReadLE32(definition + kWidgetTypeData);
        if (type == kWidgetButton && typeData[kButtonFont] != 0) return false;
    }
    return true;
}

// The engine refuses an Euler track of an unknown rotation order only when it
// evaluates it, fatally; a menu playing such an animation is left unbuilt, so
// the fatal jump does not strand the menu's tree.
bool Evaluable(const AnimResource& anim) {
    for (const AnimClip* clip : anim.clips)
        if (clip->track != nullptr && clip->track->rotation == nullptr && clip->track->rotationOrder > 2) return false;
    return true;
}

void BuildMenu(const uint8_t* data, size_t size) {
    ScopedResourceId scope("fuzz.qzmenu", kMenuResourceType, kScopedResourceIdTransient);
    MenuResource* resource = new MenuResource(scope.Get());
    resource->fileData = data;
    uint32_t fonts = ReadLE32(data + kMenuFontTable + 4);
    for (uint32_t i = 0; i < fonts; ++i) resource->fonts.Append(nullptr);
    bool sound = true;
    int animations = resource->GetAnimationCount();
    for (int i = 0; i < animations; ++i) {
        const uint8_t* record = resource->GetAnimationRecord(i);
        uint32_t offset = ReadLE32(record + kMenuAnimationData);
        AnimResource* anim = nullptr;
        if (offset != 0) {
            ScopedResourceId animScope("fuzz.qzanim", kAnimResourceType, kScopedResourceIdTransient);
            anim = new AnimResource(animScope.Get());
            sound = sound && ReadAnimData(*anim, data + offset, data, size).Ok() && Evaluable(*anim);
            uint32_t entries = ReadLE32(record + kMenuAnimationBindingCount);
            uint32_t bindings = ReadLE32(record + kMenuAnimationBindings);
            for (uint32_t b = 0; b < entries && sound; ++b)
                sound = static_cast<int16_t>(ReadLE16(data + bindings + b * kAnimationBindingSize)) < anim->clips.Num();
        }
        resource->animations.Append(anim);
    }
    if (sound) {
        Menu* menu = new Menu(resource);
        for (int i = 0; i < menu->GetAnimationCount(); ++i) menu->PlayAnimationLooped(menu->GetAnimation(i));
        menu->Reset();
        const uint32_t keys[] = {kMenuKeyDown, kMenuKeyRight, kMenuKeyReturn, kMenuKeyUp, kMenuKeyLeft, kMenuKeyEscape};
        for (uint32_t key : keys) {
            InputEvent event{};
            event.type = kInputKeyDown;
            event.key = key;
            menu->OnKeyDown(event);
            menu->Update(1.0f / 7);
            menu->Draw();
        }
        // The search starts at the root: its own name finds it first.
        Widget* root = menu->GetRoot();
        if (root != nullptr && menu->FindWidget(root->name) != root) FuzzFinding();
        delete menu;
    }
    resource->Release();
}

void Feed(const uint8_t* data, size_t size) {
    static bool started = false;
    if (!started) {
        ResourceManager::GetDatabase().Init(16);
        started = true;
    }
    if (!CheckMenuData(data, size).Ok()) return;
    ReadMaterials(data, size);
    ReadAnimations(data, size);
    ReadWidgets(data, size);
    if (BuildsAlone(data)) BuildMenu(data, size);
}

void Seeds(std::vector<FuzzSeed>& seeds) {
    std::string bytes;
    std::string error;
    // One seed per widget type, each under a root group, with an animation
    // of every property kind on it.
    for (int type = kWidgetImage; type <= kWidgetCustom; ++type) {
        MenuFileDef def;
        MaterialRecordDef material;
        material.shaderName = "texture.qzshader";
        material.blendMode = 1;
        material.textures = {{"color", "Textures/null.qztex", 0, 0}};
        def.materials = {material};
        def.fonts = {"Fonts/populaire"};
        MenuWidgetDef root;
        root.name = "root";
        root.width = 1280;
        root.height = 720;
        def.widgets.push_back(root);
        MenuWidgetDef widget;
        widget.type = type;
        widget.name = "widget";
        widget.parent = 0;
        widget.width = 100;
        widget.height = 40;
        widget.navigation = {{3, 2, 1}, {1, 1, 5}, {2, 7, 0}};
        widget.states[0].text = "Go";
        widget.text = "Text";
        widget.fontIndex = 0;
        widget.sliderMaterials[0] = 0;
        widget.path = "Menus/Nested.qzmenu";
        widget.className = "ScrollBox";
        widget.classData = "data";
        def.widgets.push_back(widget);
        MenuAnimationDef intro;
        intro.name = "intro";
        intro.hasData = true;
        AnimCurveDef curve;
        curve.endFrame = 10;
        curve.keys = {{0, 0.0f}, {10, 1.0f}};
        intro.data.curves = {curve};
        AnimClipDef track;
        track.name = "move";
        track.type = 3;
        track.length = 10;
        track.track.position[0] = 0;
        AnimClipDef vector;
        vector.name = "size";
        vector.type = 2;
        vector.length = 10;
        vector.vector = {0, 0, -1, -1};
        AnimClipDef scalar;
        scalar.name = "alpha";
        scalar.type = 1;
        scalar.length = 10;
        scalar.curve = 0;
        intro.data.clips = {track, vector, scalar};
        intro.bindings = {{0, 1, 1}, {1, 1, 2}, {2, 1, 3}};
        MenuAnimationDef idle;
        idle.name = "idle";
        def.animations = {intro, idle, intro};
        if (type != kWidgetButton && type != kWidgetSlider) {
            widget.navigation.clear();
            def.widgets[1].navigation.clear();
        }
        if (BuildMenuFile(def, &bytes, &error)) seeds.push_back({"type" + std::to_string(type), bytes});
    }
    if (BuildMenuFile(MenuFileDef(), &bytes, &error)) seeds.push_back({"empty", bytes});
    // A tree the fuzzer builds whole: text, button, slider and custom
    // widgets with navigation between them and an animation on each kind.
    MenuFileDef alone;
    alone.fonts = {"Fonts/populaire"};
    alone.widgets.push_back({});
    alone.widgets[0].name = "root";
    const int types[] = {kWidgetText, kWidgetButton, kWidgetSlider, kWidgetCustom, kWidgetGroup};
    for (int i = 0; i < 5; ++i) {
        MenuWidgetDef widget;
        widget.type = types[i];
        widget.name = "w" + std::to_string(i);
        widget.parent = 0;
        widget.text = "label";
        widget.fontIndex = 0;
        widget.className = "Custom";
        if (types[i] == kWidgetButton) widget.navigation = {{3, 2, 2}, {2, 1, 9}};
        if (types[i] == kWidgetSlider) widget.navigation = {{1, 2, 1}, {3, 7, 0}};
        alone.widgets.push_back(widget);
    }
    MenuAnimationDef moves;
    moves.name = "moves";
    moves.hasData = true;
    AnimCurveDef ramp;
    ramp.endFrame = 20;
    ramp.keys = {{0, 0.0f}, {20, 1.0f}};
    moves.data.curves = {ramp};
    AnimClipDef position;
    position.name = "position";
    position.type = 3;
    position.length = 20;
    position.track.position[1] = 0;
    AnimClipDef sizeClip;
    sizeClip.name = "size";
    sizeClip.type = 2;
    sizeClip.length = 20;
    sizeClip.vector = {0, 0, -1, -1};
    AnimClipDef fade;
    fade.name = "fade";
    fade.type = 1;
    fade.length = 20;
    fade.curve = 0;
    moves.data.clips = {position, sizeClip, fade};
    moves.bindings = {{0, 1, 1}, {1, 2, 2}, {2, 3, 3}, {2, 4, 5}};
    alone.animations = {moves};
    if (BuildMenuFile(alone, &bytes, &error)) seeds.push_back({"alone", bytes});
}

}  // namespace

ZINTARO_FUZZ_TARGET("menu_fuzz", Feed, Seeds);
