#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "engine/app/App.h"
#include "engine/app/FrameLoop.h"
#include "engine/app/sdl/SdlWindow.h"
#include "engine/audio/sdl/MixerAudioChannel.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Settings.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Reachability.h"
#include "engine/net/UrlPolicy.h"
#include "engine/ui/UiSystem.h"
#include "game/GameComponents.h"
#include "game/battle/BattleCommand.h"
#include "game/battle/BattlePhysics.h"
#include "game/data/TableFiles.h"
#include "game/data/TableParse.h"
#include "game/frame/GameEntry.h"
#include "game/frame/Scenes.h"
#include "game/platform/standin/DesktopSdk.h"
#include "game/ui/battle/BattleAutopilot.h"
#include "game/ui/menu/LoginCtrl.h"
#include "game/ui/menu/MenuWalk.h"
#include "tools/contentcheck/ContentCheck.h"

namespace {

constexpr int kScreenshotInterval = 60;  // frames between the pictures of --screenshots
// Seconds of battle time between the pictures of --screenshots in a battle: a paused battle (a panel
// open) or a slow frame rate does not change what the pictures show.
constexpr double kBattleScreenshotSeconds = 5.0;

struct Options {
    bool headless = false;   // no SDL at all: null renderer, null music
    bool offscreen = false;  // SDL's off-screen video driver and software renderer
    std::string screenshot;  // PNG of the last frame
    int width = 1280;        // the window's size, in window points
    int height = 720;
    std::string screenshotDir;  // a PNG every kScreenshotInterval frames
    bool checkContent = false;
    int frames = -1;
    std::string contentDir = HORDE_CONTENT_DIR;
    std::string generatedDir = HORDE_GENERATED_DIR;
    bool offline = false;
    bool autopilot = false;     // the autopilot plays even at a window
    bool menuWalk = false;      // the menus walked into a battle and back, the autopilot playing it
    bool accountLogin = false;  // development: the phone-account screen logs in, not the publisher SDK
    std::string server;  // the game server's base address; empty keeps $HORDE_SERVER_URL or the build's
    std::optional<game::BattleRequest> battle;
    std::optional<uint64_t> seed;
    std::string report;
    std::optional<std::string> weapons;  // --weapons as given; checked against the weapon table later
    std::optional<int> skillLevel;       // --skill-level, 1 to 4
    std::optional<int> startAt;          // --start-at, a battle second
    bool noSdk = false;                  // the facade's no-SDK paths: the development login
    game::StandInFlags sdk;              // what the stand-in for the publisher's SDK answers
};

// Frames a battle run takes at most: the 840 battle seconds, the start-up before them and the end
// report after, with room to spare.
constexpr int kBattleFrameCap = 60 * 60 * 16;
// Frames the end report is given to reach the server once the battle is over.
constexpr int kReportFrames = 600;
// Real seconds a battle run waits for the login, the tables and the start reply before it gives up.
constexpr double kStartSeconds = 30.0;
// Frames a menu walk takes at most: the menus before and after the battle, and the battle.
constexpr int kMenuWalkFrameCap = kBattleFrameCap + 60 * 60 * 5;

void usage() {
    std::cerr
        << "usage: game [--headless | --offscreen] [--frames N] [--screenshot PATH] [--screenshots DIR]\n"
           "            [--size WxH] [--check-content] [--content DIR] [--offline] [--server URL]\n"
           "            [--battle HERO:MAP [--seed N] [--report PATH] [--weapons ID[:LV],...]\n"
           "                               [--skill-level LV] [--start-at SECONDS]] [--autopilot] "
           "[--menu-walk]\n"
           "            [--no-sdk | [--sdk-init ok|fail] [--sdk-realname "
           "adult|pending|minor|unverified|fail]\n"
           "                        [--sdk-ad watch|skip|close|error|showfail|loadfail] [--sdk-ad-auto "
           "on|off]]\n"
           "            [--account-login]\n";
}

// "WxH", each side from 64 to 8192 pixels.
bool parseSize(const char* text, int& width, int& height) {
    char* end = nullptr;
    const long w = std::strtol(text, &end, 10);
    if (end == text || *end != 'x') return false;
    const char* rest = end + 1;
    const long h = std::strtol(rest, &end, 10);
    if (end == rest || *end != '\0') return false;
    if (w < 64 || h < 64 || w > 8192 || h > 8192) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--offscreen") {
            o.offscreen = true;
        } else if (a == "--size") {
            const char* v = value();
            if (!v || !parseSize(v, o.width, o.height)) return false;
        } else if (a == "--screenshot" || a == "--screenshots") {
            const char* v = value();
            if (!v) return false;
            (a == "--screenshot" ? o.screenshot : o.screenshotDir) = v;
        } else if (a == "--check-content") {
            o.checkContent = true;
        } else if (a == "--offline") {
            o.offline = true;
        } else if (a == "--autopilot") {
            o.autopilot = true;
        } else if (a == "--menu-walk") {
            o.menuWalk = true;
        } else if (a == "--no-sdk") {
            o.noSdk = true;
        } else if (game::StandInFlags::takes(a)) {
            const char* v = value();
            if (!v || !o.sdk.set(a, v)) return false;
        } else if (a == "--account-login") {
            o.accountLogin = true;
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
        } else if (a == "--weapons") {
            const char* v = value();
            if (!v) return false;
            o.weapons = v;
        } else if (a == "--skill-level") {
            const char* v = value();
            if (!v || !(o.skillLevel = game::parseSkillLevel(v))) return false;
        } else if (a == "--start-at") {
            const char* v = value();
            if (!v || !(o.startAt = game::parseStartSecond(v))) return false;
        } else if (a == "--report") {
            const char* v = value();
            if (!v) return false;
            o.report = v;
        } else {
            return false;
        }
    }
    // The stand-in's answers need the stand-in.
    if (o.noSdk && o.sdk.any()) return false;
    // Pictures need pixels, and the last frame needs an end.
    if (o.headless && (o.offscreen || !o.screenshot.empty() || !o.screenshotDir.empty())) return false;
    if (!o.screenshot.empty() && o.frames < 1) return false;
    // A seed, a report, weapons, a skill level or a start second only make sense for a battle.
    if (o.battle && o.skillLevel) o.battle->skillLevel = *o.skillLevel;
    if (o.battle && o.startAt) o.battle->startAt = *o.startAt;
    // A menu walk chooses its battle in the menus.
    if (o.menuWalk) return !o.battle && !o.weapons && !o.skillLevel && !o.startAt;
    // The autopilot plays a battle: hero 1 on map 1 unless one is named.
    if (o.autopilot && !o.battle) o.battle = game::parseBattleRequest("1:1");
    return o.battle || (!o.seed && o.report.empty() && !o.weapons && !o.skillLevel && !o.startAt);
}

// The screenshot to take of frame `index` (0-based), the run's last when `last`; empty for none. A
// battle's pictures go by battle time: `battleSeconds` since the start, `nextShot` the time of the next.
std::string screenshotFor(const Options& o, int index, bool last, double battleSeconds, double& nextShot) {
    if (!o.screenshot.empty() && last) return o.screenshot;
    if (o.screenshotDir.empty()) return {};
    if (o.battle || o.menuWalk) {
        if (battleSeconds < nextShot || !game::BattleAutopilot::battleRunning()) return {};
        // From the next multiple: a battle started late (--start-at) takes one picture, not one a frame
        // until the clock is caught up.
        nextShot = (std::floor(battleSeconds / kBattleScreenshotSeconds) + 1.0) * kBattleScreenshotSeconds;
        char name[32];
        std::snprintf(name, sizeof name, "battle_%04ds.png", static_cast<int>(battleSeconds));
        return (std::filesystem::path(o.screenshotDir) / name).string();
    }
    if ((index + 1) % kScreenshotInterval == 0) {
        char name[32];
        std::snprintf(name, sizeof name, "frame_%05d.png", index + 1);
        return (std::filesystem::path(o.screenshotDir) / name).string();
    }
    return {};
}

// The --weapons list, checked against the shipped weapon table; false with the bad item printed.
bool readWeapons(Options& o) {
    if (!o.weapons) return true;
    const std::string_view file = game::tableFile<game::AbilityClass>;
    auto text = engine::Resources::readText(std::string(file));
    auto table = text ? game::parseTable<game::AbilityClass>(*text, file)
                      : game::Result<std::vector<game::AbilityClass>, game::DataError>::failure(
                            {std::string(file), 0, "", "", "cannot be read"});
    if (!table) {
        std::cerr << "game: --weapons cannot be checked: " << table.error().text() << "\n";
        return false;
    }
    auto grants = game::parseWeaponGrants(*o.weapons, table.value());
    if (!grants) {
        std::cerr << "game: --weapons " << *o.weapons << " is refused: " << grants.error() << "\n";
        return false;
    }
    o.battle->weapons = std::move(grants).value();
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
    if (auto problem = engine::urlProblem(game::GameEntry::BaseUrl)) {
        std::cerr << "game: the game server address " << game::GameEntry::BaseUrl
                  << " is refused: " << *problem << "\n";
        return 2;
    }

    engine::Resources::setRoots({options.contentDir, options.generatedDir});
    if (!readWeapons(options)) return 2;
    if (options.offline) engine::setReachabilityOverride(false);
    if (!options.headless && !options.offscreen && !engine::SdlWindow::displayAvailable()) {
        engine::Log::info("没有显示器, 以离屏模式运行");
        options.offscreen = true;
    }

    engine::App app;
    engine::HttpClient http;
    app.addSystem(&http);
    auto physics = game::makeBattlePhysics();
    app.addSystem(physics.get());
    std::optional<game::BattleLauncher> launcher;
    game::BattleAutopilot autopilot;
    if (options.seed) app.world().random.seed(*options.seed);
    if (options.battle) {
        launcher.emplace(*options.battle);
        app.addSystem(&*launcher);
    }
    if (options.battle || options.menuWalk) app.addSystem(&autopilot);
    std::unique_ptr<engine::SdlWindow> window;
    // Nothing ever looks at a headless run: it is played for its outcome.
    if (options.headless) app.renderer().setDrawing(false);
    if (!options.headless) {
        // Off-screen runs are looked at, not listened to: no sound device unless one is named.
        if (options.offscreen && std::getenv("SDL_AUDIODRIVER") == nullptr)
            setenv("SDL_AUDIODRIVER", "dummy", 0);
        engine::WindowOptions windowOptions;
        windowOptions.title = "荒原求生";
        windowOptions.offscreen = options.offscreen;
        windowOptions.width = options.width;
        windowOptions.height = options.height;
        window = engine::SdlWindow::open(app, windowOptions);
        if (!window) return 1;
        if (auto music = engine::MixerAudioChannel::open()) engine::AudioChannel::setActive(std::move(music));
        if (!options.screenshotDir.empty()) std::filesystem::create_directories(options.screenshotDir);
    }
    std::optional<game::MenuWalk> walk;
    if (options.menuWalk) {
        const std::string dir = options.screenshotDir;
        walk.emplace(
            app.input(),
            [&window, dir](const std::string& name) {
                if (window && !dir.empty())
                    window->requestScreenshot((std::filesystem::path(dir) / (name + ".png")).string());
            },
            [&http] { return http.pendingCount() == 0; });
        app.addSystem(&*walk);
    }
    // The walk's battle report is taken before it leaves the battle, which clears the statistics.
    std::optional<nlohmann::ordered_json> walkReport;
    engine::UiSystem ui(app.input(),
                        app.renderer());  // after the window: it reads the input the window fed this frame
    app.addSystem(&ui);
    game::registerGameComponents();
    if (options.accountLogin)
        game::GameEntry::Startup.accountLogin = [] { game::LoginCtrl::Instance().OnInit(); };
    game::registerScenes(app.world());
    if (!options.noSdk) {
        // Nobody watches a headless, off-screen or autopilot run: its videos end by themselves.
        const bool nobodyWatching = !window || window->offscreen() || options.autopilot;
        game::StandInConfig sdk = game::readStandInConfig(engine::SettingsStore::shared(), nobodyWatching);
        options.sdk.applyTo(sdk);
        game::useDesktopSdk(sdk);
    }
    app.world().loadSceneNow(game::kStartScene);

    // Without a window (or off-screen) frames take a fixed time; a window runs on the real clock.
    const bool fixedTime = !window || window->offscreen();
    const int defaultFrames = window && !fixedTime ? -1 : 600;
    // A battle's --frames counts the frames of the battle itself, so that a seeded run replays exactly
    // however long the login and the start request took.
    const int frames = options.battle     ? kBattleFrameCap
                       : options.menuWalk ? kMenuWalkFrameCap
                                          : (options.frames >= 0 ? options.frames : defaultFrames);
    // A player at a window plays for themselves, unless they watch the autopilot play.
    autopilot.steer = autopilot.declineRevive = autopilot.pressPanels = fixedTime || options.autopilot;
    const auto wallStart = std::chrono::steady_clock::now();
    auto wallSeconds = [&wallStart] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    };
    if (walk) walk->onBattleOver = [&] { walkReport = game::battleRunReport(autopilot, wallSeconds()); };
    int reportFramesLeft = kReportFrames;
    int status = 0;
    double nextShot = kBattleScreenshotSeconds;
    auto last = wallStart;
    int i = 0;
    engine::runFrameLoop([&] {
        if ((frames >= 0 && i >= frames) || app.quitRequested()) return false;
        // A battle run ends on its own battle frame count, not on the loop's.
        const bool lastFrame =
            options.battle ? options.frames >= 0 && autopilot.frames + 1 >= options.frames : i == frames - 1;
        const double battleSeconds = game::BattleAutopilot::battleSeconds();
        const std::string shot =
            window ? screenshotFor(options, i, lastFrame, battleSeconds, nextShot) : std::string();
        ++i;
        if (!shot.empty()) window->requestScreenshot(shot);
        float dt = engine::App::kDefaultFrameTime;
        if (!fixedTime) {
            const auto now = std::chrono::steady_clock::now();
            dt = std::min(0.1f, std::chrono::duration<float>(now - last).count());
            last = now;
        }
        app.frame(dt);
        if (!shot.empty() && !window->screenshotError().empty()) status = 1;
        if (fixedTime)
            http.waitForActivity(1);  // fixed frames take no real time: give a pending reply a moment
        else
            window->waitForNextFrame();
        if (options.battle && !game::BattleAutopilot::battleRunning() && wallSeconds() > kStartSeconds)
            return false;
        if (options.battle && options.frames >= 0 && autopilot.frames >= options.frames) return false;
        if (walk && walk->finished()) return false;
        if (options.battle && game::BattleAutopilot::battleOver()) {
            // The end panel has posted the report: let its reply arrive, then stop.
            if (http.pendingCount() == 0 || --reportFramesLeft <= 0) return false;
        }
        return true;
    });
    engine::Log::info("运行结束, 共 {} 帧", app.world().time.frameCount);
    window.reset();
    engine::AudioChannel::setActive(nullptr);
    if ((options.battle || options.menuWalk) && !options.report.empty()) {
        const auto report = walkReport ? *walkReport : game::battleRunReport(autopilot, wallSeconds());
        if (!game::writeBattleReport(options.report, report)) return 1;
    }
    if (options.battle && !game::BattleAutopilot::battleRunning() && !game::BattleAutopilot::battleOver()) {
        engine::Log::error("战斗没有开始");
        return 1;
    }
    if (walk && walk->step() != game::MenuWalk::Step::Done) {
        engine::Log::error("菜单巡游没有走完");
        return 1;
    }
    return app.exitCode() != 0 ? app.exitCode() : status;
}
