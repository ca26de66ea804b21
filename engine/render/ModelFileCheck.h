#pragma once
// Checks model data before anything is built from it: every offset, count
// and index of the header, the material, mesh, part, bone and silhouette
// records, the vertex and index streams and the index values, against the
// bytes base to base + size and against the model limits. It allocates
// nothing, so a bad file stops before a buffer or material exists.
//
// Fatal: "ModelResource: version mismatch (%d != %d)" (value read, 40);
// "ModelResource: bad file %s (%s)" naming the model and what is wrong;
// the vertex stream and material record messages of their readers.

#include <cstddef>
#include <cstdint>

// defaultMaterialFlags: the flags of the material that meshes of material
// index -1 are drawn with (whether they cast shadows decides what their
// parts need).
void CheckModelData(const uint8_t* record, const uint8_t* base, size_t size, const char* name,
                    uint32_t defaultMaterialFlags);
