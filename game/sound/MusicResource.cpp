/*
 * Loads a level's music and holds the references to the sound banks it needs. Load parses the
 * bytes with ReadMusicFile, then asks for a bank for each named group and for the chord ids in
 * use; the destructor gives the references back.
 */
#include "game/sound/MusicResource.h"

#include <set>

#include "engine/platform/os/DataBuffer.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"
#include "game/sound/MusicFileReader.h"
#include "game/sound/SoundGroup.h"

namespace {

const char kClassName[] = "Music Resource";

}  // namespace

MusicResource::MusicResource(ResourceId resourceId) : Resource(resourceId) {
    AddSize(kResourceMemoryMain, static_cast<int32_t>(sizeof(MusicResource)));
}

MusicResource::~MusicResource() {
    for (SoundBankResource* bank : m_soundGroups) ReleaseSoundBank(bank);
}

void MusicResource::Load(DataBuffer* data) {
    // Missing data becomes a null pointer with size 0, so it ends in the same bad-file report as a
    // file that is too short.
    const uint8_t* bytes = data != nullptr ? data->data : nullptr;
    size_t size = data != nullptr ? data->used : 0;
    ReadResult result = ReadMusicFile(bytes, size, m_contents);
    if (!result.Ok()) {
        ResourceRecord* record = GetDatabaseRecord();
        FailBadFile(kClassName, record != nullptr ? record->name : "", result);
    }

    m_soundGroups.Reserve(m_contents.groupNames.Num());
    for (const MusicGroupName& name : m_contents.groupNames) m_soundGroups.Append(LoadSoundGroupByName(name.text));

    for (const MusicChordTable& table : m_contents.chordTables)
        for (const MusicChord& chord : table.chords)
            AddSize(kResourceMemoryMain,
                    static_cast<int32_t>(sizeof(MusicChord) + chord.notes.Num() * sizeof(MusicNote)));

    // The set sorts the ids and drops repeats: sequences holding 3, 0, 3, 5 ask for C, Amin and
    // Bb2, in that order.
    std::set<int32_t> used;
    for (const MusicSection& section : m_contents.sections)
        for (uint32_t i = 0; i < section.sequenceLength; ++i) used.insert(section.sequence[i]);
    for (int32_t chord : used)
        m_soundGroups.Append(chord >= 0 && chord < kChordCount ? LoadSoundGroupByName(GetChordName(chord)) : nullptr);
    SetLoaded();
}

Resource* CreateMusicResource(ResourceId id) { return new MusicResource(id); }

void RegisterMusicResourceType() {
    static const char* const kExtensions[] = {"mus"};
    ResourceManager::RegisterType(kMusicResourceType, CreateMusicResource, kExtensions, 1);
}

void UnregisterMusicResourceType() { ResourceManager::UnregisterType(kMusicResourceType); }
