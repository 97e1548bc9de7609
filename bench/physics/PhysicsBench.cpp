#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <string>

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
template <typename Engine>
void stepPiledHorde(benchmark::State& state) {
    const bench::Horde horde = bench::Horde::make(static_cast<int>(state.range(0)));
    Engine engine(horde);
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
    stepPiledHorde<bench::Box2DHorde>(state);
}
// Fixed iteration counts: each case sets its horde up once (a second round would pile it up again).
BENCHMARK(BM_OurHorde)->Arg(500)->Arg(2000)->Arg(8000)->Iterations(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Box2DHorde)->Arg(500)->Arg(2000)->Arg(8000)->Iterations(20)->Unit(benchmark::kMillisecond);

std::string name(const char* bench, int size) {
    return fmt::format("{}/{}/iterations:{}", bench, size, std::string(bench) == "BM_OurHorde" ? 100 : 20);
}

const bool summaries = [] {
    for (int size : kSizes) {
        bench::addSummary(fmt::format("horde {} per fixed step", size), [size](const auto& ns) {
            double ours = ns(name("BM_OurHorde", size));
            double box2d = ns(name("BM_Box2DHorde", size));
            return fmt::format("ours {:.3f} ms, Box2D {:.3f} ms, Box2D / ours {:.1f}", ours / 1e6,
                               box2d / 1e6, box2d / ours);
        });
    }
    bench::addSummary("growth 500 to 8000 bodies (x16)", [](const auto& ns) {
        return fmt::format("ours x{:.1f}, Box2D x{:.1f}",
                           ns(name("BM_OurHorde", 8000)) / ns(name("BM_OurHorde", 500)),
                           ns(name("BM_Box2DHorde", 8000)) / ns(name("BM_Box2DHorde", 500)));
    });
    bench::addSummary("budget", [](const auto& ns) {
        double advantage = ns(name("BM_Box2DHorde", 8000)) / ns(name("BM_OurHorde", 8000));
        double growth = ns(name("BM_OurHorde", 8000)) / ns(name("BM_OurHorde", 500));
        bool ok = advantage >= kMinAdvantage && growth <= kMaxGrowth;
        return fmt::format(
            "{} (at 8000 at least {:.0f}x cheaper than Box2D: {:.1f}x; growth at most x{:.0f}: x{:.1f})",
            ok ? "met" : "MISSED", kMinAdvantage, advantage, kMaxGrowth, growth);
    });
    return true;
}();

}  // namespace
