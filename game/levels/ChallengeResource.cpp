/*
 * Turns a challenge file's bytes into the tile and object tables, then loads the other resources
 * the file names. Load runs the whole check first, copies both tables, walks the copied objects
 * for menus, loads the music and only then compares the checksum and marks the resource loaded.
 * The references taken on the way are held until the destructor gives them back.
 */
#include "game/levels/ChallengeResource.h"

#include "engine/core/Str.h"
#include "engine/platform/os/DataBuffer.h"
#include "engine/resource/ResourceCache.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"
#include "game/levels/GameResourcePools.h"

namespace {

constexpr char kClassName[] = "ChallengeResource";
constexpr int kMusicPool = 1;
constexpr int kMenuPathSize = 64;
// Room for every music name the field can hold and its extension.
constexpr int kMusicPathSize = static_cast<int>(kChallengeMusicNameSize) + 4;

}  // namespace

ChallengeResource::ChallengeResource(ResourceId resourceId) : Resource(resourceId) {
    AddSize(kResourceMemoryMain, static_cast<int32_t>(sizeof(ChallengeResource)));
}

ChallengeResource::~ChallengeResource() {
    m_tiles.Clear();
    m_objects.Clear();
    // Load takes one reference per appended menu, so a menu named by two objects is released twice
    // here.
    for (Resource* menu : m_menus) menu->Release();
    if (m_music != nullptr) m_music->Release();
    m_music = nullptr;
    m_menus.Clear();
}

Resource* ChallengeResource::Create(ResourceId resourceId) { return new ChallengeResource(resourceId); }

const char* ChallengeResource::GetName() { return GetDatabaseRecord()->name; }

void ChallengeResource::Load(DataBuffer* data) {
    // A null buffer goes on as null bytes of size 0, so Check gives the verdict in that case too.
    const uint8_t* bytes = data != nullptr ? data->data : nullptr;
    size_t size = data != nullptr ? data->used : 0;
    ChallengeFile file(bytes, size);
    ReadResult check = file.Check();
    // The counts read below size both tables, so nothing may be read from the header until this
    // has passed.
    if (!check.Ok()) FailBadFile(kClassName, GetName(), check);
    ChallengeHeader header = file.ReadHeader();

    m_tiles.Reserve(static_cast<int>(header.tileCount));
    for (uint32_t i = 0; i < header.tileCount; ++i) m_tiles.Append(file.ReadTile(header, i));
    AddSize(kResourceMemoryMain, static_cast<int32_t>(header.tileCount * kChallengeTileSize));
    m_objects.Reserve(static_cast<int>(header.objectCount));
    for (uint32_t i = 0; i < header.objectCount; ++i) m_objects.Append(file.ReadObject(header, i));

    for (const ChallengeObject& object : m_objects) {
        if (object.params.type != kChallengeMenuObjectType) continue;
        char menuName[kChallengeObjectMenuNameSize + 1];
        GetChallengeMenuName(object.params, menuName);
        // An empty name adds no entry, so positions in m_menus don't line up with positions in
        // m_objects.
        if (menuName[0] == '\0') continue;
        char path[kMenuPathSize];
        StrFormat(path, kMenuPathSize, "Menus/%s.qzmenu", menuName);  // a longer name is cut
        m_menus.Append(ResourceManager::Load(path));
    }
    AddSize(kResourceMemoryMain, static_cast<int32_t>(header.objectCount * kChallengeObjectSize));

    if (header.musicName[0] != '\0') {
        // The pool is current for the music load only; the menus above are loaded outside this
        // scope.
        ResourceCacheScope scope(GetGameResourcePool(kMusicPool));
        char path[kMusicPathSize];
        // After a good Check the name has at most kChallengeMusicNameSize - 1 characters, so with
        // ".mus" and the terminator it just fits and is not cut.
        StrFormat(path, kMusicPathSize, "%s.mus", header.musicName);
        m_music = ResourceManager::Load(path);
    }

    m_modified = file.ComputeChecksum() != header.checksum ? 1 : 0;
    SetLoaded();
}

void RegisterChallengeResourceType() {
    const char* const extensions[] = {"challenge"};
    ResourceManager::RegisterType(kChallengeResourceType, ChallengeResource::Create, extensions, 1);
}

void UnregisterChallengeResourceType() { ResourceManager::UnregisterType(kChallengeResourceType); }
