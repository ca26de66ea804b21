#pragma once
// Save-slot container images for tests and fuzz seeds, built field by field
// at their offsets. By default a valid version-2 file with the extra blob right
// behind the 120-byte header and the main blob behind it; every header field
// can be overridden to build damaged files.

#include <cstdint>
#include <optional>
#include <string>

struct SaveFileImage {
    uint32_t version = 2;
    std::string title;        // cut to the 32-byte field
    std::string description;  // cut to the 64-byte field
    std::string identifier = "qmsf";
    std::string extra;
    std::string main;
    // Header values instead of the ones that fit the blobs above.
    std::optional<uint32_t> extraOffset;
    std::optional<uint32_t> extraSize;
    std::optional<uint32_t> mainOffset;
    std::optional<uint32_t> mainSize;

    std::string Build() const;
};

// Header field offsets.
namespace savefile {
constexpr size_t kVersion = 0;
constexpr size_t kTitle = 4;
constexpr size_t kDescription = 36;
constexpr size_t kExtraOffset = 100;
constexpr size_t kExtraSize = 104;
constexpr size_t kMainOffset = 108;
constexpr size_t kMainSize = 112;
constexpr size_t kIdentifier = 116;
constexpr size_t kHeaderSize = 120;
}  // namespace savefile
