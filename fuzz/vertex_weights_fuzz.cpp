// Vertex weight images as a model's skin hands them over: read with the
// bones of a 64-bone skeleton checked, copied, and blended over a palette of
// that size (which must then never fail).

#include "authoring/ByteWriter.h"
#include "engine/math/VertexWeightList.h"
#include "fuzz/FuzzTarget.h"

namespace {

constexpr int kBoneCount = 64;

void Feed(const uint8_t* data, size_t size) {
    VertexWeightList* list = nullptr;
    if (!RunCatchingFatal([&] { list = VertexWeightList::FromImage(data, size, 0, kBoneCount, "fuzz.qzmod"); })) return;
    VertexWeightList* copy = list->Clone();
    if (copy->entries.Num() != list->entries.Num()) FuzzFinding();

    static DynArray<Matrix4> palette;
    if (palette.Num() == 0)
        for (int i = 0; i < kBoneCount; ++i) palette.Append(Matrix4::Identity);
    DynArray<Matrix4> blended;
    if (!RunCatchingFatal([&] { copy->BuildMatrices(blended, palette); })) FuzzFinding();
    if (blended.Num() != list->entries.Num()) FuzzFinding();
    delete copy;
    delete list;
}

// A header, then the entries at the given offset.
std::string Image(uint32_t entriesOffset, const std::vector<std::vector<std::pair<uint32_t, float>>>& vertices) {
    ByteWriter out;
    out.U32(entriesOffset);
    out.U32(static_cast<uint32_t>(vertices.size()));
    out.U32(0);
    out.Zeros(entriesOffset - out.Position());
    for (const auto& pairs : vertices) {
        for (size_t k = 0; k < 4; ++k) {
            out.U32(k < pairs.size() ? pairs[k].first : 0);
            out.F32(k < pairs.size() ? pairs[k].second : 0.0f);
        }
        out.I32(static_cast<int32_t>(pairs.size()));
    }
    return out.Data();
}

void Seeds(std::vector<FuzzSeed>& seeds) {
    seeds.push_back({"one-bone", Image(12, {{{0, 1.0f}}, {{5, 1.0f}}})});
    seeds.push_back({"blended", Image(12, {{{1, 0.5f}, {2, 0.5f}},
                                           {{3, 0.25f}, {4, 0.25f}, {5, 0.25f}, {63, 0.25f}},
                                           {{7, 0.7f}, {8, 0.2f}, {9, 0.1f}}})});
    seeds.push_back({"gap", Image(64, {{{10, 1.0f}}, {{11, 0.9f}, {12, 0.1f}}})});
    seeds.push_back({"empty", Image(12, {})});
}

}  // namespace

ZINTARO_FUZZ_TARGET("vertex_weights_fuzz", Feed, Seeds);
