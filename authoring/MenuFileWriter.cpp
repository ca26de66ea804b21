/*
 * Checks a menu description and serialises it into the bytes of a menu file. BuildMenuFile lets
 * CheckMenu refuse bad input before anything is written, then emits the header, materials,
 * widgets, animations and fonts through a single writer, so that offsets count from the start of
 * the file. Each table is written as a run of fixed-size records, and the variable data follows in
 * later passes; vectors indexed like the source lists remember which offset fields are still to be
 * patched. WriteMenuFile adds the write to disk.
 */
#include "authoring/MenuFileWriter.h"

#include "authoring/ByteWriter.h"
#include "engine/menu/MenuFormat.h"

namespace {

// Returning false lets a check report and leave in one statement; a null error just drops the
// reason.
bool Fail(std::string* error, const std::string& reason) {
    if (error != nullptr) *error = reason;
    return false;
}

// The strict limit leaves a byte of the field over. A zero byte inside is refused because it would
// end the name early for a reader that stops at the first zero.
bool NameFits(const std::string& name, size_t size) {
    return name.size() < size && name.find('\0') == std::string::npos;
}

// Negative indices fail here, so checks that accept them, such as those for a text's font or a
// slider's materials, test the sign first.
bool InTable(int index, size_t count) { return index >= 0 && static_cast<size_t>(index) < count; }

// The range test comes first and guards the two lookups after it.
bool Focusable(const MenuFileDef& def, int index) {
    return InTable(index, def.widgets.size()) && (def.widgets[static_cast<size_t>(index)].type == kWidgetButton ||
                                                  def.widgets[static_cast<size_t>(index)].type == kWidgetSlider);
}

bool CheckWidget(const MenuFileDef& def, size_t index, std::string* error) {
    const MenuWidgetDef& w = def.widgets[index];
    std::string which = "widget " + std::to_string(index);
    if (!NameFits(w.name, kMenuNameSize) || !NameFits(w.secondaryName, kMenuNameSize))
        return Fail(error, "name too long in " + which);
    // Requiring a smaller index rules out a widget as its own parent and any cycle. Widget 0 can
    // therefore only be a root.
    if (w.parent >= static_cast<int>(index)) return Fail(error, "parent not before " + which);
    if (w.parent < 0 && w.type != kWidgetGroup && w.type != kWidgetSubMenu && w.type != kWidgetCustom)
        return Fail(error, "root of a type that needs a parent: " + which);
    // Beyond the common fields and the navigation, only what WriteTypeData writes for the type is
    // checked: an overlong class name on an image passes, as it never reaches the file.
    switch (w.type) {
        case kWidgetImage:
            if (!InTable(w.material, def.materials.size())) return Fail(error, "material out of range in " + which);
            break;
        case kWidgetButton:
            for (const MenuButtonStateDef& state : w.states)
                if (!NameFits(state.text, kMenuNameSize)) return Fail(error, "state text too long in " + which);
            if (!NameFits(w.fontName, kMenuNameSize)) return Fail(error, "font name too long in " + which);
            break;
        case kWidgetText:
            if (!NameFits(w.text, kTextFieldSize)) return Fail(error, "text too long in " + which);
            if (w.fontIndex >= 0 && !InTable(w.fontIndex, def.fonts.size()))
                return Fail(error, "font out of range in " + which);
            break;
        case kWidgetSlider:
            for (int material : w.sliderMaterials)
                if (material >= 0 && !InTable(material, def.materials.size()))
                    return Fail(error, "material out of range in " + which);
            break;
        case kWidgetSubMenu:
            // The path has no length limit because it is written at its own length with a closing
            // zero, not into a fixed field.
            if (w.path.empty() || w.path.find('\0') != std::string::npos) return Fail(error, "bad path in " + which);
            break;
        case kWidgetCustom:
            if (!NameFits(w.className, kMenuNameSize)) return Fail(error, "class name too long in " + which);
            break;
        default:
            break;
    }
    for (const MenuNavigationDef& entry : w.navigation) {
        // With action 2 the argument is a widget index, or the marker for no target; with other
        // actions it only has to pass the range test below.
        if (entry.action == 2 && entry.argument != kNavigationNoTarget && !Focusable(def, entry.argument))
            return Fail(error, "navigation target neither button nor slider in " + which);
        // The argument is stored in one byte, so both signed and unsigned values are accepted; -1
        // and 255 end up as the same byte.
        if (entry.argument < -128 || entry.argument > 255) return Fail(error, "navigation argument in " + which);
    }
    return true;
}

bool CheckMenu(const MenuFileDef& def, std::string* error) {
    // Parent and binding indices are narrowed to signed 16 bits when written, so a larger index
    // would come out negative.
    if (def.widgets.size() > 0x7FFF) return Fail(error, "too many widgets for 16-bit indices");
    for (size_t i = 0; i < def.widgets.size(); ++i)
        if (!CheckWidget(def, i, error)) return false;
    for (const MenuAnimationDef& animation : def.animations) {
        if (!NameFits(animation.name, kMenuNameSize)) return Fail(error, "animation name too long: " + animation.name);
        // Without data no clips are written, so the bindings would refer to clips that the file
        // does not hold.
        if (!animation.hasData && !animation.bindings.empty())
            return Fail(error, "bindings without data in animation " + animation.name);
        for (const MenuBindingDef& binding : animation.bindings) {
            if (!InTable(binding.widget, def.widgets.size()))
                return Fail(error, "binding widget out of range in animation " + animation.name);
            if (!InTable(binding.clip, animation.data.clips.size()))
                return Fail(error, "binding clip out of range in animation " + animation.name);
        }
    }
    for (const std::string& font : def.fonts)
        if (!NameFits(font, kMenuNameSize)) return Fail(error, "font name too long: " + font);
    return true;
}

void F32s(ByteWriter& out, const float* values, int count) {
    for (int i = 0; i < count; ++i) out.F32(values[i]);
}

// Narrows through the signed type so that negative values keep their bit pattern: a parent of -1
// is stored as 0xFFFF.
void U16(ByteWriter& out, int value) { out.U16(static_cast<uint16_t>(static_cast<int16_t>(value))); }
void I8(ByteWriter& out, int value) { out.U8(static_cast<uint8_t>(static_cast<int8_t>(value))); }

// The type data of one widget at the writer's position; the navigation
// table's offset field goes to *navigationField (0 when the type has none).
void WriteTypeData(ByteWriter& out, const MenuWidgetDef& w, size_t* navigationField) {
    *navigationField = 0;
    // Zero can mean "no navigation table" because the first header field sits at position 0, so no
    // reserved field can be there.
    switch (w.type) {
        case kWidgetImage:
            out.U32(static_cast<uint32_t>(w.material));
            for (uint32_t color : w.cornerColors) out.U32(color);
            break;
        case kWidgetButton:
            *navigationField = out.ReserveU32();
            // Only the count is written here; the entries follow in a later pass of BuildMenuFile,
            // which patches the offset before it.
            out.U32(static_cast<uint32_t>(w.navigation.size()));
            for (const MenuButtonStateDef& state : w.states) {
                out.U32(0);
                out.U32(state.imageColor);
                out.U32(state.textColor);
                out.Name(state.text, kMenuNameSize);
            }
            out.Name(w.fontName, kMenuNameSize);
            out.F32(w.textSize);
            out.I32(w.eventCode);
            // These three bytes are not padded, so the type data of the next widget can start at
            // an odd position.
            I8(out, w.textAlignment);
            I8(out, w.imageAlignment);
            I8(out, w.imageFit);
            break;
        case kWidgetText:
            out.Name(w.text, kTextFieldSize);
            for (uint32_t color : w.textColors) out.U32(color);
            out.U32(w.backgroundColor);
            out.I32(w.fontIndex);
            out.F32(w.textPixels);
            F32s(out, w.textScale, 2);
            F32s(out, w.layoutValues, 2);
            out.U8(static_cast<uint8_t>(w.layoutMode));
            out.U8(static_cast<uint8_t>(w.alignment));
            break;
        case kWidgetSlider:
            *navigationField = out.ReserveU32();
            out.U32(static_cast<uint32_t>(w.navigation.size()));
            for (int material : w.sliderMaterials) U16(out, material);
            out.U16(0);
            for (uint32_t color : w.sliderColors) out.U32(color);
            out.F32(w.value);
            out.F32(w.minimum);
            out.F32(w.maximum);
            break;
        case kWidgetSubMenu:
            out.Bytes(w.path);
            out.U8(0);
            break;
        case kWidgetCustom:
            out.Name(w.className, kMenuNameSize);
            // The class data goes in raw and no length is stored with it.
            out.Bytes(w.classData);
            break;
        default:
            break;
    }
}

// Writes the fixed part of a widget and passes back where its type data offset is, since that data
// comes only after the last definition.
void WriteDefinition(ByteWriter& out, const MenuWidgetDef& w, size_t* typeDataField) {
    U16(out, w.type);
    out.U16(w.flags);
    out.U16(w.anchor);
    out.U16(w.pivot);
    *typeDataField = out.ReserveU32();
    F32s(out, w.transform, 10);
    out.F32(w.width);
    out.F32(w.height);
    out.F32(w.alpha);
    out.Name(w.secondaryName, kMenuNameSize);
    out.Name(w.name, kMenuNameSize);
    U16(out, w.parent);
    out.U16(0);
}

}  // namespace

bool BuildMenuFile(const MenuFileDef& def, std::string* bytes, std::string* error) {
    if (!CheckMenu(def, error)) return false;
    ByteWriter out;
    out.U32(0);
    out.U32(kMenuFileVersion);
    // The first two fields take 8 bytes, so this padding puts the material table's offset exactly
    // at kMenuMaterialTable.
    out.Zeros(kMenuMaterialTable - 8);
    size_t materialTable = out.ReserveU32();
    out.U32(static_cast<uint32_t>(def.materials.size()));
    size_t widgetTable = out.ReserveU32();
    out.U32(static_cast<uint32_t>(def.widgets.size()));
    size_t animationTable = out.ReserveU32();
    out.U32(static_cast<uint32_t>(def.animations.size()));
    size_t fontTable = out.ReserveU32();
    out.U32(static_cast<uint32_t>(def.fonts.size()));

    // The records side by side, each written with its texture and parameter
    // tables behind it and copied into the table at the end.
    size_t materials = out.Position();
    out.PatchU32(materialTable, static_cast<uint32_t>(materials));
    // Holds the place of the contiguous table. WriteMaterialRecord puts tables behind each record,
    // so its records cannot lie side by side by themselves.
    out.Zeros(kMenuMaterialRecordSize * def.materials.size());
    std::vector<size_t> writtenMaterials;
    for (const MaterialRecordDef& material : def.materials)
        writtenMaterials.push_back(WriteMaterialRecord(out, material));

    out.Align(4);
    out.PatchU32(widgetTable, static_cast<uint32_t>(out.Position()));
    std::vector<size_t> typeDataFields(def.widgets.size());
    for (size_t i = 0; i < def.widgets.size(); ++i) WriteDefinition(out, def.widgets[i], &typeDataFields[i]);
    std::vector<size_t> navigationFields(def.widgets.size());
    for (size_t i = 0; i < def.widgets.size(); ++i) {
        // Groups have no type data, so their offset field is left unpatched.
        if (def.widgets[i].type == kWidgetGroup) continue;
        out.PatchU32(typeDataFields[i], static_cast<uint32_t>(out.Position()));
        WriteTypeData(out, def.widgets[i], &navigationFields[i]);
    }
    for (size_t i = 0; i < def.widgets.size(); ++i) {
        // Only buttons and sliders have a field here. One with no navigation entries still gets an
        // offset, next to its count of 0.
        if (navigationFields[i] == 0) continue;
        out.PatchU32(navigationFields[i], static_cast<uint32_t>(out.Position()));
        for (const MenuNavigationDef& entry : def.widgets[i].navigation) {
            out.U8(static_cast<uint8_t>(entry.direction));
            out.U8(static_cast<uint8_t>(entry.action));
            out.U8(0);
            out.U8(static_cast<uint8_t>(entry.argument));
        }
    }

    out.Align(4);
    out.PatchU32(animationTable, static_cast<uint32_t>(out.Position()));
    std::vector<size_t> dataFields;
    std::vector<size_t> bindingFields;
    for (const MenuAnimationDef& animation : def.animations) {
        out.Name(animation.name, kMenuNameSize);
        // Both offsets wait for later loops, so that the animation records stay next to each
        // other.
        dataFields.push_back(out.ReserveU32());
        bindingFields.push_back(out.ReserveU32());
        out.U32(static_cast<uint32_t>(animation.bindings.size()));
        out.U32(0);
    }
    for (size_t i = 0; i < def.animations.size(); ++i) {
        out.PatchU32(bindingFields[i], static_cast<uint32_t>(out.Position()));
        for (const MenuBindingDef& binding : def.animations[i].bindings) {
            U16(out, binding.clip);
            U16(out, binding.widget);
            I8(out, binding.kind);
            out.U8(0);
        }
    }
    for (size_t i = 0; i < def.animations.size(); ++i) {
        if (!def.animations[i].hasData) continue;
        // Bindings are 6 bytes each and can leave the position unaligned. The alignment has to
        // come before BuildAnimData, which is told the position its block will have; nothing may
        // be written between that call and the block.
        out.Align(4);
        std::string data;
        if (!BuildAnimData(def.animations[i].data, out.Position(), &data, error)) return false;
        out.PatchU32(dataFields[i], static_cast<uint32_t>(out.Position()));
        out.Bytes(data);
    }

    // Font names are fixed-size fields written back to back, so the table needs no offsets of its
    // own.
    out.Align(4);
    out.PatchU32(fontTable, static_cast<uint32_t>(out.Position()));
    for (const std::string& font : def.fonts) out.Name(font, kMenuNameSize);

    *bytes = out.Data();
    // Copies each finished record into its place in the table. The offsets inside count from the
    // start of the file, so they still point at the right tables after the move, and replacing
    // equal lengths shifts nothing. This relies on kMenuMaterialRecordSize matching the 124 bytes
    // that WriteMaterialRecord puts before its tables.
    for (size_t i = 0; i < writtenMaterials.size(); ++i) {
        std::string record = bytes->substr(writtenMaterials[i], kMenuMaterialRecordSize);
        bytes->replace(materials + i * kMenuMaterialRecordSize, kMenuMaterialRecordSize, record);
    }
    return true;
}

// Nothing is written to the path unless the whole menu has been built.
bool WriteMenuFile(const std::string& path, const MenuFileDef& def, std::string* error) {
    std::string bytes;
    if (!BuildMenuFile(def, &bytes, error)) return false;
    ByteWriter out;
    out.Bytes(bytes);
    if (!out.WriteTo(path)) return Fail(error, "cannot write " + path);
    return true;
}
