// Indexing a package listing of 5,000 files in 50 directories (the records
// of its files in the resource database included) against a copy of the
// same bytes.

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "authoring/PackageTocWriter.h"
#include "bench/support/PairedTiming.h"
#include "engine/resource/PackageListing.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"
#include "engine/resource/ResourcePackage.h"

namespace {

// The product of the two, 5,000, sizes the database and is reported as the entry count.
constexpr int kDirectories = 50;
constexpr int kFilesPerDirectory = 100;

// Each directory repeats the same 100 file names, so full paths differ only in the directory:
// "Group0" and "Group49" both hold "asset7.qzscn".
std::string BuildListing() {
    const char* const extensions[] = {".qztex", ".qzmod", ".qzscn", ".qzanim", ".qzfnt"};
    PackageTocDirectory root;
    for (int d = 0; d < kDirectories; ++d) {
        PackageTocDirectory directory;
        directory.name = "Group" + std::to_string(d);
        // The extensions take turns by f % 5: file 0 is ".qztex", 4 is ".qzfnt" and 5 is ".qztex"
        // again, which gives 20 files of each per directory.
        for (int f = 0; f < kFilesPerDirectory; ++f)
            directory.files.push_back("asset" + std::to_string(f) + extensions[f % 5]);
        root.directories.push_back(directory);
    }
    std::string bytes;
    std::string error;
    if (!BuildPackageToc(root, &bytes, &error)) std::abort();
    return bytes;
}

void BM_LoadPackageListing(benchmark::State& state) {
    const std::string listing = BuildListing();
    const auto* data = reinterpret_cast<const uint8_t*>(listing.data());
    const auto size = static_cast<uint32_t>(listing.size());
    std::vector<uint8_t> copy(listing.size());
    ResourceDatabase& database = ResourceManager::GetDatabase();
    PairedTiming timing;
    for (auto _ : state) {
        timing.Round(
            state,
            [&] {
                // Init and Clear are inside the timed part, so each round indexes into a fresh
                // database and pays for setting it up. The size is 5,016 records: one per file and
                // 16 to spare.
                database.Init(kDirectories * kFilesPerDirectory + 16);
                auto* package = new ResourcePackage("bench");
                package->LoadFromMemory("/bench/data", data, size);
                // The package goes first, while the database holding its files' records is still
                // filled.
                delete package;
                database.Clear();
            },
            [&] {
                std::memcpy(copy.data(), data, size);
                // Makes the compiler treat the copied bytes as seen, so the memcpy is not removed
                // as a dead store.
                benchmark::ClobberMemory();
            });
    }
    timing.Report(state, size);
    // Worked out from the constants, not read back from the package; it counts files and leaves
    // out the 50 directories.
    state.counters["entries"] = kDirectories * kFilesPerDirectory;
}

}  // namespace

BENCHMARK(BM_LoadPackageListing)->UseManualTime()->Unit(benchmark::kMicrosecond);
