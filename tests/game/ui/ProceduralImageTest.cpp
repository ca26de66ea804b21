// The code-chosen image widget on the renderer: its textures come from a
// texture type whose readiness the test decides, and its quads from the
// drawing hook, recorded.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "authoring/MenuFileWriter.h"
#include "authoring/PackageTocWriter.h"
#include "authoring/TextureFileWriter.h"
#include "engine/core/Image.h"
#include "engine/menu/GroupWidget.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuResource.h"
#include "engine/menu/MenuSystem.h"
#include "engine/render/Material.h"
#include "engine/render/TextureHandle.h"
#include "engine/render/TextureResource.h"
#include "engine/resource/ResourceManager.h"
#include "engine/resource/ResourceType.h"
#include "game/ui/GameWidgets.h"
#include "game/ui/ProceduralImage.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/RenderTestRenderer.h"

namespace {

// Textures by file name: ready once their name is in g_ready; every
// readiness question and every destruction is written down.
std::set<std::string> g_ready;
std::vector<std::string> g_asked;
std::vector<std::string> g_made;
int g_destroyed = 0;

std::string FileOf(const char* path) {
    std::string name = path;
    size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

class GatedTexture : public TextureResource {
public:
    explicit GatedTexture(ResourceId resourceId) : TextureResource(resourceId) { g_made.push_back(FileOf(GetName())); }
    ~GatedTexture() override { ++g_destroyed; }
    bool IsReady() override {
        std::string name = FileOf(GetName());
        g_asked.push_back(name);
        return g_ready.count(name) != 0;
    }
};

Resource* CreateGatedTexture(ResourceId id) { return new GatedTexture(id); }

struct Quad {
    float rect[4];
    Material* material;
    uint32_t color;
};
std::vector<Quad> g_quads;

void RecordQuad(const Matrix4&, const float rect[4], Material* material, uint32_t color) {
    g_quads.push_back({{rect[0], rect[1], rect[2], rect[3]}, material, color});
}

// 256 x 64, and small ones, all white.
TextureFileDef WhiteTexture(int width, int height) {
    Image image(width, height, ImageFormat::Rgba8, true);
    image.Fill(PackColor(255, 255, 255, 255));
    TextureFileDef def;
    def.width = width;
    def.height = height;
    def.levels.push_back(RawLevel(image));
    return def;
}

class ProceduralImageTest : public DemoDataTest {
protected:
    void SetUp() override {
        DemoDataTest::SetUp();
        if (IsSkipped()) return;
        std::string error;
        std::string bytes;
        ASSERT_TRUE(BuildTextureFile(WhiteTexture(256, 64), &bytes, &error)) << error;
        m_temp.WriteFile("Pictures/wide.qztex", bytes);
        for (const char* name : {"a", "b", "c", "d"}) {
            ASSERT_TRUE(BuildTextureFile(WhiteTexture(8, 8), &bytes, &error)) << error;
            m_temp.WriteFile(std::string("Pictures/") + name + ".qztex", bytes);
        }
        ASSERT_TRUE(WritePackageToc(m_temp.Path(), &error)) << error;
    }

    // body runs with the renderer on the data, the gated texture type and
    // the recording drawer.
    void Run(const std::function<void()>& body) {
        std::string dir = m_temp.Path();
        ExpectCleanGLRun(RunWithGL([&] {
            StartRenderer(dir, false);
            ResourceType* textures = ResourceManager::GetType(kTextureResourceType);
            ResourceCreateFunction real = textures->create;
            textures->create = CreateGatedTexture;
            ProceduralImage::SetQuadDrawer(RecordQuad);
            body();
            ProceduralImage::SetQuadDrawer(nullptr);
            textures->create = real;
            StopRenderer();
        }));
    }
};

// Draws the widget in the rectangle and returns the quads it drew.
std::vector<Quad> DrawIn(ProceduralImage& image, float x, float y, float w, float h) {
    g_quads.clear();
    const float rect[4] = {x, y, w, h};
    image.Draw(Matrix4::Identity, rect);
    return g_quads;
}

}  // namespace

// Nothing is drawn while the selected image loads; the update after its
// texture is ready makes the alpha-blended material, and the next drawing
// shows it as one quad. The material is made once and reused.
TEST_F(ProceduralImageTest, DrawsTheSelectedImageFromTheUpdateInWhichItIsReady) {
    Run([] {
        ProceduralImage image(nullptr, nullptr, "ProceduralImage");
        GL_CHECK(!image.IsLoading());
        image.AddImage(0, "Pictures/a.qztex");
        image.SetImage(0);
        GL_CHECK(image.IsLoading());
        PumpLoads();
        for (int i = 0; i < 3; ++i) {
            image.Update(1.0f / 60.0f);
            GL_CHECK(image.IsLoading());
            GL_CHECK(DrawIn(image, 10, 20, 30, 40).empty());
        }
        g_ready.insert("a.qztex");
        GL_CHECK(DrawIn(image, 10, 20, 30, 40).empty());
        image.Update(1.0f / 60.0f);
        GL_CHECK(!image.IsLoading());
        Material* material = image.GetMaterial(0);
        GL_CHECK(material != nullptr);
        std::vector<Quad> quads = DrawIn(image, 10, 20, 30, 40);
        GL_CHECK_EQ(quads.size(), 1);
        if (quads.size() == 1 && material != nullptr) {
            GL_CHECK(quads[0].material == material);
            GL_CHECK(quads[0].rect[0] == 10 && quads[0].rect[1] == 20 && quads[0].rect[2] == 30 &&
                     quads[0].rect[3] == 40);
            GL_CHECK_EQ(quads[0].color, 0xFFFFFFFFu);
            GL_CHECK_EQ(material->blendMode, 1);
            GL_CHECK(material->textureCount == 1 && material->textures[0].texture != nullptr &&
                     material->textures[0].texture->texture != nullptr &&
                     FileOf(material->textures[0].texture->texture->GetName()) == "a.qztex");
        }
        g_asked.clear();
        image.Update(1.0f / 60.0f);
        GL_CHECK(g_asked.empty());
        GL_CHECK(image.GetMaterial(0) == material);
        // Another image still loading keeps the widget loading but not the drawn one from showing.
        image.AddImage(1, "Pictures/b.qztex");
        PumpLoads();
        image.Update(1.0f / 60.0f);
        GL_CHECK(image.IsLoading());
        GL_CHECK_EQ(DrawIn(image, 10, 20, 30, 40).size(), 1);
        // Selecting the one still loading, or a key never added, draws nothing.
        image.SetImage(1);
        GL_CHECK(DrawIn(image, 10, 20, 30, 40).empty());
        image.SetImage(7);
        GL_CHECK(DrawIn(image, 10, 20, 30, 40).empty());
        image.SetImage(-1);
        GL_CHECK(DrawIn(image, 10, 20, 30, 40).empty());
    });
}

// Materials are made in ascending key order whatever the order the images
// were added in; an image that is not ready is asked again at the next
// update, one that has its material never. The widget's references go when
// it does.
TEST_F(ProceduralImageTest, MakesMaterialsInKeyOrderAndReleasesEverythingItHolds) {
    Run([] {
        {
            ProceduralImage image(nullptr, nullptr, "ProceduralImage");
            image.AddImage(9, "Pictures/c.qztex");
            image.AddImage(-4, "Pictures/a.qztex");
            image.AddImage(5, "Pictures/b.qztex");
            PumpLoads();
            g_ready = {"a.qztex", "c.qztex"};
            g_asked.clear();
            image.Update(0.0f);
            GL_CHECK((g_asked == std::vector<std::string>{"a.qztex", "b.qztex", "c.qztex"}));
            GL_CHECK(image.IsLoading());
            GL_CHECK(image.GetMaterial(-4) != nullptr && image.GetMaterial(9) != nullptr);
            GL_CHECK(image.GetMaterial(5) == nullptr);
            g_ready.insert("b.qztex");
            g_asked.clear();
            image.Update(0.0f);
            GL_CHECK((g_asked == std::vector<std::string>{"b.qztex"}));
            GL_CHECK(!image.IsLoading());
            g_destroyed = 0;
        }
        GL_CHECK_EQ(g_destroyed, 3);
    });
}

// The first file given for a key stays; the second is never requested, but
// the widget counts as loading again until its next update.
TEST_F(ProceduralImageTest, KeepsTheFirstFileGivenForAKey) {
    Run([] {
        ProceduralImage image(nullptr, nullptr, "ProceduralImage");
        g_made.clear();
        g_ready = {"a.qztex", "b.qztex"};
        image.AddImage(3, "Pictures/a.qztex");
        PumpLoads();
        image.Update(0.0f);
        GL_CHECK(!image.IsLoading());
        image.AddImage(3, "Pictures/b.qztex");
        GL_CHECK(image.IsLoading());
        PumpLoads();
        GL_CHECK(std::string(image.GetImageName(3)) == "Pictures/a.qztex");
        GL_CHECK((g_made == std::vector<std::string>{"a.qztex"}));
        image.Update(0.0f);
        GL_CHECK(!image.IsLoading());
        Material* material = image.GetMaterial(3);
        GL_CHECK(material != nullptr && FileOf(material->textures[0].texture->texture->GetName()) == "a.qztex");
    });
}

// A side of exactly 0 takes the texture's (256 x 64) and is placed by the
// pivot; any other side is truncated, as is the position.
TEST_F(ProceduralImageTest, PlacesTheQuadByTheRectangleAndThePivot) {
    struct Case {
        float rect[4];
        uint32_t pivot;
        float quad[4];
    };
    const Case cases[] = {
        {{100, 40, 0, 0}, 1, {-28, 40, 256, 64}},    // horizontal centre
        {{100, 40, 50, 20}, 1, {100, 40, 50, 20}},   // a width given: no centring
        {{100, 40, 0, 0}, 2, {100, 40, 256, 64}},    // the right edge is not applied
        {{100, 40, 0, 0}, 8, {100, -24, 256, 64}},   // bottom
        {{100, 40, 0, 0}, 4, {100, 8, 256, 64}},     // vertical middle
        {{100, 40, 0, 0}, 12, {100, -24, 256, 64}},  // bottom before middle
        {{100, 40, 0, 0}, 5, {-28, 8, 256, 64}},     // centred on both
        {{100, 40, 0, 30}, 5, {-28, 40, 256, 30}},   // only the side that is 0
        {{100.9f, -7.8f, 50.6f, 20.2f}, 0, {100, -7, 50, 20}},
        {{-0.5f, 0.5f, 0, 0}, 0, {0, 0, 256, 64}},
    };
    Run([&] {
        ProceduralImage image(nullptr, nullptr, "ProceduralImage");
        g_ready = {"wide.qztex"};
        image.AddImage(0, "Pictures/wide.qztex");
        image.SetImage(0);
        PumpLoads();
        image.Update(0.0f);
        for (const Case& c : cases) {
            image.SetPivot(c.pivot);
            std::vector<Quad> quads = DrawIn(image, c.rect[0], c.rect[1], c.rect[2], c.rect[3]);
            GL_CHECK_EQ(quads.size(), 1);
            if (quads.size() != 1) continue;
            for (int i = 0; i < 4; ++i) {
                if (quads[0].rect[i] != c.quad[i])
                    std::printf("FAIL pivot %u, rect (%g, %g, %g, %g): side %d is %g, not %g\n", c.pivot, c.rect[0],
                                c.rect[1], c.rect[2], c.rect[3], i, quads[0].rect[i], c.quad[i]);
            }
        }
    });
}

// The tint is packed whole, alpha included; the widget's own alpha (with
// its ancestors') only decides whether anything is drawn.
TEST_F(ProceduralImageTest, PacksTheTintAndLetsTheWidgetAlphaOnlyGateTheDrawing) {
    struct Case {
        float tint[4];
        float alpha;  // the parent's
        bool drawn;
        uint32_t color;
    };
    const Case cases[] = {
        {{1, 1, 1, 0.5f}, 1.0f, true, 0x7FFFFFFFu},
        {{1, 1, 1, 1}, 0.5f, true, 0xFFFFFFFFu},
        {{2.0f, -1.0f, 0.5f, 0.25f}, 1.0f, true, 0x3F7F00FFu},
        {{0.2f, 0.4f, 0.6f, 0.8f}, 0.004f, true, 0xCC996633u},
        {{1, 1, 1, 1}, 0.001f, false, 0},
    };
    Run([&] {
        GroupWidget parent(nullptr, nullptr);
        auto* image = new ProceduralImage(nullptr, &parent, "ProceduralImage");
        g_ready = {"a.qztex"};
        image->AddImage(2, "Pictures/a.qztex");
        PumpLoads();
        image->Update(0.0f);
        for (const Case& c : cases) {
            parent.SetAlpha(c.alpha);
            image->SetImage(2, c.tint);
            std::vector<Quad> quads = DrawIn(*image, 0, 0, 10, 10);
            GL_CHECK_EQ(quads.size(), c.drawn ? 1 : 0);
            if (!quads.empty() && quads[0].color != c.color)
                std::printf("FAIL tint (%g, %g, %g, %g): colour %08x, not %08x\n", c.tint[0], c.tint[1], c.tint[2],
                            c.tint[3], quads[0].color, c.color);
        }
        // The widget's own alpha gates it the same way.
        parent.SetAlpha(1.0f);
        image->SetAlpha(0.001f);
        GL_CHECK(DrawIn(*image, 0, 0, 10, 10).empty());
    });
}

// A menu file's custom widget of that class becomes the widget under its
// parent, with its definition applied.
TEST_F(ProceduralImageTest, AMenuMakesItThroughTheRegisteredFactory) {
    MenuFileDef def;
    MenuWidgetDef root;
    root.type = 3;
    root.name = "root";
    def.widgets.push_back(root);
    MenuWidgetDef slot;
    slot.type = 7;
    slot.name = "playerIconLayer";
    slot.parent = 0;
    slot.pivot = 9;
    slot.alpha = 0.75f;
    slot.transform[0] = 12.0f;
    slot.className = "ProceduralImage";
    def.widgets.push_back(slot);
    std::string bytes;
    std::string error;
    ASSERT_TRUE(BuildMenuFile(def, &bytes, &error)) << error;
    m_temp.WriteFile("Menus/Slot.qzmenu", bytes);
    ASSERT_TRUE(WritePackageToc(m_temp.Path(), &error)) << error;
    Run([] {
        InitMenuSystem();
        RegisterCustomWidget("ProceduralImage", CreateProceduralImage);
        MenuResource* resource = MenuResource::Load("Menus/Slot.qzmenu");
        PumpLoads();
        {
            Menu menu(resource);
            auto* image = dynamic_cast<ProceduralImage*>(menu.FindWidget("playerIconLayer"));
            GL_CHECK(image != nullptr);
            if (image != nullptr) {
                GL_CHECK_EQ(image->GetType(), 7);
                GL_CHECK(std::string(image->className) == "ProceduralImage");
                GL_CHECK(image->parent == menu.GetRoot());
                GL_CHECK_EQ(image->pivot, 9);
                GL_CHECK(image->alpha == 0.75f && image->transform.position.x == 12.0f);
                GL_CHECK(image->GetCurrentKey() == -1 && !image->IsLoading());
            }
        }
        resource->Release();
        ShutdownMenuSystem();
    });
}
