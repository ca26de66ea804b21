/*
 * Turns the summed engine and limit times into benchmark counters: the average of each per round,
 * their ratio and, when a byte count is given, the throughput of both.
 */
#include "bench/support/PairedTiming.h"

void PairedTiming::Report(benchmark::State& state, uint64_t bytesPerRound) const {
    // Without rounds or limit time the divisions below have no meaning, so no counters are set.
    if (m_rounds == 0 || m_limitSeconds <= 0) return;
    const double rounds = static_cast<double>(m_rounds);
    state.counters["engine_ms"] = m_engineSeconds / rounds * 1e3;
    state.counters["limit_ms"] = m_limitSeconds / rounds * 1e3;
    state.counters["ratio"] = m_engineSeconds / m_limitSeconds;
    if (bytesPerRound == 0) return;
    const double megabytes = static_cast<double>(bytesPerRound) * rounds / 1e6;
    state.counters["engine_MBps"] = megabytes / m_engineSeconds;
    state.counters["limit_MBps"] = megabytes / m_limitSeconds;
}
