// Challenge files (".challenge"): the resource's load, as the resource
// manager runs it, with no music or menu types registered so that a file
// naming one ends in the resource manager's own fatal error. A file the
// check passes must load with tables of the header's counts, each object's
// name terminated; every other must end in a clean fatal error.

#include <cstring>
#include <vector>

#include "authoring/ChallengeWriter.h"
#include "engine/platform/os/DataBuffer.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"
#include "engine/resource/ScopedResourceId.h"
#include "fuzz/FuzzTarget.h"
#include "game/levels/ChallengeReader.h"
#include "game/levels/ChallengeResource.h"
#include "tools/mkdata/DemoLevels.h"

namespace {

void CheckLoaded(const ChallengeResource& challenge, const ChallengeFile& file) {
    ChallengeHeader header = file.ReadHeader();
    if (challenge.GetTileCount() != static_cast<int>(header.tileCount)) FuzzFinding();
    if (challenge.GetObjectCount() != static_cast<int>(header.objectCount)) FuzzFinding();
    int64_t sum = 0;
    for (int i = 0; i < challenge.GetTileCount(); ++i) sum += challenge.GetTile(i).x;
    for (int i = 0; i < challenge.GetObjectCount(); ++i) {
        const ChallengeObject& object = challenge.GetObject(i);
        if (std::memchr(object.name, 0, sizeof object.name) == nullptr) FuzzFinding();
        sum += static_cast<int64_t>(object.x) + object.params.type;
    }
    (void)sum;
    if (challenge.IsModified() != (file.ComputeChecksum() != header.checksum ? 1 : 0)) FuzzFinding();
}

void Feed(const uint8_t* data, size_t size) {
    static bool started = false;
    if (!started) {
        ResourceManager::GetDatabase().Init(16);
        started = true;
    }
    std::vector<uint8_t> copy(data, data + size);
    DataBuffer* buffer = DataBuffer::Wrap(copy.data(), static_cast<uint32_t>(copy.size()));
    ScopedResourceId scope("fuzz.challenge", kChallengeResourceType, kScopedResourceIdTransient);
    auto* challenge = new ChallengeResource(scope.Get());
    bool loaded = RunCatchingFatal([&] { challenge->Load(buffer); });
    ChallengeFile file(copy.data(), copy.size());
    // A good file that names music or a menu stops in the resource manager, which knows no such type here.
    bool names = false;
    if (file.Check().Ok()) {
        ChallengeHeader header = file.ReadHeader();
        names = header.musicName[0] != '\0';
        for (uint32_t i = 0; i < header.objectCount && !names; ++i) {
            ChallengeObject object = file.ReadObject(header, i);
            char menu[kChallengeObjectMenuNameSize + 1];
            GetChallengeMenuName(object.params, menu);
            names = object.params.type == kChallengeMenuObjectType && menu[0] != '\0';
        }
    }
    bool expected = file.Check().Ok() && !names;
    if (loaded != expected || (loaded && challenge->loaded == 0)) FuzzFinding();
    if (loaded) CheckLoaded(*challenge, file);
    // A load stopped part way holds only what it copied; the destructor frees it.
    challenge->Release();
    buffer->Release();
}

std::string Build(const ChallengeDef& def) {
    std::string bytes;
    std::string error;
    BuildChallengeFile(def, &bytes, &error);
    return bytes;
}

void Seeds(std::vector<FuzzSeed>& seeds) {
    seeds.push_back({"demo", Build(DemoLevelOneOne())});
    seeds.push_back({"empty", Build(ChallengeDef())});
    ChallengeDef menus = DemoLevelOneOne();
    ChallengeObjectDef prompt;
    prompt.name = "Prompt";
    prompt.params = TutorialPromptParams("", 1);
    menus.objects.push_back(prompt);
    seeds.push_back({"empty-menu", Build(menus)});
}

}  // namespace

ZINTARO_FUZZ_TARGET("challenge_fuzz", Feed, Seeds);
