#pragma once
// The environment library "Graphics/environmentLibrary.envlib" (resource
// type 104, extension "envlib"): one embedded scene and a table of entries
// keyed by (world, level, variant), each the scenery a level draws besides
// its own scene. Variant 0 carries the camera that drives camera 0, variant
// 1 the near environment with the shadow light and the depth-of-field focus.
// The library lives from game initialisation to shutdown; the entries'
// nodes are shared by every level that uses them. Main thread only.

#include <cstddef>
#include <cstdint>

#include "engine/core/DynArray.h"
#include "engine/core/ReadResult.h"
#include "engine/resource/Resource.h"
#include "game/levels/EnvironmentLibraryFormat.h"

class RenderLight;
class SceneNode;

struct EnvironmentEntry {
    // Advances the scenery's animations by dt seconds.
    void Animate(float dt);
    // Draws the scenery into the current render scene.
    void Render();
    // The light of the first direct child of the scenery that is a light
    // node with a directional light casting shadows; null when none.
    RenderLight* FindShadowLight() const;

    SceneNode* sceneNode;   // one reference
    SceneNode* cameraNode;  // the first direct child that is a camera, or null
    int32_t variant;
    int32_t world;
    int32_t level;
    float midDistance;  // level objects beyond this z go to the mid layer
    float focusZ;       // z of the depth-of-field focus point
    float focusRange;
};

class EnvironmentLibrary : public Resource {
public:
    explicit EnvironmentLibrary(ResourceId id);
    // Releases the entries' nodes.
    ~EnvironmentLibrary() override;

    // The create function of type 104.
    static Resource* Create(ResourceId id);

    // The loader builds from a copy and keeps nothing of the file's bytes.
    uint32_t GetLoadFlags() override { return 1; }
    // LoadBytes on the buffer, then loaded.
    void Load(DataBuffer* data) override;
    // Builds the entries from a whole file, with this library on top of the
    // owner stack. Fatal "EnvironmentLibrary: version mismatch (%d != %d)"
    // (read, 109) before anything else; "EnvironmentLibrary: bad file <name>
    // (...)" for a header, entry table, scene offset or node index that does
    // not fit the file or its scene; the scene reader's errors for the
    // embedded scene.
    void LoadBytes(const uint8_t* data, size_t size);

    // File order.
    const DynArray<EnvironmentEntry>& GetEntries() const { return m_entries; }
    // The first entry of that key, or null.
    EnvironmentEntry* Find(int world, int level, int variant);

private:
    const char* GetName();
    void Empty();

    DynArray<EnvironmentEntry> m_entries;
};

// Checks a whole file before anything is built from it: the version first,
// the header, the entry table, the embedded scene (as the scene loader
// checks it; a bad material record in it is fatal on its own, naming
// fileName) and every entry's node index against the scene's records.
// className, when not null, gets the class a failure is reported under:
// "EnvironmentLibrary", or "SceneResource" for the scene's own faults.
ReadResult CheckEnvironmentLibrary(const uint8_t* data, size_t size, const char* fileName,
                                   const char** className = nullptr);

// Registers type 104 for "envlib", loads the library and keeps it, then
// loads the depth-of-field shaders (PostEffects.h). At game initialisation,
// after the renderer and the scene type.
void InitEnvironmentLibrary();
// Releases the post-effect materials and shaders and the library, and
// unregisters type 104.
void ShutdownEnvironmentLibrary();
// The global library; null outside Init and Shutdown.
EnvironmentLibrary* GetEnvironmentLibrary();
// Makes library (not owned; null for none) the global one, for code that
// builds a library without the renderer's shaders; not between Init and Shutdown.
void SetEnvironmentLibrary(EnvironmentLibrary* library);
// The first entry of the global library with that key, else null.
EnvironmentEntry* GetEnvironment(int world, int level, int variant);
