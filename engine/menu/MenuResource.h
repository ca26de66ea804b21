#pragma once
// A menu file ("qzmenu", resource type 11): the materials a screen draws
// with, the definitions of its widget tree with their type data, its named
// animations with the widget properties they drive, and the fonts of its
// text. The resource keeps the file's bytes for its whole life (every Menu
// built from it reads the definitions again) and loads what the file names:
// materials' shaders and textures, embedded animations, nested menus and
// fonts, which arrive through the resource manager. A Menu copies what it
// needs, so one resource serves any number of menus.
//
// The file layout is in MenuFormat.h. Main thread only.

#include <cstddef>
#include <cstdint>

#include "engine/core/DynArray.h"
#include "engine/resource/Resource.h"

class AnimResource;
class DataBuffer;
class FontResource;
class Material;

class MenuResource : public Resource {
public:
    explicit MenuResource(ResourceId id);
    // Releases every material, animation, nested menu and font, then the file.
    ~MenuResource() override;

    // Keeps the buffer, checks the whole file, then builds the materials,
    // the embedded animations (records of one name share one), the fonts
    // and the nested menus' loads, and marks the resource loaded. Fatal:
    // "MenuResource: version mismatch (%d != %d)" (value read, 40); the
    // bounded copy's message for a name or text that fills its field;
    // "MenuResource: bad file %s (%s)" for a table, type data, navigation or
    // binding table, animation data or path outside the file, an index
    // outside its table, a parent not before its widget, a root that is not
    // a group, sub-menu or custom widget, a navigation target that is not a
    // button or slider, bindings without animation data, and a nested menu
    // that is this file or not a menu file; the animation's and the
    // materials' own messages for their bad blocks.
    void Load(DataBuffer* buffer) override;
    // The materials (shaders and textures), the animations, the nested menus
    // (with what they hold) and the fonts are all loaded. Fatal "MenuResource:
    // menus nested deeper than %d in %s" for a chain of nested menus that
    // closes on itself.
    bool IsReady() override;

    // Registers type 11 for "qzmenu" (the menu system's start does it).
    static void RegisterType();
    static void UnregisterType();
    static Resource* Create(ResourceId id);
    // ResourceManager::Load of the path: at once, with a reference for the
    // caller, possibly still loading.
    static MenuResource* Load(const char* path);
    // The same parse as Load for bytes the caller keeps alive, without the
    // size accounting and without a reference on a buffer.
    void LoadFromBuffer(const uint8_t* data, size_t size);
    // A menu resource named "auto", embedded in the resource being loaded,
    // from a copy of the bytes.
    static MenuResource* LoadFromMemory(const void* data, size_t size);

    // The name of the resource's record: the file name as listed.
    const char* GetName();

    int GetWidgetCount() const;
    // Definition or record index; the caller keeps it below the count.
    const uint8_t* GetWidgetDefinition(int index) const;
    int GetAnimationCount() const;
    const uint8_t* GetAnimationRecord(int index) const;
    // The first byte of the file, from which every offset counts.
    const uint8_t* GetFileData() const { return fileData; }
    size_t GetFileSize() const { return m_fileSize; }

    DynArray<Material*> materials;       // a reference on each, in file order
    DynArray<AnimResource*> animations;  // one per record: a reference, or null without data
    DynArray<MenuResource*> subMenus;    // one per sub-menu definition, in file order
    DynArray<FontResource*> fonts;       // a reference on each
    DataBuffer* fileBuffer = nullptr;    // holds a reference
    const uint8_t* fileData = nullptr;

private:
    void Parse(const uint8_t* data, size_t size);
    uint32_t HeaderField(size_t offset) const;
    bool IsReadyAtDepth(int depth);

    size_t m_fileSize = 0;
};
