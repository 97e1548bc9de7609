/*
 * Times four engine loops: updating components, resuming sequences, starting sequences and
 * advancing tweens. Each benchmark builds its own App and prepares it before the timed loop. The
 * two sequence benchmarks also divide the growth of the allocation count by frames or starts and
 * leave the result in a variable here, which the summaries print beside the times.
 */
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "bench/BenchMain.h"
#include "engine/app/App.h"
#include "engine/core/Entity.h"
#include "engine/core/World.h"

namespace {

class Drifter : public engine::Component {
public:
    void update() override {
        engine::Vec3 p = entity().localPosition();
        entity().setLocalPosition({p.x + 0.01f, p.y, p.z});
    }
};

// Never finishes, so the number of sequences to resume stays the same from frame to frame.
engine::Task<> everyFrame() {
    for (;;)
        co_await engine::nextFrame();
}

engine::Task<> shortWait() {
    co_await engine::wait(0.f);
}

// Google Benchmark may call a function several times while it settles on an iteration count, so
// the last call's figure stays; -1 means that the benchmark has not run.
double steadyAllocationsPerFrame = -1;
double allocationsPerStartedSequence = -1;

void BM_UpdateComponents(benchmark::State& state) {
    engine::App app;
    for (int i = 0; i < state.range(0); ++i)
        app.world().createEntity("e")->addComponent<Drifter>();
    // One untimed update, which keeps any first-update work out of the figure.
    app.world().update();
    for (auto _ : state)
        app.world().update();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UpdateComponents)->Arg(1000)->Arg(10000);

void BM_ResumeSequences(benchmark::State& state) {
    engine::App app;
    for (int i = 0; i < state.range(0); ++i) {
        app.world().createEntity("e")->addComponent<Drifter>().startSequence(everyFrame());
    }
    // These frames run before the count is read, so that allocations made while starting up don't
    // pass for steady ones.
    app.runFrames(3);
    uint64_t before = bench::allocationCount();
    uint64_t frames = 0;
    for (auto _ : state) {
        app.frame(1.f / 60.f);
        ++frames;
    }
    steadyAllocationsPerFrame =
        static_cast<double>(bench::allocationCount() - before) / static_cast<double>(frames);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ResumeSequences)->Arg(5000);

void BM_StartSequence(benchmark::State& state) {
    engine::App app;
    auto& scheduler = app.world().scheduler();
    for (int i = 0; i < 64; ++i)
        scheduler.start(shortWait());  // warm the frame pool and slots
    app.runFrames(2);
    uint64_t before = bench::allocationCount();
    uint64_t started = 0;
    for (auto _ : state) {
        scheduler.start(shortWait());
        ++started;
        // After every 64 starts, as many as in the warm-up, a frame runs with the timer stopped to
        // let the waiting sequences end; otherwise they would pile up over the run. Its
        // allocations still count.
        if (started % 64 == 0) {
            state.PauseTiming();
            app.frame(1.f / 60.f);
            state.ResumeTiming();
        }
    }
    allocationsPerStartedSequence =
        static_cast<double>(bench::allocationCount() - before) / static_cast<double>(started);
}
BENCHMARK(BM_StartSequence);

void BM_AdvanceTweens(benchmark::State& state) {
    engine::App app;
    float sink = 0.f;
    for (int i = 0; i < state.range(0); ++i) {
        // A one-second tween would be over after about 60 steps, so these loop endlessly and each
        // timed step has the full number to advance.
        app.world()
            .tweens()
            .value(0.f, 1.f, 1.f, [&sink](float v) { sink += v; })
            .setLoops(-1, engine::LoopType::Yoyo);
    }
    app.world().time.advance(1.f / 60.f);
    for (auto _ : state) {
        app.world().time.advance(1.f / 60.f);
        app.world().tweens().advance();
    }
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AdvanceTweens)->Arg(5000);

const bool summaries = [] {
    bench::addSummary("update per component", [](const auto& ns) {
        // The time is in nanoseconds for 10000 components: 50000 would print as 5.0 ns each and
        // 0.050 ms per frame.
        return fmt::format("{:.1f} ns (10000 components: {:.3f} ms per frame)",
                           ns("BM_UpdateComponents/10000") / 1e4, ns("BM_UpdateComponents/10000") / 1e6);
    });
    bench::addSummary("sequence resume", [](const auto& ns) {
        return fmt::format("{:.1f} ns each, {:.2f} allocations per frame in steady state",
                           ns("BM_ResumeSequences/5000") / 5000, steadyAllocationsPerFrame);
    });
    bench::addSummary("sequence start", [](const auto& ns) {
        return fmt::format("{:.1f} ns, {:.3f} allocations each once warm", ns("BM_StartSequence"),
                           allocationsPerStartedSequence);
    });
    bench::addSummary("tween step", [](const auto& ns) {
        return fmt::format("{:.1f} ns each; ratio tween step / component update {:.2f}",
                           ns("BM_AdvanceTweens/5000") / 5000,
                           (ns("BM_AdvanceTweens/5000") / 5000) / (ns("BM_UpdateComponents/10000") / 1e4));
    });
    return true;
}();

}  // namespace
