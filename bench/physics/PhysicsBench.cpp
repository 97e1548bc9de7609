#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/BenchMain.h"
#include "bench/physics/Box2DHorde.h"
#include "bench/physics/Horde.h"
#include "bench/physics/OurHorde.h"

namespace {

constexpr int kSizes[] = {500, 2000, 8000};
// Budgets: at 8000 ours costs at most a tenth of Box2D's step, and 16 times the bodies cost at most
// 24 times the time (close to linear).
constexpr double kMinAdvantage = 10.0;
constexpr double kMaxGrowth = 24.0;

// Times steps of the piled-up horde: it is set up and stepped until it has converged outside the
// timing, so the figure is the dense case a battle ends up in.
template <typename Engine, typename... Options>
void stepPiledHorde(benchmark::State& state, Options... options) {
    const bench::Horde horde = bench::Horde::make(static_cast<int>(state.range(0)));
    Engine engine(horde, options...);
    for (int i = 0; i < bench::Horde::kWarmUpSteps; ++i)
        engine.step();
    for (auto _ : state)
        engine.step();
    state.counters["pairs"] = static_cast<double>(engine.pairs());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_OurHorde(benchmark::State& state) {
    stepPiledHorde<bench::OurHorde>(state);
}
void BM_Box2DHorde(benchmark::State& state) {
    stepPiledHorde<bench::Box2DHorde>(state, false);
}
void BM_Box2DTurningHorde(benchmark::State& state) {
    stepPiledHorde<bench::Box2DHorde>(state, true);
}
// Fixed iteration counts: each run sets its horde up once (a second round would pile it up again).
// Three runs of each, and the quickest counts: what else the machine does only ever adds time.
void horde(benchmark::internal::Benchmark* b, int iterations) {
    b->Arg(500)
        ->Arg(2000)
        ->Arg(8000)
        ->Iterations(iterations)
        ->Repetitions(3)
        ->DisplayAggregatesOnly(true)
        ->Unit(benchmark::kMillisecond);
    b->ComputeStatistics("min",
                         [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}
BENCHMARK(BM_OurHorde)->Apply([](benchmark::internal::Benchmark* b) { horde(b, 100); });
BENCHMARK(BM_Box2DHorde)->Apply([](benchmark::internal::Benchmark* b) { horde(b, 20); });
BENCHMARK(BM_Box2DTurningHorde)->Apply([](benchmark::internal::Benchmark* b) { horde(b, 20); });

// The quickest CPU time of a case: these run on one thread, and other work on the machine inflates wall
// time.
std::string name(const std::string& bench, int size) {
    return fmt::format("{}/{}/iterations:{}/repeats:3_min cpu", bench, size,
                       bench == "BM_OurHorde" ? 100 : 20);
}

const bool summaries = [] {
    for (int size : kSizes) {
        bench::addSummary(fmt::format("horde {} per fixed step (CPU time)", size), [size](const auto& ns) {
            double ours = ns(name("BM_OurHorde", size));
            double fixed = ns(name("BM_Box2DHorde", size));
            double turning = ns(name("BM_Box2DTurningHorde", size));
            return fmt::format(
                "ours {:.3f} ms; Box2D fixed rotation {:.3f} ms ({:.1f}x ours); Box2D turning {:.3f} ms "
                "({:.1f}x ours)",
                ours / 1e6, fixed / 1e6, fixed / ours, turning / 1e6, turning / ours);
        });
    }
    bench::addSummary("growth 500 to 8000 bodies (x16)", [](const auto& ns) {
        auto growth = [&ns](const char* bench) { return ns(name(bench, 8000)) / ns(name(bench, 500)); };
        return fmt::format("ours x{:.1f}, Box2D fixed rotation x{:.1f}, Box2D turning x{:.1f}",
                           growth("BM_OurHorde"), growth("BM_Box2DHorde"), growth("BM_Box2DTurningHorde"));
    });
    bench::addSummary("budget", [](const auto& ns) {
        double ours = ns(name("BM_OurHorde", 8000));
        double fixed = ns(name("BM_Box2DHorde", 8000)) / ours;
        double turning = ns(name("BM_Box2DTurningHorde", 8000)) / ours;
        double growth = ours / ns(name("BM_OurHorde", 500));
        auto verdict = [](bool ok) { return ok ? "met" : "MISSED"; };
        return fmt::format(
            "at 8000 at least {:.0f}x cheaper: {} against turning Box2D ({:.1f}x), {} against fixed-rotation "
            "Box2D ({:.1f}x); growth at most x{:.0f}: {} (x{:.1f})",
            kMinAdvantage, verdict(turning >= kMinAdvantage), turning, verdict(fixed >= kMinAdvantage), fixed,
            kMaxGrowth, verdict(growth <= kMaxGrowth), growth);
    });
    return true;
}();

}  // namespace
