// 5000 animated monsters through the engine (animator, world renderer, atlas batches on the SDL
// software renderer, off-screen), next to a bare SDL loop filling the same number of plain
// rectangles of the same size on its own off-screen window: the ratio is what the engine's sprites
// cost over the cheapest thing SDL can draw.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "bench/BenchMain.h"
#include "engine/app/App.h"
#include "engine/app/sdl/SdlWindow.h"
#include "engine/core/Entity.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Sprite.h"

namespace {

constexpr int kSprites = 5000;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kMonsterKinds = 10;
constexpr float kViewHalfWidth = 50.f;  // the battle camera's view: about 100 x 56 units
constexpr float kViewHalfHeight = 28.f;

// A crowd of walking monsters of several kinds, half of them facing left, in different phases.
void populate(engine::App& app) {
    engine::World& world = app.world();
    world.createEntity("Main Camera")->addComponent<engine::Camera>().orthographicSize = kViewHalfHeight;
    engine::Random random(7);
    for (int i = 0; i < kSprites; ++i) {
        engine::Entity* e = world.createEntity("enemy");
        e->setPosition(
            {random.range(-kViewHalfWidth, kViewHalfWidth), random.range(-kViewHalfHeight, kViewHalfHeight)});
        if (i % 2 == 1) e->setLocalScale({-1.f, 1.f});
        auto& sprite = e->addComponent<engine::Sprite>();
        sprite.sortingLayer = "Monster";
        auto& animator = e->addComponent<engine::Animator>();
        const std::string kind = std::to_string(1 + i % kMonsterKinds);
        animator.states = {"walk", "die"};
        animator.clips = {"Sprite2D/Monster_Spr/enemy" + kind + "_walk",
                          "Sprite2D/Monster_Spr/enemy" + kind + "_die"};
        animator.once = {"die"};
        animator.speed = random.range(0.8f, 1.2f);
    }
    app.frame(0.f);  // wakes the animators and loads the pictures into the atlas
}

void setRoots() {
    engine::Resources::setRoots({HORDE_CONTENT_DIR, HORDE_GENERATED_DIR});
}

void BM_EngineSprites(benchmark::State& state) {
    setRoots();
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::App app;
    engine::WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.offscreen = true;
    auto window = engine::SdlWindow::open(app, options);
    if (!window) {
        state.SkipWithError("no off-screen SDL window");
        return;
    }
    populate(app);
    for (auto _ : state)
        app.frame(engine::App::kDefaultFrameTime);
    state.counters["quads"] = static_cast<double>(app.renderer().lastList().quads.size());
}

double cpuOnlyAllocationsPerFrame = -1;

// The engine's own share: the same frames into the null backend, which draws nothing. A steady
// frame should allocate nothing.
void BM_EngineSpritesCpuOnly(benchmark::State& state) {
    setRoots();
    engine::App app;
    engine::RenderBackend::setActive(
        std::make_unique<engine::NullRenderBackend>(engine::Vec2{kWidth, kHeight}));
    populate(app);
    app.frame(engine::App::kDefaultFrameTime);  // warm: every buffer has grown to the crowd
    const uint64_t before = bench::allocationCount();
    uint64_t frames = 0;
    for (auto _ : state) {
        app.frame(engine::App::kDefaultFrameTime);
        ++frames;
    }
    cpuOnlyAllocationsPerFrame =
        static_cast<double>(bench::allocationCount() - before) / static_cast<double>(frames);
    engine::RenderBackend::setActive(nullptr);
}

// `oneCall`: all rectangles in one SDL_RenderFillRects call instead of one call each.
void bareSdlRects(benchmark::State& state, bool oneCall) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    setenv("SDL_VIDEO_EGL_DRIVER", "none", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no SDL video");
        return;
    }
    SDL_Window* window = SDL_CreateWindow("bare", 0, 0, kWidth, kHeight, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (renderer == nullptr) {
        state.SkipWithError("no software renderer");
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return;
    }
    // Same on-screen size as a monster: 22 x 20 texels at 8 per unit, 720 / 56 pixels per unit.
    const float pixelsPerUnit = static_cast<float>(kHeight) / (2.f * kViewHalfHeight);
    const int w = static_cast<int>(22.f / 8.f * pixelsPerUnit);
    const int h = static_cast<int>(20.f / 8.f * pixelsPerUnit);
    engine::Random random(7);
    std::vector<SDL_Rect> rects(kSprites);
    for (auto& r : rects)
        r = {random.range(0, kWidth - w), random.range(0, kHeight - h), w, h};
    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, 20, 18, 26, 255);
        SDL_RenderClear(renderer);
        SDL_SetRenderDrawColor(renderer, 200, 60, 60, 255);
        if (oneCall) {
            SDL_RenderFillRects(renderer, rects.data(), static_cast<int>(rects.size()));
        } else {
            for (const SDL_Rect& r : rects)
                SDL_RenderFillRect(renderer, &r);
        }
        SDL_RenderPresent(renderer);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

BENCHMARK(BM_EngineSprites)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_EngineSpritesCpuOnly)->Unit(benchmark::kMillisecond)->MinTime(1.0);
void BM_BareSdlRects(benchmark::State& state) {
    bareSdlRects(state, false);
}
void BM_BareSdlRectsOneCall(benchmark::State& state) {
    bareSdlRects(state, true);
}

BENCHMARK(BM_BareSdlRects)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BareSdlRectsOneCall)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The engine's sprites cost at most this many times the bare loop on the same renderer.
constexpr double kDrawingBudget = 1.5;

const bool kSummary = [] {
    bench::addSummary("5000 animated sprites, engine, per frame", [](const auto& ns) {
        return fmt::format("{:.2f} ms", ns("BM_EngineSprites/min_time:2.000") / 1e6);
    });
    bench::addSummary("of which engine CPU (null backend)", [](const auto& ns) {
        return fmt::format("{:.2f} ms", ns("BM_EngineSpritesCpuOnly/min_time:1.000") / 1e6);
    });
    bench::addSummary("of which engine CPU, heap allocations per frame",
                      [](const auto&) { return fmt::format("{:.2f}", cpuOnlyAllocationsPerFrame); });
    bench::addSummary("5000 plain rectangles, bare SDL, per frame", [](const auto& ns) {
        return fmt::format("{:.2f} ms", ns("BM_BareSdlRects/min_time:2.000") / 1e6);
    });
    bench::addSummary("5000 plain rectangles, bare SDL, one call, per frame", [](const auto& ns) {
        return fmt::format("{:.2f} ms", ns("BM_BareSdlRectsOneCall/min_time:2.000") / 1e6);
    });
    bench::addSummary("engine / bare ratio", [](const auto& ns) {
        const double bare = ns("BM_BareSdlRects/min_time:2.000");
        return bare > 0 ? fmt::format("{:.2f}", ns("BM_EngineSprites/min_time:2.000") / bare)
                        : std::string("n/a");
    });
    bench::addSummary(
        "budget: 5000 animated sprites against a bare SDL loop of 5000 rectangles", [](const auto& ns) {
            const double bare = ns("BM_BareSdlRects/min_time:2.000");
            const double engine = ns("BM_EngineSprites/min_time:2.000");
            if (bare <= 0 || engine <= 0) return std::string("not measured");
            const double ratio = engine / bare;
            return fmt::format("at most x{:.1f}: {} (x{:.2f}: {:.2f} ms against {:.2f} ms)", kDrawingBudget,
                               ratio <= kDrawingBudget ? "met" : "MISSED", ratio, engine / 1e6, bare / 1e6);
        });
    return true;
}();

}  // namespace
