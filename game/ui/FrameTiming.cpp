/*
 * Measures a frame from BeginFrameTiming to EndFrameTiming and keeps its rate in a ring of ten,
 * whose mean goes to the debug print.
 */
#include "game/ui/FrameTiming.h"

#include "engine/platform/os/Timer.h"
#include "game/levels/CurrentWorld.h"
#include "game/tuning/TuningValues.h"
#include "game/ui/FrameTicks.h"
#include "game/zavuzi/DebugPrint.h"

namespace {

constexpr int kRateCount = 10;

int64_t g_frameStart = 0;
float g_rates[kRateCount] = {};
int32_t g_rateIndex = 0;

}  // namespace

void BeginFrameTiming() { g_frameStart = GetFrameTicks(); }

void EndFrameTiming(bool inGame) {
    if (!Tuning::DebugEnable || !inGame) return;
    if (HasCurrentWorld())
        DebugPrint(45.0f, 545.0f, "Challenge %u-%u", static_cast<unsigned>(GetCurrentWorldIndex() + 1),
                   static_cast<unsigned>(GetCurrentLevelIndex() + 1));
    const int64_t ticks = GetFrameTicks() - g_frameStart;
    // A frame within one tick has no rate: it would make the mean infinite for 10 frames.
    if (ticks > 0) {
        const double seconds = static_cast<double>(ticks) / static_cast<double>(GetTicksPerSecond());
        // With 1,000,000 ticks per second, 20,000 ticks give 50; the index then wraps from 9 to 0,
        // overwriting the oldest rate.
        g_rates[g_rateIndex] = static_cast<float>(1.0 / seconds);
        g_rateIndex = (g_rateIndex + 1) % kRateCount;
    }
    // Slots not yet filled count as 0: after three frames at 60 the sum is 180 and the print shows
    // 18.00.
    float sum = 0.0f;
    for (float rate : g_rates) sum += rate;
    DebugPrint(45.0f, 565.0f, "%02.2f fps", static_cast<double>(sum / kRateCount));
}

void ResetFrameTiming() {
    for (float& rate : g_rates) rate = 0.0f;
    g_rateIndex = 0;
}
