/*
 * Checks how per-vertex bone weights are built pair by pair, read from a packed byte image,
 * cloned, and blended into one matrix per vertex. WriteImage packs a header and entries into a
 * ByteWriter, and the reading tests hand those bytes to FromImage, either whole or with words
 * altered to break them. The blending test feeds a small matrix palette to BuildMatrices. Fatal
 * paths end the process, so they run in a child whose exit code and printed message are compared.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "MathTestUtil.h"
#include "authoring/ByteWriter.h"
#include "engine/math/VertexWeightList.h"
#include "engine/platform/os/Log.h"
#include "tests/support/ChildProcess.h"

namespace {

struct Pair {
    uint32_t bone;
    float weight;
};

// An image with some leading bytes, the three-word header at headerOffset and
// the entries behind it; returns the header offset.
size_t WriteImage(ByteWriter& w, const std::vector<std::vector<Pair>>& entries, int32_t countOverride = 0) {
    w.Zeros(6);  // the header need not be aligned
    size_t header = w.Position();
    // Reserved now and patched below, because the entries' offset is known only once the header is
    // complete. It counts from the start of the image: 6 leading bytes and 12 header bytes give
    // 18.
    size_t offsetField = w.ReserveU32();
    w.U32(static_cast<uint32_t>(entries.size()));
    w.U32(0xDEADBEEF);  // not read
    w.PatchU32(offsetField, static_cast<uint32_t>(w.Position()));
    for (const std::vector<Pair>& pairs : entries) {
        for (size_t k = 0; k < 4; ++k) {
            // Slots past an entry's pairs get a bone index far beyond the limits used here.
            // One-pair entries still load with a limit of 4 bones, so slots beyond the count are
            // not checked.
            w.U32(k < pairs.size() ? pairs[k].bone : 0xFFFFFFFFu);
            w.F32(k < pairs.size() ? pairs[k].weight : 0.0f);
        }
        // Four pairs of 8 bytes and this count make 36 bytes an entry, so one entry ends at 54 and
        // two at 90. An override of 0 means the real count.
        w.I32(countOverride != 0 ? countOverride : static_cast<int32_t>(pairs.size()));
    }
    return header;
}

const uint8_t* Bytes(const ByteWriter& w) { return reinterpret_cast<const uint8_t*>(w.Data().data()); }

DynArray<Matrix4> Palette(std::initializer_list<Matrix4> matrices) {
    DynArray<Matrix4> palette;
    for (const Matrix4& m : matrices) palette.Append(m);
    return palette;
}

TEST(VertexWeightList, AddInfluenceBuildsEntriesInOrder) {
    VertexWeightList list;
    EXPECT_TRUE(list.AddInfluence(0, 3, 0.25f));
    ASSERT_EQ(list.entries.Num(), 1);
    EXPECT_EQ(list.entries[0].count, 1);
    EXPECT_TRUE(list.AddInfluence(0, 5, 0.75f));
    EXPECT_EQ(list.entries[0].count, 2);
    EXPECT_EQ(list.entries[0].pairs[1].bone, 5u);
    EXPECT_TRUE(list.AddInfluence(1, 7, 1.0f));
    ASSERT_EQ(list.entries.Num(), 2);
    EXPECT_EQ(list.entries[1].count, 1);

    // Two entries exist, so index 2 would append the next one; 3 would leave a gap and is refused.
    EXPECT_FALSE(list.AddInfluence(3, 1, 1.0f)) << "beyond the count";
    EXPECT_FALSE(list.AddInfluence(-1, 1, 1.0f));
    // A zero weight still takes a slot: three more fill entry 1 up to its four pairs.
    EXPECT_TRUE(list.AddInfluence(1, 8, 0.0f));
    EXPECT_TRUE(list.AddInfluence(1, 9, 0.0f));
    EXPECT_TRUE(list.AddInfluence(1, 10, 0.0f));
    EXPECT_FALSE(list.AddInfluence(1, 11, 0.0f)) << "no room for a fifth pair";
    EXPECT_EQ(list.entries[1].count, 4);
}

TEST(VertexWeightList, ReadFromTheStoredImageAndCloned) {
    ByteWriter w;
    size_t header = WriteImage(w, {{{2, 1.0f}}, {{0, 0.5f}, {1, 0.25f}, {2, 0.125f}, {3, 0.125f}}, {{1, 0.5f}}});
    std::unique_ptr<VertexWeightList> list(
        VertexWeightList::FromImage(Bytes(w), w.Data().size(), header, 4, "test.qzscn"));
    ASSERT_EQ(list->entries.Num(), 3);
    EXPECT_EQ(list->entries[0].count, 1);
    EXPECT_EQ(list->entries[0].pairs[0].bone, 2u);
    EXPECT_EQ(list->entries[1].count, 4);
    EXPECT_EQ(list->entries[1].pairs[3].bone, 3u);
    EXPECT_EQ(list->entries[1].pairs[2].weight, 0.125f);
    EXPECT_EQ(list->entries[2].pairs[0].weight, 0.5f);

    // A capacity well above the three entries shows that the clone takes over the capacity as well
    // as the contents.
    list->entries.Reserve(50);
    std::unique_ptr<VertexWeightList> copy(list->Clone());
    EXPECT_EQ(copy->entries.Capacity(), 50);
    ASSERT_EQ(copy->entries.Num(), 3);
    EXPECT_EQ(copy->entries[1].pairs[1].weight, 0.25f);

    // A negative bone count leaves the indices to BuildMatrices.
    std::unique_ptr<VertexWeightList> unchecked(
        VertexWeightList::FromImage(Bytes(w), w.Data().size(), header, -1, "test.qzscn"));
    EXPECT_EQ(unchecked->entries.Num(), 3);

    // No entries.
    ByteWriter empty;
    // Offset 18 is also the image's size here; with no entries to read, that still counts as in
    // bounds.
    size_t emptyHeader = WriteImage(empty, {});
    std::unique_ptr<VertexWeightList> none(
        VertexWeightList::FromImage(Bytes(empty), empty.Data().size(), emptyHeader, 0, "empty"));
    EXPECT_EQ(none->entries.Num(), 0);
}

TEST(VertexWeightList, BadImagesAreFatal) {
    struct Case {
        const char* name;
        std::function<void(ByteWriter&, size_t&)> build;
        std::string message;
    } cases[] = {
        {"header past the end",
         [](ByteWriter& w, size_t& header) {
             w.Zeros(8);
             header = 0;
         },
         "VertexWeightList: header at offset 0 runs past the end of bad.qzscn (8 bytes)"},
        {"header offset beyond the image",
         [](ByteWriter& w, size_t& header) {
             w.Zeros(40);
             header = 1000;
         },
         "VertexWeightList: header at offset 1000 runs past the end of bad.qzscn (40 bytes)"},
        {"entries past the end",
         [](ByteWriter& w, size_t& header) {
             header = WriteImage(w, {{{0, 1.0f}}, {{0, 1.0f}}});
             // The second header word is the count: two entries end at byte 90, a third would need
             // 126.
             w.PatchU32(header + 4, 3);
         },
         "VertexWeightList: 3 entries at offset 18 run past the end of bad.qzscn (90 bytes)"},
        {"entry count that would overflow",
         [](ByteWriter& w, size_t& header) {
             header = WriteImage(w, {{{0, 1.0f}}});
             // 2^31 entries of 36 bytes come to 18 times 2^32, which is 0 in 32 bits, so a product
             // that narrow would pass the bounds check.
             w.PatchU32(header + 4, 0x80000000u);
         },
         "VertexWeightList: 2147483648 entries at offset 18 run past the end of bad.qzscn (54 bytes)"},
        {"entries offset beyond the image",
         [](ByteWriter& w, size_t& header) {
             header = WriteImage(w, {{{0, 1.0f}}});
             // Adding one 36-byte entry to this offset in 32 bits would wrap to 20, inside the
             // 54-byte image.
             w.PatchU32(header, 0xFFFFFFF0u);
         },
         "VertexWeightList: 1 entries at offset 4294967280 run past the end of bad.qzscn (54 bytes)"},
        {"no pairs",
         [](ByteWriter& w, size_t& header) {
             header = WriteImage(w, {{{0, 1.0f}}}, -1);
         },
         "VertexWeightList: entry 0 of bad.qzscn has -1 influences (1 to 4 allowed)"},
        {"five pairs",
         [](ByteWriter& w, size_t& header) {
             header = WriteImage(w, {{{0, 1.0f}}, {{0, 1.0f}}}, 5);
         },
         "VertexWeightList: entry 0 of bad.qzscn has 5 influences (1 to 4 allowed)"},
        {"bone beyond the palette",
         [](ByteWriter& w, size_t& header) {
             // Bones run from 0 to 3 for a limit of 4, and the offender is the second pair, so
             // checking just the first would miss it.
             header = WriteImage(w, {{{0, 0.5f}, {4, 0.5f}}});
         },
         "VertexWeightList: entry 0 of bad.qzscn uses bone 4 of 4"},
    };
    for (const Case& c : cases) {
        ByteWriter w;
        size_t header = 0;
        c.build(w, header);
        std::string bytes = w.Data();
        ChildResult r = RunInChild([&] {
            CreateLog(StdoutAndFileSink);
            VertexWeightList::FromImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), header, 4,
                                        "bad.qzscn");
        });
        EXPECT_EQ(r.exitCode, 255) << c.name;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.name << ": " << r.out;
    }
}

TEST(VertexWeightList, BlendsSkinningMatrices) {
    Matrix4 rotated;
    Matrix4::SetRotationZ(rotated, kPi / 2);
    rotated.m[12] = 4.0f;
    const DynArray<Matrix4> palette = Palette({Translation(0, 0, 0), Translation(2, 0, 0), rotated});

    VertexWeightList list;
    list.AddInfluence(0, 2, 0.5f);  // one pair: the bone's matrix, weight ignored
    list.AddInfluence(1, 0, 0.5f);
    // With the pair above, the translation blends to 0.5 * 0 + 0.5 * 2 = 1.
    list.AddInfluence(1, 1, 0.5f);
    list.AddInfluence(2, 1, 1.0f);
    list.AddInfluence(2, 2, 1.0f);  // weights are not renormalised

    DynArray<Matrix4> out;
    out.Reserve(1);
    // A stale matrix that must be gone afterwards: the output is rebuilt, not appended to.
    out.Append(Translation(9, 9, 9));
    list.BuildMatrices(out, palette);
    ASSERT_EQ(out.Num(), 3);
    EXPECT_EQ(out.Capacity(), 3) << "grown to exactly the entry count";
    EXPECT_TRUE(NearM(out[0], rotated, 0.0f));
    EXPECT_TRUE(NearM(out[1], Translation(1, 0, 0), 0.0f));
    Matrix4 sum;
    // Both weights are 1, so the elements simply add up. Element 15 would come to 2, but the
    // result must have 1 there.
    for (int i = 0; i < 16; ++i) sum.m[i] = Translation(2, 0, 0).m[i] + rotated.m[i];
    sum.m[15] = 1.0f;
    EXPECT_TRUE(NearM(out[2], sum, 1e-6f));
    EXPECT_EQ(out[2].m[3], 0.0f);

    // A larger output keeps its storage and is refilled from the start.
    DynArray<Matrix4> roomy;
    roomy.Reserve(10);
    roomy.Append(Translation(1, 1, 1));
    list.BuildMatrices(roomy, palette);
    EXPECT_EQ(roomy.Capacity(), 10);
    EXPECT_EQ(roomy.Num(), 3);

    // A bone outside the palette is fatal, not a read past it.
    VertexWeightList bad;
    bad.AddInfluence(0, 1, 0.5f);
    // Bone 3 is one past a palette of three. AddInfluence is given no palette size, so the check
    // falls to the blend.
    bad.AddInfluence(0, 3, 0.5f);
    ChildResult r = RunInChild([&] {
        CreateLog(StdoutAndFileSink);
        DynArray<Matrix4> matrices;
        bad.BuildMatrices(matrices, palette);
    });
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_NE(r.out.find("VertexWeightList: vertex 0 uses bone 3 outside the palette of 3 matrices"), std::string::npos)
        << r.out;
}

}  // namespace
