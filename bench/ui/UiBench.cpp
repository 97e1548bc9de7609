// What the UI costs per frame: a battle HUD's worth of nodes, and a long menu list being scrolled,
// laid out, hit tested and drawn into the null backend (the drawing device itself is measured by
// the render group).

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <memory>
#include <string>

#include "bench/BenchMain.h"
#include "engine/app/App.h"
#include "engine/core/Entity.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/ListLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace {

using engine::Entity;
using engine::Vec2;

// Both anchors are the same point, the parent's (0, 0), so the size is given outright and `at`
// becomes the local position. The entity is returned so that callers can add their own components
// or children.
Entity* node(Entity* parent, const char* name, Vec2 at, Vec2 size) {
    Entity* e = parent->createChild(name);
    auto& t = e->addComponent<engine::RectTransform>();
    t.anchorMin = t.anchorMax = {0.f, 0.f};
    t.size = size;
    e->setLocalPosition(at);
    return e;
}

// The box is 300 by 60 whatever the text's length, and the shadow is on for each label made here.
engine::Text& label(Entity* parent, const char* name, Vec2 at, const char* text) {
    auto& t = node(parent, name, at, {300.f, 60.f})->addComponent<engine::Text>();
    t.text = text;
    t.shadow = true;
    return t;
}

// The battle screen's parts: top bar with eight icon slots and four counters, the experience bar,
// the skill charge ring, five partner buttons with their four marks, two joysticks.
void buildHud(engine::World& world) {
    Entity* hud = world.createEntity("hud");
    hud->addComponent<engine::Canvas>();
    Entity* stick = node(hud, "myJoystick", {300.f, 300.f}, {240.f, 240.f});
    stick->addComponent<engine::Image>();
    // The two joysticks split the width between them: this one takes x from 0 to 0.5, the second
    // 0.5 to 1, both over the full height.
    stick->addComponent<engine::Joystick>().setArea({0.f, 0.f}, {0.5f, 1.f});
    node(stick, "handle", {120.f, 120.f}, {80.f, 80.f})->addComponent<engine::Image>();
    Entity* second = node(hud, "Joystick2", {1620.f, 300.f}, {240.f, 240.f});
    second->addComponent<engine::Image>();
    second->addComponent<engine::Joystick>().setArea({0.5f, 0.f}, {1.f, 1.f});
    node(second, "handle", {120.f, 120.f}, {80.f, 80.f})->addComponent<engine::Image>();
    Entity* bar = node(hud, "upPanel", {960.f, 1020.f}, {1920.f, 120.f});
    bar->addComponent<engine::Image>().type = engine::Image::Type::Sliced;
    // The slots step by 90 with a width of 80, so they run from x = 100 to x = 730 with gaps of
    // 10.
    for (int i = 0; i < 8; ++i)
        node(bar, "slot", {100.f + 90.f * static_cast<float>(i), 60.f}, {80.f, 80.f})
            ->addComponent<engine::Image>();
    label(bar, "lvText", {900.f, 60.f}, "等级 : 12");
    label(bar, "goldText", {1200.f, 60.f}, "1234");
    label(bar, "DestroyEnemyCount", {1500.f, 60.f}, "5678");
    label(bar, "PlayTimeText", {1750.f, 60.f}, "08:42");
    // Fixed partial fills, 0.4 here and 0.7 on the ring below, put linear and radial filled images
    // into the measured frame.
    auto& soul = node(bar, "soulBar", {960.f, 0.f}, {1920.f, 16.f})->addComponent<engine::Image>();
    soul.type = engine::Image::Type::Filled;
    soul.fillAmount = 0.4f;
    auto& ring = node(hud, "skill", {1800.f, 700.f}, {160.f, 160.f})->addComponent<engine::Image>();
    ring.type = engine::Image::Type::Filled;
    ring.fillMethod = engine::Image::FillMethod::Radial360;
    ring.fillAmount = 0.7f;
    // Each partner adds six nodes (the button, four marks and a label), 30 in total, stacked from
    // y = 500 to y = 940.
    for (int i = 0; i < 5; ++i) {
        Entity* b = node(hud, "partner", {100.f, 500.f + 110.f * static_cast<float>(i)}, {100.f, 100.f});
        b->addComponent<engine::Image>();
        b->addComponent<engine::Button>();
        // The marks come from createChild directly, so unlike the other parts they get no anchors,
        // size or position here.
        for (const char* mark : {"head", "cdImage", "canImage", "selectImage"})
            b->createChild(mark)->addComponent<engine::Image>();
        label(b, "timeText", {50.f, 50.f}, "19");
    }
}

void buildList(engine::World& world, int rows) {
    Entity* menu = world.createEntity("menu");
    menu->addComponent<engine::Canvas>();
    Entity* view = node(menu, "view", {960.f, 540.f}, {1200.f, 800.f});
    view->addComponent<engine::Image>();
    view->addComponent<engine::ScrollRect>();
    // With the pivot set to top centre below, (600, 800) puts the content's top edge at the top
    // middle of the 1200 by 800 view. The height starts at 0.
    Entity* content = node(view, "content", {600.f, 800.f}, {1200.f, 0.f});
    content->getComponent<engine::RectTransform>()->pivot = {0.5f, 1.f};
    content->addComponent<engine::ListLayout>().spacing = {0.f, 10.f};
    // At 140 high with 10 between them, 100 rows need 100 * 140 + 99 * 10 = 14990 units against a
    // view of 800, so most of the list lies outside the view. A row's own position is left at zero
    // for the ListLayout.
    for (int i = 0; i < rows; ++i) {
        Entity* row = node(content, "row", {}, {1100.f, 140.f});
        row->addComponent<engine::Image>().type = engine::Image::Type::Sliced;
        row->addComponent<engine::Button>();
        label(row, "title", {300.f, 90.f}, "邮件标题");
        label(row, "time", {300.f, 40.f}, "2026-12-23 08:00");
    }
}

// Stays at -1, which no real count can give, until BM_HudFrame has run; the summary below reads
// it.
double hudAllocationsPerFrame = -1;

void BM_HudFrame(benchmark::State& state) {
    // The active backend is global, so it is installed before the App exists. The inner block ends
    // the App and the UI system before the backend is taken away again.
    engine::RenderBackend::setActive(std::make_unique<engine::NullRenderBackend>(Vec2{1920.f, 1080.f}));
    {
        engine::App app;
        // Declared after app, whose input and renderer it is given, so it is destroyed while they
        // still exist.
        engine::UiSystem ui(app.input(), app.renderer());
        app.addSystem(&ui);
        buildHud(app.world());
        // Three frames run ahead of the loop, keeping the first frames' one-off work out of both
        // the time and the allocation count.
        app.runFrames(3);
        const uint64_t before = bench::allocationCount();
        uint64_t frames = 0;
        for (auto _ : state) {
            app.frame(1.f / 60.f);
            ++frames;
        }
        // The library may call this function several times with growing iteration counts, and the
        // last call's value stays. 1200 allocations over 600 frames would give 2.
        hudAllocationsPerFrame =
            static_cast<double>(bench::allocationCount() - before) / static_cast<double>(frames);
    }
    engine::RenderBackend::setActive(nullptr);
}
BENCHMARK(BM_HudFrame);

void BM_ScrollListFrame(benchmark::State& state) {
    engine::RenderBackend::setActive(std::make_unique<engine::NullRenderBackend>(Vec2{1920.f, 1080.f}));
    {
        engine::App app;
        engine::UiSystem ui(app.input(), app.renderer());
        app.addSystem(&ui);
        buildList(app.world(), static_cast<int>(state.range(0)));
        app.runFrames(3);
        // Looked up once by the name buildList gave it, so that the search is not part of the
        // timed frame.
        auto* scroll = app.world().find("view")->getComponent<engine::ScrollRect>();
        float step = 37.f;
        for (auto _ : state) {
            scroll->scrollBy({0.f, step});
            // Turning round at either end keeps the list moving however many iterations run;
            // otherwise the later frames would push against the end.
            if (scroll->progress().y >= 1.f || scroll->offset().y <= 0.f) step = -step;
            app.frame(1.f / 60.f);
        }
    }
    engine::RenderBackend::setActive(nullptr);
    // Items are rows, so 1000 frames of 100 rows count as 100000.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// The argument becomes part of the benchmark's name, and the summary below looks up
// "BM_ScrollListFrame/100": change the two together.
BENCHMARK(BM_ScrollListFrame)->Arg(100);

// Initialising this constant registers the summaries. Their lambdas run later, so the allocation
// count is read from the global then, not captured here. Times arrive in nanoseconds, hence the
// division by 1e3.
const bool summaries = [] {
    bench::addSummary("battle HUD frame", [](const auto& ns) {
        return fmt::format(
            "{:.1f} us for layout, input and drawing of about 60 nodes; {:.2f} allocations per frame",
            ns("BM_HudFrame") / 1e3, hudAllocationsPerFrame);
    });
    bench::addSummary("scrolled list of 100 rows", [](const auto& ns) {
        return fmt::format("{:.1f} us per frame", ns("BM_ScrollListFrame/100") / 1e3);
    });
    return true;
}();

}  // namespace
