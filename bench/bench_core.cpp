// Speed of the core solvers. A backwater command takes about 30,000 steps
// of the standard step, the depth solvers once each.
#include <benchmark/benchmark.h>

#include "core/depth_solvers.h"
#include "core/portable_pow.h"
#include "core/standard_step.h"
#include "core/march.h"

namespace {

// Latency of one power with the friction exponent: each result feeds the
// next argument, as in a bisection.
void BM_portablePowLatency(benchmark::State& state) {
    double x = 1.7;
    for (auto _ : state) {
        x = 1.0 + portablePow(x, 1.33333333333333) * 1e-3;
        benchmark::DoNotOptimize(x);
    }
}
BENCHMARK(BM_portablePowLatency);

void BM_criticalDepth(benchmark::State& state) {
    double Q = 10.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(criticalDepth(2.0, 1.5, 1.5, Q));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_criticalDepth);

void BM_normalDepth(benchmark::State& state) {
    double Q = 10.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(normalDepth(Q, 30.0, 2.0, 1.5, 1.5, 1e-3));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_normalDepth);

void BM_nextProfileDepth(benchmark::State& state) {
    double h = 3.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(h);
        benchmark::DoNotOptimize(nextProfileDepth(h, 1.0, 2.0, 1.5, 1.5, 10.0, 1.0, 30.0, 1e-3));
    }
}
BENCHMARK(BM_nextProfileDepth);

void BM_stepResidual(benchmark::State& state) {
    double h = 2.9;
    for (auto _ : state) {
        benchmark::DoNotOptimize(h);
        benchmark::DoNotOptimize(stepResidual({{{2.0, 1.5, 1.5}, 10.0, 30.0, 1e-3}, 1.0, 1.0}, 3.0, h));
    }
}
BENCHMARK(BM_stepResidual);

// The worked channel's march of 1 m steps upstream from 3 m, 15,000 steps,
// with the march's memory (state.range(0) = 1) and without: the transition
// towards normal depth first, then the cycle of uniform flow.
void BM_march(benchmark::State& state) {
    const Channel channel{{2.0, 1.5, 1.5}, 10.0, 30.0, 1e-3};
    const FlowBranch flow = flowBranch(channel, 1.0, normalDepth(10.0, 30.0, 2.0, 1.5, 1.5, 1e-3));
    const StepBranch branch{flow.mild, flow.hb};
    const Step step{channel, 1.0, 1.0};
    const bool remembered = state.range(0) != 0;
    for (auto _ : state) {
        March march = startMarch(step, branch);
        double h = 3.0;
        for (int i = 0; i < 15000; ++i) h = remembered ? marchStep(march, h).h : stepOnBranch(step, branch, h).h;
        benchmark::DoNotOptimize(h);
    }
}
BENCHMARK(BM_march)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
