#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/net/Reachability.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/battle/BattleAutopilot.h"
#include "game/battle/BattleCommand.h"
#include "game/battle/WorldLayers.h"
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
    std::optional<game::BattleRequest> battle;
    std::optional<uint64_t> seed;
    std::string report;
};

// Frames a battle run may take at most when --frames does not say: the 840 battle seconds, the
// start-up before them and the end report after, with room to spare.
constexpr int kBattleFrameCap = 60 * 60 * 16;
// Frames the end report is given to reach the server once the battle is over.
constexpr int kReportFrames = 600;

void usage() {
    std::cerr << "usage: game [--headless] [--frames N] [--check-content] [--content DIR] [--offline] "
                 "[--server URL] [--battle HERO:MAP [--seed N] [--report PATH]]\n";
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
        } else if (a == "--battle") {
            const char* v = value();
            if (!v || !(o.battle = game::parseBattleRequest(v))) return false;
        } else if (a == "--seed") {
            const char* v = value();
            char* end = nullptr;
            unsigned long long n = v ? std::strtoull(v, &end, 10) : 0;
            if (!v || *v == '\0' || *v == '-' || *end != '\0') return false;
            o.seed = n;
        } else if (a == "--report") {
            const char* v = value();
            if (!v) return false;
            o.report = v;
        } else {
            return false;
        }
    }
    // A seed or a report only make sense for a battle.
    return o.battle || (!o.seed && o.report.empty());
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
    game::HttpClient http;
    app.addSystem(&http);
    engine::PhysicsSettings physicsSettings;
    physicsSettings.gravity = {0.f, 0.f};  // the ground is seen from above
    engine::PhysicsWorld physics(physicsSettings);
    game::setWorldLayers(physics.layers());
    app.addSystem(&physics);
    std::optional<game::BattleLauncher> launcher;
    game::BattleAutopilot autopilot;
    if (options.battle) {
        if (options.seed) app.world().random.seed(*options.seed);
        launcher.emplace(*options.battle);
        app.addSystem(&*launcher);
        app.addSystem(&autopilot);
    }
    game::registerGameComponents();
    game::registerScenes(app.world());
    app.world().loadSceneNow(game::kStartScene);

    const auto wallStart = std::chrono::steady_clock::now();
    const int frames = options.frames >= 0 ? options.frames : (options.battle ? kBattleFrameCap : 600);
    int reportFramesLeft = kReportFrames;
    for (int i = 0; i < frames && !app.quitRequested(); ++i) {
        app.frame(engine::App::kDefaultFrameTime);
        // Headless frames take no real time: give a pending reply a moment to arrive.
        http.waitForActivity(1);
        if (options.battle && game::BattleAutopilot::battleOver()) {
            // The end panel has posted the report: let its reply arrive, then stop.
            if (http.pendingCount() == 0 || --reportFramesLeft <= 0) break;
        }
    }
    engine::Log::info("运行结束, 共 {} 帧", app.world().time.frameCount);
    if (options.battle && !options.report.empty()) {
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        if (!game::writeBattleReport(options.report, game::battleRunReport(autopilot, wall))) return 1;
    }
    if (options.battle && !game::BattleAutopilot::battleRunning() && !game::BattleAutopilot::battleOver()) {
        engine::Log::error("战斗没有开始");
        return 1;
    }
    return app.exitCode();
}
