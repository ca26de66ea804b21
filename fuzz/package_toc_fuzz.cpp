// Feeds arbitrary bytes to the "package.toc" reader: a listing is either
// rejected by the checker or built into a tree without any overrun.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/core/Path.h"
#include "engine/resource/PackageDirectory.h"
#include "engine/resource/PackageListing.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"
#include "engine/resource/ResourcePackage.h"

namespace {

const char kRoot[] = "/fuzz/data";

int CountNodes(PackageDirectory* node) {
    int count = 1;
    for (PackageDirectory* child : node->children) count += CountNodes(child);
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    uint32_t length = static_cast<uint32_t>(size);
    uint32_t version = 0;
    if (CheckPackageListing(data, length, false, sizeof kRoot - 1, &version) != PackageListingStatus::kOk) return 0;

    // Records never overlap, so a listing has fewer file entries than size / 40.
    ResourceDatabase& database = ResourceManager::GetDatabase();
    database.Init(length / kPackageFileEntrySize + 2);
    ResourcePackage* package = new ResourcePackage("fuzz");
    package->LoadFromMemory(kRoot, data, length);
    CountNodes(package->root);

    // The tail of the input as a relative path to look up (an absolute one
    // climbing above the root is a fatal path error by design).
    char text[kPathSize];
    size_t tail = size < sizeof text - 1 ? size : sizeof text - 1;
    std::memcpy(text, data + size - tail, tail);
    text[tail] = '\0';
    const char* relative = text;
    while (*relative == '/') ++relative;
    package->root->FindChild(relative);
    package->HasFile(relative);

    delete package;
    database.Clear();
    return 0;
}
