#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "engine/app/App.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/net/Reachability.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/frame/GameComponents.h"
#include "game/frame/GameEntry.h"
#include "game/frame/Scenes.h"
#include "game/net/HttpClient.h"
#include "game/net/UrlPolicy.h"
#include "tools/contentcheck/ContentCheck.h"

namespace {

struct Options {
    bool headless = false;
    bool checkContent = false;
    int frames = -1;
    std::string contentDir = HORDE_CONTENT_DIR;
    std::string generatedDir = HORDE_GENERATED_DIR;
    bool offline = false;
    std::string server;  // the game server's base address; empty keeps $HORDE_SERVER_URL or the build's
};

void usage() {
    std::cerr << "usage: game [--headless] [--frames N] [--check-content] [--content DIR] [--offline] "
                 "[--server URL]\n";
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--check-content") {
            o.checkContent = true;
        } else if (a == "--offline") {
            o.offline = true;
        } else if (a == "--frames") {
            const char* v = value();
            char* end = nullptr;
            long n = v ? std::strtol(v, &end, 10) : -1;
            if (!v || *end != '\0' || n < 0) return false;
            o.frames = static_cast<int>(n);
        } else if (a == "--content") {
            const char* v = value();
            if (!v) return false;
            o.contentDir = v;
        } else if (a == "--server") {
            const char* v = value();
            if (!v) return false;
            o.server = v;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        usage();
        return 2;
    }
    if (options.checkContent) return tools::runContentCheck(options.contentDir, std::cout);
    if (options.server.empty()) {
        if (const char* env = std::getenv("HORDE_SERVER_URL"); env != nullptr && *env != '\0')
            options.server = env;
    }
    if (!options.server.empty()) game::GameEntry::BaseUrl = options.server;
    if (auto problem = game::urlProblem(game::GameEntry::BaseUrl)) {
        std::cerr << "game: the game server address " << game::GameEntry::BaseUrl
                  << " is refused: " << *problem << "\n";
        return 2;
    }

    engine::Resources::setRoots({options.contentDir, options.generatedDir});
    if (options.offline) engine::setReachabilityOverride(false);
    if (!options.headless) engine::Log::info("窗口模式尚未接入, 以无窗口模式运行");

    engine::App app;
    // The battle is seen from above: no gravity. Monsters push each other but tell each other nothing.
    engine::PhysicsWorld physics;
    physics.settings().gravity = {0.f, 0.f};
    const int monster = engine::Layers::id("Monster");
    physics.layers().setReporting(monster, monster, false);
    app.addSystem(&physics);
    engine::registerPhysicsComponents();
    game::HttpClient http;
    app.addSystem(&http);
    game::registerGameComponents();
    game::registerScenes(app.world());
    app.world().loadSceneNow(game::kStartScene);
    const int frames = options.frames >= 0 ? options.frames : 600;
    for (int i = 0; i < frames && !app.quitRequested(); ++i) {
        app.frame(engine::App::kDefaultFrameTime);
        // Headless frames take no real time: give a pending reply a moment to arrive.
        http.waitForActivity(1);
    }
    engine::Log::info("运行结束, 共 {} 帧", app.world().time.frameCount);
    return app.exitCode();
}
