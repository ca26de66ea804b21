// A large menu file (512 widgets of every type that needs no renderer or
// nested file, with navigation tables, and 32 animation records of which
// every second shares its data by name) loaded as the resource manager loads
// one: the whole file checked, the embedded animations built and the records
// kept in place. Against a copy of the same bytes.

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "authoring/MenuFileWriter.h"
#include "bench/support/PairedTiming.h"
#include "engine/menu/MenuFormat.h"
#include "engine/menu/MenuResource.h"
#include "engine/platform/os/DataBuffer.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"

namespace {

constexpr int kWidgets = 512;
constexpr int kAnimations = 32;

std::string BuildBenchMenu() {
    MenuFileDef menu;
    MenuWidgetDef root;
    root.name = "root";
    menu.widgets.push_back(root);
    const int types[] = {kWidgetButton, kWidgetText, kWidgetSlider, kWidgetGroup, kWidgetCustom};
    for (int i = 1; i < kWidgets; ++i) {
        MenuWidgetDef widget;
        widget.type = types[i % 5];
        widget.name = "widget" + std::to_string(i);
        widget.parent = i < 5 ? 0 : i - 1 - (i % 5);
        widget.text = "label " + std::to_string(i);
        widget.states[0].text = "button";
        widget.className = "Unregistered";
        if (widget.type == kWidgetButton || widget.type == kWidgetSlider)
            widget.navigation = {{1, 1, 4}, {3, 1, 5}, {2, 1, 6}, {4, 1, 7}};
        menu.widgets.push_back(widget);
    }
    for (int a = 0; a < kAnimations; ++a) {
        MenuAnimationDef animation;
        animation.name = "anim" + std::to_string(a / 2);
        animation.hasData = true;
        AnimCurveDef curve;
        curve.endFrame = 30;
        curve.keys = {{0, 0.0f}, {15, 0.5f}, {30, 1.0f}};
        animation.data.curves = {curve};
        AnimClipDef clip;
        clip.name = "alpha";
        clip.type = 1;
        clip.curve = 0;
        clip.length = 30;
        animation.data.clips = {clip};
        for (int b = 0; b < 16; ++b) animation.bindings.push_back({0, 1 + (a * 16 + b) % (kWidgets - 1), 3});
        menu.animations.push_back(animation);
    }
    std::string bytes;
    std::string error;
    if (!BuildMenuFile(menu, &bytes, &error)) std::abort();
    return bytes;
}

void BM_LoadMenu(benchmark::State& state) {
    const std::string file = BuildBenchMenu();
    std::vector<uint8_t> copy(file.size());
    ResourceDatabase& database = ResourceManager::GetDatabase();
    database.Init(64);
    // A file's record, so that every load hands out the same embedded ids.
    ResourceId id = MakeResourceId(kMenuResourceType, database.GetIndex(database.AllocRecord("bench.qzmenu")));
    PairedTiming timing;
    for (auto _ : state) {
        timing.Round(
            state,
            [&] {
                MenuResource* menu = new MenuResource(id);
                menu->GetDatabaseRecord()->cursor = 0;
                DataBuffer* buffer =
                    DataBuffer::Wrap(const_cast<char*>(file.data()), static_cast<uint32_t>(file.size()));
                DynArray<ResourceId>& owners = ResourceManager::GetOwnerStack();
                owners.Append(id);
                menu->Load(buffer);
                owners.RemoveIndex(owners.Num() - 1);
                buffer->Release();
                benchmark::DoNotOptimize(menu->GetWidgetDefinition(kWidgets - 1));
                menu->Release();
            },
            [&] {
                std::memcpy(copy.data(), file.data(), file.size());
                benchmark::ClobberMemory();
            });
    }
    timing.Report(state, file.size());
    state.counters["widgets"] = kWidgets;
    ResourceManager::GetDatabase().Clear();
}

}  // namespace

BENCHMARK(BM_LoadMenu)->UseManualTime()->Unit(benchmark::kMicrosecond);
