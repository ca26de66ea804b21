// The character list: written list files read in file order, the checks
// that keep a bad file from being read past its end, merging lists into
// the 14 slots, the base data and the mounted extra-content packages,
// removing a package's characters, and the counts the screens show.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "authoring/CharacterListWriter.h"
#include "authoring/PackageTocWriter.h"
#include "engine/core/Str.h"
#include "engine/platform/FileRequest.h"
#include "engine/platform/Platform.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"
#include "engine/resource/ResourcePackage.h"
#include "engine/resource/ScopedResourceId.h"
#include "game/zavuzi/CharacterList.h"
#include "game/zavuzi/CharacterListFormat.h"
#include "game/zavuzi/PlayerCharacters.h"
#include "game/zavuzi/PlayersManager.h"
#include "tests/support/BytePatch.h"
#include "tests/support/ChoiceOnlyPlayers.h"
#include "tests/support/FatalChild.h"
#include "tests/support/RenderTestRenderer.h"
#include "tests/support/TempDir.h"

namespace {

// Relative to a resource directory, so the same path serves the base list in data/ and each
// package's list in data/<package>/. The fatal messages checked below spell it out again as plain
// text, so a change here has to be made there too.
const char kListPath[] = "Gameplay/characters.charlist";

// Each string field gets its own prefix, so a reader that mixes up two fields shows in the
// comparison. The blend mode follows the id: id 3 gives 103, and a negative id wraps in unsigned
// arithmetic, so -7 gives 93. A tag replaces the id in the strings only, not in the id or the
// blend mode.
CharlistCostumeDef Costume(int32_t id, const std::string& tag = "") {
    CharlistCostumeDef costume;
    costume.id = id;
    costume.trailBlendMode = 100 + static_cast<uint32_t>(id);
    std::string name = tag.empty() ? std::to_string(id) : tag;
    costume.displayName = "display " + name;
    costume.animationName = "anim " + name;
    costume.selectorModelName = "selector " + name;
    costume.unreadName = "unread " + name;
    costume.mapIconName = "icon " + name;
    costume.trailTextureName = "trail " + name;
    costume.cardName = "card " + name;
    costume.platformModelName = "platform " + name;
    return costume;
}

// The costumes keep the order and the duplicates of the ids passed in. The tests rely on that: the
// reader has to keep this order, while sorting and dropping repeats belongs to the merge.
CharlistCharacterDef Character(int32_t slot, const std::string& name, const std::vector<int32_t>& ids) {
    CharlistCharacterDef character;
    character.slot = slot;
    character.name = name;
    for (int32_t id : ids) character.costumes.push_back(Costume(id));
    return character;
}

// No offsets are set here, so the writer lays out the tables itself. The helper returns a value,
// so it can only use EXPECT; a fatal ASSERT needs a function that returns void.
std::string ListBytes(const std::vector<CharlistCharacterDef>& characters) {
    CharlistFileDef file;
    file.characters = characters;
    std::string bytes;
    std::string error;
    EXPECT_TRUE(BuildCharlistFile(file, &bytes, &error)) << error;
    return bytes;
}

// Without a result pointer the read must succeed, and a failure is reported here. With one the
// caller judges the outcome, which is how the tests of refused files avoid a failure from the
// helper itself.
std::vector<CharacterRecord> Read(const std::string& bytes, ReadResult* result = nullptr) {
    DynArray<CharacterRecord> records;
    ReadResult read = ReadCharacterList(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), records);
    EXPECT_TRUE(result != nullptr || read.Ok()) << read.what;
    if (result != nullptr) *result = read;
    return std::vector<CharacterRecord>(records.begin(), records.end());
}

// "name@package:ids" of a slot; "-" for one not available.
std::string Describe(const CharacterList& list, int c) {
    // The index is not checked, so c must be one of the list's slots. A base character with three
    // costumes reads as "Hero@base:0,1,2", where a null source package is shown as "base".
    const CharacterRecord& record = list.records[c];
    if (!record.available) return "-";
    std::string text = std::string(record.name) + "@" + (record.sourcePackage ? record.sourcePackage->name : "base");
    text += ":";
    for (int k = 0; k < record.costumes.Num(); ++k) text += (k ? "," : "") + std::to_string(record.costumes[k].id);
    return text;
}

// A data directory of a base list and, below it, extra-content packages
// with lists of their own; the resource manager on it, with the packages
// added in the order given.
class CharacterData {
public:
    void Base(const std::string& bytes) { m_temp.WriteFile(std::string("data/") + kListPath, bytes); }
    // The call order is kept, because Mount adds the packages in this order and the load merges
    // them in it. The first package to fill a slot decides its name and its source.
    void Package(const std::string& name, const std::string& bytes) {
        m_temp.WriteFile("data/" + name + "/" + kListPath, bytes);
        m_packages.push_back(name);
    }
    // A package directory that holds another file but no list.
    void PackageWithoutList(const std::string& name) {
        // The other file makes the package directory exist, so it gets a table of contents and
        // counts as mounted while its list is absent. MissingPackage covers the other case, where
        // there is no directory at all.
        m_temp.WriteFile("data/" + name + "/Gameplay/note.data", "x");
        m_packages.push_back(name);
    }
    // Added to the resource manager, but with no directory.
    void MissingPackage(const std::string& name) { m_missing.push_back(name); }

    // Files must have been written before this call, since the tables of contents are made here
    // from the directories. They are written before the resource manager starts, and the file
    // requests are set up before it too. The tests that expect a fatal end call this inside the
    // run that is to die, together with the load.
    void Mount() {
        std::string error;
        for (const std::string& name : m_packages) EXPECT_TRUE(WritePackageToc(Dir() + "/" + name, &error)) << error;
        EXPECT_TRUE(WritePackageToc(Dir(), &error)) << error;
        InitFileRequests(PlatformConfig());
        ResourceManagerConfig config;
        StrCopyOrDie(config.resourceDir, Dir().c_str(), kPathSize);
        ResourceManager::Init(config);
        // Tells the destructor that there is a resource manager to shut down. A test that only
        // writes files leaves it false.
        m_mounted = true;
        for (const std::string& name : m_packages) ResourceManager::AddPackage(name.c_str());
        // Packages without a directory are added after those that have one, whatever the order of
        // the calls on this class. The indices passed to GetPackage in the tests therefore count
        // the real packages first.
        for (const std::string& name : m_missing) ResourceManager::AddPackage(name.c_str());
    }
    // The list is let go while the resource manager still stands, then outstanding requests are
    // cancelled, and the manager goes last. The temporary directory is a member, so it is removed
    // only after this body has run and the manager no longer needs its files.
    ~CharacterData() {
        UnloadCharacterList();
        if (!m_mounted) return;
        CancelFileRequests();
        ResourceManager::Shutdown();
    }

    std::string Dir() const { return m_temp.Join("data"); }

private:
    TempDir m_temp;
    std::vector<std::string> m_packages;
    // Kept apart from m_packages because Mount writes a table of contents for each name in that
    // list, and these names have no directory to write one into.
    std::vector<std::string> m_missing;
    bool m_mounted = false;
};

// A list resource made in memory from written bytes, for merges.
CharacterResource* MakeResource(const std::string& bytes) {
    // The caller holds the returned resource and must Release it after the merge. The tests that
    // use this set up the resource database with Init first and clear it once their resources are
    // released, since no resource manager is running there.
    ScopedResourceId scope("test.charlist", kCharacterResourceType, kScopedResourceIdTransient);
    CharacterResource* resource = new CharacterResource(scope.Get());
    DynArray<CharacterRecord>& records = resource->records;
    // Only well-formed bytes belong here. Refused files are tested through Read, where the result
    // can be inspected.
    EXPECT_TRUE(ReadCharacterList(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), records).Ok());
    return resource;
}

// The character list, the source of the saved choice and player 0's choice are global and outlast
// a test. The fixture puts them back after each one, so the tests do not depend on the order they
// run in.
class CharacterListTest : public testing::Test {
protected:
    // Player 0 back to character 0, costume 0, through a list of one.
    void TearDown() override {
        // A test may have installed SavedChoice, which would otherwise stay in force for the tests
        // that follow.
        SetSavedCharacterSource(nullptr);
        const int32_t one[1] = {1};
        // The choice is set while a list with character 0 and one costume stands. The list is
        // destroyed last, so the next test begins without one, as the checks made before a load
        // expect.
        CreateCharacterList(one, 1);
        SetPlayerCharacter(0, 0, 0, true);
        DestroyCharacterList();
    }

    // The character choice without the characters' files.
    ChoiceOnlyPlayers m_choiceOnly;
};

}  // namespace

TEST_F(CharacterListTest, AWrittenListReadsItsRecordsAndFieldsInFileOrder) {
    CharlistFileDef file;
    // Entries normally follow the header directly. Moving them to 3000 and the costume tables to
    // 100 and 2000 shows that the reader follows the offsets in the file rather than assuming
    // packed tables.
    file.entriesOffset = 3000;  // behind the costume tables, with gaps between them
    file.characters.push_back(Character(5, "Fifth", {3, 1, 2}));
    // Two edges in one record: a name that fills all 64 bytes of its field, and a character
    // without costumes.
    file.characters.push_back(Character(0, std::string(64, 'N'), {}));
    // Slot 13 is the last of the 14, and the negative id shows that ids are read as signed
    // numbers.
    file.characters.push_back(Character(13, "Last", {-7}));
    file.characters[0].costumeOffset = 100;
    file.characters[2].costumeOffset = 2000;
    file.characters[2].costumes[0].cardName = std::string(64, 'c');
    std::string bytes;
    std::string error;
    ASSERT_TRUE(BuildCharlistFile(file, &bytes, &error)) << error;

    std::vector<CharacterRecord> records = Read(bytes);
    ASSERT_EQ(records.size(), 3u);
    // Slots 5, 0 and 13 come back in the order they were written. Reading does not place records
    // by slot; that is left to the merge.
    EXPECT_EQ(records[0].index, 5);
    EXPECT_STREQ(records[0].name, "Fifth");
    EXPECT_EQ(records[1].index, 0);
    EXPECT_EQ(std::string(records[1].name), std::string(64, 'N')) << "a full field has no terminator";
    EXPECT_EQ(records[2].index, 13);
    for (const CharacterRecord& record : records) {
        EXPECT_EQ(record.available, 1);
        // The file says nothing about where it came from. The source is set only when a list is
        // merged for a package, so it stays null after reading.
        EXPECT_EQ(record.sourcePackage, nullptr);
    }
    ASSERT_EQ(records[0].costumes.Num(), 3);
    const int32_t fileOrder[] = {3, 1, 2};
    for (int k = 0; k < 3; ++k) EXPECT_EQ(records[0].costumes[k].id, fileOrder[k]) << "the resource keeps file order";
    const CostumeRecord& costume = records[0].costumes[0];
    EXPECT_EQ(costume.present, 1);
    // 100 plus the id 3, as Costume writes it.
    EXPECT_EQ(costume.trailBlendMode, 103u);
    EXPECT_STREQ(costume.displayName, "display 3");
    EXPECT_STREQ(costume.animationName, "anim 3");
    EXPECT_STREQ(costume.selectorModelName, "selector 3");
    EXPECT_STREQ(costume.mapIconName, "icon 3");
    EXPECT_STREQ(costume.trailTextureName, "trail 3");
    EXPECT_STREQ(costume.cardName, "card 3");
    EXPECT_STREQ(costume.platformModelName, "platform 3");
    EXPECT_EQ(records[1].costumes.Num(), 0);
    EXPECT_EQ(records[2].costumes[0].id, -7);
    EXPECT_EQ(std::string(records[2].costumes[0].cardName), std::string(64, 'c'));

    // Through the list: the costumes by id.
    CharacterList list;
    // MakeResource registers a resource, which needs the database. No files are read here, so the
    // database alone is enough.
    ResourceManager::GetDatabase().Init(16);
    CharacterResource* resource = MakeResource(bytes);
    // A null package marks the records as coming from the base list.
    list.Merge(*resource, nullptr);
    resource->Release();
    // The resource is released before the database is cleared, and the checks below run after
    // both, so the list has to stand on its own by then.
    ResourceManager::GetDatabase().Clear();
    ASSERT_EQ(list.records[5].costumes.Num(), 3);
    // The file order 3, 1, 2 has become 1, 2, 3.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(list.records[5].costumes[k].id, k + 1);
    // The strings have to move with their id when the costumes are sorted: id 1 was second in the
    // file and is now first.
    EXPECT_STREQ(list.records[5].costumes[0].displayName, "display 1");
}

TEST_F(CharacterListTest, AnotherVersionEndsWithTheVersionMessage) {
    CharacterData data;
    // The version is the 32-bit value at byte 4. Writing 3 there leaves the rest of the file
    // valid, so only the version can be the cause of the fatal end.
    data.Base(PatchU32(ListBytes({Character(0, "A", {0})}), 4, 3));
    ExpectFatalRun(
        [&] {
            data.Mount();
            LoadCharacterList();
        },
        "Character Resource: version mismatch (3 != 2)");
    ReadResult result;
    // Passing the result keeps Read from demanding success. An older version is refused as well as
    // a newer one, and the value reported is the version found in the file, the first of the two
    // numbers in the message.
    Read(PatchU32(ListBytes({}), 4, 1), &result);
    EXPECT_EQ(result.status, ReadStatus::kVersionMismatch);
    EXPECT_EQ(result.value, 1);
}

TEST_F(CharacterListTest, CountsAndOffsetsOutsideTheFileAreRefusedBeforeAnythingIsRead) {
    // Two characters: the second's entry at 20 + 76, its costumes after the first's.
    const std::string good = ListBytes({Character(0, "A", {0, 1}), Character(1, "B", {0})});
    // 20 + 76 = 96, the start of the second entry. Damaging the second character rather than the
    // first shows that the index in the result is the entry at fault.
    const size_t second = kCharlistHeaderSize + kCharlistCharacterSize;
    struct Case {
        const char* name;
        std::string bytes;
        const char* what;
    };
    // The 6-byte file ends inside the version field, and 14 bytes are short of the 20-byte header.
    // An entries offset of size - 75 leaves less room than one 76-byte entry. The wrapping cases
    // need arithmetic wider than 32 bits: 0x7FFFFFFF * 76 wraps to 0xFFFFFFB4, which is -76 as a
    // signed number and would pass a plain comparison with the file size. A count of 2 for the
    // second character asks for one costume more than the file holds.
    const Case cases[] = {
        {"short header", good.substr(0, 14), "header"},
        {"no version", good.substr(0, 6), "header"},
        {"negative character count", PatchU32(good, kCharlistCountOffset, 0xFFFFFFFFu), "character table"},
        {"characters past the end", PatchU32(good, kCharlistCountOffset, 200), "character table"},
        {"entries past the end", PatchU32(good, kCharlistEntriesOffset, static_cast<uint32_t>(good.size()) - 75),
         "character table"},
        {"entries far out", PatchU32(good, kCharlistEntriesOffset, 0xFFFFFFF0u), "character table"},
        {"a count whose table size wraps",
         PatchU32(PatchU32(good, kCharlistCountOffset, 0x7FFFFFFF), kCharlistEntriesOffset, 0xFFFFFFF0u),
         "character table"},
        {"negative costume count", PatchU32(good, second + kCharlistCharacterCostumeCountOffset, 0x80000000u),
         "costume table of character"},
        {"costumes past the end", PatchU32(good, second + kCharlistCharacterCostumeCountOffset, 2),
         "costume table of character"},
        {"costume offset past the end",
         PatchU32(good, second + kCharlistCharacterCostumesOffset, static_cast<uint32_t>(good.size()) + 1),
         "costume table of character"},
        {"a costume count whose table size wraps",
         PatchU32(good, second + kCharlistCharacterCostumeCountOffset, 0x7FFFFFFF), "costume table of character"},
    };
    for (const Case& c : cases) {
        DynArray<CharacterRecord> records;
        // One record is already in the array, so a count of 1 afterwards shows both that nothing
        // was appended and that the array was not cleared.
        records.Append(CharacterRecord());
        ReadResult result =
            ReadCharacterList(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), records);
        EXPECT_FALSE(result.Ok()) << c.name;
        EXPECT_STREQ(result.what, c.what) << c.name;
        EXPECT_EQ(records.Num(), 1) << c.name << ": nothing read from a refused file";
        if (std::string(c.what) == "costume table of character") {
            // The first character's table is good, yet its record was not appended either. All
            // tables are checked before the first record is read.
            EXPECT_EQ(result.index, 1) << c.name;
        }
    }
    // The largest table that just fits is still read.
    EXPECT_EQ(Read(good).size(), 2u);
    EXPECT_EQ(Read(good + std::string(3, '\0')).size(), 2u) << "bytes after the tables are not read";
}

TEST_F(CharacterListTest, ABadFileEndsInAFatalErrorNamingTheClassAndTheFile) {
    CharacterData data;
    data.Base(ListBytes({Character(0, "A", {0})}));
    // The count of 40 goes into the first entry, which holds one costume. Its slot is 9, but the
    // message below says character 0: it names the position in the file, not the slot.
    const std::string bad =
        PatchU32(ListBytes({Character(9, "X", {0})}), kCharlistHeaderSize + kCharlistCharacterCostumeCountOffset, 40);
    data.Package("dlc1", bad);
    // The message holds the full path, so the directory is taken before the run that is expected
    // to end. The base list is good, which leaves the package's file as the one to be named.
    std::string dir = data.Dir();
    ExpectFatalRun(
        [&] {
            data.Mount();
            LoadCharacterList();
        },
        "Character Resource: bad file " + dir + "/dlc1/Gameplay/characters.charlist (costume table of character 0)");
}

TEST_F(CharacterListTest, MergingFillsSlotsAndAddsCostumesButNeverRenamesOrReplaces) {
    // MakeResource registers its resources in the database, so it must be set up before the first
    // case runs.
    ResourceManager::GetDatabase().Init(64);
    // These packages have no directory. The merge only records which package a new slot came from,
    // and Describe prints its name.
    ResourcePackage first("first");
    ResourcePackage second("second");
    struct Merge {
        std::vector<CharlistCharacterDef> characters;
        ResourcePackage* package;
    };
    struct Case {
        const char* name;
        std::vector<Merge> merges;
        std::vector<std::pair<int, std::string>> slots;  // slot -> Describe
    };
    // In the second case ids 0 and 4 are joined by 2 and 5 and sorted to 0,2,4,5, while the name
    // Three and the base source stay. In the slot case -1, 14 and INT_MAX are skipped, and slot
    // 13, listed after them, is still filled. In the last case Six has no costumes but is
    // available, so the second package can add id 1 to it without taking over its name or source.
    const Case cases[] = {
        {"a new slot takes the name and the source package",
         {{{Character(3, "Three", {0})}, &first}},
         {{3, "Three@first:0"}, {2, "-"}, {4, "-"}}},
        {"an available slot keeps its name and source while gaining new ids",
         {{{Character(3, "Three", {0, 4})}, nullptr}, {{Character(3, "Renamed", {2, 5})}, &first}},
         {{3, "Three@base:0,2,4,5"}}},
        {"a repeated id is dropped, in the same list and in a later one",
         {{{Character(1, "One", {2, 2, 1})}, nullptr}, {{Character(1, "One", {1, 3})}, &second}},
         {{1, "One@base:1,2,3"}}},
        {"negative ids sort first", {{{Character(0, "Zero", {0, -1, 5, -9})}, nullptr}}, {{0, "Zero@base:-9,-1,0,5"}}},
        {"slots outside the list are skipped with their costumes",
         {{{Character(-1, "Minus", {0}), Character(14, "Fourteen", {0}), Character(INT_MAX, "Far", {0}),
            Character(13, "Thirteen", {7})},
           &first}},
         {{13, "Thirteen@first:7"}, {0, "-"}}},
        {"a later package fills a slot an earlier one left",
         {{{Character(6, "Six", {})}, &first}, {{Character(6, "Other", {1}), Character(7, "Seven", {1})}, &second}},
         {{6, "Six@first:1"}, {7, "Seven@second:1"}}},
    };
    for (const Case& c : cases) {
        // A fresh list for each case; the merges within a case build on one another.
        CharacterList list;
        for (const Merge& merge : c.merges) {
            CharacterResource* resource = MakeResource(ListBytes(merge.characters));
            list.Merge(*resource, merge.package);
            resource->Release();
        }
        // Checked before the slots are indexed. Slot numbers outside the list must not have made
        // it grow.
        ASSERT_EQ(list.records.Num(), kCharacterSlotCount) << c.name;
        for (const auto& slot : c.slots) EXPECT_EQ(Describe(list, slot.first), slot.second) << c.name;
    }
    ResourceManager::GetDatabase().Clear();
}

namespace {

// The saved choice the list re-applies, and what the list held each time
// it was asked.
uint32_t g_savedCharacter = 0;
uint32_t g_savedCostume = 0;
// One entry for each call of SavedChoice. It is global, so the tests that read it clear it first.
std::vector<int> g_costumesOfSaved;

// The list takes a plain function, so the choice it hands out passes through globals. Counting the
// costumes of the saved character at the moment of the call shows whether a package had already
// been merged when the question came.
void SavedChoice(uint32_t* character, uint32_t* costume) {
    *character = g_savedCharacter;
    *costume = g_savedCostume;
    g_costumesOfSaved.push_back(GetCostumeCount(static_cast<int>(g_savedCharacter)));
}

}  // namespace

// The base list is merged first, so Hero keeps its name although dlc1 calls slot 0 "Renamed". Both
// packages bring slot 10 and dlc1 comes first, so it gives the name while dlc2 only adds costume
// 1.
TEST_F(CharacterListTest, TheBaseListThenEachMountedPackageInOrderWithTheSavedChoiceAfterEach) {
    CharacterData data;
    data.Base(ListBytes({Character(0, "Hero", {0, 1}), Character(1, "Friend", {0})}));
    data.Package("dlc1", ListBytes({Character(10, "Ten", {0}), Character(0, "Renamed", {2})}));
    // There is no directory behind this one. The load must pass over it without an error and
    // without asking for the saved choice.
    data.MissingPackage("gone");
    data.Package("dlc2", ListBytes({Character(10, "Other", {1}), Character(12, "Twelve", {3, 0})}));
    data.Mount();
    g_savedCharacter = 12;
    g_savedCostume = 1;
    g_costumesOfSaved.clear();
    // Installed before the load, because the source is asked during it.
    SetSavedCharacterSource(SavedChoice);

    LoadCharacterList();
    const CharacterList& list = *GetCharacterList();
    EXPECT_EQ(Describe(list, 0), "Hero@base:0,1,2");
    EXPECT_EQ(Describe(list, 1), "Friend@base:0");
    EXPECT_EQ(Describe(list, 10), "Ten@dlc1:0,1") << "the first package added names the slot";
    EXPECT_EQ(Describe(list, 12), "Twelve@dlc2:0,3");
    // After dlc1 slot 12 is still empty, which gives 0; after dlc2 it has the costumes 0 and 3,
    // which gives 2. Two entries also show that neither the base list nor the package without a
    // directory led to a call.
    EXPECT_EQ(g_costumesOfSaved, std::vector<int>({0, 2}))
        << "asked after each package with a directory, once its list is in";
    EXPECT_EQ(GetPlayerCharacter(0), 12u) << "a character only the second package has";
    EXPECT_EQ(GetPlayerCostume(0), 1u);

    // The lists are let go once merged.
    ResourceDatabase& database = ResourceManager::GetDatabase();
    // Walks the database entries handed out so far, up to nextFresh, and starts at 1, leaving
    // entry 0 out. The character list is still loaded at this point, so this shows that it keeps
    // none of the list resources alive.
    for (uint32_t i = 1; i < database.nextFresh; ++i)
        EXPECT_EQ(database.records[i].resource, nullptr) << database.records[i].name;
}

// The list that is lacking is the loaded character list: dlc1 does have a file of its own. A merge
// asked for before the load or after the unload must neither create a list nor ask for the saved
// choice.
TEST_F(CharacterListTest, MergingAPackageWithoutAListDoesNothing) {
    CharacterData data;
    data.Base(ListBytes({Character(0, "Hero", {0})}));
    data.Package("dlc1", ListBytes({Character(4, "Four", {0})}));
    data.Mount();
    // Only the number of calls matters here, so the saved character and costume are left as they
    // are.
    g_costumesOfSaved.clear();
    SetSavedCharacterSource(SavedChoice);
    ResourcePackage* package = ResourceManager::GetPackage(0);
    // Before the first load.
    MergeExtraCharacterList(package);
    EXPECT_FALSE(HasCharacterList());
    LoadCharacterList();
    UnloadCharacterList();
    // The same call after an unload, which must leave the same state as never having loaded.
    MergeExtraCharacterList(package);
    EXPECT_FALSE(HasCharacterList());
    EXPECT_EQ(g_costumesOfSaved.size(), 1u) << "only the merge inside the load asked";
    EXPECT_EQ(GetCharacterCount(), 0);
}

TEST_F(CharacterListTest, RemovingAPackageErasesItsCharactersAndMovesTheLaterOnesDown) {
    CharacterData data;
    // Slots 0, 1, 5 and 11 come from the base list. dlc1 fills 12 and 13 and adds two costumes to
    // slot 0, and dlc2 fills 9, which lies below the base character in slot 11.
    data.Base(ListBytes({Character(0, "Hero", {0}), Character(1, "Friend", {0, 1, 2, 3}), Character(5, "Five", {}),
                         Character(11, "Eleven", {0})}));
    data.Package("dlc1", ListBytes({Character(12, "Twelve", {0, 1}), Character(13, "Thirteen", {0}),
                                    Character(0, "Hero", {1, 2})}));
    data.Package("dlc2", ListBytes({Character(9, "Nine", {0})}));
    data.Mount();
    LoadCharacterList();
    CharacterList& list = *GetCharacterList();
    // All slots count, filled or not; the available count below takes only the seven that are
    // filled.
    EXPECT_EQ(GetCharacterCount(), 14);
    EXPECT_EQ(GetAvailableCharacterCount(), 7);
    // Hero 3 - 1, Friend 4 - 1, Five none, Twelve 2 - 1.
    EXPECT_EQ(GetExtraCostumeCount(), 6);

    // Slots 12 and 13 are erased rather than emptied, so the count falls from 14 to 12. The extra
    // costumes fall by the one that Twelve had.
    list.RemovePackage(ResourceManager::GetPackage(0));
    EXPECT_EQ(GetCharacterCount(), 12);
    EXPECT_EQ(GetAvailableCharacterCount(), 5);
    EXPECT_EQ(GetExtraCostumeCount(), 5);
    EXPECT_EQ(Describe(list, 0), "Hero@base:0,1,2") << "costumes a package added to a base character stay";
    EXPECT_EQ(Describe(list, 11), "Eleven@base:0");

    // Erasing slot 9 moves the empty slot 10 to 9 and Eleven from 11 to 10. After a removal a
    // character's place in the list may no longer be the slot its file gave it.
    list.RemovePackage(ResourceManager::GetPackage(1));
    EXPECT_EQ(GetCharacterCount(), 11);
    EXPECT_EQ(Describe(list, 10), "Eleven@base:0") << "slots 10 and 11 moved down one place";
    // An empty slot has index -1, which shows that the record now at 9 is the unfilled one that
    // was at 10.
    EXPECT_EQ(list.records[9].index, -1);

    // Base characters have a null source package, so a null argument has to be turned away rather
    // than matched; otherwise it would erase them.
    list.RemovePackage(nullptr);
    // The package's characters are already gone, so a second removal finds nothing.
    list.RemovePackage(ResourceManager::GetPackage(1));
    EXPECT_EQ(GetCharacterCount(), 11) << "the base list's records stay";
}

TEST_F(CharacterListTest, AvailabilityOutsideTheListOrWithoutOneIsFalse) {
    for (int c : {INT_MIN, -1, 0, 13, 14, INT_MAX}) EXPECT_FALSE(IsCharacterAvailable(c)) << c << " without a list";
    EXPECT_EQ(GetAvailableCharacterCount(), 0);
    EXPECT_EQ(GetExtraCostumeCount(), 0);
    // Without a list the name is an empty string and not null, so a caller can use it as text.
    EXPECT_STREQ(GetCostumeAnimationName(0, 0), "");

    CharacterData data;
    data.Base(ListBytes({Character(0, "Hero", {0}), Character(1, "Friend", {0}), Character(5, "Five", {0})}));
    data.Mount();
    LoadCharacterList();
    EXPECT_EQ(GetCharacterCount(), 14);
    EXPECT_EQ(GetAvailableCharacterCount(), 3);
    const int count = GetCharacterCount();
    // The count itself is the first index past the end, and the two extremes catch a check that
    // does arithmetic on the index.
    for (int c : {INT_MIN, -2, -1, count, count + 1, INT_MAX}) EXPECT_FALSE(IsCharacterAvailable(c)) << c;
    // Within the list only the three filled slots are available; the gaps between them are not.
    for (int c = 0; c < count; ++c) EXPECT_EQ(IsCharacterAvailable(c), c == 0 || c == 1 || c == 5) << c;
}

TEST_F(CharacterListTest, AMountedPackageWithoutAListFailsAsARequiredFile) {
    CharacterData data;
    data.Base(ListBytes({Character(0, "Hero", {0})}));
    // The package has a directory and a table of contents, so its list is required. This differs
    // from a package with no directory, which the load passes over.
    data.PackageWithoutList("dlc1");
    ExpectFatalRun(
        [&] {
            data.Mount();
            LoadCharacterList();
        },
        "resource: failed to load required file dlc1:Gameplay/characters.charlist");
}

TEST_F(CharacterListTest, ABaseListWithoutAUsableCharacterZeroIsFatalNamingTheFile) {
    CharlistCharacterDef unnamed = Character(0, "Hero", {0});
    // An otherwise good character 0 whose first costume lacks only the animation name.
    unnamed.costumes[0].animationName = "";
    const struct {
        const char* name;
        std::vector<CharlistCharacterDef> characters;
    } cases[] = {
        {"only a slot outside the list", {Character(kCharacterSlotCount, "Far", {0}), Character(1, "One", {0})}},
        {"character 0 without costumes", {Character(0, "Hero", {}), Character(1, "One", {0})}},
        {"a first costume without an animation", {unnamed}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A directory of its own for each case, so no list file is left over from the one before.
        CharacterData data;
        data.Base(ListBytes(c.characters));
        ExpectFatalRun(
            [&] {
                data.Mount();
                LoadCharacterList();
            },
            "character list Gameplay/characters.charlist: no character 0 with a costume that names its animation");
    }
}

TEST_F(CharacterListTest, TheDemoDataHoldsTheDemoCharacterWithTwoCostumes) {
    TempDir temp;
    // The demo data is a whole directory, so this test starts the file requests and the resource
    // manager by hand instead of through CharacterData.
    ASSERT_TRUE(WriteDemoData(temp.Path()));
    InitFileRequests(PlatformConfig());
    ResourceManagerConfig config;
    StrCopyOrDie(config.resourceDir, temp.Path().c_str(), kPathSize);
    ResourceManager::Init(config);
    LoadCharacterList();
    EXPECT_EQ(GetAvailableCharacterCount(), 1);
    EXPECT_TRUE(IsCharacterAvailable(0));
    EXPECT_STREQ(GetCharacterName(0), "MarshalGlimmer");
    ASSERT_EQ(GetCostumeCount(0), 2);
    EXPECT_STREQ(GetCostumeDisplayName(0, 0), "Classic");
    EXPECT_STREQ(GetCostumeDisplayName(0, 1), "Night Run");
    EXPECT_STREQ(GetCostumeAnimationName(0, 1), "Characters/MarshalGlimmerNight.charanim");
    // Two costumes less the first one, counted in the same way as for the packages above.
    EXPECT_EQ(GetExtraCostumeCount(), 1);
    // The same order as in CharacterData's destructor: the list first, then the requests, then the
    // manager.
    UnloadCharacterList();
    CancelFileRequests();
    ResourceManager::Shutdown();
}
