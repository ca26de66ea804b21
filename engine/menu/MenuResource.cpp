/*
 * Turns the bytes of a menu file into a resource that other menus and screens can share. Load,
 * LoadFromBuffer and LoadFromMemory differ in who keeps the bytes alive, and all end in Parse,
 * which checks them once and then reads tables in place through fileData. Parse builds materials,
 * animations, fonts and nested menus, taking a reference for each entry that the destructor gives
 * back. Being loaded means that this file is parsed; IsReady also asks everything it refers to,
 * down through the nested menus.
 */
#include "engine/menu/MenuResource.h"

#include <cassert>
#include <cstring>

#include "engine/anim/AnimClip.h"
#include "engine/anim/AnimResource.h"
#include "engine/core/ByteOrder.h"
#include "engine/core/Str.h"
#include "engine/menu/MenuFileCheck.h"
#include "engine/menu/MenuFormat.h"
#include "engine/platform/os/DataBuffer.h"
#include "engine/platform/os/FatalError.h"
#include "engine/render/Material.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"
#include "engine/resource/ResourceType.h"
#include "engine/resource/ScopedResourceId.h"
#include "engine/text/FontResource.h"

namespace {

// What one material costs, and one animation or font entry, as the resource
// reports them.
constexpr int32_t kMaterialReportedSize = 432;
constexpr int32_t kEntryReportedSize = 4;

}  // namespace

MenuResource::MenuResource(ResourceId resourceId) : Resource(resourceId) {
    AddSize(kResourceMemoryMain, static_cast<int32_t>(sizeof(MenuResource)));
}

MenuResource::~MenuResource() {
    // A shared animation stands in the array once per record with a reference for each, so one
    // release per entry balances. Null entries come from records without data.
    for (Material* material : materials) material->Release();
    for (AnimResource* animation : animations)
        if (animation != nullptr) animation->Release();
    for (MenuResource* menu : subMenus) menu->Release();
    for (FontResource* font : fonts)
        if (font != nullptr) font->Release();
    // Null after LoadFromBuffer, where the caller owns the bytes.
    if (fileBuffer != nullptr) fileBuffer->Release();
}

Resource* MenuResource::Create(ResourceId resourceId) { return new MenuResource(resourceId); }

void MenuResource::RegisterType() {
    const char* const extensions[] = {"qzmenu"};
    ResourceManager::RegisterType(kMenuResourceType, Create, extensions, 1);
}

void MenuResource::UnregisterType() { ResourceManager::UnregisterType(kMenuResourceType); }

MenuResource* MenuResource::Load(const char* path) {
    Resource* resource = ResourceManager::Load(path);
    // The cast below relies on the path naming a menu file; a null result passes through to the
    // caller.
    assert(resource == nullptr || GetResourceIdType(resource->id) == kMenuResourceType);
    return static_cast<MenuResource*>(resource);
}

const char* MenuResource::GetName() { return GetDatabaseRecord()->name; }

// Reads through fileData without a test, so it is valid only once Parse has set it.
uint32_t MenuResource::HeaderField(size_t offset) const { return ReadLE32(fileData + offset); }

int MenuResource::GetWidgetCount() const {
    // Before the parse there are no widgets. The count follows its table's offset by 4 bytes, and
    // the file check keeps it at 32768 or less, so the cast to int loses nothing.
    return fileData != nullptr ? static_cast<int>(HeaderField(kMenuWidgetTable + 4)) : 0;
}

const uint8_t* MenuResource::GetWidgetDefinition(int index) const {
    return fileData + HeaderField(kMenuWidgetTable) + static_cast<size_t>(index) * kWidgetDefinitionSize;
}

int MenuResource::GetAnimationCount() const {
    return fileData != nullptr ? static_cast<int>(HeaderField(kMenuAnimationTable + 4)) : 0;
}

const uint8_t* MenuResource::GetAnimationRecord(int index) const {
    return fileData + HeaderField(kMenuAnimationTable) + static_cast<size_t>(index) * kMenuAnimationRecordSize;
}

void MenuResource::Load(DataBuffer* buffer) {
    AddSize(kResourceMemoryMain, static_cast<int32_t>(buffer->used));
    // fileData will point into this buffer, so the resource needs a reference of its own beside
    // the caller's.
    buffer->AddRef();
    fileBuffer = buffer;
    Parse(buffer->data, buffer->used);
}

void MenuResource::LoadFromBuffer(const uint8_t* data, size_t size) { Parse(data, size); }

MenuResource* MenuResource::LoadFromMemory(const void* data, size_t size) {
    ScopedResourceId scope("auto", kMenuResourceType, kScopedResourceIdEmbedded);
    MenuResource* menu = new MenuResource(scope.Get());
    DataBuffer* buffer = DataBuffer::Create(static_cast<uint32_t>(size));
    // The source may be null when the size is 0, which memcpy does not allow. Empty input then
    // goes on to Parse, where it fails the header check.
    if (size > 0) std::memcpy(buffer->data, data, size);
    buffer->used = static_cast<uint32_t>(size);
    // Unlike Load, this adds no reference: the menu takes over the buffer created here and
    // releases it in its destructor.
    menu->fileBuffer = buffer;
    menu->Parse(buffer->data, buffer->used);
    return menu;
}

void MenuResource::Parse(const uint8_t* data, size_t size) {
    const char* name = GetName();
    ReadResult check = CheckMenuData(data, size);
    // Every offset, count and name below is used without another range test, so nothing may be
    // read from the tables before this.
    if (!check.Ok()) FailBadFile("MenuResource", name, check);
    // HeaderField and the accessors used below read through this pointer, so it is set before the
    // first of them.
    fileData = data;
    m_fileSize = size;

    uint32_t materialTable = HeaderField(kMenuMaterialTable);
    uint32_t materialCount = HeaderField(kMenuMaterialTable + 4);
    materials.Reserve(static_cast<int>(materialCount));
    for (uint32_t i = 0; i < materialCount; ++i)
        materials.Append(Material::CreateFromRecord(
            data + materialTable + static_cast<size_t>(i) * kMenuMaterialRecordSize, data, size, name));
    AddSize(kResourceMemoryMain, kMaterialReportedSize * static_cast<int32_t>(materialCount));

    int animationCount = GetAnimationCount();
    animations.Reserve(animationCount);
    // Every record appends an entry, null when it has no data, so an entry's index is also its
    // record's index. The search for an earlier name depends on that.
    for (int i = 0; i < animationCount; ++i) {
        const uint8_t* record = GetAnimationRecord(i);
        uint32_t offset = ReadLE32(record + kMenuAnimationData);
        AnimResource* animation = nullptr;
        const char* animationName = reinterpret_cast<const char*>(record);  // terminated, as checked
        if (offset != 0) {
            // Records of one name share the first one's animation; its data
            // is not read again.
            for (int earlier = 0; earlier < i && animation == nullptr; ++earlier)
                if (animations[earlier] != nullptr &&
                    StrEqual(reinterpret_cast<const char*>(GetAnimationRecord(earlier)), animationName))
                    animation = animations[earlier];
            if (animation != nullptr)
                animation->AddRef();
            else
                animation = AnimResource::LoadEmbedded(animationName, data + offset, data, size);
            uint32_t bindings = ReadLE32(record + kMenuAnimationBindings);
            uint32_t count = ReadLE32(record + kMenuAnimationBindingCount);
            // Each record has its own binding table, so its clips are tested even when the
            // animation is shared. With three clips, 0 to 2 pass; negative ones were refused by
            // the file check.
            for (uint32_t b = 0; b < count; ++b) {
                int16_t clip = static_cast<int16_t>(ReadLE16(data + bindings + b * kAnimationBindingSize));
                if (clip >= animation->clips.Num())
                    FatalError("MenuResource: bad file %s (binding clip out of range in animation %d)", name, i);
            }
        }
        animations.Append(animation);
    }
    // Counts every record, including those that share an animation or have none.
    AddSize(kResourceMemoryMain, kEntryReportedSize * animationCount);

    uint32_t fontTable = HeaderField(kMenuFontTable);
    uint32_t fontCount = HeaderField(kMenuFontTable + 4);
    fonts.Reserve(static_cast<int>(fontCount));
    for (uint32_t i = 0; i < fontCount; ++i)
        fonts.Append(FontResource::Get(reinterpret_cast<const char*>(data + fontTable + i * kMenuFontRecordSize)));
    AddSize(kResourceMemoryMain, kEntryReportedSize * static_cast<int32_t>(fontCount));

    int widgetCount = GetWidgetCount();
    for (int i = 0; i < widgetCount; ++i) {
        const uint8_t* definition = GetWidgetDefinition(i);
        // Other widgets add nothing to subMenus, so its index is not a widget index: if widgets 2
        // and 7 are the sub-menus, they get entries 0 and 1.
        if (static_cast<int16_t>(ReadLE16(definition + kWidgetType)) != kWidgetSubMenu) continue;
        const char* path = reinterpret_cast<const char*>(data + ReadLE32(definition + kWidgetTypeData));
        ResourceType* type = ResourceManager::FindTypeForName(path);
        // Tested before loading because Load casts the resource to MenuResource with no more than
        // an assert.
        if (type == nullptr || type->typeId != kMenuResourceType)
            FatalError("MenuResource: bad file %s (nested menu %s is not a menu file in widget %d)", name, path, i);
        MenuResource* nested = Load(path);
        // Catches only a menu that names itself directly; a longer loop through other files shows
        // up as too much depth in IsReadyAtDepth.
        if (nested == this)
            FatalError("MenuResource: bad file %s (nested menu names its own file in widget %d)", name, i);
        subMenus.Append(nested);
    }
    // Comes last because IsReadyAtDepth walks the arrays as soon as the resource counts as loaded.
    SetLoaded();
}

bool MenuResource::IsReady() { return IsReadyAtDepth(0); }

bool MenuResource::IsReadyAtDepth(int depth) {
    // The outermost menu has depth 0, so 16 levels below it pass and the 17th is fatal.
    if (depth > kMenuMostNesting)
        FatalError("MenuResource: menus nested deeper than %d in %s", kMenuMostNesting, GetName());
    if (!loaded) return false;
    for (Material* material : materials)
        if (!material->IsLoaded()) return false;
    for (AnimResource* animation : animations)
        if (animation != nullptr && (!animation->loaded || !animation->IsReady())) return false;
    // An unloaded menu ends the walk before the recursion, so a loop is reported only once the
    // menus along it are loaded.
    for (MenuResource* menu : subMenus)
        if (!menu->loaded || !menu->IsReadyAtDepth(depth + 1)) return false;
    for (FontResource* font : fonts)
        if (font != nullptr && (!font->loaded || !font->IsReady())) return false;
    return true;
}
