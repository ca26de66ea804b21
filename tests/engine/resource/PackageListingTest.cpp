/*
 * Builds package listings byte by byte and checks which ones CheckPackageListing accepts. Listing
 * writes the header and records, Check runs the checker over the finished bytes, and the table
 * cases break one rule at a time around a few sound listings. A further test loads a broken
 * listing through ResourcePackage in a child process, where the failure is fatal. The last one
 * goes the other way: it scans a real directory, builds a listing from it and passes the result
 * back to the same checker.
 */
#include "engine/resource/PackageListing.h"

#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "authoring/ByteWriter.h"
#include "authoring/PackageTocWriter.h"
#include "engine/platform/os/Log.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"
#include "engine/resource/ResourcePackage.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace {

// Hand-made listings: a header, then records at the offsets a case chooses.
// Records are placed from byte 44 on; the size word is patched at the end.
class Listing {
public:
    // Three words come first: zero at byte 0, the version at byte 4 and the size at byte 8. The
    // size is only reserved, as the length is not known yet. Zeros then fill the header up to the
    // root record.
    Listing() {
        m_out.U32(0);
        m_out.U32(kPackageListingVersion);
        m_sizeField = m_out.ReserveU32();
        m_out.Zeros(kPackageRootRecordOffset - m_out.Position());
    }
    // Counts and offsets are written as given and need not match what follows, which is how the
    // cases make broken listings. A record is a 32-byte name and four words, 48 bytes in all.
    Listing& Dir(const std::string& name, uint32_t dirCount, uint32_t dirOffset, uint32_t fileCount,
                 uint32_t fileOffset) {
        m_out.Name(name, kPackageDirectoryNameSize);
        m_out.U32(dirCount);
        m_out.U32(dirOffset);
        m_out.U32(fileCount);
        m_out.U32(fileOffset);
        return *this;
    }
    Listing& File(const std::string& name) {
        m_out.Name(name, kPackageFileEntrySize);
        return *this;
    }
    // Lets a case fill a name field to its last byte, leaving no room for the terminating zero.
    Listing& Raw(const std::string& bytes) {
        m_out.Bytes(bytes);
        return *this;
    }
    // Call this last, since the size word receives the length written so far. The result is a
    // copy, so it outlives the temporary Listing of a chained call.
    std::string Bytes() {
        m_out.PatchU32(m_sizeField, static_cast<uint32_t>(m_out.Position()));
        return m_out.Data();
    }

private:
    ByteWriter m_out;
    size_t m_sizeField;
};

constexpr uint32_t kRoot = kPackageRootRecordOffset;                  // 44
constexpr uint32_t kAfterRoot = kRoot + kPackageDirectoryRecordSize;  // 92
constexpr uint32_t kDirSize = kPackageDirectoryRecordSize;

// The default root path is short enough that the path length limit plays no part unless a test
// asks for it.
ReadStatus Check(const std::string& bytes, uint32_t rootPathLength = 10) {
    return CheckPackageListing(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()),
                               true, rootPathLength)
        .status;
}

// A chain of depth directories below the root, each the only child of the one before.
std::string Chain(int depth) {
    Listing listing;
    listing.Dir("", 1, kAfterRoot, 0, 0);
    for (int i = 0; i < depth; ++i) {
        bool last = i + 1 == depth;
        // Directory i sits at 92 + i * 48 and points to the record right behind it. With depth 2
        // the root points to 92, that record points to 140, and the one at 140 has no children.
        // The root is not counted in depth.
        listing.Dir("d", last ? 0 : 1, last ? 0 : kAfterRoot + static_cast<uint32_t>(i + 1) * kDirSize, 0, 0);
    }
    return listing.Bytes();
}

TEST(PackageListingCheck, UnsoundListingsAreRejected) {
    // Most broken cases stay within the file, so that only the rule under test can reject them.
    // The file entry inside a directory record runs from 100 to 140 and ends exactly at the end of
    // the file, yet it overlaps the record at 92 to 140. The cycles and the shared file entry
    // likewise point at records that exist, but reach one of them twice.
    struct Case {
        const char* what;
        // The overflow cases need sums wider than 32 bits. An entry at 0xfffffff0 ends 40 bytes
        // later at 0x100000018, which a 32-bit sum would cut to 24, well inside the file.
        std::string bytes;
        // An empty name is accepted for the root record alone; a listed directory or file must
        // have one.
        ReadStatus expected;
    } cases[] = {
        {"one directory and one file",
         Listing().Dir("", 1, kAfterRoot, 1, kAfterRoot + kDirSize).Dir("sub", 0, 0, 0, 0).File("a.qztex").Bytes(),
         ReadStatus::kOk},
        {"offsets of empty lists are not looked at", Listing().Dir("", 0, 0xffffffffu, 0, 7).Bytes(), ReadStatus::kOk},
        {"no root record", Listing().Bytes(), ReadStatus::kBadData},
        {"subdirectory record past the end", Listing().Dir("", 1, kAfterRoot, 0, 0).Bytes(), ReadStatus::kBadData},
        {"second file entry past the end", Listing().Dir("", 0, 0, 2, kAfterRoot).File("a").Bytes(),
         ReadStatus::kBadData},
        {"count that overflows 32 bits", Listing().Dir("", 0, 0, 0x10000000u, kAfterRoot).File("a").Bytes(),
         ReadStatus::kBadData},
        {"offset that overflows 32 bits", Listing().Dir("", 0, 0, 1, 0xfffffff0u).Bytes(), ReadStatus::kBadData},
        {"unterminated file name", Listing().Dir("", 0, 0, 1, kAfterRoot).Raw(std::string(40, 'x')).Bytes(),
         ReadStatus::kBadData},
        {"unterminated directory name",
         Listing().Dir("", 1, kAfterRoot, 0, 0).Raw(std::string(32, 'd')).Raw(std::string(16, '\0')).Bytes(),
         ReadStatus::kBadData},
        {"root listed as its own child", Listing().Dir("", 1, kRoot, 0, 0).Bytes(), ReadStatus::kBadData},
        {"directory that contains itself", Listing().Dir("", 1, kAfterRoot, 0, 0).Dir("a", 1, kAfterRoot, 0, 0).Bytes(),
         ReadStatus::kBadData},
        {"two directories in a cycle",
         Listing()
             .Dir("", 1, kAfterRoot, 0, 0)
             .Dir("a", 1, kAfterRoot + kDirSize, 0, 0)
             .Dir("b", 1, kAfterRoot, 0, 0)
             .Bytes(),
         ReadStatus::kBadData},
        {"file entries shared by two directories",
         Listing()
             .Dir("", 2, kAfterRoot, 0, 0)
             .Dir("a", 0, 0, 1, kAfterRoot + 2 * kDirSize)
             .Dir("b", 0, 0, 1, kAfterRoot + 2 * kDirSize)
             .File("f")
             .Bytes(),
         ReadStatus::kBadData},
        {"file entry inside a directory record",
         Listing().Dir("", 1, kAfterRoot, 1, kAfterRoot + 8).Dir("sub", 0, 0, 0, 0).Bytes(), ReadStatus::kBadData},
        {"directory named ..", Listing().Dir("", 1, kAfterRoot, 0, 0).Dir("..", 0, 0, 0, 0).Bytes(),
         ReadStatus::kBadData},
        {"directory with a separator", Listing().Dir("", 1, kAfterRoot, 0, 0).Dir("a/b", 0, 0, 0, 0).Bytes(),
         ReadStatus::kBadData},
        {"empty directory name", Listing().Dir("", 1, kAfterRoot, 0, 0).Dir("", 0, 0, 0, 0).Bytes(),
         ReadStatus::kBadData},
        {"file named .", Listing().Dir("", 0, 0, 1, kAfterRoot).File(".").Bytes(), ReadStatus::kBadData},
        {"file with a backslash", Listing().Dir("", 0, 0, 1, kAfterRoot).File("a\\b").Bytes(), ReadStatus::kBadData},
        {"empty file name", Listing().Dir("", 0, 0, 1, kAfterRoot).File("").Bytes(), ReadStatus::kBadData},
        {"nesting at the limit", Chain(kPackageMaxDepth), ReadStatus::kOk},
        {"nesting beyond the limit", Chain(kPackageMaxDepth + 1), ReadStatus::kBadData},
    };
    for (Case& c : cases) EXPECT_EQ(Check(c.bytes), c.expected) << c.what;
}

TEST(PackageListingCheck, FullPathsMustFitAPath) {
    std::string dir = Listing().Dir("", 1, kAfterRoot, 0, 0).Dir(std::string(31, 'd'), 0, 0, 0, 0).Bytes();
    EXPECT_EQ(Check(dir, 479), ReadStatus::kOk) << "479 + '/' + 31 is 511 characters";
    // One character more gives 512. The root path, the separator and the name may come to 511
    // together.
    EXPECT_EQ(Check(dir, 480), ReadStatus::kBadData);
    // For a file the sum is 471 + 1 + 39 = 511, with 39 the longest name that leaves room for the
    // zero in a 40-byte entry.
    std::string file = Listing().Dir("", 0, 0, 1, kAfterRoot).File(std::string(39, 'f')).Bytes();
    EXPECT_EQ(Check(file, 471), ReadStatus::kOk);
    EXPECT_EQ(Check(file, 472), ReadStatus::kBadData);
}

TEST(PackageListingCheck, HeaderVersionAndSize) {
    std::string bytes = Listing().Dir("", 0, 0, 0, 0).Bytes();
    // Byte 4 is the low byte of the version word. The size stays correct, so the version is the
    // only thing wrong, and the result reports the value found.
    bytes[4] = 2;
    ReadResult result = CheckPackageListing(reinterpret_cast<const uint8_t*>(bytes.data()),
                                            static_cast<uint32_t>(bytes.size()), true, 10);
    EXPECT_EQ(result.status, ReadStatus::kVersionMismatch);
    EXPECT_EQ(result.value, 2);
    // The version is still 2 here, yet the answer is bad data, so a wrong size takes precedence
    // over a wrong version.
    bytes += '\0';
    EXPECT_EQ(Check(bytes), ReadStatus::kBadData) << "a size word one short of the file";
}

TEST(PackageListingCheck, BadListingIsFatalAsInvalidToc) {
    // A broken listing ends the process, so the load runs in a child. The log goes to standard
    // output there, where the parent can search it for the message.
    ChildResult r = RunInChild([] {
        CreateLog(StdoutAndFileSink);
        ResourceManager::GetDatabase().Init(16);
        std::string bytes = Listing().Dir("", 1, kAfterRoot, 0, 0).Dir("a", 1, kAfterRoot, 0, 0).Bytes();
        ResourcePackage package("mem");
        package.LoadFromMemory("/data", reinterpret_cast<const uint8_t*>(bytes.data()),
                               static_cast<uint32_t>(bytes.size()));
    });
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_NE(r.out.find("ResourcePackage: invalid TOC"), std::string::npos) << r.out;
}

TEST(PackageTocWriter, ScanSkipsWhatIsNoResourceAndRejectsLongNames) {
    TempDir temp;
    temp.WriteFile("b.qzscn", "x");
    temp.WriteFile("A/a.qzscn", "x");
    temp.WriteFile(".hidden", "x");
    temp.WriteFile("package.toc", "old");
    // The link leads to a real resource file beside it and is still left out, so the scan goes by
    // the entry itself and not by its target.
    ASSERT_EQ(symlink("b.qzscn", temp.Join("link.qzscn").c_str()), 0);
    PackageTocDirectory root = ScanPackageDirectory(temp.Path());
    ASSERT_EQ(root.directories.size(), 1u);
    EXPECT_EQ(root.directories[0].name, "A");
    EXPECT_EQ(root.files, std::vector<std::string>{"b.qzscn"});

    std::string bytes;
    std::string error;
    EXPECT_TRUE(BuildPackageToc(root, &bytes, &error)) << error;
    // What the writer produces has to satisfy the same rules as the hand-made listings.
    EXPECT_EQ(Check(bytes), ReadStatus::kOk);

    // Both names are one character too long, 40 for a file and 32 for a directory. The files are
    // cleared in between so that the directory name alone causes the second failure.
    PackageTocDirectory tooLong;
    tooLong.files.push_back(std::string(40, 'f'));
    EXPECT_FALSE(BuildPackageToc(tooLong, &bytes, &error));
    tooLong.files.clear();
    tooLong.directories.push_back(PackageTocDirectory{std::string(32, 'd'), {}, {}});
    EXPECT_FALSE(BuildPackageToc(tooLong, &bytes, &error));
    EXPECT_NE(error.find("31 characters"), std::string::npos) << error;
}

}  // namespace
