/*
 * Walks the raw bytes of a menu file and stops at the first thing a later reader could not use.
 * CheckMenuData runs one MenuChecker over the bytes; its Check reads the header, proves that the
 * four tables fit, then visits the widgets, the animation records and the font names in that
 * order. Each step leans on the ones before it: the counts kept in members bound the index tests,
 * and NameAt and TypeOf read places whose range was proved earlier. A failing step stores its
 * reason in m_result and returns false, which its callers pass up unchanged.
 */
#include "engine/menu/MenuFileCheck.h"

#include <cstring>

#include "engine/core/ByteReader.h"
#include "engine/menu/MenuFormat.h"

namespace {

class MenuChecker {
public:
    MenuChecker(const uint8_t* data, size_t size) : m_data(data), m_size(size), m_bytes(data, size) {}

    bool Check();
    const ReadResult& Result() const { return m_result; }

private:
    bool Fits(uint64_t offset, uint64_t count, uint64_t recordSize) const {
        return TableFits(offset, count, recordSize, m_size);
    }
    // Returns false in every case, so a check can record its reason and leave in one return
    // statement.
    bool Fail(const ReadResult& result) {
        m_result = result;
        return false;
    }
    // Problems of a whole table pass ~0u as the index, which becomes -1 here and so names no
    // record.
    bool Bad(const char* what, uint32_t index) { return Fail(ReadResult::Bad(what, static_cast<int32_t>(index))); }
    // A name field of size bytes at offset, which the caller has checked to
    // lie in the file, must hold its terminator.
    bool NameAt(size_t offset, int size) {
        // The search stops at the field's end, so a 32-byte field holds at most 31 characters and
        // a terminator in the next field does not count.
        if (std::memchr(m_data + offset, 0, static_cast<size_t>(size)) != nullptr) return true;
        return Fail(ReadResult::NameTooLong(m_data + offset, size));
    }
    // Needs a widget below m_widgetCount and a widget table already known to fit. It reads the
    // type alone, so it also works for widgets that CheckWidget has not reached yet.
    int16_t TypeOf(uint32_t widget) const {
        ByteReader record = m_bytes.Record(m_widgets + static_cast<size_t>(widget) * kWidgetDefinitionSize, 2);
        return record.I16();
    }

    bool CheckWidget(uint32_t index);
    bool CheckNavigation(size_t typeData, uint32_t index);
    bool CheckAnimation(uint32_t index);

    const uint8_t* m_data;
    size_t m_size;
    ByteReader m_bytes;
    ReadResult m_result;
    // The counts are the exclusive upper bounds for indexes found in records, so Check fills them
    // before it visits any record.
    uint32_t m_materialCount = 0;
    uint32_t m_fontCount = 0;
    uint32_t m_widgets = 0;
    uint32_t m_widgetCount = 0;
    uint32_t m_animations = 0;
};

bool MenuChecker::Check() {
    ByteReader header = m_bytes.Record(0, kMenuHeaderSize);
    header.Name("header outside the file");
    header.Seek(kMenuVersion);
    uint32_t version = header.U32();
    // Eight consecutive fields follow from 44 to 75, an offset and a count for each table, so the
    // order of these reads is the file's order.
    header.Seek(kMenuMaterialTable);
    uint32_t materials = header.U32();
    m_materialCount = header.U32();
    m_widgets = header.U32();
    m_widgetCount = header.U32();
    uint32_t animations = header.U32();
    uint32_t animationCount = header.U32();
    uint32_t fonts = header.U32();
    m_fontCount = header.U32();
    // One test after all the reads covers them, and it comes before the first use of any value
    // read.
    if (header.Failed()) return Fail(header.Result());
    if (version != kMenuFileVersion) return Fail(ReadResult::VersionMismatch(version, kMenuFileVersion));

    if (!Fits(materials, m_materialCount, kMenuMaterialRecordSize))
        return Bad("material records outside the file", ~0u);
    if (!Fits(m_widgets, m_widgetCount, kWidgetDefinitionSize)) return Bad("widget definitions outside the file", ~0u);
    if (!Fits(animations, animationCount, kMenuAnimationRecordSize))
        return Bad("animation records outside the file", ~0u);
    if (!Fits(fonts, m_fontCount, kMenuFontRecordSize)) return Bad("font records outside the file", ~0u);
    // Indexes are 16-bit in the records that hold them.
    if (m_widgetCount > 0x8000u) return Bad("too many widget definitions", ~0u);

    for (uint32_t i = 0; i < m_widgetCount; ++i)
        if (!CheckWidget(i)) return false;
    // CheckAnimation finds its record through this member, so it has to be set before the loop.
    m_animations = animations;
    for (uint32_t i = 0; i < animationCount; ++i)
        if (!CheckAnimation(i)) return false;
    for (uint32_t i = 0; i < m_fontCount; ++i)
        if (!NameAt(fonts + static_cast<size_t>(i) * kMenuFontRecordSize, kMenuNameSize)) return false;
    return true;
}

// Relies on Check having proved that the whole widget table lies in the file, which puts both name
// fields in range. The type data sits elsewhere, so each case proves its own block before reading
// it.
bool MenuChecker::CheckWidget(uint32_t index) {
    size_t at = m_widgets + static_cast<size_t>(index) * kWidgetDefinitionSize;
    ByteReader record = m_bytes.Record(at, kWidgetDefinitionSize);
    int16_t type = record.I16();
    record.Seek(kWidgetTypeData);
    uint32_t typeData = record.U32();
    record.Seek(kWidgetParent);
    int16_t parent = record.I16();
    if (!NameAt(at + kWidgetSecondaryName, kMenuNameSize) || !NameAt(at + kWidgetName, kMenuNameSize)) return false;
    // Widget 5 may name parents 0 to 4. Parents therefore come first in file order, no chain of
    // parents can close on itself, and widget 0 has to be a root.
    if (parent >= 0 && static_cast<uint32_t>(parent) >= index) return Bad("parent not before widget", index);
    if (parent < 0 && type != kWidgetGroup && type != kWidgetSubMenu && type != kWidgetCustom)
        return Bad("root of a type that needs a parent in widget", index);

    ByteReader data = m_bytes.Record(typeData, m_size);
    switch (type) {
        case kWidgetImage: {
            if (!Fits(typeData, 1, kImageDataSize)) return Bad("type data outside the file in widget", index);
            if (data.U32() >= m_materialCount) return Bad("material index out of range in widget", index);
            return true;
        }
        case kWidgetButton: {
            if (!Fits(typeData, 1, kButtonDataSize)) return Bad("type data outside the file in widget", index);
            // The last state's text starts at 8 + 3 * 44 + 12 = 152 and ends at 184, where the
            // font name begins, so the size test above covers all these fields.
            for (int s = 0; s < kButtonStateCount; ++s)
                if (!NameAt(typeData + kButtonStates + s * kButtonStateSize + kButtonStateText, kMenuNameSize))
                    return false;
            if (!NameAt(typeData + kButtonFont, kMenuNameSize)) return false;
            return CheckNavigation(typeData, index);
        }
        case kWidgetText: {
            if (!Fits(typeData, 1, kTextDataSize)) return Bad("type data outside the file in widget", index);
            // The text field is 64 bytes long, twice the size of a name field.
            if (!NameAt(typeData, kTextFieldSize)) return false;
            data.Seek(kTextFont);
            int32_t font = data.I32();
            // A negative index passes because it selects the default font; the sign test also has
            // to come before the cast, which would make it a huge number.
            if (font >= 0 && static_cast<uint32_t>(font) >= m_fontCount)
                return Bad("font index out of range in widget", index);
            return true;
        }
        case kWidgetSlider: {
            if (!Fits(typeData, 1, kSliderDataSize)) return Bad("type data outside the file in widget", index);
            data.Seek(kSliderMaterials);
            for (int part = 0; part < 3; ++part) {
                // The three indexes lie next to each other, so each read moves on to the next
                // part; a negative one means that the part has no material.
                int16_t material = data.I16();
                if (material >= 0 && static_cast<uint32_t>(material) >= m_materialCount)
                    return Bad("material index out of range in widget", index);
            }
            return CheckNavigation(typeData, index);
        }
        case kWidgetSubMenu: {
            // The path has no fixed length, so its terminator may be anywhere up to the end of the
            // file. The offset is compared first, since the subtraction would wrap round for one
            // beyond the end.
            if (typeData >= m_size || std::memchr(m_data + typeData, 0, m_size - typeData) == nullptr)
                return Bad("nested menu path outside the file in widget", index);
            return true;
        }
        case kWidgetCustom: {
            // Only the class name is checked; the size of the data after it depends on the class.
            if (!Fits(typeData, 1, kCustomDataSize)) return Bad("type data outside the file in widget", index);
            return NameAt(typeData, kMenuNameSize);
        }
        default:
            // Groups have no type data; other types stop the menu's build.
            return true;
    }
}

// Serves buttons and sliders alike because both blocks begin with the table's offset and count.
// The caller has already proved that the block fits.
bool MenuChecker::CheckNavigation(size_t typeData, uint32_t index) {
    ByteReader data = m_bytes.Record(typeData, kNavigationCount + 4);
    uint32_t table = data.U32();
    uint32_t count = data.U32();
    if (!Fits(table, count, kNavigationEntrySize)) return Bad("navigation table outside the file in widget", index);
    ByteReader entries = m_bytes.Record(table, static_cast<size_t>(count) * kNavigationEntrySize);
    for (uint32_t e = 0; e < count; ++e) {
        entries.U8();
        uint8_t action = entries.U8();
        entries.U8();
        uint8_t argument = entries.U8();
        // Only focus moves carry a widget index. For other actions the argument is no index, and
        // 255 means no target.
        if (action != 2 || argument == kNavigationNoTarget) continue;
        // The argument is signed, so 200 becomes -56 and is refused, and no widget above 127 can
        // be a target.
        int target = static_cast<int8_t>(argument);
        if (target < 0 || static_cast<uint32_t>(target) >= m_widgetCount)
            return Bad("navigation target out of range in widget", index);
        int16_t type = TypeOf(static_cast<uint32_t>(target));
        if (type != kWidgetButton && type != kWidgetSlider)
            return Bad("navigation target neither button nor slider in widget", index);
    }
    return true;
}

bool MenuChecker::CheckAnimation(uint32_t index) {
    size_t at = m_animations + static_cast<size_t>(index) * kMenuAnimationRecordSize;
    if (!NameAt(at, kMenuNameSize)) return false;
    ByteReader record = m_bytes.Record(at + kMenuAnimationData, 12);
    uint32_t data = record.U32();
    uint32_t bindings = record.U32();
    uint32_t count = record.U32();
    // This proves only that the first byte lies in the file; the animation's own reader checks the
    // rest.
    if (data >= m_size) return Bad("animation data outside the file in animation", index);
    // Without an animation there are no clips to hold a binding's clip index against.
    if (data == 0 && count != 0) return Bad("bindings without animation data in animation", index);
    if (!Fits(bindings, count, kAnimationBindingSize)) return Bad("binding table outside the file in animation", index);
    ByteReader table = m_bytes.Record(bindings, static_cast<size_t>(count) * kAnimationBindingSize);
    for (uint32_t b = 0; b < count; ++b) {
        int16_t clip = table.I16();
        int16_t widget = table.I16();
        table.Skip(2);
        // Only the lower bound can be tested here; MenuResource::Parse tests the upper one against
        // the loaded clips.
        if (clip < 0) return Bad("binding clip out of range in animation", index);
        if (widget < 0 || static_cast<uint32_t>(widget) >= m_widgetCount)
            return Bad("binding widget out of range in animation", index);
    }
    return true;
}

}  // namespace

ReadResult CheckMenuData(const uint8_t* data, size_t size) {
    MenuChecker checker(data, size);
    // The returned flag can be dropped because a failure is also in the result, which keeps its
    // initial value when every check passes.
    checker.Check();
    return checker.Result();
}
