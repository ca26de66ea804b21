// Loading "qzshader" files: the checks of the file, then every variant
// compiled and linked by GL (the driver's compiler is most of it; there is
// no parse to time apart from it). Against a copy of the same bytes.

#include <cstring>
#include <string>
#include <vector>

#include "bench/support/BenchDir.h"
#include "bench/support/BenchRenderer.h"
#include "bench/support/PairedTiming.h"
#include "engine/platform/os/DataBuffer.h"
#include "engine/render/ShaderResource.h"
#include "engine/resource/ScopedResourceId.h"

namespace {

void BM_LoadShader(benchmark::State& state) {
    std::string file = ReadBenchFile(BenchDataDir() + "/Shaders/texture.qzshader");
    DataBuffer* buffer = DataBuffer::Wrap(file.data(), static_cast<uint32_t>(file.size()));
    std::vector<uint8_t> copy(file.size());
    PairedTiming timing;
    int variants = 0;
    for (auto _ : state) {
        timing.Round(
            state,
            [&] {
                ScopedResourceId scope("bench.qzshader", kShaderResourceType, kScopedResourceIdTransient);
                auto* shader = new ShaderResource(scope.Get());
                shader->Load(buffer);
                variants = shader->variants.Num();
                shader->Release();
            },
            [&] {
                std::memcpy(copy.data(), file.data(), file.size());
                benchmark::ClobberMemory();
            });
    }
    timing.Report(state, file.size());
    state.counters["variants"] = variants;
    buffer->Release();
}

}  // namespace

BENCHMARK(BM_LoadShader)->UseManualTime()->Unit(benchmark::kMillisecond);
