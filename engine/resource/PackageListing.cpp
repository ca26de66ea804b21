#include "engine/resource/PackageListing.h"

#include <cstring>

#include "engine/core/DynArray.h"
#include "engine/core/Path.h"

uint32_t ReadPackageListingU32(const uint8_t* data, uint32_t offset) {
    const uint8_t* p = data + offset;
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

PackageDirectoryRecord ReadPackageDirectoryRecord(const uint8_t* data, uint32_t offset) {
    PackageDirectoryRecord record;
    record.name = reinterpret_cast<const char*>(data + offset);
    record.subdirectoryCount = ReadPackageListingU32(data, offset + 32);
    record.subdirectoryOffset = ReadPackageListingU32(data, offset + 36);
    record.fileCount = ReadPackageListingU32(data, offset + 40);
    record.fileOffset = ReadPackageListingU32(data, offset + 44);
    return record;
}

namespace {

struct ListingChecker {
    const uint8_t* data;
    uint32_t size;
    // One byte per listing byte: set once a record has claimed it, so no
    // record is read twice and no directory can contain itself.
    DynArray<uint8_t> claimed;

    bool Claim(uint32_t offset, uint32_t count, uint32_t recordSize) {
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
        PackageDirectoryRecord record = ReadPackageDirectoryRecord(data, offset);
        if (record.fileCount != 0) {
            if (!Claim(record.fileOffset, record.fileCount, kPackageFileEntrySize)) return false;
            for (uint32_t i = 0; i < record.fileCount; ++i) {
                int length = NameLength(record.fileOffset + i * kPackageFileEntrySize, kPackageFileEntrySize);
                if (length < 0 || pathLength + 1 + static_cast<uint32_t>(length) >= kPathSize) return false;
            }
        }
        if (record.subdirectoryCount == 0) return true;
        if (depth >= kPackageMaxDepth) return false;
        if (!Claim(record.subdirectoryOffset, record.subdirectoryCount, kPackageDirectoryRecordSize)) return false;
        for (uint32_t i = 0; i < record.subdirectoryCount; ++i) {
            uint32_t child = record.subdirectoryOffset + i * kPackageDirectoryRecordSize;
            int length = NameLength(child, kPackageDirectoryNameSize);
            if (length < 0) return false;
            uint32_t childPathLength = pathLength + 1 + static_cast<uint32_t>(length);
            if (childPathLength >= kPathSize) return false;
            if (!CheckDirectory(child, childPathLength, depth + 1)) return false;
        }
        return true;
    }
};

}  // namespace

PackageListingStatus CheckPackageListingHeader(const uint8_t* data, uint32_t size, bool checkSize, uint32_t* version) {
    if (checkSize) {
        if (size < kPackageListingSizeOffset + 4) return PackageListingStatus::kInvalid;
        if (ReadPackageListingU32(data, kPackageListingSizeOffset) != size) return PackageListingStatus::kInvalid;
    }
    if (size < kPackageListingVersionOffset + 4) return PackageListingStatus::kInvalid;
    uint32_t read = ReadPackageListingU32(data, kPackageListingVersionOffset);
    if (version != nullptr) *version = read;
    if (read != kPackageListingVersion) return PackageListingStatus::kVersionMismatch;
    return PackageListingStatus::kOk;
}

PackageListingStatus CheckPackageListingRecords(const uint8_t* data, uint32_t size, uint32_t rootPathLength) {
    if (size < kPackageRootRecordOffset + kPackageDirectoryRecordSize) return PackageListingStatus::kInvalid;
    if (rootPathLength >= kPathSize) return PackageListingStatus::kInvalid;
    // The claim map is indexed by int.
    if (size > 0x7fffffffu) return PackageListingStatus::kInvalid;

    ListingChecker checker;
    checker.data = data;
    checker.size = size;
    checker.claimed.SetNum(static_cast<int>(size));
    checker.Claim(kPackageRootRecordOffset, 1, kPackageDirectoryRecordSize);
    if (!checker.CheckDirectory(kPackageRootRecordOffset, rootPathLength, 0)) return PackageListingStatus::kInvalid;
    return PackageListingStatus::kOk;
}

PackageListingStatus CheckPackageListing(const uint8_t* data, uint32_t size, bool checkSize, uint32_t rootPathLength,
                                         uint32_t* version) {
    PackageListingStatus status = CheckPackageListingHeader(data, size, checkSize, version);
    if (status != PackageListingStatus::kOk) return status;
    return CheckPackageListingRecords(data, size, rootPathLength);
}
