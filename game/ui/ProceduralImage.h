#pragma once
// A menu widget whose picture the code chooses: a screen adds images under
// integer keys, each named by a texture file; the widget requests them in
// the background, makes an alpha-blended material of each once its texture
// is ready, and draws the one of the selected key, tinted. Registered as the
// custom class "ProceduralImage". Main thread only.

#include <cstdint>
#include <map>
#include <string>

#include "engine/menu/CustomWidget.h"

class Material;
class Resource;
struct Matrix4;

class ProceduralImage : public CustomWidget {
public:
    // What Draw hands its one quad to; DrawQuad unless a test records it.
    using QuadDrawer = void (*)(const Matrix4& world, const float rect[4], Material* material, uint32_t color);

    // No key selected, tint opaque white, not loading.
    ProceduralImage(Menu* menu_, Widget* parent_, const char* className_);
    // Releases every request, then every material.
    ~ProceduralImage() override;

    // Keeps the first file given for a key: a later call for the same key
    // requests nothing. The texture is requested without waiting; fatal
    // "TextureResource: %s is not a texture" for a name of another type.
    void AddImage(int32_t key, const char* fileName);
    // Selects key with the tint r, g, b, a (0 to 1 each), or opaque white.
    void SetImage(int32_t key, const float color[4]);
    void SetImage(int32_t key);

    // Makes the materials of the requests that became ready, in ascending
    // key order; child widgets are not updated.
    void Update(float dt) override;
    // The selected key's quad, once its material exists and the effective
    // alpha reaches one colour step. A rectangle side of exactly 0 takes the
    // texture's side, placed by the pivot (horizontal centre, bottom or
    // vertical middle).
    void Draw(const Matrix4& world, const float rect[4]) override;

    // Null restores DrawQuad.
    static void SetQuadDrawer(QuadDrawer drawer);

    // Some requested image is not yet usable.
    bool IsLoading() const { return loading; }
    int32_t GetCurrentKey() const { return currentKey; }
    // The file kept for a key, or null.
    const char* GetImageName(int32_t key) const;
    // The key's material once made, or null.
    Material* GetMaterial(int32_t key) const;

    bool loading = false;
    int32_t currentKey = -1;
    float tint[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    std::map<int32_t, std::string> names;
    std::map<int32_t, Resource*> requests;   // one reference each
    std::map<int32_t, Material*> materials;  // one reference each
};

// The tint as a packed colour (red in the lowest byte), each component
// times 255, truncated and clamped to 0..255.
uint32_t PackTint(const float tint[4]);
