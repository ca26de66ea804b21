#pragma once
// A level's layout file (".challenge", resource type 101): the music it
// plays, the tiles of its ground and rails, and every object placed on it.
// The file is parsed once when it is read; the tables are copied, so nothing
// points into the file's bytes. Loading it also loads, as dependencies, the
// level's music (held by the "music" pool) and the in-level menus its
// objects name. Main thread only.

#include <cstdint>

#include "engine/core/DynArray.h"
#include "engine/resource/Resource.h"
#include "game/levels/ChallengeReader.h"

class DataBuffer;

class ChallengeResource : public Resource {
public:
    // Empty tables; adds its own size to the statistics.
    explicit ChallengeResource(ResourceId resourceId);
    // Frees the tables, then releases the menus and the music.
    ~ChallengeResource() override;

    // The create function of type 101.
    static Resource* Create(ResourceId resourceId);

    // The file gets a buffer of its own.
    uint32_t GetLoadFlags() override { return 0; }
    // Checks the whole file, copies the tables, loads each type-15 object's
    // menu "Menus/%s.qzmenu" (one per such object, duplicates included) and
    // the music "%s.mus" with the "music" pool current, then compares the
    // header's checksum (a mismatch only sets the modified flag). Fatal:
    // "ChallengeResource: version mismatch (%d != 16)" before anything else;
    // "ChallengeResource: bad file <name> (...)" for a header or table
    // outside the file, or a music or menu name not ending inside its field.
    void Load(DataBuffer* data) override;

    int GetTileCount() const { return m_tiles.Num(); }
    int GetObjectCount() const { return m_objects.Num(); }
    // Index 0 to count - 1, not checked. Objects may be changed in place
    // (the level's set-up numbers its gold).
    const ChallengeTile& GetTile(int index) const { return m_tiles[index]; }
    ChallengeObject& GetObject(int index) { return m_objects[index]; }
    const ChallengeObject& GetObject(int index) const { return m_objects[index]; }
    // The music named by the file, or null; the resource holds one reference.
    Resource* GetMusic() const { return m_music; }
    // The in-level menus in object order; one reference each.
    const DynArray<Resource*>& GetMenus() const { return m_menus; }
    // 1 when the stored checksum does not match the header.
    uint8_t IsModified() const { return m_modified; }

private:
    const char* GetName();

    DynArray<ChallengeTile> m_tiles;
    DynArray<ChallengeObject> m_objects;
    Resource* m_music = nullptr;
    DynArray<Resource*> m_menus;
    uint8_t m_modified = 0;
};

// Registers type 101 for the extension "challenge" (game start-up), and takes it out (shutdown).
void RegisterChallengeResourceType();
void UnregisterChallengeResourceType();
