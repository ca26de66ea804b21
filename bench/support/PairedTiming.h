#pragma once
// One benchmark times the engine and the limit it is held against in the
// same run, alternating round by round, so that the ratio holds on a noisy
// machine. The benchmark's own time column is the engine's (manual time).
//
// Counters: engine_ms and limit_ms per round, ratio = engine / limit, and
// engine_MBps, limit_MBps when the rounds move bytes.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

class PairedTiming {
public:
    // Seconds that f takes.
    template <typename F>
    static double Time(F&& f) {
        auto start = std::chrono::steady_clock::now();
        f();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    // Times one round of each side; the engine's time is the iteration time.
    template <typename Engine, typename Limit>
    void Round(benchmark::State& state, Engine&& engine, Limit&& limit) {
        double engineSeconds = Time(engine);
        double limitSeconds = Time(limit);
        state.SetIterationTime(engineSeconds);
        m_engineSeconds += engineSeconds;
        m_limitSeconds += limitSeconds;
        ++m_rounds;
    }

    // Sets the counters; bytesPerRound 0 leaves out the MB/s pair.
    void Report(benchmark::State& state, uint64_t bytesPerRound) const;

private:
    double m_engineSeconds = 0;
    double m_limitSeconds = 0;
    int64_t m_rounds = 0;
};
