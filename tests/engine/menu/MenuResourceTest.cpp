// Menu files: the writer's layout, the resource's tables and shared
// animations, the checks every table, index and name goes through, and the
// menu type's registration.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/anim/AnimClip.h"
#include "engine/core/ByteOrder.h"
#include "engine/resource/ResourceType.h"
#include "tests/engine/menu/MenuTestSupport.h"

namespace {

// The tests build one sample menu in memory with the project's writer, then use it three ways: its
// raw bytes are read back at literal offsets, it is loaded as a resource, and it is damaged one
// patch at a time to see the loader refuse it. The remaining tests go through the resource manager
// on a temporary data directory, covering type registration, nested menus and nesting loops. The
// byte helpers do no bounds checks and return pointers or offsets into the caller's string, so
// that string has to stay alive and unchanged while they are used.
const uint8_t* At(const std::string& bytes, size_t offset) {
    return reinterpret_cast<const uint8_t*>(bytes.data()) + offset;
}

// The single curve climbs from 0 to 1 over the clip's length, so a length of 30 gives the keys (0,
// 0) and (30, 1). Having exactly one clip matters to the refusal cases: clip index 1 is already
// out of range.
AnimFileDef OneClip(int32_t length) {
    AnimFileDef anim;
    anim.curves = {LineCurve(0.0f, 1.0f, length)};
    AnimClipDef clip;
    clip.name = "alpha";
    clip.type = 1;
    clip.curve = 0;
    clip.length = length;
    anim.clips = {clip};
    return anim;
}

// A root group holding a button that moves the focus down to a slider, a
// text label and an unregistered custom widget; "intro" and "idle" animate
// the button, "intro" again shares the first one's data, "still" has none.
MenuFileDef Sample() {
    // The order of the pushes fixes the widget indexes that the tests use as literals: 0 root, 1
    // button, 2 slider, 3 text, 4 custom. Inserting a widget earlier would shift them and break
    // the offsets and the expected messages.
    MenuFileDef def;
    def.widgets.push_back(WidgetOf(kWidgetGroup, "root", -1));
    MenuWidgetDef button = WidgetOf(kWidgetButton, "play", 0);
    button.navigation = {{3, 2, 2}, {1, 1, -7}};
    button.states[2].text = "Play";
    button.fontName = "Fonts/hitchcock";
    button.textSize = 24.0f;
    button.eventCode = 12;
    button.textAlignment = 4;
    button.imageAlignment = 9;
    button.imageFit = 1;
    def.widgets.push_back(button);
    MenuWidgetDef slider = WidgetOf(kWidgetSlider, "volume", 0);
    def.widgets.push_back(slider);
    MenuWidgetDef text = WidgetOf(kWidgetText, "title", 0);
    text.text = "Zintaro";
    text.textPixels = 30.0f;
    text.layoutMode = 2;
    text.alignment = 6;
    def.widgets.push_back(text);
    MenuWidgetDef custom = WidgetOf(kWidgetCustom, "list", 0);
    custom.className = "NoSuchClass";
    custom.classData = "xyz";
    def.widgets.push_back(custom);
    MenuAnimationDef intro;
    intro.name = "intro";
    intro.hasData = true;
    intro.data = OneClip(30);
    // The first number is the clip and the second the widget, so this binds clip 0 to the button.
    intro.bindings = {{0, 1, 3}};
    // A full copy, data and bindings included; only the name differs, which is enough to make it a
    // separate animation resource.
    MenuAnimationDef idle = intro;
    idle.name = "idle";
    // Keeps the name "intro" as well, so it must resolve to the same resource as the first entry.
    MenuAnimationDef again = intro;
    MenuAnimationDef still;
    still.name = "still";
    def.animations = {intro, idle, again, still};
    return def;
}

// Follows two offsets: the header's widget table offset leads to the fixed-size definition, whose
// type data field holds the position of the block that depends on the widget's type. Both count
// from the start of the file.
size_t TypeData(const std::string& bytes, int widget) {
    size_t definition = GetU32(bytes, kMenuWidgetTable) + static_cast<size_t>(widget) * kWidgetDefinitionSize;
    return GetU32(bytes, definition + kWidgetTypeData);
}

}  // namespace

// The fields that are not struct-sized, where the format puts them.
TEST(MenuFileWriter, TypeDataLiesAtTheFormatsOffsets) {
    std::string bytes = MenuBytes(Sample());
    EXPECT_EQ(GetU32(bytes, kMenuVersion), 40u);
    size_t button = TypeData(bytes, 1);
    // The button block opens with 8 bytes for the navigation table's offset and count, then
    // 44-byte states with the text 12 bytes in. State 2's text is therefore at 8 + 88 + 12 = 108.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(At(bytes, button + 8 + 2 * 44 + 12))), "Play");
    // Four states of 44 bytes end at 8 + 176 = 184, where the font name begins; its 32 bytes lead
    // up to the text size at 216.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(At(bytes, button + 184))), "Fonts/hitchcock");
    EXPECT_EQ(ReadLEFloat(At(bytes, button + 216)), 24.0f);
    EXPECT_EQ(ReadLEI32(At(bytes, button + 220)), 12);
    EXPECT_EQ(bytes[button + 224], 4);
    EXPECT_EQ(bytes[button + 225], 9);
    EXPECT_EQ(bytes[button + 226], 1);
    size_t navigation = GetU32(bytes, button);
    EXPECT_EQ(GetU32(bytes, button + 4), 2u);
    // Read as little-endian bytes this is 03 02 00 02: the entry's first two numbers, a zero byte,
    // then the target in byte 3.
    EXPECT_EQ(GetU32(bytes, navigation), 0x02000203u);
    // Byte 3 of the second 4-byte entry. The target is a signed byte, so -7 is stored as 256 - 7 =
    // 0xF9.
    EXPECT_EQ(static_cast<uint8_t>(bytes[navigation + 7]), 0xF9);
    size_t text = TypeData(bytes, 3);
    EXPECT_EQ(ReadLEFloat(At(bytes, text + 88)), 30.0f);
    EXPECT_EQ(bytes[text + 108], 2);
    EXPECT_EQ(bytes[text + 109], 6);
    // The button's 227 bytes end where the next block starts.
    EXPECT_EQ(TypeData(bytes, 2), button + 227);
}

TEST_F(MenuTest, TheResourceHandsOutItsRecordsAndSharesAnimationsByName) {
    std::string bytes = MenuBytes(Sample());
    MenuResource* menu = LoadMenuBytes(bytes);
    EXPECT_EQ(menu->loaded, 1);
    EXPECT_STREQ(menu->GetName(), "Test.qzmenu");
    ASSERT_EQ(menu->GetWidgetCount(), 5);
    EXPECT_STREQ(reinterpret_cast<const char*>(menu->GetWidgetDefinition(3) + kWidgetName), "title");
    EXPECT_EQ(ReadLE16(menu->GetWidgetDefinition(4)), kWidgetCustom);
    ASSERT_EQ(menu->GetAnimationCount(), 4);
    EXPECT_STREQ(reinterpret_cast<const char*>(menu->GetAnimationRecord(1)), "idle");
    ASSERT_EQ(menu->animations.Num(), 4);
    ASSERT_NE(menu->animations[0], nullptr);
    // "idle" has the same contents as "intro", so this shows that sharing goes by name and not by
    // equal data.
    EXPECT_NE(menu->animations[1], menu->animations[0]);
    // The second "intro" is the first one again, not a second read.
    EXPECT_EQ(menu->animations[2], menu->animations[0]);
    EXPECT_EQ(menu->animations[3], nullptr);
    // LoadMenuBytes keeps the menu's id on the owner stack during the load, and the animations
    // made then must report that menu as their owner.
    EXPECT_EQ(menu->animations[0]->GetOwner(), menu);
    EXPECT_STREQ(menu->animations[0]->clips[0]->name, "alpha");
    EXPECT_EQ(menu->materials.Num(), 0);
    EXPECT_EQ(menu->subMenus.Num(), 0);
    EXPECT_TRUE(menu->IsReady());
    menu->Release();
}

// Zero records in a table is valid input, and with nothing to wait for the menu is ready at once.
TEST_F(MenuTest, AFileOfEmptyTablesLoads) {
    std::string bytes = MenuBytes(MenuFileDef());
    MenuResource* menu = LoadMenuBytes(bytes);
    EXPECT_EQ(menu->loaded, 1);
    EXPECT_EQ(menu->GetWidgetCount(), 0);
    EXPECT_EQ(menu->GetAnimationCount(), 0);
    EXPECT_TRUE(menu->IsReady());
    menu->Release();
}

// Each case changes one thing in a file that otherwise loads, and runs in its own child process
// because the refusal is a fatal error that ends the run. The expected text pins down which check
// fired, not just that one did.
TEST(MenuResourceFatal, BadFilesAreRefusedNamingTheFile) {
    const std::string good = MenuBytes(Sample());
    // These positions come from the good file and hold for the patched copies too, since a patch
    // overwrites bytes in place without moving anything.
    const size_t widgets = GetU32(good, kMenuWidgetTable);
    const size_t animations = GetU32(good, kMenuAnimationTable);
    const size_t button = TypeData(good, 1);
    const size_t text = TypeData(good, 3);
    const size_t custom = TypeData(good, 4);
    // Entries are 4 bytes, so the patched count 0x40000000 makes a table of exactly 2^32 bytes.
    // That product is 0 in 32 bits, so the case fails if the size check wraps.
    const size_t navigation = GetU32(good, button);
    // A binding starts with a 16-bit clip followed by a 16-bit widget. The patches use the first
    // invalid values, widget 5 of five and clip 1 of one, and also 0xFFFF for the clip.
    const size_t bindings = GetU32(good, animations + kMenuAnimationBindings);
    // Used to place blocks partly beyond the end: button data moved to size - 100 still starts
    // inside the file, but its 227 bytes run 127 past it.
    const size_t size = good.size();
    auto definition = [&](int widget, size_t field) { return widgets + widget * kWidgetDefinitionSize + field; };
    auto record = [&](int animation, size_t field) {
        return animations + animation * kMenuAnimationRecordSize + field;
    };
    const std::string prefix = "MenuResource: bad file Test.qzmenu (";
    std::string unterminated = good;
    // Fills the whole 32-byte field, terminator included. A reader that did not stop at the
    // field's end would run into the next field and report a longer name.
    std::memset(&unterminated[definition(2, kWidgetName)], 'v', 32);
    std::string longText = good;
    std::memset(&longText[text], 't', 64);
    std::string longClass = good;
    std::memset(&longClass[custom], 'c', 32);
    struct Case {
        std::string bytes;
        std::string message;
    } cases[] = {
        {PatchU32(good, 4, 39), "MenuResource: version mismatch (39 != 40)"},
        {PatchU32(good, 4, 41), "MenuResource: version mismatch (41 != 40)"},
        {good.substr(0, 70), prefix + "header outside the file)"},
        {PatchU32(good, kMenuWidgetTable + 4, 0x10000), prefix + "widget definitions outside the file)"},
        {PatchU32(good, kMenuMaterialTable + 4, 0x01000000u), prefix + "material records outside the file)"},
        {PatchU32(good, kMenuAnimationTable, static_cast<uint32_t>(size - 40)),
         prefix + "animation records outside the file)"},
        {PatchU32(good, kMenuFontTable + 4, 0x40000000u), prefix + "font records outside the file)"},
        {PatchU32(good, definition(1, kWidgetTypeData), static_cast<uint32_t>(size - 100)),
         prefix + "type data outside the file in widget 1)"},
        {PatchU16(good, definition(2, kWidgetParent), 2), prefix + "parent not before widget 2)"},
        {PatchU16(good, definition(3, kWidgetParent), 0xFFFF),
         prefix + "root of a type that needs a parent in widget 3)"},
        {PatchU32(good, button + 4, 0x40000000u), prefix + "navigation table outside the file in widget 1)"},
        {PatchU8(good, navigation + 3, 9), prefix + "navigation target out of range in widget 1)"},
        {PatchU8(good, navigation + 3, 0x80), prefix + "navigation target out of range in widget 1)"},
        {PatchU8(good, navigation + 3, 3), prefix + "navigation target neither button nor slider in widget 1)"},
        {PatchU32(good, text + kTextFont, 0), prefix + "font index out of range in widget 3)"},
        {PatchU16(good, TypeData(good, 2) + kSliderMaterials + 2, 0),
         prefix + "material index out of range in widget 2)"},
        {PatchU32(good, record(3, kMenuAnimationBindingCount), 1),
         prefix + "bindings without animation data in animation 3)"},
        {PatchU32(good, record(0, kMenuAnimationData), static_cast<uint32_t>(size)),
         prefix + "animation data outside the file in animation 0)"},
        {PatchU32(good, record(1, kMenuAnimationBindingCount), 0x20000000u),
         prefix + "binding table outside the file in animation 1)"},
        {PatchU16(good, bindings + 2, 5), prefix + "binding widget out of range in animation 0)"},
        {PatchU16(good, bindings, 0xFFFF), prefix + "binding clip out of range in animation 0)"},
        {PatchU16(good, bindings, 1), prefix + "binding clip out of range in animation 0)"},
        // Names that fill their fields end as the bounded copy ends them, measured inside the field.
        {unterminated, "string: failed to copy string '" + std::string(32, 'v') + "' (32 < 32)"},
        {longText, "string: failed to copy string '" + std::string(64, 't') + "' (64 < 64)"},
        {longClass, "string: failed to copy string '" + std::string(32, 'c') + "' (32 < 32)"},
    };
    for (const Case& c : cases) {
        // The message doubles as the case's label, so a failure in the loop shows which patch
        // caused it.
        SCOPED_TRACE(c.message);
        ExpectMenuFatal([&] { LoadMenuBytes(c.bytes); }, c.message);
    }
}

TEST(MenuSystem, StartRegistersTheMenuTypeAndShutdownEmptiesTheRegistry) {
    TempDir temp;
    temp.WriteFile("data/Menus/Empty.qzmenu", MenuBytes(MenuFileDef()));
    std::string error;
    ASSERT_TRUE(WritePackageToc(temp.Join("data"), &error)) << error;
    InitFileRequests(PlatformConfig());
    ResourceManagerConfig config;
    StrCopyOrDie(config.resourceDir, temp.Join("data").c_str(), kPathSize);
    ResourceManager::Init(config);
    // Checked before the start so that the lookup below can only succeed through InitMenuSystem.
    EXPECT_EQ(ResourceManager::GetType(kMenuResourceType), nullptr);
    InitMenuSystem();
    ResourceType* type = ResourceManager::GetType(kMenuResourceType);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(ResourceManager::FindTypeForName("Menus/Empty.qzmenu"), type);
    Resource* resource = ResourceManager::LoadNow("Menus/Empty.qzmenu");
    // The generic load is given only a name; the cast shows that the type found for it created a
    // menu resource.
    EXPECT_NE(dynamic_cast<MenuResource*>(resource), nullptr);
    // Released while the menu type is still registered; the menu system then stops before the
    // resource manager it registered with.
    resource->Release();
    RegisterCustomWidget("ScrollBox", nullptr);
    ShutdownMenuSystem();
    EXPECT_EQ(ResourceManager::GetType(kMenuResourceType), nullptr);
    EXPECT_EQ(FindCustomWidgetFactory("ScrollBox"), nullptr);
    CancelFileRequests();
    ResourceManager::Shutdown();
}

TEST(MenuNesting, ReadinessWaitsForNestedMenus) {
    MenuFileDef inner;
    inner.widgets.push_back(WidgetOf(kWidgetGroup, "panel", -1));
    MenuFileDef outer;
    outer.widgets.push_back(WidgetOf(kWidgetGroup, "root", -1));
    MenuWidgetDef nested = WidgetOf(kWidgetSubMenu, "inner", 0);
    nested.path = "Menus/Inner.qzmenu";
    outer.widgets.push_back(nested);
    MenuDataDir data({{"Menus/Outer.qzmenu", outer}, {"Menus/Inner.qzmenu", inner}});
    // Returns as soon as the outer file is loaded, without waiting for the menus it names, which
    // is what lets the unready state be observed.
    MenuResource* menu = data.LoadAndWait("Menus/Outer.qzmenu");
    ASSERT_EQ(menu->subMenus.Num(), 1);
    // The nested file is queued behind the outer one.
    EXPECT_FALSE(menu->IsReady());
    data.Pump();
    EXPECT_EQ(menu->subMenus[0]->loaded, 1);
    EXPECT_STREQ(menu->subMenus[0]->GetName(), "Inner.qzmenu");
    EXPECT_TRUE(menu->IsReady());
    // The menu has to go before the test ends, because the destructor of data shuts the resource
    // manager down.
    menu->Release();
}

TEST(MenuNesting, AMenuInsideItselfIsFatal) {
    // The submenu is always widget 1, under the root, which is why the messages for a bad path
    // name that widget.
    auto nesting = [](const char* path) {
        MenuFileDef def;
        def.widgets.push_back(WidgetOf(kWidgetGroup, "root", -1));
        MenuWidgetDef nested = WidgetOf(kWidgetSubMenu, "nested", 0);
        nested.path = path;
        def.widgets.push_back(nested);
        return def;
    };
    // Direct self-nesting is refused while the file loads, so no readiness call is needed here.
    ExpectFatalRun(
        [&] {
            MenuDataDir data({{"Menus/Self.qzmenu", nesting("Menus/Self.qzmenu")}});
            data.LoadAndWait("Menus/Self.qzmenu");
        },
        "MenuResource: bad file Self.qzmenu (nested menu names its own file in widget 1)");
    // Neither file names itself, so the check for a menu's own file cannot see this loop. With
    // both loaded, following A, B, A and so on has no end, and the depth limit of 16 is what stops
    // it.
    ExpectFatalRun(
        [&] {
            MenuDataDir data(
                {{"Menus/A.qzmenu", nesting("Menus/B.qzmenu")}, {"Menus/B.qzmenu", nesting("Menus/A.qzmenu")}});
            MenuResource* menu = data.LoadAndWait("Menus/A.qzmenu");
            data.Pump();
            menu->IsReady();
        },
        "MenuResource: menus nested deeper than 16 in");
    // The directory holds no such animation file, so the refusal rests on the path's type and not
    // on the file's contents.
    ExpectFatalRun(
        [&] {
            MenuDataDir data({{"Menus/A.qzmenu", nesting("Anims/demo.qzanim")}});
            data.LoadAndWait("Menus/A.qzmenu");
        },
        "MenuResource: bad file A.qzmenu (nested menu Anims/demo.qzanim is not a menu file in widget 1)");
}
