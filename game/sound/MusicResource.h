#pragma once
// A level's music file (resource type 4, "mus"): per mode level the stem
// event and the chord sequence, the chords with their notes, the per-level
// values, and the sound banks that must be loaded with it. The audio itself
// lives in those banks. The resource copies what it keeps, so the file's
// bytes may use the shared read buffer.

#include "engine/core/DynArray.h"
#include "engine/resource/Resource.h"
#include "game/sound/MusicData.h"

class SoundBankResource;

class MusicResource : public Resource {
public:
    // Empty: no groups, no chords, chord tables not loaded; adds its own size.
    explicit MusicResource(ResourceId id);
    // Releases every bank reference it holds (a null one is skipped).
    ~MusicResource() override;

    uint32_t GetLoadFlags() override { return 1; }
    // Reads the file (ReadMusicFile): a bad one is fatal, "Music Resource:
    // version mismatch (%d != %d)" or "Music Resource: bad file <name>
    // (<what>)". Then loads, in this order, the bank of every named sound
    // group, and one bank per chord id used by the six sequences in ascending
    // id, once each: the group named after the chord, or a null entry for an
    // id outside 0 to 5. A group the sound project lacks is fatal there.
    void Load(DataBuffer* data) override;

    const MusicFileContents& GetContents() const { return m_contents; }
    // Named groups, then chord groups; entries may be null.
    const DynArray<SoundBankResource*>& GetSoundGroups() const { return m_soundGroups; }

private:
    MusicFileContents m_contents;
    DynArray<SoundBankResource*> m_soundGroups;
};

Resource* CreateMusicResource(ResourceId id);
// Type 4 with the extension "mus", for the game's resource types; and its removal.
void RegisterMusicResourceType();
void UnregisterMusicResourceType();
