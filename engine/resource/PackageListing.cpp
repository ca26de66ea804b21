/*
 * Reads directory records and checks a whole listing before anything is built from it. The header
 * check comes first; then ListingChecker walks down from the root record, claiming the bytes of
 * each block of records before reading them. Each failure is stored in the checker's result and
 * ends the walk, so the caller sees the first problem found.
 */
#include "engine/resource/PackageListing.h"

#include <cstring>

#include "engine/core/ByteReader.h"
#include "engine/core/DynArray.h"
#include "engine/core/Path.h"

// Checks nothing itself: 48 bytes must be available at offset. The name is not copied, so it lives
// only as long as the listing data.
PackageDirectoryRecord ReadPackageDirectoryRecord(const uint8_t* data, uint32_t offset) {
    ByteReader stored(data + offset, kPackageDirectoryRecordSize);
    PackageDirectoryRecord record;
    record.name = reinterpret_cast<const char*>(data + offset);
    stored.Skip(kPackageDirectoryNameSize);
    record.subdirectoryCount = stored.U32();
    record.subdirectoryOffset = stored.U32();
    record.fileCount = stored.U32();
    record.fileOffset = stored.U32();
    return record;
}

namespace {

struct ListingChecker {
    const uint8_t* data;
    uint32_t size;
    // One byte per listing byte: set once a record has claimed it, so no
    // record is read twice and no directory can contain itself.
    DynArray<uint8_t> claimed;
    ReadResult result;

    // Claims count records in a row, or fails if they leave the listing or touch a claimed byte.
    // Since no byte can be claimed twice, the walk ends even when offsets point backwards.
    bool Claim(uint32_t offset, uint32_t count, uint32_t recordSize) {
        // Computed in 64 bits because the product can exceed 32: a count of 0x10000000 times 48
        // would wrap to 0 and pass the size test.
        uint64_t end = static_cast<uint64_t>(offset) + static_cast<uint64_t>(count) * recordSize;
        if (end > size) return false;
        for (uint32_t i = offset; i < end; ++i) {
            if (claimed[static_cast<int>(i)] != 0) return false;
            claimed[static_cast<int>(i)] = 1;
        }
        return true;
    }

    // Length of a name that must end inside its field and be one component; -1 when it is not.
    int NameLength(uint32_t offset, uint32_t fieldSize) const {
        const char* name = reinterpret_cast<const char*>(data + offset);
        // The search stays inside the field. Only once a terminator is found may strcmp run on the
        // name, which is then at most 31 characters for a directory and 39 for a file.
        const void* end = std::memchr(name, '\0', fieldSize);
        if (end == nullptr) return -1;
        int length = static_cast<int>(static_cast<const char*>(end) - name);
        if (length == 0 || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return -1;
        if (std::memchr(name, '/', static_cast<size_t>(length)) != nullptr) return -1;
        if (std::memchr(name, '\\', static_cast<size_t>(length)) != nullptr) return -1;
        return length;
    }

    // The record at offset was claimed by the caller; pathLength is its directory's.
    bool CheckDirectory(uint32_t offset, uint32_t pathLength, int depth) {
        // With a count of zero the matching offset is not looked at, so it may hold anything.
        PackageDirectoryRecord record = ReadPackageDirectoryRecord(data, offset);
        if (record.fileCount != 0) {
            if (!Claim(record.fileOffset, record.fileCount, kPackageFileEntrySize))
                return Bad("file entries outside the listing or over other records");
            for (uint32_t i = 0; i < record.fileCount; ++i) {
                int length = NameLength(record.fileOffset + i * kPackageFileEntrySize, kPackageFileEntrySize);
                if (length < 0) return Bad("file name");
                // The 1 is for the separator: a directory path of 20 and a name of 4 make 25. As
                // pathLength is already below kPathSize, the sum cannot wrap.
                if (pathLength + 1 + static_cast<uint32_t>(length) >= kPathSize) return Bad("file path too long");
            }
        }
        if (record.subdirectoryCount == 0) return true;
        // The root has depth 0, so a directory at depth 64 may still list files but no
        // subdirectories.
        if (depth >= kPackageMaxDepth) return Bad("directories nested too deep");
        // All sibling records are claimed together before the first is entered, so a descendant
        // cannot point back at one of them.
        if (!Claim(record.subdirectoryOffset, record.subdirectoryCount, kPackageDirectoryRecordSize))
            return Bad("directory records outside the listing or over other records");
        for (uint32_t i = 0; i < record.subdirectoryCount; ++i) {
            uint32_t child = record.subdirectoryOffset + i * kPackageDirectoryRecordSize;
            int length = NameLength(child, kPackageDirectoryNameSize);
            if (length < 0) return Bad("directory name");
            uint32_t childPathLength = pathLength + 1 + static_cast<uint32_t>(length);
            if (childPathLength >= kPathSize) return Bad("directory path too long");
            if (!CheckDirectory(child, childPathLength, depth + 1)) return false;
        }
        return true;
    }

    // Returns false so that a check can record its problem and leave in one statement.
    bool Bad(const char* what) {
        result = ReadResult::Bad(what);
        return false;
    }
};

}  // namespace

ReadResult CheckPackageListingHeader(const uint8_t* data, uint32_t size, bool checkSize) {
    ByteReader listing(data, size, "header");
    if (checkSize) {
        // A listing too short to hold the size word is reported just like one with the wrong size.
        ByteReader word = listing.Record(kPackageListingSizeOffset, 4);
        uint32_t stored = word.U32();
        if (word.Failed() || stored != size) return ReadResult::Bad("size word");
    }
    ByteReader word = listing.Record(kPackageListingVersionOffset, 4);
    uint32_t version = word.U32();
    if (word.Failed()) return word.Result();
    if (version != kPackageListingVersion) return ReadResult::VersionMismatch(version, kPackageListingVersion);
    return ReadResult();
}

ReadResult CheckPackageListingRecords(const uint8_t* data, uint32_t size, uint32_t rootPathLength) {
    // The root record needs bytes 44 to 91, hence at least 92 bytes.
    if (size < kPackageRootRecordOffset + kPackageDirectoryRecordSize) return ReadResult::Bad("root record");
    if (rootPathLength >= kPathSize) return ReadResult::Bad("directory path too long");
    // The claim map is indexed by int.
    if (size > 0x7fffffffu) return ReadResult::Bad("listing too large");

    ListingChecker checker;
    checker.data = data;
    checker.size = size;
    checker.claimed.SetNum(static_cast<int>(size));
    // Cannot fail after the size test above. Claiming the root keeps a subdirectory from naming it
    // as its own child.
    checker.Claim(kPackageRootRecordOffset, 1, kPackageDirectoryRecordSize);
    // The return value is not needed, as a failure is already in checker.result.
    checker.CheckDirectory(kPackageRootRecordOffset, rootPathLength, 0);
    return checker.result;
}

ReadResult CheckPackageListing(const uint8_t* data, uint32_t size, bool checkSize, uint32_t rootPathLength) {
    ReadResult result = CheckPackageListingHeader(data, size, checkSize);
    // The records are read only under a matching version, since their layout depends on it.
    if (!result.Ok()) return result;
    return CheckPackageListingRecords(data, size, rootPathLength);
}
