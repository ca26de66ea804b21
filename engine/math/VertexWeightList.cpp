/*
 * Loads, copies and edits the bone influences of each vertex and blends a bone palette into one
 * matrix per vertex. Loading checks the whole stored image first, then fills the list through
 * AddInfluence, as code building a list by hand would. BuildMatrices tests the bones it uses
 * against the palette itself, since the loader's bone check is optional and AddInfluence makes
 * none.
 */
#include "engine/math/VertexWeightList.h"

#include <climits>

#include "engine/core/ByteReader.h"
#include "engine/platform/os/FatalError.h"

bool VertexWeightList::AddInfluence(int vertex, uint32_t bone, float weight) {
    // Entries are created strictly in order: with three entries, vertex 3 opens a new one and
    // vertex 4 is refused.
    if (vertex == entries.Num()) {
        VertexWeights entry{};
        entry.pairs[0] = VertexInfluence{bone, weight};
        entry.count = 1;
        entries.Append(entry);
        return true;
    }
    if (vertex < 0 || vertex > entries.Num()) return false;
    VertexWeights& entry = entries[vertex];
    if (entry.count < 0 || entry.count >= kMaxInfluences) return false;
    entry.pairs[entry.count] = VertexInfluence{bone, weight};
    ++entry.count;
    return true;
}

namespace {

// One stored entry: four (bone, weight) pairs, then the count of pairs in use.
VertexWeights ReadStoredEntry(ByteReader entry) {
    VertexWeights stored;
    for (VertexInfluence& pair : stored.pairs) {
        pair.bone = entry.U32();
        pair.weight = entry.F32();
    }
    stored.count = entry.I32();
    return stored;
}

}  // namespace

VertexWeightList* VertexWeightList::FromImage(const uint8_t* image, size_t imageSize, size_t headerOffset,
                                              int boneCount, const char* fileName) {
    const char* name = fileName != nullptr ? fileName : "(unnamed)";
    ByteReader file(image, image != nullptr ? imageSize : 0);
    ByteReader header = file.Record(headerOffset, kHeaderSize);
    uint32_t entriesOffset = header.U32();
    uint32_t entryCount = header.U32();
    header.Skip(4);
    // The fields above may come from a failed read, so this test has to precede their first use.
    if (image == nullptr || header.Failed())
        FatalError("VertexWeightList: header at offset %zu runs past the end of %s (%zu bytes)", headerOffset, name,
                   imageSize);
    // The offset is tested first because the subtraction would wrap for an offset past the end.
    // Dividing the remaining bytes, instead of multiplying the count, keeps the check from
    // overflowing: 100 bytes with offset 28 leave 72, room for two entries. The last limit exists
    // because the list is indexed by int.
    if (entriesOffset > imageSize || entryCount > (imageSize - entriesOffset) / kStoredEntrySize ||
        entryCount > static_cast<uint32_t>(INT_MAX))
        FatalError("VertexWeightList: %u entries at offset %u run past the end of %s (%zu bytes)", entryCount,
                   entriesOffset, name, imageSize);

    auto storedEntry = [&](uint32_t vertex) {
        return ReadStoredEntry(file.Record(entriesOffset + vertex * kStoredEntrySize, kStoredEntrySize));
    };
    // Every entry is checked before the list is built, so a bad image leaves nothing half-made.
    for (uint32_t vertex = 0; vertex < entryCount; ++vertex) {
        VertexWeights stored = storedEntry(vertex);
        if (stored.count < 1 || stored.count > kMaxInfluences)
            FatalError("VertexWeightList: entry %u of %s has %d influences (1 to %d allowed)", vertex, name,
                       stored.count, kMaxInfluences);
        for (int32_t k = 0; k < stored.count; ++k) {
            uint32_t bone = stored.pairs[k].bone;
            if (boneCount >= 0 && bone >= static_cast<uint32_t>(boneCount))
                FatalError("VertexWeightList: entry %u of %s uses bone %u of %d", vertex, name, bone, boneCount);
        }
    }

    VertexWeightList* list = new VertexWeightList;
    list->entries.Reserve(static_cast<int>(entryCount));
    for (uint32_t vertex = 0; vertex < entryCount; ++vertex) {
        VertexWeights stored = storedEntry(vertex);
        // The first pair of each vertex opens its entry and the others join it. This relies on the
        // check for at least one pair: an empty entry would leave a gap, and AddInfluence would
        // refuse every vertex after it.
        for (int32_t k = 0; k < stored.count; ++k)
            list->AddInfluence(static_cast<int>(vertex), stored.pairs[k].bone, stored.pairs[k].weight);
    }
    return list;
}

VertexWeightList* VertexWeightList::Clone() const {
    VertexWeightList* copy = new VertexWeightList;
    copy->entries.Reserve(entries.Capacity());
    for (const VertexWeights& entry : entries) copy->entries.Append(entry);
    return copy;
}

void VertexWeightList::BuildMatrices(DynArray<Matrix4>& out, const DynArray<Matrix4>& palette) const {
    int count = entries.Num();
    out.Reserve(count);
    out.Empty();
    for (int vertex = 0; vertex < count; ++vertex) {
        const VertexWeights& entry = entries[vertex];
        int pairs = entry.count < kMaxInfluences ? entry.count : kMaxInfluences;
        // Pair 0 is read even for a count of 0 or 1, so at least that one is checked.
        int used = pairs > 1 ? pairs : 1;
        for (int k = 0; k < used; ++k) {
            if (entry.pairs[k].bone >= static_cast<uint32_t>(palette.Num()))
                FatalError("VertexWeightList: vertex %d uses bone %u outside the palette of %d matrices", vertex,
                           entry.pairs[k].bone, palette.Num());
        }
        if (pairs < 2) {
            // The stored weight has no effect here; a lone pair with weight 0.5 still gives the
            // full matrix.
            out.Append(palette[static_cast<int>(entry.pairs[0].bone)]);
            continue;
        }
        Matrix4 blended;
        for (int column = 0; column < 4; ++column) {
            Vector4 sum = Vector4::Zero;
            for (int k = 0; k < pairs; ++k) {
                const Matrix4& bone = palette[static_cast<int>(entry.pairs[k].bone)];
                float w = entry.pairs[k].weight;
                // Weights 0.75 and 0.25 over values 4 and 8 give 5. Nothing is normalised, so
                // weights that add up to 0.5 halve the result.
                sum.x += w * bone(0, column);
                sum.y += w * bone(1, column);
                sum.z += w * bone(2, column);
            }
            blended(0, column) = sum.x;
            blended(1, column) = sum.y;
            blended(2, column) = sum.z;
            // Row 3 is set, not blended, so the matrix stays affine whatever the weights add up
            // to.
            blended(3, column) = column == 3 ? 1.0f : 0.0f;
        }
        out.Append(blended);
    }
}
