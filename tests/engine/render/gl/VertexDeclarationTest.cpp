// Vertex layouts: interning, strides, type ids, the live list, skin-source
// layouts and the size figures of buffers. No GL is needed for any of it.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/os/Log.h"
#include "engine/render/IndexBuffer.h"
#include "engine/render/VertexBuffer.h"
#include "engine/render/VertexDeclaration.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FatalChild.h"

namespace {

// Data type codes as element lists carry them. By the strides expected below, a component of type
// 7 takes 4 bytes and one of type 2 takes 1.
constexpr int kFloat = 7;
constexpr int kUByte = 2;

// The three elements lie back to back: the position fills bytes 0 to 11, the colour 12 to 15 and
// the uv 16 to 23. The expected strides of 12, 16 and 24 follow from these offsets, so moving one
// changes several tests.
const VertexElement kPosition = {kVertexUsagePosition, kFloat, 3, 0};
const VertexElement kColor = {kVertexUsageColor0, kUByte, 4, 12};
const VertexElement kUv16 = {kVertexUsageTexCoord0, kFloat, 2, 16};

// Packed elements as a vertex stream stores them: four signed bytes each.
std::vector<uint8_t> Packed(const std::vector<VertexElement>& elements) {
    std::vector<uint8_t> bytes;
    for (const VertexElement& e : elements) {
        // Each cast keeps only the low byte, so a value must fit a signed byte to survive. The
        // largest offset packed in these tests is 40.
        bytes.push_back(static_cast<uint8_t>(e.usage));
        bytes.push_back(static_cast<uint8_t>(e.dataType));
        bytes.push_back(static_cast<uint8_t>(e.componentCount));
        bytes.push_back(static_cast<uint8_t>(e.offset));
    }
    return bytes;
}

// Sets the fields directly, so that GetSize can be asked without creating a real index buffer.
struct FakeIndices : IndexBuffer {
    FakeIndices(int count, int type) {
        indexCount = count;
        dataType = type;
    }
};

// Takes over one reference to the declaration without adding its own. The caller must add one
// first if it wants to go on using the declaration after the buffer is released.
struct FakeVertices : VertexBuffer {
    FakeVertices(VertexDeclaration* d, int count) {
        declaration = d;
        vertexCount = count;
    }
};

}  // namespace

TEST(VertexDeclarationTest, EqualListsShareOneDeclaration) {
    const VertexElement list[] = {kPosition, kColor};
    const VertexElement swapped[] = {kColor, kPosition};
    VertexDeclaration* a = VertexDeclaration::Acquire(list, 2);
    VertexDeclaration* b = VertexDeclaration::Acquire(list, 2);
    // The second Acquire hands back the same object with one more reference, so every Acquire
    // needs its own Release even when the pointers are equal.
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->refCount, 2);
    VertexDeclaration* c = VertexDeclaration::Acquire(swapped, 2);
    EXPECT_NE(c, a) << "element order is part of the layout";
    // The one-element list agrees with the longer one as far as it goes, so this fails if a lookup
    // compares elements but not their count.
    VertexDeclaration* prefix = VertexDeclaration::Acquire(list, 1);
    EXPECT_NE(prefix, a);

    // The empty declaration matches any count below 1.
    VertexDeclaration* empty = VertexDeclaration::Acquire(nullptr, 0);
    VertexDeclaration* emptyAgain = VertexDeclaration::Acquire(list, -1);
    EXPECT_EQ(empty, emptyAgain);
    EXPECT_EQ(empty->stride, 0);

    // Six releases for six Acquire calls. The first two hit the same object, as do the last two.
    // The list is shared by the whole process, so a declaration left over here would upset the
    // counts in later tests.
    for (VertexDeclaration* d : {a, b, c, prefix, empty, emptyAgain}) d->Release();
    EXPECT_TRUE(VertexDeclarationList.IsEmpty());
}

TEST(VertexDeclarationTest, StridesAndTypeIds) {
    struct Case {
        const char* name;
        std::vector<VertexElement> elements;
        // The largest offset plus size over the elements. In the last case the normal ends at 20 +
        // 3 * 4 = 32 and the position, though listed after it, ends at 12, so the stride is 32.
        // Small sizes can be padded: three single bytes or one short count as 4, while three half
        // floats stay at 6.
        int stride;
        // Id 2 goes with position, colour and uv, id 3 with position, normal and uv, and id 4 with
        // the other layouts tried here. Component counts play no part but data types do: a uv of
        // shorts turns 2 into 4.
        int typeId;
    } cases[] = {
        {"position+colour (the 16-byte layout)", {kPosition, kColor}, 16, 4},
        {"position+colour+uv", {kPosition, kColor, kUv16}, 24, 2},
        {"position+normal+uv",
         {kPosition, {kVertexUsageNormal, kFloat, 3, 12}, {kVertexUsageTexCoord0, kFloat, 2, 24}},
         32,
         3},
        {"component counts do not matter",
         {{kVertexUsagePosition, kFloat, 4, 0},
          {kVertexUsageColor0, kUByte, 3, 12},
          {kVertexUsageTexCoord0, kFloat, 2, 16}},
         24,
         2},
        {"uv of shorts is another layout", {kPosition, kColor, {kVertexUsageTexCoord0, 3, 2, 16}}, 20, 4},
        {"three bytes count 4", {{kVertexUsagePosition, kUByte, 3, 0}}, 4, 4},
        {"one short counts 4", {{kVertexUsageWeights, 4, 1, 8}}, 12, 4},
        {"five bytes count 5", {{kVertexUsageIndices, 1, 4, 0}, {kVertexUsageWeights, 1, 5, 4}}, 9, 4},
        {"half floats: 2 bytes each", {{kVertexUsagePosition, 9, 3, 0}}, 6, 4},
        {"the widest element sets the stride, not the last", {{kVertexUsageNormal, kFloat, 3, 20}, kPosition}, 32, 4},
    };
    for (const Case& c : cases) {
        VertexDeclaration* d = VertexDeclaration::Acquire(c.elements.data(), static_cast<int>(c.elements.size()));
        EXPECT_EQ(d->stride, c.stride) << c.name;
        EXPECT_EQ(d->typeId, c.typeId) << c.name;
        d->Release();
    }
}

TEST(VertexDeclarationTest, UsageTableAndSetCounts) {
    const VertexElement list[] = {
        kPosition,
        {kVertexUsageTexCoord0, kFloat, 2, 12},
        {kVertexUsageTexCoord1, kFloat, 2, 20},
        {kVertexUsageColor1, kUByte, 4, 28},
        {kVertexUsageIndices, kUByte, 3, 32},
        {kVertexUsagePosition, 3, 3, 36},  // a second position: the later one wins
    };
    VertexDeclaration* d = VertexDeclaration::Acquire(list, 6);
    // Five bits for six elements, because both positions set the same bit.
    EXPECT_EQ(d->usageMask, (1u << 0) | (1u << 4) | (1u << 5) | (1u << 7) | (1u << 8));
    // The table holds places in the element list, with -1 for a usage that is absent. The second
    // position overwrote 0 with 5, which is why GetElement finds offset 36, and the missing normal
    // comes back as null.
    EXPECT_EQ(d->usageIndex[kVertexUsagePosition], 5);
    EXPECT_EQ(d->usageIndex[kVertexUsageNormal], -1);
    EXPECT_EQ(d->GetElement(kVertexUsagePosition)->offset, 36);
    EXPECT_EQ(d->GetElement(kVertexUsageNormal), nullptr);
    EXPECT_EQ(d->GetTexCoordSetCount(), 2);
    // Colour set 1 is there without set 0 and the count is 1, so the figure tells how many sets
    // exist and not which.
    EXPECT_EQ(d->GetColorSetCount(), 1);
    // This is the component count of the indices element, 3 here, and 0 for a layout without one.
    EXPECT_EQ(d->GetBonesPerVertex(), 3);
    d->Release();

    VertexDeclaration* plain = VertexDeclaration::Acquire(&kPosition, 1);
    EXPECT_EQ(plain->GetTexCoordSetCount(), 0);
    EXPECT_EQ(plain->GetColorSetCount(), 0);
    EXPECT_EQ(plain->GetBonesPerVertex(), 0);
    plain->Release();
}

TEST(VertexDeclarationTest, DestroyingOneKeepsTheOthersFindable) {
    const VertexElement colorUv[] = {kPosition, kColor, kUv16};
    const VertexElement normalUv[] = {
        kPosition, {kVertexUsageNormal, kFloat, 3, 12}, {kVertexUsageTexCoord0, kFloat, 2, 24}};
    VertexDeclaration* first = VertexDeclaration::Acquire(&kPosition, 1);
    VertexDeclaration* second = VertexDeclaration::Acquire(colorUv, 3);
    VertexDeclaration* third = VertexDeclaration::Acquire(normalUv, 3);
    // Holds only if the earlier tests released all they acquired. The slots checked below depend
    // on it too.
    ASSERT_EQ(VertexDeclarationList.Num(), 3);
    first->Release();
    ASSERT_EQ(VertexDeclarationList.Num(), 2);
    // Releasing slot 0 turns first, second, third into third, second. A position in the list is
    // therefore not stable across the destruction of another declaration.
    EXPECT_EQ(VertexDeclarationList[0], third) << "the last moves into the freed slot";
    EXPECT_EQ(VertexDeclarationList[1], second);

    // FindByType adds a reference for its caller just as Acquire does, hence the count of 2 and
    // the four releases for two objects at the end.
    VertexDeclaration* found = VertexDeclaration::FindByType(2);
    EXPECT_EQ(found, second);
    EXPECT_EQ(second->refCount, 2);
    VertexDeclaration* found3 = VertexDeclaration::FindByType(3);
    EXPECT_EQ(found3, third);
    for (VertexDeclaration* d : {found, found3, second, third}) d->Release();
    EXPECT_TRUE(VertexDeclarationList.IsEmpty());
}

TEST(VertexDeclarationTest, SkinSourceKeepsPositionAndInfluences) {
    const VertexElement weightsU8 = {kVertexUsageWeights, kUByte, 4, 28};
    const VertexElement indicesU8 = {kVertexUsageIndices, kUByte, 4, 24};
    const VertexElement normal = {kVertexUsageNormal, kFloat, 3, 12};
    // Kept elements are packed anew in the order position, indices, weights, whatever order the
    // stream has. In the first case the normal is dropped, so the indices move from 24 to 12,
    // right behind the 12-byte position, and the weights from 28 to 16. In the third, a position
    // of three shorts takes 6 bytes and rounds up to 8, and three index bytes round up to 4, which
    // puts the weights at 12.
    struct Case {
        const char* name;
        std::vector<VertexElement> stream;
        std::vector<VertexElement> expected;
    } cases[] = {
        {"position, indices and weights",
         {kPosition, normal, indicesU8, weightsU8},
         {kPosition, {kVertexUsageIndices, kUByte, 4, 12}, {kVertexUsageWeights, kUByte, 4, 16}}},
        {"no indices: position only", {kPosition, normal, weightsU8}, {kPosition}},
        {"sizes round up to words",
         {{kVertexUsagePosition, 3, 3, 0}, {kVertexUsageIndices, kUByte, 3, 8}, {kVertexUsageWeights, kFloat, 3, 12}},
         {{kVertexUsagePosition, 3, 3, 0}, {kVertexUsageIndices, kUByte, 3, 8}, {kVertexUsageWeights, kFloat, 3, 12}}},
        {"first position wins",
         {indicesU8, kPosition, {kVertexUsagePosition, 3, 2, 40}},
         {kPosition, {kVertexUsageIndices, kUByte, 4, 12}}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> packed = Packed(c.stream);
        VertexDeclaration* d = VertexDeclaration::AcquireSkinSource(packed.data(), static_cast<int>(c.stream.size()));
        // Equal layouts share one object, so comparing the two pointers compares the whole layout,
        // order and offsets included.
        VertexDeclaration* same = VertexDeclaration::Acquire(c.expected.data(), static_cast<int>(c.expected.size()));
        EXPECT_EQ(d, same) << c.name << ": stride " << d->stride;
        d->Release();
        same->Release();
    }
    EXPECT_TRUE(VertexDeclarationList.IsEmpty());
}

TEST(VertexDeclarationTest, BufferSizeFigures) {
    VertexDeclaration* d = VertexDeclaration::Acquire(&kPosition, 1);
    d->AddRef();  // the fake buffer takes one over
    FakeVertices* vertices = new FakeVertices(d, 10);
    // Ten vertices of 12 bytes plus a fixed 40.
    EXPECT_EQ(vertices->GetSize(0), 10 * 12 + 40);
    EXPECT_EQ(vertices->GetSize(1), 0);
    vertices->Release();
    // The count was 2, one for this test and one handed to the buffer. Destroying the buffer gives
    // its one back.
    EXPECT_EQ(d->refCount, 1) << "the buffer releases its declaration";
    d->Release();

    // The figure is the same for each type tried, so it does not follow the width of the index
    // type.
    for (int type : {1, 2, 3, 4, 5, 6, 7}) {
        FakeIndices indices(300, type);
        EXPECT_EQ(indices.GetSize(0), 628) << "type " << type;
        EXPECT_EQ(indices.GetSize(2), 628) << "type " << type;
        EXPECT_EQ(indices.GetSize(1), 0) << "type " << type;
    }
}

TEST(VertexDeclarationTest, BadLayoutsAreFatal) {
    // Type 8 is a gap, since 7 and 9 are both accepted above. The message carries the number,
    // which ties each failure to its own type.
    for (int type : {0, 8, 10, -1}) {
        VertexElement bad = {kVertexUsagePosition, type, 3, 0};
        ExpectFatalRun([&] { VertexDeclaration::Acquire(&bad, 1); },
                       "VertexBuffer: invalid data type " + std::to_string(type));
    }
    // Missing indices only shorten a skin source, but a missing position is fatal.
    std::vector<uint8_t> noPosition = Packed({{kVertexUsageIndices, kUByte, 4, 0}});
    ExpectFatalRun([&] { VertexDeclaration::AcquireSkinSource(noPosition.data(), 1); },
                   "VertexBuffer: skin source without a position element");
    // No declaration is alive at this point, and FindByType does not create the layout it is asked
    // for.
    ExpectFatalRun([] { VertexDeclaration::FindByType(3); }, "render: failed to find vertex delcaration for type 3");
}
