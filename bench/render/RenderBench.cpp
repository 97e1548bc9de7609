// 5000 animated monsters through the engine (animator, world renderer, atlas batches on the SDL
// software renderer, off-screen), next to a bare SDL loop filling the same number of plain
// rectangles of the same size on its own off-screen window: the ratio is what the engine's sprites
// cost over the cheapest thing SDL can draw. Beside them, like with like: a bare SDL loop copying the
// same monster frames the plain way (one scaled, blended SDL_RenderCopy each, half of them mirrored).
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cmath>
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
#include "engine/render/SpriteMeta.h"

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

enum class Bare { RectEach, RectsInOneCall, SpriteCopies };

// A frame of each monster kind's walk, as its own texture the way SDL makes one from a PNG.
struct BareSprites {
    std::vector<SDL_Texture*> textures;
    std::vector<SDL_Rect> frames;
    std::vector<SDL_Point> sizes;  // on screen
    ~BareSprites() {
        for (SDL_Texture* t : textures)
            SDL_DestroyTexture(t);
    }
};

bool loadBareSprites(SDL_Renderer* renderer, float pixelsPerUnit, BareSprites& out) {
    for (int kind = 1; kind <= kMonsterKinds; ++kind) {
        const std::string path = "Sprite2D/Monster_Spr/enemy" + std::to_string(kind) + "_walk";
        const auto meta = engine::readSpriteMeta(path);
        const auto file = engine::Resources::locate(path + ".png");
        if (!meta || !file) return false;
        SDL_Surface* loaded = IMG_Load(file->string().c_str());
        if (loaded == nullptr) return false;
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, loaded);
        SDL_FreeSurface(loaded);
        if (texture == nullptr) return false;
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
        out.textures.push_back(texture);
        out.frames.push_back({0, 0, meta->frameWidth, meta->frameHeight});
        // The engine's 8 texels a unit, rounded as its blits round.
        out.sizes.push_back(
            {static_cast<int>(std::lround(static_cast<float>(meta->frameWidth) / 8.f * pixelsPerUnit)),
             static_cast<int>(std::lround(static_cast<float>(meta->frameHeight) / 8.f * pixelsPerUnit))});
    }
    return true;
}

// The frames themselves, on a renderer made for them; the pictures go before the renderer does.
void bareFrames(benchmark::State& state, SDL_Renderer* renderer, Bare what) {
    // Same on-screen size as a monster: 22 x 20 texels at 8 per unit, 720 / 56 pixels per unit.
    const float pixelsPerUnit = static_cast<float>(kHeight) / (2.f * kViewHalfHeight);
    const int w = static_cast<int>(22.f / 8.f * pixelsPerUnit);
    const int h = static_cast<int>(20.f / 8.f * pixelsPerUnit);
    engine::Random random(7);
    std::vector<SDL_Rect> rects(kSprites);
    for (auto& r : rects)
        r = {random.range(0, kWidth - w), random.range(0, kHeight - h), w, h};
    BareSprites sprites;
    if (what == Bare::SpriteCopies) {
        setRoots();
        if (!loadBareSprites(renderer, pixelsPerUnit, sprites)) {
            state.SkipWithError("no monster pictures");
            return;
        }
        for (size_t i = 0; i < rects.size(); ++i) {
            rects[i].w = sprites.sizes[i % sprites.sizes.size()].x;
            rects[i].h = sprites.sizes[i % sprites.sizes.size()].y;
        }
    }
    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, 20, 18, 26, 255);
        SDL_RenderClear(renderer);
        SDL_SetRenderDrawColor(renderer, 200, 60, 60, 255);
        switch (what) {
            case Bare::RectsInOneCall:
                SDL_RenderFillRects(renderer, rects.data(), static_cast<int>(rects.size()));
                break;
            case Bare::RectEach:
                for (const SDL_Rect& r : rects)
                    SDL_RenderFillRect(renderer, &r);
                break;
            case Bare::SpriteCopies:
                for (size_t i = 0; i < rects.size(); ++i) {
                    const size_t kind = i % sprites.textures.size();
                    const auto flip = i % 2 == 1 ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
                    SDL_RenderCopyEx(renderer, sprites.textures[kind], &sprites.frames[kind], &rects[i], 0.0,
                                     nullptr, flip);
                }
                break;
        }
        SDL_RenderPresent(renderer);
    }
}

void bareSdl(benchmark::State& state, Bare what) {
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
    } else {
        bareFrames(state, renderer, what);
        SDL_DestroyRenderer(renderer);
    }
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

BENCHMARK(BM_EngineSprites)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_EngineSpritesCpuOnly)->Unit(benchmark::kMillisecond)->MinTime(1.0);
void BM_BareSdlRects(benchmark::State& state) {
    bareSdl(state, Bare::RectEach);
}
void BM_BareSdlRectsOneCall(benchmark::State& state) {
    bareSdl(state, Bare::RectsInOneCall);
}
void BM_BareSdlSpriteCopies(benchmark::State& state) {
    bareSdl(state, Bare::SpriteCopies);
}

BENCHMARK(BM_BareSdlRects)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BareSdlRectsOneCall)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BareSdlSpriteCopies)->Unit(benchmark::kMillisecond)->MinTime(2.0);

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
    bench::addSummary("5000 monster frames, bare SDL, one scaled blended SDL_RenderCopy each (half mirrored)",
                      [](const auto& ns) {
                          return fmt::format("{:.2f} ms", ns("BM_BareSdlSpriteCopies/min_time:2.000") / 1e6);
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
