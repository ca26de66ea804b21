/*
 * Writes an environment library in one pass: a fixed header, one record per entry, zero padding,
 * then the embedded scene. The entry table's offset is constant, while the scene's depends on the
 * entry count and is patched once the padding is in. Bytes are handed over only if the scene
 * builds.
 */
#include "authoring/EnvironmentLibraryWriter.h"

#include "authoring/ByteWriter.h"
#include "game/levels/EnvironmentLibraryFormat.h"

bool BuildEnvironmentLibraryFile(const EnvironmentLibraryDef& library, std::string* bytes, std::string* error) {
    ByteWriter out;
    out.U32(0);
    out.U32(library.version);
    out.U32(0);
    out.U32(static_cast<uint32_t>(kEnvironmentHeaderSize));
    out.U32(static_cast<uint32_t>(library.entries.size()));
    size_t sceneAt = out.ReserveU32();
    for (const EnvironmentEntryDef& entry : library.entries) {
        out.U16(static_cast<uint16_t>(entry.world));
        out.U16(static_cast<uint16_t>(entry.level));
        out.U16(entry.variant);
        out.U16(static_cast<uint16_t>(entry.node));
        out.F32(entry.midDistance);
        out.F32(entry.focusZ);
        out.F32(entry.focusRange);
    }
    // The 24-byte header and one 20-byte entry end at 44, so the scene starts at 48.
    out.Align(16);
    size_t position = out.Position();
    std::string scene;
    // Needs the final position, so the padding must already be written.
    if (!BuildSceneData(library.scene, position, &scene, error)) return false;
    out.PatchU32(sceneAt, static_cast<uint32_t>(position));
    out.Bytes(scene);
    *bytes = out.Data();
    return true;
}

bool WriteEnvironmentLibraryFile(const std::string& path, const EnvironmentLibraryDef& library, std::string* error) {
    std::string bytes;
    if (!BuildEnvironmentLibraryFile(library, &bytes, error)) return false;
    ByteWriter out;
    out.Bytes(bytes);
    if (out.WriteTo(path)) return true;
    *error = "cannot write " + path;
    return false;
}
