// Beat libraries (".beatlib"): the whole-file check the loader makes before
// it builds anything, then every record and data block read as the loader
// reads them, with each scene name of every list inside its field. A file
// the check refuses must end the resource's load in a fatal error; one it
// passes that names no scene or effects to load is loaded whole, and every
// template answers its record's name and type and makes an instance.

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "authoring/BeatLibraryWriter.h"
#include "engine/platform/os/DataBuffer.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"
#include "engine/resource/ScopedResourceId.h"
#include "fuzz/FuzzTarget.h"
#include "game/beats/BeatInstance.h"
#include "game/beats/BeatLibraryReader.h"
#include "game/beats/BeatLibraryResource.h"
#include "game/beats/BeatSavedRequests.h"
#include "game/beats/BeatSpawnRequest.h"
#include "game/beats/BeatTemplate.h"
#include "game/beats/BeatTypeFactory.h"
#include "game/zavuzi/TextureMaterials.h"
#include "tools/mkdata/DemoBeats.h"

namespace {

// True when loading the checked file asks the resource manager for nothing.
bool LoadsNothing(const BeatLibraryFile& file) {
    BeatLibraryHeader header = file.ReadHeader();
    if (header.effectsName[0] != '\0') return false;
    BeatLibraryData block;
    DynArray<BeatSceneName> pieces;
    for (int i = 0; i < file.GetRecordCount(header); ++i) {
        BeatLibraryRecord record = file.ReadRecord(header, i);
        file.ReadData(record, block);
        for (int group = 0; group < kBeatLibraryGroupCount; ++group) {
            const char* list = block.sceneLists[group];
            SplitBeatSceneList(list, pieces);
            size_t length = std::strlen(list);
            for (const BeatSceneName& piece : pieces)
                if (piece.start < 0 || piece.length <= 0 || static_cast<size_t>(piece.start + piece.length) > length)
                    FuzzFinding();
            if (BeatTypeTakesSceneLists(record.type) && !pieces.IsEmpty()) return false;
        }
    }
    return true;
}

void UseLibrary(BeatLibraryResource* library, const BeatLibraryFile& file) {
    BeatLibraryHeader header = file.ReadHeader();
    if (library->GetEntryCount() != file.GetRecordCount(header)) FuzzFinding();
    for (int i = 0; i < library->GetEntryCount(); ++i) {
        BeatLibraryRecord record = file.ReadRecord(header, i);
        BeatTemplate* beatTemplate = library->GetEntry(i).beatTemplate;
        if (beatTemplate->GetType() != record.type || std::strcmp(beatTemplate->GetName(), record.name) != 0)
            FuzzFinding();
        const BeatLibraryEntry* found = BeatLibrary::FindEntry(library, record.name);
        if (found == nullptr || found > &library->GetEntry(i)) FuzzFinding();
        BeatSpawnRequest request;
        request.beatTemplate = beatTemplate;
        request.params = beatTemplate->GetParams();
        std::unique_ptr<BeatInstance> instance(beatTemplate->CreateInstance(0, request));
        if (instance == nullptr) FuzzFinding();
        float bounds[4];
        beatTemplate->GetBounds(bounds);
        instance->Update(1.0f / 60.0f);
    }
    ClearSavedBeatRequests();
}

void Feed(const uint8_t* data, size_t size) {
    static bool started = false;
    if (!started) {
        ResourceManager::GetDatabase().Init(16);
        // No renderer: loops are made without their rating materials.
        SetTextureMaterialMaker([](const char*) -> Material* { return nullptr; });
        started = true;
    }
    BeatLibraryFile file(data, size);
    bool sound = file.Check().Ok();
    if (sound && !LoadsNothing(file)) return;

    // Kept from input to input: a fresh copy of a large input costs more in
    // new pages than the load itself.
    static std::vector<uint8_t> copy;
    copy.assign(data, data + size);
    DataBuffer* buffer = DataBuffer::Wrap(copy.data(), static_cast<uint32_t>(copy.size()));
    ScopedResourceId scope("fuzz.beatlib", kBeatLibraryResourceType, kScopedResourceIdTransient);
    auto* library = new BeatLibraryResource(scope.Get());
    bool loaded = RunCatchingFatal([&] { library->Load(buffer); });
    if (loaded != sound) FuzzFinding();
    if (loaded) UseLibrary(library, file);
    library->Release();
    buffer->Release();
}

std::string Bytes(const BeatLibraryDef& def) {
    std::string bytes;
    std::string error;
    BuildBeatLibraryFile(def, &bytes, &error);
    return bytes;
}

void Seeds(std::vector<FuzzSeed>& seeds) {
    seeds.push_back({"demo-common", Bytes(DemoCommonBeats())});
    seeds.push_back({"demo-level1", Bytes(DemoLevel1Beats())});

    // One record of every supported type, each with the params its type keeps.
    BeatLibraryDef every;
    for (int32_t type = 1; type <= 96; ++type) {
        if (!BeatLibrary::IsSupportedType(type)) continue;
        BeatLibraryRecordDef record;
        record.name = "type" + std::to_string(type);
        record.type = type;
        record.sceneLists = {"none.yet", "", ";none.yet;", ""};
        record.width = 0.5f * static_cast<float>(type % 5);
        record.height = 1.0f;
        record.approachVelocity = {-2.0f, 0.0f};
        record.values = {0.5f, 0.0f};
        every.records.push_back(record);
    }
    every.records[0].params = BonkTriggerParams(0);
    every.records.push_back(every.records[1]);
    every.records.back().name = "Type2";
    BeatLibraryRecordDef menu;
    menu.name = "menu";
    menu.type = 15;
    menu.params = TutorialPromptParams("PauseMenu", 1);
    every.records.push_back(menu);
    BeatLibraryRecordDef shake;
    shake.name = "shake";
    shake.type = 12;
    shake.params = ShakeTriggerParams(0.5f, 4.0f, 0.25f);
    every.records.push_back(shake);
    BeatLibraryRecordDef end;
    end.name = "end";
    end.type = 30;
    end.params = EndSequenceParams(2, 5, 1);
    every.records.push_back(end);
    seeds.push_back({"every-type", Bytes(every)});

    BeatLibraryDef empty;
    seeds.push_back({"empty", Bytes(empty)});
}

}  // namespace

ZINTARO_FUZZ_TARGET("beatlib_fuzz", Feed, Seeds);
