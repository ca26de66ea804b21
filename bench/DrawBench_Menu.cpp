// Menus drawn through RenderScene. The drawing walk over a menu of 300
// widgets (30 panels of 9 images each under a root group) against drawing
// the same quads from a list made beforehand (their matrices, rectangles,
// materials and colours), and a HUD-sized menu (a dozen images, six text
// labels and three looping animations of alpha, position and size) updated
// by one fixed step and drawn each frame, against drawing its quads from a
// list. Both sides are whole frames; walk_ms and list_ms are the fill of the
// scene alone. Allocations are counted after the first frame.

#include <cstdlib>
#include <string>
#include <vector>

#include "authoring/MenuFileWriter.h"
#include "bench/support/BenchRenderer.h"
#include "bench/support/DrawFrame.h"
#include "bench/support/PairedTiming.h"
#include "engine/anim/AnimResource.h"
#include "engine/menu/ImageWidget.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuResource.h"
#include "engine/menu/MenuSystem.h"
#include "engine/platform/os/DataBuffer.h"
#include "engine/render/Quad.h"
#include "engine/render/RenderScene.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"

namespace {

// Builds a menu definition in memory, turns it into menu file bytes, loads those as a resource and
// times the resulting menu against a fixed list of its image quads. RunMenu drives both
// benchmarks; they differ in the definition passed in and in whether the menu is updated before
// each draw. The list is captured once, during the first frame, and replayed unchanged afterwards,
// so it carries no layout or animation cost.
constexpr uint32_t kPoolSize = 1u << 20;

// Red lands in the lowest byte and alpha in the highest: Rgba(40, 200, 90, 200) gives 0xC85AC828.
// Nothing is masked, so a component above 255 would spill into the next one; the callers' formulas
// stay within range.
uint32_t Rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return r | g << 8 | b << 16 | a << 24; }

MaterialRecordDef PlainMaterial() {
    MaterialRecordDef material;
    material.shaderName = "texture.qzshader";
    material.blendMode = 1;
    material.cullMode = 0;
    material.depthTest = 0;
    material.flags = 0;
    material.textures.push_back({"color", "Textures/null.qztex", 0, 0});
    return material;
}

// The parent is an index into the definition's widget list, with -1 for the root, so a parent has
// to be pushed before its index can be handed to its children.
MenuWidgetDef Placed(int type, const std::string& name, int parent, float x, float y, float w, float h) {
    MenuWidgetDef widget;
    widget.type = type;
    widget.name = name;
    widget.parent = parent;
    widget.transform[0] = x;
    widget.transform[1] = y;
    widget.width = w;
    widget.height = h;
    return widget;
}

MenuFileDef WalkMenu() {
    MenuFileDef def;
    def.materials = {PlainMaterial()};
    def.widgets.push_back(Placed(kWidgetGroup, "root", -1, 0, 0, 1280, 720));
    for (int p = 0; p < 30; ++p) {
        // Taken before the push, so it is the index the panel is about to get: 1 for p = 0, then
        // 11 for p = 1, since each panel is followed by its nine images. With the root that makes
        // 1 + 30 * 10 = 301 widgets.
        int panel = static_cast<int>(def.widgets.size());
        def.widgets.push_back(Placed(kWidgetGroup, "panel" + std::to_string(p), 0, (p % 6) * 200.0f - 500,
                                     (p / 6) * 130.0f - 260, 180, 120));
        for (int i = 0; i < 9; ++i) {
            MenuWidgetDef image =
                Placed(kWidgetImage, "image", panel, (i % 3) * 60.0f - 60, (i / 3) * 40.0f - 40, 56, 36);
            for (uint32_t& color : image.cornerColors) color = Rgba(40 + p * 7, 200 - i * 20, 90, 200);
            def.widgets.push_back(image);
        }
    }
    return def;
}

AnimClipDef Clip(const char* name, int type, int32_t length) {
    AnimClipDef clip;
    clip.name = name;
    clip.type = type;
    clip.length = length;
    clip.curve = 0;
    clip.vector = {0, 0, -1, -1};
    clip.track.position[0] = 0;
    return clip;
}

MenuFileDef HudMenu() {
    MenuFileDef def;
    def.materials = {PlainMaterial()};
    def.widgets.push_back(Placed(kWidgetGroup, "root", -1, 0, 0, 1280, 720));
    // The root is widget 0, so these icons become widgets 1 to 12. The animation bindings below
    // rely on those numbers; anything inserted before the icons would shift them.
    for (int i = 0; i < 12; ++i) {
        MenuWidgetDef image = Placed(kWidgetImage, "icon" + std::to_string(i), 0, i * 90.0f - 560, -320, 64, 64);
        for (uint32_t& color : image.cornerColors) color = Rgba(255, 200, 40 + i * 10, 255);
        def.widgets.push_back(image);
    }
    for (int i = 0; i < 6; ++i) {
        MenuWidgetDef label = Placed(kWidgetText, "label" + std::to_string(i), 0, i * 180.0f - 450, 300, 160, 40);
        label.text = "Score 000" + std::to_string(i);
        label.textPixels = 20;
        label.alignment = 5;
        for (uint32_t& color : label.textColors) color = Rgba(255, 255, 255, 255);
        def.widgets.push_back(label);
    }
    MenuAnimationDef pulse;
    pulse.name = "pulse";
    pulse.hasData = true;
    AnimCurveDef curve;
    curve.endFrame = 60;
    // The first and last keys are equal, so a looping animation returns to its start without a
    // jump.
    curve.keys = {{0, 0.25f}, {30, 1.0f}, {60, 0.25f}};
    pulse.data.curves = {curve};
    pulse.data.clips = {Clip("alpha", 1, 60), Clip("size", 2, 60), Clip("move", 3, 60)};
    // Fades all twelve icons with clip 0, "alpha". The labels, widgets 13 to 18, are bound to no
    // animation.
    for (int i = 1; i <= 12; ++i) pulse.bindings.push_back({0, i, 3});
    MenuAnimationDef bounce = pulse;
    bounce.name = "bounce";
    // The copy brings along pulse's twelve bindings as well as its curve and clips; without the
    // clear, this animation would drive alpha a second time.
    bounce.bindings.clear();
    for (int i = 1; i <= 4; ++i) bounce.bindings.push_back({2, i, 1});
    MenuAnimationDef swell = pulse;
    swell.name = "swell";
    swell.bindings.clear();
    // Icons 9 to 12 change size and icons 1 to 4 move, so 5 to 8 only fade.
    for (int i = 9; i <= 12; ++i) swell.bindings.push_back({1, i, 2});
    def.animations = {pulse, bounce, swell};
    return def;
}

// A menu resource built from the bytes as the resource manager builds one.
MenuResource* LoadMenu(const std::string& bytes, const char* name) {
    ResourceDatabase& database = ResourceManager::GetDatabase();
    ResourceId id = MakeResourceId(kMenuResourceType, database.GetIndex(database.AllocRecord(name)));
    MenuResource* resource = new MenuResource(id);
    // The buffer is wrapped around the string's own bytes, so the string must stay alive and
    // unmodified while the resource loads.
    DataBuffer* buffer = DataBuffer::Wrap(const_cast<char*>(bytes.data()), static_cast<uint32_t>(bytes.size()));
    DynArray<ResourceId>& owners = ResourceManager::GetOwnerStack();
    // The menu's id is on top of the owner stack only while Load runs. The removal below takes
    // whatever is last, so it depends on Load leaving the stack as it found it.
    owners.Append(id);
    resource->Load(buffer);
    owners.RemoveIndex(owners.Num() - 1);
    buffer->Release();
    PumpBenchLoads();
    return resource;
}

// The material pointer is borrowed from the image widget, so the list may be drawn only while the
// menu exists.
struct ListedQuad {
    Matrix4 world;
    float rect[4];
    Material* material;
    uint32_t colors[4];
};

// The images' quads as the walk would draw them in the current scene.
void ListQuads(Widget* widget, const LayoutContext& parent, std::vector<ListedQuad>& out) {
    LayoutContext context;
    widget->ComputeLayout(context, parent);
    if (ImageWidget* image = AsImageWidget(widget)) {
        ListedQuad quad;
        quad.world = context.scaled;
        for (int i = 0; i < 4; ++i) quad.rect[i] = context.rect[i];
        quad.material = image->material;
        // The effective alpha is baked into the colours here, so a later fade of the widget does
        // not reach the list.
        image->GetPackedColors(image->GetEffectiveAlpha(), quad.colors);
        out.push_back(quad);
    }
    for (Widget* child : widget->children)
        if (!child->IsHidden()) ListQuads(child, context, out);
}

void RunMenu(benchmark::State& state, const MenuFileDef& def, const char* name, bool animate) {
    static bool started = false;
    // The benchmark library may call this function several times per benchmark, and both
    // benchmarks share it, so registration is guarded to happen once per process.
    if (!started) {
        AnimResource::RegisterType();
        InitMenuSystem();
        started = true;
    }
    std::string bytes;
    std::string error;
    if (!BuildMenuFile(def, &bytes, &error)) std::abort();
    MenuResource* resource = LoadMenu(bytes, name);
    Menu* menu = new Menu(resource);
    // LoadMenu leaves its reference with the caller; it is given up only after the menu has been
    // constructed from the resource.
    resource->Release();
    for (int i = 0; i < menu->GetAnimationCount(); ++i) menu->PlayAnimationLooped(menu->GetAnimation(i));
    DrawFrameBench frames(kPoolSize);
    std::vector<ListedQuad> quads;
    auto engine = [&] {
        // A fixed step rather than measured time, so the animations advance equally per frame
        // however fast the machine is.
        if (animate) menu->Update(1.0f / 60);
        menu->Draw();
    };
    auto limit = [&] {
        for (const ListedQuad& q : quads) DrawQuadCornerColors(q.world, q.rect, q.material, q.colors);
    };
    // The list is made after the engine's own update and draw, inside the same frame, so it
    // matches the animation state just drawn and the layout of the scene being filled.
    frames.FirstFrame([&] {
        engine();
        LayoutContext base;
        Widget::GetBaseLayout(base);
        ListQuads(menu->GetRoot(), base, quads);
    });
    double walkSeconds = 0;
    double listSeconds = 0;
    PairedTiming timing;
    for (auto _ : state) {
        // Two timings are nested: Round receives the whole frames, while the inner Time calls add
        // up only the filling. For the HUD menu, the walk's share includes Update.
        timing.Round(
            state, [&] { frames.Frame([&] { walkSeconds += PairedTiming::Time(engine); }); },
            [&] { frames.Frame([&] { listSeconds += PairedTiming::Time(limit); }); });
    }
    timing.Report(state, 0);
    frames.Report(state);
    double rounds = static_cast<double>(state.iterations());
    // Total seconds become mean milliseconds per loop pass: 0.5 s over 1,000 passes gives 0.5. The
    // first frame lies outside these sums.
    state.counters["walk_ms"] = walkSeconds / rounds * 1e3;
    state.counters["list_ms"] = listSeconds / rounds * 1e3;
    state.counters["widgets"] = menu->widgets.Num();
    delete menu;
}

void BM_DrawMenuWalk(benchmark::State& state) { RunMenu(state, WalkMenu(), "Walk.qzmenu", false); }
void BM_UpdateAndDrawHudMenu(benchmark::State& state) { RunMenu(state, HudMenu(), "Hud.qzmenu", true); }

}  // namespace

// Each loop pass draws both sides, so the loop's own wall time would mix them; manual time makes
// the library report the time handed to it instead.
BENCHMARK(BM_DrawMenuWalk)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateAndDrawHudMenu)->UseManualTime()->Unit(benchmark::kMillisecond);
