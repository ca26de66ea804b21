// The save-slot container: whatever parses is written and parses again to
// the same texts and blobs.

#include <cstring>

#include "authoring/SaveFileWriter.h"
#include "engine/platform/SaveFile.h"
#include "engine/platform/os/DataBuffer.h"
#include "fuzz/FuzzTarget.h"

namespace {

// A null buffer counts as zero bytes, so a blob missing on one side and empty on the other compare
// equal. The size test comes first and keeps memcmp inside both buffers and away from null
// pointers.
bool SameBlob(const DataBuffer* a, const DataBuffer* b) {
    const uint32_t aSize = a != nullptr ? a->used : 0;
    const uint32_t bSize = b != nullptr ? b->used : 0;
    return aSize == bSize && (aSize == 0 || std::memcmp(a->data, b->data, aSize) == 0);
}

// Input that does not parse is an ordinary outcome and ends the run quietly. Once a file has
// parsed, its serialized form must parse too, and any difference between the two objects is a
// finding.
void Feed(const uint8_t* data, size_t size) {
    SaveFile file;
    if (!file.Parse(data, size)) return;
    DataBuffer* bytes = file.Serialize();
    SaveFile again;
    if (!again.Parse(bytes->data, bytes->used)) FuzzFinding();
    if (std::strcmp(file.title, again.title) != 0 || std::strcmp(file.description, again.description) != 0 ||
        !SameBlob(file.extraData, again.extraData) || !SameBlob(file.mainData, again.mainData))
        FuzzFinding();
    bytes->Release();
}

void Seeds(std::vector<FuzzSeed>& seeds) {
    SaveFileImage both;
    both.title = "Slot one";
    both.description = "World 2, stage 3";
    both.extra = "preview";
    // The length is explicit because of the embedded zero: 8 letters and 4 bytes make 12, while a
    // plain literal would stop after "progress".
    both.main = std::string("progress\0\x01\x02\x03", 12);
    seeds.push_back({"v2-both", both.Build()});

    SaveFileImage old = both;
    old.version = 1;
    old.identifier = std::string(4, '\0');
    seeds.push_back({"v1", old.Build()});

    SaveFileImage mainOnly;
    mainOnly.main = "m";
    seeds.push_back({"v2-main-only", mainOnly.Build()});

    // Main blob first: the reader follows the stored offsets.
    SaveFileImage reordered = both;
    // The blobs swap places and the stored ranges follow them: main is 12 bytes at 120, extra is 7
    // bytes at 132.
    reordered.extra = both.main;
    reordered.main = both.extra;
    reordered.mainOffset = 120;
    reordered.mainSize = static_cast<uint32_t>(both.main.size());
    reordered.extraOffset = static_cast<uint32_t>(120 + both.main.size());
    reordered.extraSize = static_cast<uint32_t>(both.extra.size());
    seeds.push_back({"v2-main-first", reordered.Build()});

    // The engine's own writer.
    DataBuffer* extra = DataBuffer::Create(3);
    std::memcpy(extra->data, "abc", 3);
    extra->used = 3;
    DataBuffer* main = DataBuffer::Create(5);
    std::memcpy(main->data, "hello", 5);
    main->used = 5;
    SaveFile file("Engine", "written by SaveFile", extra, main);
    extra->Release();
    main->Release();
    DataBuffer* bytes = file.Serialize();
    // Copied by length, since the bytes may contain zeros, and before Release gives the buffer up.
    seeds.push_back({"engine", std::string(reinterpret_cast<const char*>(bytes->data), bytes->used)});
    bytes->Release();
}

}  // namespace

ZINTARO_FUZZ_TARGET("savefile_fuzz", Feed, Seeds);
