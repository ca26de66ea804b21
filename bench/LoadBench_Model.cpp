// The checks of "qzmod" data that come before anything of a model is built
// (every record, stream and index value; no GL), against a copy of the same
// bytes. The whole load, with its GL buffers, is in bench_render.

#include <cstring>
#include <string>
#include <vector>

#include "bench/support/BenchModel.h"
#include "bench/support/PairedTiming.h"
#include "engine/render/ModelFileCheck.h"

namespace {

// The flags of the default flat material: it casts shadows.
constexpr uint32_t kDefaultMaterialFlags = 48;

void BM_LoadModelCheck(benchmark::State& state) {
    const std::string file = BuildBenchModelFile();
    const auto* data = reinterpret_cast<const uint8_t*>(file.data());
    std::vector<uint8_t> copy(file.size());
    PairedTiming timing;
    for (auto _ : state) {
        timing.Round(
            state, [&] { CheckModelData(data, data, file.size(), "bench.qzmod", kDefaultMaterialFlags); },
            [&] {
                std::memcpy(copy.data(), data, file.size());
                benchmark::ClobberMemory();
            });
    }
    timing.Report(state, file.size());
}

}  // namespace

BENCHMARK(BM_LoadModelCheck)->UseManualTime()->Unit(benchmark::kMicrosecond);
