// "package.toc": a listing is indexed into a package tree exactly as the
// package loader does after reading the file, then looked up by the tail of
// the input as a relative path. Rejected listings and failed lookups end in
// the loader's fatal errors.

#include <cstring>

#include "authoring/PackageTocWriter.h"
#include "engine/core/Path.h"
#include "engine/resource/PackageDirectory.h"
#include "engine/resource/PackageListing.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"
#include "engine/resource/ResourcePackage.h"
#include "fuzz/FuzzTarget.h"

namespace {

const char kRoot[] = "/fuzz/data";

int CountNodes(PackageDirectory* node) {
    int count = 1;
    for (PackageDirectory* child : node->children) count += CountNodes(child);
    return count;
}

void Feed(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return;
    const uint32_t length = static_cast<uint32_t>(size);
    // The size word is the one check the file loader adds.
    CheckPackageListingHeader(data, length, true);

    // Records never overlap, so a listing has fewer file entries than size / 40.
    ResourceDatabase& database = ResourceManager::GetDatabase();
    database.Init(length / kPackageFileEntrySize + 2);
    ResourcePackage* package = new ResourcePackage("fuzz");
    RunCatchingFatal([&] {
        package->LoadFromMemory(kRoot, data, length);
        CountNodes(package->root);

        // The tail of the input as a relative path to look up.
        char text[kPathSize];
        const size_t tail = size < sizeof text - 1 ? size : sizeof text - 1;
        std::memcpy(text, data + size - tail, tail);
        text[tail] = '\0';
        const char* relative = text;
        while (*relative == '/') ++relative;
        package->root->FindChild(relative);
        package->HasFile(relative);
        package->FindDirectory(relative);
    });
    delete package;
    database.Clear();
}

PackageTocDirectory Directory(const std::string& name, std::vector<PackageTocDirectory> directories,
                              std::vector<std::string> files) {
    PackageTocDirectory directory;
    directory.name = name;
    directory.directories = std::move(directories);
    directory.files = std::move(files);
    return directory;
}

void Seeds(std::vector<FuzzSeed>& seeds) {
    const PackageTocDirectory trees[] = {
        Directory("", {}, {"a.qztex"}),
        Directory("",
                  {Directory("Gameplay", {Directory("Beats", {}, {"intro.beatlib"})}, {"tune.data"}),
                   Directory("Textures", {Directory("UI", {}, {"button.qztex"})}, {"a.qztex", "b.qztex"}),
                   Directory("dlc1", {}, {"extra.qzscn"})},
                  {"top.qzscn"}),
        Directory("", {Directory("a", {Directory("b", {Directory("c", {}, {"deep.qzmod"})}, {})}, {})}, {}),
    };
    int index = 0;
    for (const PackageTocDirectory& tree : trees) {
        std::string bytes;
        std::string error;
        if (BuildPackageToc(tree, &bytes, &error)) seeds.push_back({"tree-" + std::to_string(index), bytes});
        ++index;
    }
}

}  // namespace

ZINTARO_FUZZ_TARGET("package_toc_fuzz", Feed, Seeds);
