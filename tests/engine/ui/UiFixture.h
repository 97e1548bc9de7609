#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/app/App.h"
#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSystem.h"

namespace engine::testing {

// Feeds scripted input in the frame's input step, before the UI reads it.
class ScriptedInput : public FrameSystem {
public:
    explicit ScriptedInput(App& app) : app_(app) {}
    std::function<void(Input&)> next;
    void pollInput() override {
        if (next) std::exchange(next, nullptr)(app_.input());
    }

private:
    App& app_;
};

// An app at 1920x1080 (one canvas unit per pixel) with the UI attached and scripted input.
class UiTest : public ::testing::Test {
protected:
    static constexpr Vec2 kScreen{1920.f, 1080.f};

    void SetUp() override {
        registerUiComponents();
        RenderBackend::setActive(std::make_unique<NullRenderBackend>(kScreen));
        app = std::make_unique<App>();
        script = std::make_unique<ScriptedInput>(*app);
        app->addSystem(script.get());
        ui = std::make_unique<UiSystem>(app->input(), app->renderer());
        app->addSystem(ui.get());
        app->input().setScreenSize(kScreen);
    }
    void TearDown() override {
        ui.reset();
        app.reset();
        RenderBackend::setActive(nullptr);
    }

    World& world() { return app->world(); }
    // One frame; `input` reports what happened during it.
    void frame(std::function<void(Input&)> input = nullptr) {
        script->next = std::move(input);
        app->frame(1.f / 60.f);
    }
    // Screen pixels (y down) of a point given in canvas units (y up).
    static Vec2 px(Vec2 canvasPoint) { return {canvasPoint.x, kScreen.y - canvasPoint.y}; }
    void tap(Vec2 canvasPoint) {
        frame([&](Input& in) { in.tap(px(canvasPoint)); });
    }
    // One frame each: a pointer (the mouse, or a finger by its id) goes down, moves, lifts.
    void down(std::int64_t id, Vec2 at) {
        frame([=](Input& in) { in.pointerDown(id, sourceOf(id), px(at)); });
    }
    void move(std::int64_t id, Vec2 at) {
        frame([=](Input& in) { in.pointerMove(id, sourceOf(id), px(at)); });
    }
    void up(std::int64_t id, Vec2 at) {
        frame([=](Input& in) { in.pointerUp(id, px(at)); });
    }
    static PointerSource sourceOf(std::int64_t id) {
        return id == Input::kMousePointerId ? PointerSource::Mouse : PointerSource::Touch;
    }
    static constexpr std::int64_t kMouse = Input::kMousePointerId;

    Entity* canvas(const std::string& name, int order) {
        Entity* e = world().createEntity(name);
        e->addComponent<Canvas>().sortingOrder = order;
        return e;
    }
    // A rect pinned by its centre at `centre` of the parent's bottom-left corner.
    static Entity* box(Entity* parent, const std::string& name, Vec2 centre, Vec2 size) {
        Entity* e = parent->createChild(name);
        auto& t = e->addComponent<RectTransform>();
        t.anchorMin = t.anchorMax = {0.f, 0.f};
        t.size = size;
        e->setLocalPosition(centre);
        return e;
    }
    static Button& button(Entity* parent, const std::string& name, Vec2 centre, Vec2 size, int& clicks) {
        Entity* e = box(parent, name, centre, size);
        e->addComponent<Image>();
        auto& b = e->addComponent<Button>();
        b.addListener([&clicks] { ++clicks; });
        return b;
    }

    std::unique_ptr<App> app;
    std::unique_ptr<ScriptedInput> script;
    std::unique_ptr<UiSystem> ui;
};

}  // namespace engine::testing
