// Frames per second of a battle drawn at a window: a horde of COUNT monsters around the hero (no
// waves, nobody dies, the hero immune), drawn for SECONDS of real time after a second of warm-up.
// The same program runs on desktop (an off-screen window, SDL's software renderer) and in the
// browser (the page's canvas, WebGL), where each frame comes from the browser's animation frame.
//
// usage: battle_fps COUNT [SECONDS]   prints "battle_fps monsters=... fps=... frame_ms=..."
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/battle/BattleScene.h"
#include "engine/app/FrameLoop.h"
#include "engine/app/sdl/SdlWindow.h"

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 500;
    const double seconds = argc > 2 ? std::atof(argv[2]) : 10.0;
    if (count < 0 || count > 20000 || seconds <= 0.0) {
        std::fprintf(stderr, "usage: battle_fps COUNT [SECONDS]\n");
        return 2;
    }
    bench::BattleScene scene(1, 1, false);
    engine::WindowOptions options;
    options.title = "battle_fps";
    options.offscreen = !engine::SdlWindow::displayAvailable();
    options.width = 1280;
    options.height = 720;
    auto window = engine::SdlWindow::open(scene.app, options);
    if (!window) return 1;
    scene.makeHeroImmune();
    scene.spawnHorde(count, true);

    constexpr double kWarmUp = 1.0;
    const auto start = Clock::now();
    auto last = start;
    int frames = 0;
    double work = 0.0;  // seconds inside the frames counted
    engine::runFrameLoop([&] {
        const auto frameStart = Clock::now();
        const float dt = std::min(0.1f, std::chrono::duration<float>(frameStart - last).count());
        last = frameStart;
        scene.app.frame(dt);
        window->waitForNextFrame();
        if (since(start) < kWarmUp) return true;
        ++frames;
        work += since(frameStart);
        const double measured = since(start) - kWarmUp;
        if (measured < seconds) return true;
        std::printf("battle_fps monsters=%d alive=%d frames=%d seconds=%.2f fps=%.1f frame_ms=%.2f\n", count,
                    scene.alive(), frames, measured, frames / measured, 1000.0 * work / frames);
        std::fflush(stdout);
        return false;
    });
    return 0;
}
