/*
 * Writes small data directories with their package.toc listings and checks how they mount, how
 * names and absolute paths resolve against them, and which inputs end the process. The fixture
 * writes the files and listings before a test starts, the test calls InitManager itself, and
 * TearDown shuts the manager down. Cases that must end in a fatal error run in a child process, so
 * the test process survives them. The header tests at the end do without InitManager: they patch
 * the bytes of a one-file listing, initialise the database by hand and load a ResourcePackage
 * directly.
 */
#include "engine/resource/ResourcePackage.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "authoring/ByteWriter.h"
#include "authoring/PackageTocWriter.h"
#include "engine/core/Str.h"
#include "engine/platform/FileRequest.h"
#include "engine/platform/Platform.h"
#include "engine/platform/os/Log.h"
#include "engine/resource/PackageDirectory.h"
#include "engine/resource/PackageListener.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FatalChild.h"
#include "tests/support/TempDir.h"

namespace {

// The data directory of these tests, with an extra package "dlc1" inside it.
// Sorted, the base listing has Gameplay, Tex, Textures and dlc1 below the root.
const char* const kDataFiles[] = {
    "Gameplay/Beats/x.beatlib", "Gameplay/a.beatlib", "Tex/b.qztex",
    "Textures/UI/button.qztex", "Textures/foo.qztex", "top.qzscn",
    "dlc1/Gameplay/a.beatlib",  "dlc1/extra.qzscn",
};

// ASSERT_TRUE returns from this helper alone, so after a failed write the caller carries on with
// the failure recorded.
void WriteToc(const std::string& dir) {
    std::string error;
    ASSERT_TRUE(WritePackageToc(dir, &error)) << error;
}

void WriteDataDir(const TempDir& temp) {
    for (const char* file : kDataFiles) temp.WriteFile(std::string("data/") + file, "x");
    // This listing is on disk before the outer one is written, yet no package.toc shows up among
    // the eight base records checked below, so listing files are not listed themselves.
    WriteToc(temp.Join("data/dlc1"));
    WriteToc(temp.Join("data"));
}

void InitManager(const std::string& dataDir, PackageListener* listener = nullptr) {
    ResourceManagerConfig config;
    StrCopyOrDie(config.resourceDir, dataDir.c_str(), kPathSize);
    config.packageListener = listener;
    ResourceManager::Init(config);
}

// Tests name records by index because the index follows from the mount order: the first file of
// the first package gets 1, not 0.
uint32_t IndexOf(const ResourceRecord* record) { return ResourceManager::GetDatabase().GetIndex(record); }

// Listings are read through the file requests.
class FileQueue {
public:
    FileQueue() { InitFileRequests(PlatformConfig()); }
    ~FileQueue() { CancelFileRequests(); }
};

class ResourcePackageTest : public testing::Test {
protected:
    void SetUp() override {
        WriteDataDir(m_temp);
        m_data = m_temp.Join("data");
    }
    void TearDown() override { ResourceManager::Shutdown(); }

    // Declared before m_temp, so it is built first and destroyed last. TearDown runs before either
    // member is destroyed, so the manager shuts down while the file requests and the directory
    // still exist.
    FileQueue m_queue;

    TempDir m_temp;
    std::string m_data;
};

TEST_F(ResourcePackageTest, WrittenListingMountsWithRecordsDepthFirst) {
    InitManager(m_data);
    ResourcePackage* base = ResourceManager::GetBasePackage();
    ASSERT_NE(base->root, nullptr);
    EXPECT_STREQ(base->name, "base");
    EXPECT_EQ(ResourceManager::GetDataDir(), m_data);

    // Each directory's subdirectories are indexed before its own files.
    const char* expected[] = {"x.beatlib", "a.beatlib", "b.qztex",     "button.qztex",
                              "foo.qztex", "a.beatlib", "extra.qzscn", "top.qzscn"};
    ResourceDatabase& database = ResourceManager::GetDatabase();
    for (uint32_t i = 0; i < 8; ++i) EXPECT_STREQ(database.records[i + 1].name, expected[i]) << "record " << i + 1;
    // Eight files took records 1 to 8, so 9 is the next unused one and the first that an added
    // package gets.
    EXPECT_EQ(database.nextFresh, 9u);

    PackageDirectory* root = base->root;
    // Children are in byte order, with capitals before small letters, which puts dlc1 after
    // Textures and makes index 2 Textures.
    ASSERT_EQ(root->children.Num(), 4);
    EXPECT_STREQ(root->children[2]->name, "Textures");
    EXPECT_EQ(std::string(root->children[2]->path.text), m_data + "/Textures");
    EXPECT_EQ(root->children[2]->parent, root);
    ASSERT_EQ(root->files.Num(), 1);
    EXPECT_EQ(root->files[0]->dir, root);
    EXPECT_EQ(IndexOf(root->files[0]), 8u);
}

// Lookups ignore case, but the path they return has the listing's spelling, which matters on file
// systems that tell case apart.
TEST_F(ResourcePackageTest, NamesResolveThroughPackagesWithTheListingsCase) {
    CapturedLog log;
    InitManager(m_data);
    ResourcePackage* dlc = ResourceManager::AddPackage("dlc1");
    EXPECT_EQ(CapturedLog::Count("ResourcePackage: loading dlc1"), 1) << CapturedLog::Text();
    ASSERT_NE(dlc->root, nullptr);
    ResourcePackage* missing = ResourceManager::AddPackage("dlc2");
    EXPECT_EQ(missing->root, nullptr) << "a package without a directory is kept without a tree";
    EXPECT_EQ(ResourceManager::FindPackage("DLC2"), missing);
    EXPECT_EQ(ResourceManager::FindPackage("base"), nullptr) << "the base package is not an added one";
    EXPECT_EQ(ResourceManager::GetPackageCount(), 2);

    // In the cases below a backslash separates directories like a slash. A name with a known
    // prefix is looked up in that package alone: dlc1:top.qzscn is not found although the base
    // package has top.qzscn. The short unknown prefix nope does not fall back to the base package
    // either. The names that are not found in a mounted package still have a directory that exists
    // there, because a missing directory is fatal instead.
    struct Case {
        const char* name;
        const char* resolved;  // below the data directory; null: not found
    } cases[] = {
        {"textures/Foo.QZTEX", "/Textures/foo.qztex"},
        {"Textures/foo.qztex", "/Textures/foo.qztex"},  // the listed Tex does not match
        {"TEXTURES\\ui/BUTTON.qztex", "/Textures/UI/button.qztex"},
        {"TOP.QZSCN", "/top.qzscn"},
        {"dlc1:Gameplay/a.beatlib", "/dlc1/Gameplay/a.beatlib"},
        {"DLC1:EXTRA.qzscn", "/dlc1/extra.qzscn"},
        {"base:Gameplay/a.beatlib", "/Gameplay/a.beatlib"},
        {"longprefix:top.qzscn", "/top.qzscn"},  // a prefix of 8 or more is dropped
        {"nope:Gameplay/a.beatlib", nullptr},
        {"dlc2:Gameplay/a.beatlib", nullptr},
        {"Gameplay/missing.beatlib", nullptr},
        {"dlc1:top.qzscn", nullptr},
    };
    for (const Case& c : cases) {
        Path out;
        bool found = ResourceManager::ResolvePackagePath(out, c.name);
        EXPECT_EQ(found, c.resolved != nullptr) << c.name;
        if (found && c.resolved != nullptr) {
            EXPECT_EQ(std::string(out.text), m_data + c.resolved) << c.name;
        }
    }
    // An unknown prefix gives null, while a name without a prefix belongs to the base package.
    EXPECT_EQ(ResourceManager::GetPackageForName("nope:a.qzscn"), nullptr);
    EXPECT_EQ(ResourceManager::GetPackageForName("a.qzscn"), ResourceManager::GetBasePackage());
    EXPECT_TRUE(dlc->HasFile("gameplay/A.BEATLIB"));
    EXPECT_FALSE(dlc->HasFile("Nowhere/a.beatlib")) << "HasFile is never fatal";
}

// Covers absolute paths, where the owning package is found from its root directory instead of from
// a prefix.
TEST_F(ResourcePackageTest, AbsolutePathsFindTheDeepestPackagesRecords) {
    InitManager(m_data);
    ResourcePackage* dlc = ResourceManager::AddPackage("dlc1");
    ResourceRecord* inDlc = ResourceManager::FindOrCreateRecord((m_data + "/dlc1/Gameplay/a.beatlib").c_str());
    ASSERT_NE(inDlc, nullptr);
    EXPECT_EQ(inDlc->dir->package, dlc) << "the base listing also lists dlc1/, but dlc1 is the deeper root";
    // The base package holds records 1 to 8, so the first file of dlc1 gets 9. The same file also
    // has record 6 through the base listing, and that one must not be returned.
    EXPECT_EQ(IndexOf(inDlc), 9u);

    ResourceRecord* listed = ResourceManager::FindOrCreateRecord((m_data + "/textures/FOO.qztex").c_str());
    EXPECT_EQ(IndexOf(listed), 5u);

    // An unlisted file gets one record, appended to its directory.
    std::string unlisted = m_data + "/Textures/new.qztex";
    ResourceRecord* made = ResourceManager::FindOrCreateRecord(unlisted.c_str());
    EXPECT_STREQ(made->name, "new.qztex");
    EXPECT_EQ(made->dir, ResourceManager::GetBasePackage()->root->children[2]);
    // Asking again returns the same pointer, so repeated lookups do not pile up records for one
    // file.
    EXPECT_EQ(ResourceManager::FindOrCreateRecord(unlisted.c_str()), made);
    // The path lies beside the data directory, under no package root, so there is no directory to
    // put a record in and the result is null.
    EXPECT_EQ(ResourceManager::FindOrCreateRecord((m_temp.Path() + "/elsewhere/a.qzscn").c_str()), nullptr);
}

// Notes loads as "+name" and unloads as "-name" in one list, so a single comparison checks both
// which calls came and their order.
class RecordingListener : public PackageListener {
public:
    void OnPackageLoaded(ResourcePackage* package) override { events.push_back(std::string("+") + package->name); }
    void OnPackageUnloaded(ResourcePackage* package) override { events.push_back(std::string("-") + package->name); }
    std::vector<std::string> events;
};

TEST_F(ResourcePackageTest, ListenerHearsOfAddedPackagesOnly) {
    RecordingListener listener;
    InitManager(m_data, &listener);
    ResourcePackage* dlc = ResourceManager::AddPackage("dlc1");
    // The base package was loaded by InitManager and is unloaded here, and neither step may reach
    // the listener.
    ResourceManager::GetBasePackage()->Unload();
    dlc->Unload();
    EXPECT_EQ(dlc->root, nullptr);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"+dlc1", "-dlc1"}));
    // Record 9 is the first one of dlc1. It stays in the database after the unload, with its
    // directory pointer cleared.
    EXPECT_EQ(ResourceManager::GetDatabase().records[9].dir, nullptr) << "records must not point into a freed tree";
}

// Runs body in a child with the log on standard output and its own load
// thread; the fatal message must appear.
void ExpectFatal(const std::function<void()>& body, const std::string& message) {
    ExpectFatalRun(
        [&] {
            FileQueue queue;
            body();
        },
        message);
}

// A fatal error ends its process, so each case gets a child of its own and sets up the manager
// again there.
TEST_F(ResourcePackageTest, FatalLookupsAndPackageNames) {
    std::string data = m_data;
    ExpectFatal(
        [&] {
            InitManager(data);
            Path out;
            ResourceManager::ResolvePackagePath(out, "Nowhere/x.qztex");
        },
        "ResourcePackage: directory not found for Nowhere/x.qztex in package base");
    ExpectFatal(
        [&] {
            InitManager(data);
            // Tex exists below the root but not below Textures, so the walk fails at the second
            // step. The message shows the path relative to the package root, without the data
            // directory.
            ResourceManager::GetBasePackage()->FindDirectory((data + "/Textures/Tex/a.qztex").c_str());
        },
        "ResourcePackage: directory not found for Textures/Tex/a.qztex in package base");
    ExpectFatal(
        [&] {
            InitManager(data);
            // Names are compared without regard to case, and the base package's name is taken too,
            // even though FindPackage does not return that package.
            ResourceManager::AddPackage("Base");
        },
        "resource: duplicate package name Base");
    ExpectFatal(
        [&] {
            InitManager(data);
            ResourceManager::AddPackage("dlc1");
            ResourceManager::AddPackage("DLC1");
        },
        "resource: duplicate package name DLC1");
    // A package name must be shorter than 8 characters: this one has exactly 8 and fails the check
    // 8 < 8.
    ExpectFatal([] { ResourcePackage package("eight888"); }, "string: failed to copy string 'eight888' (8 < 8)");
    // The listings are in data and data/dlc1, not in the directory above them. An added package
    // without a directory is kept without a tree, but a base package that cannot be loaded is
    // fatal.
    ExpectFatal([&] { InitManager(m_temp.Path()); }, "Failed to load resource package base");
}

// Runs the real mkdata program and mounts its output. A missing or invalid listing would already
// be fatal inside InitManager.
TEST(DemoData, MkdataWritesAListingThatMounts) {
    TempDir temp;
    std::string out = temp.Join("demo");
    ChildProcess mkdata;
    ASSERT_TRUE(mkdata.Start({ZINTARO_MKDATA_EXE, out}));
    ChildResult r = mkdata.Wait();
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // This test has no fixture, so it makes its own queue, before InitManager reads the listing,
    // and calls Shutdown itself.
    FileQueue queue;
    InitManager(out);
    EXPECT_NE(ResourceManager::GetBasePackage()->root, nullptr);
    EXPECT_EQ(ResourceManager::GetDataDir(), out);
    ResourceManager::Shutdown();
}

// A listing with one file "a.qztex" below the root, patched by the cases below.
std::string SmallListing() {
    std::string bytes;
    PackageTocDirectory root;
    root.files.push_back("a.qztex");
    // EXPECT_TRUE rather than ASSERT_TRUE, since the ASSERT macros work only in functions that
    // return void.
    EXPECT_TRUE(BuildPackageToc(root, &bytes, nullptr));
    return bytes;
}

// Overwrites four bytes at offset in little-endian order: 12345, which is 0x3039, becomes 39 30 00
// 00. The string is taken by value, so the caller's listing stays intact and calls can be nested.
// The four bytes must lie inside the string, as the indexing is not checked.
std::string WithU32(std::string bytes, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[offset + static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i));
    return bytes;
}

// The version is at offset 4 and the size word at offset 8. The size must match exactly, so one
// more and one less both fail. The third case has both fields wrong and must report the size,
// which proves the order of the checks. The last one is cut to 10 bytes and ends in the middle of
// the size word.
TEST(PackageTocHeader, SizeWordIsCheckedBeforeTheVersion) {
    std::string good = SmallListing();
    uint32_t size = static_cast<uint32_t>(good.size());
    struct Case {
        std::string bytes;
        const char* message;
    } cases[] = {
        {WithU32(good, 8, size + 1), "ResourcePackage: invalid TOC"},
        {WithU32(good, 8, size - 1), "ResourcePackage: invalid TOC"},
        {WithU32(WithU32(good, 8, size + 1), 4, 2), "ResourcePackage: invalid TOC"},
        {WithU32(good, 4, 2), "ResourcePackage: version mismatch (2 != 3)"},
        {good.substr(0, 10), "ResourcePackage: invalid TOC"},
    };
    for (const Case& c : cases) {
        TempDir temp;
        temp.WriteFile("package.toc", c.bytes);
        std::string dir = temp.Path();
        // The texts do not name the listing: the line before them does.
        ExpectFatal(
            [&] {
                // No manager is set up here, so the database needs its records before a package
                // can load.
                ResourceManager::GetDatabase().Init(16);
                ResourcePackage package("base");
                package.Load(dir.c_str());
            },
            "ResourcePackage: error in file " + dir + "/package.toc\nFatal error\n" + c.message + "\n");
    }
}

TEST(PackageTocHeader, AnInvalidListingSaysWhichField) {
    std::string good = SmallListing();
    const uint32_t size = static_cast<uint32_t>(good.size());
    // The size word is patched to the shortened length of 40, so the size check passes and the
    // loader gets as far as the root record before it fails.
    const std::string cut = WithU32(good.substr(0, 40), 8, 40);
    struct Case {
        std::string bytes;
        const char* field;
    } cases[] = {
        {WithU32(good, 8, size + 1), "size word"},
        {cut, "root record"},
    };
    for (const Case& c : cases) {
        TempDir temp;
        temp.WriteFile("package.toc", c.bytes);
        std::string dir = temp.Path();
        ExpectFatal(
            [&] {
                ResourceManager::GetDatabase().Init(16);
                ResourcePackage package("base");
                package.Load(dir.c_str());
            },
            "ResourcePackage: bad package.toc in " + dir + " (" + c.field + ")\n");
    }
}

// The length comes from the caller here, so a listing whose size word says 12345 still mounts.
TEST(PackageTocHeader, ListingInMemorySkipsTheSizeWord) {
    ResourceManager::GetDatabase().Init(16);
    std::string bytes = WithU32(SmallListing(), 8, 12345);
    {
        // The inner scope destroys the package before Shutdown, while the database with its
        // records is still up.
        ResourcePackage package("mem");
        package.LoadFromMemory("/somewhere", reinterpret_cast<const uint8_t*>(bytes.data()),
                               static_cast<uint32_t>(bytes.size()));
        ASSERT_NE(package.root, nullptr);
        ASSERT_EQ(package.root->files.Num(), 1);
        EXPECT_STREQ(package.root->files[0]->name, "a.qztex");
    }
    ResourceManager::Shutdown();
}

}  // namespace
