#pragma once
// A beat library (".beatlib", resource type 103): named beat templates, one
// per record of the file, made by the beat type factory, and optionally an
// effects resource whose effects every template may play. The library owns
// its templates; live instances of them must be gone before it is unloaded.
// The file is read whole and parsed at once: nothing keeps a pointer into
// its bytes. Main thread only.

#include <cstdint>

#include "engine/core/DynArray.h"
#include "engine/resource/Resource.h"
#include "game/beats/BeatLibraryFormat.h"

class BeatTemplate;
class DataBuffer;
class EffectsResource;

struct BeatLibraryEntry {
    char name[kBeatLibraryNameSize];
    BeatTemplate* beatTemplate;  // owned by the library
};

class BeatLibraryResource : public Resource {
public:
    // Empty; adds its own size to the statistics.
    explicit BeatLibraryResource(ResourceId resourceId);
    // Deletes every template, then drops the effects.
    ~BeatLibraryResource() override;

    // The create function of type 103.
    static Resource* Create(ResourceId resourceId);

    // The file may lie in the shared read buffer.
    uint32_t GetLoadFlags() override { return 1; }
    // Checks the whole file, then loads the effects by name (when the file
    // names them) and makes one entry per record in order, each template
    // given the effects and, but for types 4, 5 and 22, its three effect
    // names. Fatal: "BeatLibraryResource: version mismatch (%d != 23)";
    // "BeatLibrary: unsupported beat type %d"; "BeatLibraryResource: bad
    // file %s (...)" for a header, record table or data block outside the
    // file, an effects name not ending inside it, a template name, scene
    // list, effect name or menu name not ending inside its field, or an
    // effects name naming another kind of resource.
    void Load(DataBuffer* data) override;

    // The name of the resource's record, for messages.
    const char* GetName();
    int GetEntryCount() const { return m_entries.Num(); }
    const BeatLibraryEntry& GetEntry(int index) const { return m_entries[index]; }
    // The effects resource of the library, or null.
    EffectsResource* GetEffects() const { return m_effects; }

private:
    DynArray<BeatLibraryEntry> m_entries;
    EffectsResource* m_effects = nullptr;  // one reference, or null
};

// Registers type 103 for the extension "beatlib" (game start-up), and takes it out (shutdown).
void RegisterBeatLibraryResourceType();
void UnregisterBeatLibraryResourceType();

namespace BeatLibrary {

// The first entry, in record order, whose name equals name ignoring case; null when none (or no library).
const BeatLibraryEntry* FindEntry(const BeatLibraryResource* library, const char* name);

}  // namespace BeatLibrary
