// Loading "qzmod" data whole: the checks, the vertex and index streams into
// static GL buffers, the materials, the shadow geometry of the parts that
// cast shadows, the shader bindings and the bones. Against a copy of the
// same bytes.

#include <cstring>
#include <string>
#include <vector>

#include "bench/support/BenchModel.h"
#include "bench/support/BenchRenderer.h"
#include "bench/support/PairedTiming.h"
#include "engine/render/ModelResource.h"
#include "engine/resource/ScopedResourceId.h"

namespace {

void BM_LoadModel(benchmark::State& state) {
    const std::string file = BuildBenchModelFile();
    const auto* data = reinterpret_cast<const uint8_t*>(file.data());
    std::vector<uint8_t> copy(file.size());
    PairedTiming timing;
    for (auto _ : state) {
        timing.Round(
            state,
            [&] {
                ScopedResourceId scope("bench.qzmod", kModelResourceType, kScopedResourceIdTransient);
                auto* model = new ModelResource(scope.Get());
                model->LoadFromMemory(data, data, file.size(), "bench.qzmod");
                model->Release();
            },
            [&] {
                std::memcpy(copy.data(), data, file.size());
                benchmark::ClobberMemory();
            });
    }
    timing.Report(state, file.size());
}

}  // namespace

BENCHMARK(BM_LoadModel)->UseManualTime()->Unit(benchmark::kMillisecond);
