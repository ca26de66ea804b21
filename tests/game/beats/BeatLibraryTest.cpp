// Beat libraries written with the project's writer: what a library loads
// into, the factory's class for every beat type id, and the refusal of a
// bad file before anything is built from it.

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "authoring/BeatLibraryWriter.h"
#include "engine/effects/EffectsFormat.h"
#include "engine/effects/EffectsResource.h"
#include "engine/platform/os/DataBuffer.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"
#include "game/beats/BeatLibraryReader.h"
#include "game/beats/BeatLibraryResource.h"
#include "game/beats/BeatTypeFactory.h"
#include "game/beats/BlockableBeats.h"
#include "game/beats/BossBeats.h"
#include "game/beats/BossThrownBeats.h"
#include "game/beats/CannonBeats.h"
#include "game/beats/CheckPointBeats.h"
#include "game/beats/HazardBeats.h"
#include "game/beats/JumpPadBeats.h"
#include "game/beats/KeyDoorBeats.h"
#include "game/beats/KickableBeats.h"
#include "game/beats/LateBossBeats.h"
#include "game/beats/LevelEndBeats.h"
#include "game/beats/LoopBeats.h"
#include "game/beats/ObstacleBeats.h"
#include "game/beats/PickupBeats.h"
#include "game/beats/SceneryBeats.h"
#include "game/beats/TriggerBeats.h"
#include "game/beats/TutorialPromptBeat.h"
#include "game/zavuzi/TextureMaterials.h"
#include "tests/engine/effects/EffectsTestSupport.h"
#include "tests/game/beats/BeatTestKit.h"
#include "tests/game/levels/LevelsTestSupport.h"
#include "tests/support/BytePatch.h"
#include "tests/support/FatalChild.h"

namespace {

// Beat libraries are built in memory, loaded, and the templates that come out compared with the
// definitions that went in. The usual path takes a BeatLibraryDef through the writer to a byte
// string and hands that string to a real BeatLibraryResource; damage is done to the string in
// between. The resource database is shared state and has to be initialised before such a load: the
// fixture does it for its own tests, and runs that are expected to end do it for themselves. The
// factory is also called directly, to compare the exact classes it makes.
std::string LibraryBytes(const BeatLibraryDef& def) {
    std::string bytes;
    std::string error;
    EXPECT_TRUE(BuildBeatLibraryFile(def, &bytes, &error)) << error;
    return bytes;
}

// Parses the bytes as the library named name, as the resource manager would.
BeatLibraryResource* LoadLibraryBytes(const std::string& bytes, const char* name = "bad.beatlib") {
    ResourceDatabase& database = ResourceManager::GetDatabase();
    // The library's id is made from the index of its database record, so the record is allocated
    // first. The refusal messages quote its name.
    ResourceRecord* record = database.AllocRecord(name);
    auto* library = new BeatLibraryResource(MakeResourceId(kBeatLibraryResourceType, database.GetIndex(record)));
    // The buffer is wrapped around the caller's bytes, so the string must stay alive through Load.
    // Its reference is given back as soon as Load returns, while the library goes to the caller,
    // who has to Release it.
    DataBuffer* data = DataBuffer::Wrap(const_cast<char*>(bytes.data()), static_cast<uint32_t>(bytes.size()));
    library->Load(data);
    data->Release();
    return library;
}

// The texts give the loader a scene list with one entry, empty ones, and one with two entries
// joined by a semicolon. The last effect name, Missing, is not in the effects file that the
// effects test writes.
BeatLibraryRecordDef Record(const char* name, int32_t type) {
    BeatLibraryRecordDef record;
    record.name = name;
    record.type = type;
    record.sceneLists = {"none.yet", "", "none.yet;none.yet", ""};
    record.effectNames = {"Spark", "Fountain", "Missing"};
    return record;
}

// The loaded library's template of that name.
const BeatTemplate* TemplateOf(const BeatLibraryResource* library, const char* name) {
    // An unknown name fails the expectation and yields null but does not stop the test, so callers
    // that dereference the result at once rely on the name being in the library.
    const BeatLibraryEntry* entry = BeatLibrary::FindEntry(library, name);
    EXPECT_NE(entry, nullptr) << name;
    return entry != nullptr ? entry->beatTemplate : nullptr;
}

// Offsets into a written library of the two records below, no effects name.
struct Layout {
    // Read from the header of a written library, so a layout holds only for strings with that same
    // table offset.
    size_t table;
    size_t RecordAt(int i) const { return table + static_cast<size_t>(i) * kBeatLibraryRecordSize; }
    // Follows the offset stored in the record instead of assuming where the blocks lie, so it has
    // to be called before that offset is damaged.
    size_t BlockAt(const std::string& bytes, int i) const {
        return GetU32(bytes, RecordAt(i) + kBeatLibraryDataOffsetAt);
    }
};

// The damage cases depend on this order. Gold at index 0 is a type that reads scene lists, and
// Menu at index 1 is type 15, whose params carry a menu name.
BeatLibraryDef TwoRecords(const std::string& effectsName) {
    BeatLibraryDef def;
    def.effectsName = effectsName;
    def.records = {Record("Gold", 18), Record("Menu", 15)};
    def.records[1].params = TutorialPromptParams("Pause", 1);
    return def;
}

// Overwrites bytes in place, so the length and the offsets of everything else stay as they were.
// Filling a whole text field removes its terminating zero, which is how a text is made too long.
// The range must lie inside the string, or replace would lengthen it.
std::string Filled(std::string bytes, size_t at, size_t count, char c) {
    bytes.replace(at, count, count, c);
    return bytes;
}

class BeatLibraryTest : public testing::Test {
protected:
    void SetUp() override { ResourceManager::GetDatabase().Init(64); }
    void TearDown() override { ResourceManager::GetDatabase().Clear(); }
};

}  // namespace

// Eight records go through one load and are compared with their definitions by index, so order and
// content are both covered. Gold and GOLD differ only in case and type, 18 and 21, which lets the
// lookup show which of the two it picks.
TEST_F(BeatLibraryTest, ALibraryLoadsIntoNamedTemplatesInRecordOrder) {
    BeatLibraryDef def;
    BeatLibraryRecordDef gold = Record("Gold", 18);
    gold.width = 2.0f;
    gold.height = 3.0f;
    gold.approachVelocity = {-3.0f, 0.5f};
    gold.params = GoldParams(7);
    BeatLibraryRecordDef bob = Record("Bob", 4);
    bob.values = {0.5f, 2.0f};
    BeatLibraryRecordDef hazard = Record("Hazard", 5);
    hazard.values = {0.25f, 4.0f};
    BeatLibraryRecordDef bounce = Record("Bounce", 22);
    bounce.values = {1.5f, 0.75f};
    BeatLibraryRecordDef shake = Record("Shake", 12);
    shake.approachVelocity = {9.0f, 9.0f};
    shake.params = ShakeTriggerParams(0.5f, 4.0f, 0.25f);
    BeatLibraryRecordDef bonk = Record("Bonk", 1);
    bonk.params = BonkTriggerParams(1);
    BeatLibraryRecordDef menu = Record("Menu", 15);
    menu.params = TutorialPromptParams("PauseMenu", 2);
    def.records = {gold, Record("GOLD", 21), bob, hazard, bounce, shake, bonk, menu};
    // The deleter calls Release because the resource is reference counted. It also runs when a
    // failed ASSERT leaves the test early.
    std::unique_ptr<BeatLibraryResource, void (*)(BeatLibraryResource*)> library(
        LoadLibraryBytes(LibraryBytes(def), "test.beatlib"), [](BeatLibraryResource* r) { r->Release(); });

    ASSERT_EQ(library->GetEntryCount(), 8);
    EXPECT_EQ(library->loaded, 1);
    // 52 bytes for the library and 316 for each of the 8 entries, 2580 in all. A change to what a
    // load accounts for has to change these figures too.
    EXPECT_EQ(library->sizes[kResourceMemoryMain], 52 + 8 * 316);
    for (int i = 0; i < 8; ++i) {
        EXPECT_STREQ(library->GetEntry(i).name, def.records[static_cast<size_t>(i)].name.c_str());
        EXPECT_STREQ(library->GetEntry(i).beatTemplate->GetName(), library->GetEntry(i).name);
        EXPECT_EQ(library->GetEntry(i).beatTemplate->GetType(), def.records[static_cast<size_t>(i)].type);
    }
    // Names are found ignoring case, the first of two that match.
    EXPECT_EQ(BeatLibrary::FindEntry(library.get(), "gOLD"), &library->GetEntry(0));
    // Bob is found in spite of its case, Gol finds nothing because a prefix is no match, and a
    // null library is answered with null.
    EXPECT_EQ(BeatLibrary::FindEntry(library.get(), "bob"), &library->GetEntry(2));
    EXPECT_EQ(BeatLibrary::FindEntry(library.get(), "Gol"), nullptr);
    EXPECT_EQ(BeatLibrary::FindEntry(nullptr, "Gold"), nullptr);

    // The box is centred on the placement x and stands on its y.
    float bounds[4];
    TemplateOf(library.get(), "Gold")->GetBounds(bounds);
    // The order is left, bottom, right, top. Width 2 gives -1 to 1 around x, and height 3 gives 0
    // to 3 above y.
    EXPECT_EQ(std::vector<float>(bounds, bounds + 4), (std::vector<float>{-1.0f, 0.0f, 1.0f, 3.0f}));
    const BeatTemplate* goldTemplate = TemplateOf(library.get(), "Gold");
    EXPECT_EQ(goldTemplate->GetApproachVelocity()[0], -3.0f);
    EXPECT_EQ(goldTemplate->GetApproachVelocity()[1], 0.5f);
    EXPECT_EQ(goldTemplate->GetParams().type, 18);
    EXPECT_EQ(goldTemplate->GetParams().GetInt(1), 7);
    EXPECT_EQ(goldTemplate->GetSpawnMode(), 0u);
    EXPECT_EQ(goldTemplate->HidesOnFreeze(), 1);
    // Triggers take their params but no approach velocity; the bonk trigger takes neither.
    const BeatTemplate* shakeTemplate = TemplateOf(library.get(), "Shake");
    EXPECT_EQ(shakeTemplate->GetApproachVelocity()[0], 0.0f);
    EXPECT_EQ(shakeTemplate->GetParams().GetFloat(2), 4.0f);
    // Params were written for this record, but the template still reports type -1, which shows
    // that they were not taken.
    EXPECT_EQ(TemplateOf(library.get(), "Bonk")->GetParams().type, -1);
    const BeatParams& menuParams = TemplateOf(library.get(), "Menu")->GetParams();
    EXPECT_EQ(menuParams.type, 15);
    // The menu name starts at byte 4. PauseMenu has 9 letters and fills bytes 4 to 12, its
    // terminating zero is at 13, and the second argument, 2, follows the 32-byte field at 4 + 32 =
    // 36.
    EXPECT_EQ(menuParams.GetByte(4), 'P');
    EXPECT_EQ(menuParams.GetByte(12), 'u');
    EXPECT_EQ(menuParams.GetByte(13), 0);
    EXPECT_EQ(menuParams.GetByte(36), 2);

    // The two values at 1764 and 1768 reach the bobbing and bouncing types.
    auto* bobTemplate = dynamic_cast<const BeatType04Template*>(TemplateOf(library.get(), "Bob"));
    auto* hazardTemplate = dynamic_cast<const BeatType05Template*>(TemplateOf(library.get(), "Hazard"));
    auto* bounceTemplate = dynamic_cast<const BeatType22Template*>(TemplateOf(library.get(), "Bounce"));
    ASSERT_TRUE(bobTemplate != nullptr && hazardTemplate != nullptr && bounceTemplate != nullptr);
    // The same two stored values serve as amplitude and period for types 4 and 5, but as bounce
    // height and bounce period for type 22.
    EXPECT_EQ(bobTemplate->GetAmplitude(), 0.5f);
    EXPECT_EQ(bobTemplate->GetPeriod(), 2.0f);
    EXPECT_EQ(hazardTemplate->GetAmplitude(), 0.25f);
    EXPECT_EQ(hazardTemplate->GetPeriod(), 4.0f);
    EXPECT_EQ(bounceTemplate->GetBounceHeight(), 1.5f);
    EXPECT_EQ(bounceTemplate->GetBouncePeriod(), 0.75f);

    // Without an effects name no template has effects, whatever names its record holds.
    EXPECT_EQ(library->GetEffects(), nullptr);
    // Each record does hold effect names, written by Record, so the -1 comes from the library
    // having no effects and not from empty names.
    for (int i = 0; i < library->GetEntryCount(); ++i) {
        BeatTemplate* beatTemplate = library->GetEntry(i).beatTemplate;
        EXPECT_EQ(beatTemplate->GetEffects(), nullptr);
        for (int slot = 0; slot < kBeatEffectSlotCount; ++slot) EXPECT_EQ(beatTemplate->GetEffectIndex(slot), -1);
    }
}

// Types 2, 1 and 18 look their names up in the library's effects, while 4, 5 and 22 hold the same
// effects but leave their slots at -1. Spark is effect 0 and Fountain effect 1 in the file written
// here, and Missing is not in it, so the slots are 0, 1, -1 for the first group and -1, -1, -1 for
// the second.
TEST(BeatLibraryEffects, EveryTemplateButTypes4And5And22GetsItsThreeEffectNames) {
    EffectsFileDef effects = OneEmitter(1, 0.0f, 1.0f);
    effects.effects = {{"Spark", {0}}, {"Fountain", {0}}, {"Burst", {0}}};
    BeatLibraryDef def;
    def.effectsName = "Effects/fx.qzefx";
    for (int32_t type : {2, 4, 5, 22, 1, 18})
        def.records.push_back(Record(("type" + std::to_string(type)).c_str(), type));
    LevelsDataDir data({{"Effects/fx.qzefx", EffectsBytes(effects)}, {"Gameplay/Beats/fx.beatlib", LibraryBytes(def)}});
    // Both types are registered before the load that needs them and unregistered after the inner
    // scope, once the resources have been released.
    EffectsResource::RegisterType();
    RegisterBeatLibraryResourceType();
    {
        CountingFlatMaterial flat;
        auto* library = static_cast<BeatLibraryResource*>(ResourceManager::Load("Gameplay/Beats/fx.beatlib"));
        // The library and the effects it names are looked at only after Pump, which lets the
        // pending loads finish.
        LevelsDataDir::Pump();
        ASSERT_EQ(library->loaded, 1);
        ASSERT_NE(library->GetEffects(), nullptr);
        EXPECT_EQ(library->GetEffects()->loaded, 1);
        for (int i = 0; i < library->GetEntryCount(); ++i) {
            BeatTemplate* beatTemplate = library->GetEntry(i).beatTemplate;
            int32_t type = beatTemplate->GetType();
            EXPECT_EQ(beatTemplate->GetEffects(), library->GetEffects()) << "type " << type;
            bool named = type != 4 && type != 5 && type != 22;
            const int32_t expected[3] = {named ? 0 : -1, named ? 1 : -1, -1};
            for (int slot = 0; slot < kBeatEffectSlotCount; ++slot)
                EXPECT_EQ(beatTemplate->GetEffectIndex(slot), expected[slot]) << "type " << type << ", slot " << slot;
        }
        EffectsResource* held = library->GetEffects();
        // The extra reference keeps the effects alive past the library's release, so that the
        // count can still be read. A count of 1 is this reference alone; more would mean that the
        // library or a template had kept its own.
        held->AddRef();
        library->Release();
        EXPECT_EQ(held->refCount, 1) << "the library and its templates let the effects go";
        held->Release();
    }
    UnregisterBeatLibraryResourceType();
    EffectsResource::UnregisterType();
}

// Each row is made and its classes compared, then the supported ids are counted to show that the
// table is complete, so a newly supported type needs a row here. Several ids share a template
// class, and type 5 shares its instance class with type 4.
TEST(BeatTypeFactory, EverySupportedIdMakesItsClassAndInstances) {
    struct Case {
        int32_t type;
        // Held by reference because type_info cannot be copied; the objects that typeid yields
        // last for the whole program.
        const std::type_info& templateClass;
        const std::type_info& instanceClass;
    } const cases[] = {
        {1, typeid(BeatType01Template), typeid(GenericBeatInstance)},
        {2, typeid(BeatType02Template), typeid(GenericBeatInstance)},
        {3, typeid(BeatType03Template), typeid(GenericBeatInstance)},
        {4, typeid(BeatType04Template), typeid(BeatType04Instance)},
        {5, typeid(BeatType05Template), typeid(BeatType04Instance)},
        {9, typeid(BeatType09Template), typeid(GenericBeatInstance)},
        {12, typeid(BeatType12Template), typeid(GenericBeatInstance)},
        {13, typeid(BeatType13Template), typeid(GenericBeatInstance)},
        {15, typeid(LevelMenuTemplate), typeid(GenericBeatInstance)},
        {18, typeid(BeatType18Template), typeid(GenericBeatInstance)},
        {19, typeid(BeatType19Template), typeid(GenericBeatInstance)},
        {20, typeid(BeatType20Template), typeid(GenericBeatInstance)},
        {21, typeid(BeatType21Template), typeid(GenericBeatInstance)},
        {22, typeid(BeatType22Template), typeid(BeatType22Instance)},
        {23, typeid(BeatType23Template), typeid(GenericBeatInstance)},
        {24, typeid(BeatTypes24To26Template), typeid(GenericBeatInstance)},
        {25, typeid(BeatTypes24To26Template), typeid(GenericBeatInstance)},
        {26, typeid(BeatTypes24To26Template), typeid(GenericBeatInstance)},
        {27, typeid(BeatTypes27To28Template), typeid(GenericBeatInstance)},
        {28, typeid(BeatTypes27To28Template), typeid(GenericBeatInstance)},
        {29, typeid(BeatType29Template), typeid(GenericBeatInstance)},
        {30, typeid(EndSequenceTemplate), typeid(GenericBeatInstance)},
        {31, typeid(CannonBaseTemplate), typeid(GenericBeatInstance)},
        {33, typeid(CheckPointTemplate), typeid(GenericBeatInstance)},
        {34, typeid(CheckPointCompanionTemplate), typeid(GenericBeatInstance)},
        {35, typeid(BeatTypes35To37Template), typeid(GenericBeatInstance)},
        {36, typeid(BeatTypes35To37Template), typeid(GenericBeatInstance)},
        {37, typeid(BeatTypes35To37Template), typeid(GenericBeatInstance)},
        {38, typeid(BeatType38Template), typeid(GenericBeatInstance)},
        {39, typeid(LoopTemplate), typeid(GenericBeatInstance)},
        {40, typeid(LoopTemplate), typeid(GenericBeatInstance)},
        {41, typeid(LoopTemplate), typeid(GenericBeatInstance)},
        {42, typeid(LoopTemplate), typeid(GenericBeatInstance)},
        {43, typeid(BeatTypes43To49Template), typeid(GenericBeatInstance)},
        {44, typeid(BeatTypes43To49Template), typeid(GenericBeatInstance)},
        {45, typeid(BeatTypes43To49Template), typeid(GenericBeatInstance)},
        {46, typeid(BeatTypes43To49Template), typeid(GenericBeatInstance)},
        {47, typeid(BeatTypes43To49Template), typeid(GenericBeatInstance)},
        {48, typeid(BeatTypes43To49Template), typeid(GenericBeatInstance)},
        {49, typeid(BeatTypes43To49Template), typeid(GenericBeatInstance)},
        {50, typeid(BeatTypes50To56Template), typeid(GenericBeatInstance)},
        {51, typeid(BeatTypes50To56Template), typeid(GenericBeatInstance)},
        {52, typeid(BeatTypes50To56Template), typeid(GenericBeatInstance)},
        {53, typeid(BeatTypes50To56Template), typeid(GenericBeatInstance)},
        {54, typeid(BeatTypes50To56Template), typeid(GenericBeatInstance)},
        {55, typeid(BeatTypes50To56Template), typeid(GenericBeatInstance)},
        {56, typeid(BeatTypes50To56Template), typeid(GenericBeatInstance)},
        {57, typeid(BeatType57Template), typeid(GenericBeatInstance)},
        {58, typeid(BeatType58Template), typeid(GenericBeatInstance)},
        {59, typeid(BeatType59Template), typeid(GenericBeatInstance)},
        {60, typeid(BeatType60Template), typeid(GenericBeatInstance)},
        {61, typeid(BeatType61Template), typeid(GenericBeatInstance)},
        {62, typeid(BeatType62Template), typeid(GenericBeatInstance)},
        {63, typeid(BeatType63Template), typeid(GenericBeatInstance)},
        {64, typeid(BeatType64Template), typeid(GenericBeatInstance)},
        {65, typeid(BeatType65Template), typeid(GenericBeatInstance)},
        {66, typeid(BossDepthDropTemplate), typeid(GenericBeatInstance)},
        {67, typeid(BeatType67Template), typeid(GenericBeatInstance)},
        {68, typeid(BeatType68Template), typeid(GenericBeatInstance)},
        {69, typeid(BeatType69Template), typeid(GenericBeatInstance)},
        {70, typeid(BeatType70Template), typeid(GenericBeatInstance)},
        {71, typeid(BeatType71Template), typeid(GenericBeatInstance)},
        {72, typeid(BeatType72Template), typeid(GenericBeatInstance)},
        {73, typeid(BeatType73Template), typeid(GenericBeatInstance)},
        {74, typeid(BeatType74Template), typeid(GenericBeatInstance)},
        {75, typeid(BeatType75Template), typeid(GenericBeatInstance)},
        {76, typeid(BeatType76Template), typeid(GenericBeatInstance)},
        {77, typeid(BeatType77Template), typeid(GenericBeatInstance)},
        {78, typeid(BeatType78Template), typeid(GenericBeatInstance)},
        {79, typeid(BeatType79Template), typeid(GenericBeatInstance)},
        {80, typeid(BeatType80Template), typeid(GenericBeatInstance)},
        {81, typeid(BeatType81Template), typeid(GenericBeatInstance)},
        {82, typeid(BeatType82Template), typeid(GenericBeatInstance)},
        {83, typeid(BeatType83Template), typeid(GenericBeatInstance)},
        {84, typeid(BeatType84Template), typeid(BeatTypes84To89Instance)},
        {85, typeid(BeatType85Template), typeid(BeatTypes84To89Instance)},
        {87, typeid(BeatType87Template), typeid(BeatTypes84To89Instance)},
        {88, typeid(BeatType88Template), typeid(BeatTypes84To89Instance)},
        {89, typeid(BeatType89Template), typeid(BeatTypes84To89Instance)},
        {90, typeid(BeatType90Template), typeid(BeatTypes90To94Instance)},
        {91, typeid(BeatType91Template), typeid(BeatTypes90To94Instance)},
        {92, typeid(BeatType92Template), typeid(BeatTypes90To94Instance)},
        {93, typeid(BeatType93Template), typeid(BeatTypes90To94Instance)},
        {94, typeid(BeatType94Template), typeid(BeatTypes90To94Instance)},
        {95, typeid(BeatType95Template), typeid(BeatType95Instance)},
        {96, typeid(BeatType96Template), typeid(BeatType96Instance)},
    };
    BeatLibraryRecord record = {};
    std::strcpy(record.name, "made");
    BeatLibraryData data = {};
    data.width = 1.0f;
    data.height = 1.0f;
    // Without a renderer: loops are made without their rating materials.
    SetTextureMaterialMaker([](const char*) -> Material* { return nullptr; });
    int supported = 0;
    for (const Case& c : cases) {
        record.type = c.type;
        EXPECT_TRUE(BeatLibrary::IsSupportedType(c.type)) << c.type;
        // Declared before the instance made from it, so the template is destroyed after the
        // instance.
        std::unique_ptr<BeatTemplate> made(BeatLibrary::CreateTemplate(record, data));
        EXPECT_EQ(made->GetType(), c.type);
        // typeid of the dereferenced pointer gives the class actually made, so a derived class in
        // its place fails too, which a dynamic_cast would let through.
        EXPECT_TRUE(typeid(*made) == c.templateClass) << "type " << c.type << " made " << typeid(*made).name();
        std::unique_ptr<BeatInstance> instance(made->CreateInstance(0, Placement(made.get(), 0.0f, 0.0f)));
        ASSERT_NE(instance, nullptr) << c.type;
        EXPECT_TRUE(typeid(*instance) == c.instanceClass) << "type " << c.type << " made " << typeid(*instance).name();
        ++supported;
    }
    int ids = 0;
    // The scan goes past both ends of the table, whose ids run from 1 to 96. The rows are distinct
    // and have just been found supported, so equal counts, 86 here, mean that no id in the range
    // is accepted without a row.
    for (int32_t type = -2; type <= 100; ++type) ids += BeatLibrary::IsSupportedType(type) ? 1 : 0;
    EXPECT_EQ(ids, supported) << "no other id is supported";
    SetTextureMaterialMaker(nullptr);
}

TEST(BeatTypeFactory, AnyOtherIdEndsLoadingNamingIt) {
    // These are the gaps between 1 and 96, the neighbours 0 and 97, and values far outside,
    // negative ones included.
    const int32_t ids[] = {0, 6, 7, 8, 10, 11, 14, 16, 17, 32, 86, 97, 1000, -1, INT_MIN};
    for (int32_t id : ids) {
        EXPECT_FALSE(BeatLibrary::IsSupportedType(id)) << id;
        BeatLibraryDef def;
        // A supported record comes first, so the load has to get past it and stop at the second.
        // The writer takes the odd id without complaint; refusing it is the loader's part.
        def.records = {Record("Fine", 2), Record("Odd", id)};
        std::string bytes = LibraryBytes(def);
        std::string message = "BeatLibrary: unsupported beat type " + std::to_string(id);
        ExpectFatalRun(
            [&] {
                ResourceManager::GetDatabase().Init(16);
                LoadLibraryBytes(bytes);
            },
            message);
    }
    // The factory refuses an id by itself as well, with no library in between. 86 lies in a gap
    // between the supported 85 and 87.
    ExpectFatalRun(
        [] {
            BeatLibraryRecord record = {};
            record.type = 86;
            BeatLibraryData data = {};
            BeatLibrary::CreateTemplate(record, data);
        },
        "BeatLibrary: unsupported beat type 86");
}

TEST(BeatLibraryFile, AnotherVersionIsRefused) {
    // Values both below and above are refused, up to the largest 32-bit one, so neither a minimum
    // nor a maximum version alone would pass this test.
    for (uint32_t version : {22u, 24u, 0u, 0xFFFFFFFFu}) {
        BeatLibraryDef def = TwoRecords("");
        def.version = version;
        std::string bytes = LibraryBytes(def);
        ExpectFatalRun(
            [&] {
                ResourceManager::GetDatabase().Init(16);
                LoadLibraryBytes(bytes);
            },
            "BeatLibraryResource: version mismatch");
    }
}

// Each damage to a written library ends loading with a message naming the
// class and the file, before any template is made.
TEST(BeatLibraryFile, EveryOffsetCountAndTextIsCheckedAgainstTheFile) {
    // The damage starts from two sound files. Only the one with an effects name can reach the
    // checks on that name and on the records' effect names, since the latter are not read without
    // it.
    const std::string plain = LibraryBytes(TwoRecords(""));
    const std::string withEffects = LibraryBytes(TwoRecords("fx.qzefx"));
    const Layout at{GetU32(plain, kBeatLibraryRecordTableAt)};
    const Layout fx{GetU32(withEffects, kBeatLibraryRecordTableAt)};
    const std::string bad = "BeatLibraryResource: bad file bad.beatlib ";
    // The header is 20 bytes, so 19 is one short, and the effects name follows at 20. A cut at 24
    // leaves four of its letters and no terminating zero. Filling from 20 to the end also ruins
    // the table and the blocks, yet the effects name is what gets reported, so it has to be
    // checked before them.
    struct Case {
        const char* what;
        // In a data block, group 0's list takes bytes 0 to 63 and group 3's takes 1088 to 1599.
        // The 32-byte effect names follow from 1600, so 1664 is the third one, 1600 + 2 * 32.
        std::string bytes;
        // The far offsets matter for 32-bit sums: 0xFFFFFFF0 plus a 32-byte name field wraps to
        // 0x10, and 0xFFFFFF00 plus 0x100 wraps to 0, so a check that adds first would let them
        // through. The largest count overflows in the same way once multiplied by the record size.
        // A block at size - 100 begins inside the file but does not fit in it.
        std::string message;
    } const cases[] = {
        {"a short header", plain.substr(0, 19), bad + "(header)"},
        {"no bytes", "", bad + "(header)"},
        {"the effects name cut off", withEffects.substr(0, 24), bad + "(effects name)"},
        {"the effects name to the end", Filled(withEffects, 20, withEffects.size() - 20, 'e'), bad + "(effects name)"},
        {"the table past the end", PatchU32(plain, kBeatLibraryRecordTableAt, static_cast<uint32_t>(plain.size())),
         bad + "(record table)"},
        {"the table far out", PatchU32(plain, kBeatLibraryRecordTableAt, 0xFFFFFFF0u), bad + "(record table)"},
        {"a count past the end", PatchU32(plain, kBeatLibraryRecordCountAt, 1000000), bad + "(record table)"},
        {"the largest count", PatchU32(plain, kBeatLibraryRecordCountAt, 0x7FFFFFFF), bad + "(record table)"},
        {"a block past the end",
         PatchU32(plain, at.RecordAt(1) + kBeatLibraryDataOffsetAt, static_cast<uint32_t>(plain.size() - 100)),
         bad + "(data block of record 1)"},
        {"a block far out", PatchU32(plain, at.RecordAt(0) + kBeatLibraryDataOffsetAt, 0xFFFFFF00u),
         bad + "(data block of record 0)"},
        {"a name filling its field", Filled(plain, at.RecordAt(1), 32, 'N'),
         bad + "(template name too long in record 1)"},
        {"group 0's list filling its field", Filled(plain, at.BlockAt(plain, 0), 64, 's'),
         bad + "(scene list of record 0)"},
        {"group 3's list filling its field", Filled(plain, at.BlockAt(plain, 0) + 1088, 512, 's'),
         bad + "(scene list of record 0)"},
        {"an effect name filling its field", Filled(withEffects, fx.BlockAt(withEffects, 0) + 1664, 32, 'f'),
         bad + "(effect name too long in record 0)"},
        {"a menu name filling its field", Filled(plain, at.BlockAt(plain, 1) + kBeatLibraryParamsAt + 4, 32, 'm'),
         bad + "(menu name too long in record 1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectFatalRun(
            [&] {
                ResourceManager::GetDatabase().Init(16);
                LoadLibraryBytes(c.bytes);
            },
            c.message);
    }
}

// Damage to what a record's type does not read, and counts below 1, load.
TEST_F(BeatLibraryTest, TextsATypeDoesNotReadAndEmptyCountsLoad) {
    BeatLibraryDef def;
    def.records = {Record("Shake", 12), Record("Bob", 4)};
    std::string bytes = LibraryBytes(def);
    const Layout at{GetU32(bytes, kBeatLibraryRecordTableAt)};
    // The shake trigger reads no scene list; without effects no effect name is read.
    bytes = Filled(bytes, at.BlockAt(bytes, 0), 64, 's');
    // 96 bytes from 1600 cover all three effect names. The same damage to one name is refused when
    // the library has an effects name.
    bytes = Filled(bytes, at.BlockAt(bytes, 1) + 1600, 96, 'f');
    // The count is read as signed, so 0xFFFFFFFB is -5 and 0x80000000 is the smallest int. With a
    // count below 1 the table offset does not matter: the last case has 0xFFFFFFFF there and still
    // loads, with no entries.
    struct Case {
        const char* what;
        std::string bytes;
        int entries;
    } const cases[] = {
        {"unread texts", bytes, 2},
        {"no records", PatchU32(bytes, kBeatLibraryRecordCountAt, 0), 0},
        {"a negative count", PatchU32(bytes, kBeatLibraryRecordCountAt, 0xFFFFFFFBu), 0},
        {"a negative count and no table",
         PatchU32(PatchU32(bytes, kBeatLibraryRecordCountAt, 0x80000000u), kBeatLibraryRecordTableAt, 0xFFFFFFFFu), 0},
    };
    for (const Case& c : cases) {
        BeatLibraryResource* library = LoadLibraryBytes(c.bytes);
        EXPECT_EQ(library->GetEntryCount(), c.entries) << c.what;
        EXPECT_EQ(library->loaded, 1) << c.what;
        library->Release();
    }
}
