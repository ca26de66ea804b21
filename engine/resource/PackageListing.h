#pragma once
// The "package.toc" layout and its checker.
//
// All numbers are u32 little-endian; offsets count from the first byte.
// Header: bytes 0-3 unread, 4-7 version (3), 8-11 total size, 12-43 unread,
// 44-91 the root directory record (its name unread).
// Directory record, 48 bytes: name[32], subdirectory count, offset of the
// first subdirectory record, file count, offset of the first file entry.
// File entry, 40 bytes: a NUL-terminated name; the bytes after it are unread.

#include <cstdint>

#include "engine/core/ReadResult.h"

constexpr uint32_t kPackageListingVersion = 3;
constexpr uint32_t kPackageListingVersionOffset = 4;
constexpr uint32_t kPackageListingSizeOffset = 8;
constexpr uint32_t kPackageRootRecordOffset = 44;
constexpr uint32_t kPackageDirectoryRecordSize = 48;
constexpr uint32_t kPackageDirectoryNameSize = 32;
constexpr uint32_t kPackageFileEntrySize = 40;
// Nesting allowed below the root; deeper listings are rejected.
constexpr int kPackageMaxDepth = 64;

// Fields of one directory record, read at offset.
struct PackageDirectoryRecord {
    const char* name;  // points into the listing; terminated inside its field once checked
    uint32_t subdirectoryCount;
    uint32_t subdirectoryOffset;
    uint32_t fileCount;
    uint32_t fileOffset;
};

// The record at offset of a checked listing.
PackageDirectoryRecord ReadPackageDirectoryRecord(const uint8_t* data, uint32_t offset);

// The header of a listing of size bytes: with checkSize the size word must
// equal size (tested first), then the version must be 3. Ok, a version
// mismatch (the version read, 3), or bad data ("ResourcePackage: invalid
// TOC" for the loader).
ReadResult CheckPackageListingHeader(const uint8_t* data, uint32_t size, bool checkSize);
// The records of a listing whose header passed, before anything is built from
// it: every record reached from the root must lie inside the listing and
// overlap no other (so none is read twice and no directory contains itself);
// every name must end inside its field and be one path component (not empty,
// ".", ".." and without '/' or '\'); the full path of every directory and
// file must stay within 511 characters when rootPathLength is the length of
// the package directory's path; nesting stops at kPackageMaxDepth.
// Ok, or bad data naming the first problem.
ReadResult CheckPackageListingRecords(const uint8_t* data, uint32_t size, uint32_t rootPathLength);
// Both checks in turn.
ReadResult CheckPackageListing(const uint8_t* data, uint32_t size, bool checkSize, uint32_t rootPathLength);
