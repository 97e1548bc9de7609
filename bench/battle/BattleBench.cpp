#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <fmt/ranges.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "bench/BenchMain.h"
#include "bench/battle/BattleScene.h"
#include "bench/physics/Box2DHorde.h"
#include "bench/physics/OurHorde.h"
#include "engine/core/ProcessMemory.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/battle/StatisticsManager.h"
#include "game/battle/gameManager.h"
#include "game/ui/battle/BattleAutopilot.h"

namespace {

// Every frame of these runs holds exactly one physics step, as 0.02 s is the fixed step.
constexpr float kFrame = engine::Time::kFixedDeltaTime;
constexpr int kWarmFrames = 60;  // the horde closes in and the buffers reach their size
// Under fire the pools grow until they hold the most entities that are ever out at once, the engine's
// buffers until they hold the most contacts and sprites, and each picture is read when first drawn.
// Warm: twenty seconds of fire (two laurel cycles at its top level), the pools padded by a quarter over
// what they grew to, then until five seconds set no new peak of solid pairs, then until five seconds pass
// without an allocation (a minute at most each). The timed
// frames are ten seconds of fire.
constexpr int kWarmFramesUnderFire = 1000;
constexpr double kPoolPadding = 0.25;
constexpr int kQuietFrames = 250;
constexpr int kMostQuietTries = 12;
constexpr int kTimedFramesUnderFire = 500;

// Per horde size: allocations per timed frame without weapons.
std::map<int, double> allocationsPerFrame;
// Per horde size, with every weapon owned: shots fired and allocations made in the timed frames.
struct FireFigures {
    uint64_t shots = 0;
    uint64_t allocations = 0;
    uint64_t frames = 0;
};
std::map<int, FireFigures> underFire;
std::map<int, FireFigures> withPartnerAndSkills;

// What a whole battle in a child process reached: battle seconds, whether the boss was slain, the wall
// seconds it took, the processor seconds the child spent on it meanwhile and its peak resident memory.
// The battle is the same work every run (the same instructions, counted), so a gap between the two
// times is time the child waited; a slow run with both alike is a slower processor, as when the
// machine's neighbours share its cores.
struct ChildBattle {
    double battleSeconds = -1;
    bool bossSlain = false;
    double wallSeconds = -1;
    double cpuSeconds = -1;
    long peakResidentKb = -1;
};

double ownCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A whole battle on map 1 that the autopilot plays in this process, its figures written to `fd`;
// `immune`: the hero takes no damage.
[[noreturn]] void playBattleAndReport(int fd, bool immune) {
    bench::BattleScene scene(1, 1, true);
    scene.app.renderer().setDrawing(false);  // headless: played for its outcome, never looked at
    if (immune) scene.makeHeroImmune();
    game::BattleAutopilot autopilot;
    scene.app.addSystem(&autopilot);
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ownCpuSeconds();
    scene.app.runUntil([] { return game::BattleAutopilot::battleOver(); }, 45000, kFrame);
    ChildBattle reached;
    reached.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    reached.cpuSeconds = ownCpuSeconds() - cpuStart;
    reached.battleSeconds = game::gameManager::Instance->gameTime;
    reached.bossSlain = game::StatisticsManager::Instance().isKillBoss;
    // Its own image's peak: getrusage keeps the peak of the image it was started from.
    reached.peakResidentKb = engine::peakResidentKiB().value_or(-1);
    const bool sent = write(fd, &reached, sizeof reached) == static_cast<ssize_t>(sizeof reached);
    std::_Exit(sent ? 0 : 1);  // skips the teardown
}

// A program started for one battle finds its pipe and the hero's immunity here ("fd:immune"), and then
// runs only that battle.
constexpr const char* kBattleChildVariable = "HORDE_BENCH_BATTLE_CHILD";
const bool battleChild = [] {
    const char* spec = std::getenv(kBattleChildVariable);
    int fd = -1;
    int immune = 0;
    if (spec == nullptr || std::sscanf(spec, "%d:%d", &fd, &immune) != 2) return false;
    benchmark::RegisterBenchmark("BM_BattleOfAChildProgram", [fd, immune](benchmark::State& state) {
        for (auto _ : state)
            playBattleAndReport(fd, immune != 0);
    })->Iterations(1);
    return true;
}();

// The battle in a program of its own (this one started again), so that its peak resident memory is its
// own whatever this process holds: the benchmarks run in a shuffled order.
ChildBattle battleInChild(bool immune) {
    ChildBattle run;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return run;
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        const std::string spec = fmt::format("{}:{}", pipeEnds[1], immune ? 1 : 0);
        setenv(kBattleChildVariable, spec.c_str(), 1);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);  // its own benchmark table is not ours
        execl("/proc/self/exe", "bench_battle", "--benchmark_filter=^BM_BattleOfAChildProgram/",
              static_cast<char*>(nullptr));
        std::_Exit(1);
    }
    close(pipeEnds[1]);
    ChildBattle reached;
    if (read(pipeEnds[0], &reached, sizeof reached) == static_cast<ssize_t>(sizeof reached)) run = reached;
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return run;
}

// The hero immune, so that the battle runs its full 14 minutes (or until the boss falls).
ChildBattle immuneBattle;
void BM_FourteenMinuteBattle(benchmark::State& state) {
    for (auto _ : state) {
        immuneBattle = battleInChild(true);
    }
}
BENCHMARK(BM_FourteenMinuteBattle)->Iterations(1)->Unit(benchmark::kSecond);

// The speed of a whole battle that the autopilot plays as a player would (the hero can fall): battle
// seconds reached over the wall seconds the same run took; the smaller budget is the least it must
// reach, the larger the one it aims at. Its peak resident memory has a budget too.
constexpr double kAutopilotSpeedAim = 300.0;
constexpr double kAutopilotSpeedBudget = 200.0;
constexpr long kBattleMemoryBudgetMiB = 150;
ChildBattle autopilotBattle;
void BM_AutopilotBattleSpeed(benchmark::State& state) {
    for (auto _ : state) {
        autopilotBattle = battleInChild(false);
    }
}
BENCHMARK(BM_AutopilotBattleSpeed)->Iterations(1)->Unit(benchmark::kSecond);

// One scene for every horde size: the program has one world, as the game has, and the pools are
// reused from one size to the next.
bench::BattleScene& sharedScene() {
    static auto* scene = new bench::BattleScene(1, 1, false);  // kept to the end: no teardown to time
    return *scene;
}

// What the hero brings to a case: nothing that fires, every weapon, or every weapon with a partner out
// and the special skill firing (the hero's and the partner's, every kSkillGapFrames).
enum class Fire { Nothing, EveryWeapon, PartnerAndSkills };
constexpr int kSkillGapFrames =
    250;  // after a firing the skill holds 5 s; a horde this big recharges it at once
// The battle clock is held below the first partner placement (second 82), so that no partner and no
// ring of guards joins the horde a case spawned.
constexpr int kClockHeldBelow = 60;

void frameOf(bench::BattleScene& scene, Fire fire) {
    static uint64_t framesWithSkills = 0;
    if (fire == Fire::PartnerAndSkills && framesWithSkills++ % kSkillGapFrames == 0) scene.playSkill();
    game::gameManager& gm = *game::gameManager::Instance;
    if (gm.gameTime >= kClockHeldBelow) gm.gameTime = 0;
    scene.app.frame(kFrame);
}

void runFrames(bench::BattleScene& scene, Fire fire, int frames) {
    for (int i = 0; i < frames; ++i)
        frameOf(scene, fire);
}

// A big horde under fire packs tighter for a long time, and its solid pairs keep setting new peaks that
// the physics buffers grow for; warm is when a stretch of frames sets no new peak (a minute at most).
void warmUntilPairsSettle(bench::BattleScene& scene, Fire fire) {
    size_t peak = 0;
    for (int tries = 0; tries < kMostQuietTries; ++tries) {
        size_t stretchPeak = 0;
        for (int f = 0; f < kQuietFrames; ++f) {
            frameOf(scene, fire);
            stretchPeak = std::max(stretchPeak, scene.physics->stats().solverPairs);
        }
        if (stretchPeak <= peak) return;
        peak = stretchPeak;
    }
}

// Under fire the horde is durable (it keeps its size).
bench::BattleScene& hordeOf(int count, Fire fire = Fire::Nothing) {
    bench::BattleScene& scene = sharedScene();
    scene.makeHeroImmune();
    scene.returnHorde();
    scene.ownNoWeapon();
    const bool underFire = fire != Fire::Nothing;
    if (underFire) scene.ownEveryWeapon();
    if (fire == Fire::PartnerAndSkills && !scene.bringPartnerOut())
        std::fprintf(stderr, "bench: the battle prepared no partner\n");
    game::gameManager::Instance->gameTime = 0;  // far from the end by time, whatever ran before
    scene.spawnHorde(count, underFire);
    runFrames(scene, fire, underFire ? kWarmFramesUnderFire : kWarmFrames);
    if (!underFire) {
        // The spawn's overlaps are parted first; warm is the pile pressing on the hero after that.
        warmUntilPairsSettle(scene, fire);
        return scene;
    }
    scene.padPools(kPoolPadding);
    warmUntilPairsSettle(scene, fire);
    for (int tries = 0; tries < kMostQuietTries; ++tries) {
        const uint64_t before = bench::allocationCount();
        runFrames(scene, fire, kQuietFrames);
        if (bench::allocationCount() == before) break;
    }
    return scene;
}

// A paused battle steps nothing: its frames would time an idle loop.
bool stillRunning(benchmark::State& state) {
    if (engine::World::current().time.timeScale > 0.f && !game::BattleAutopilot::battleOver()) return true;
    state.SkipWithError("the battle paused or ended");
    return false;
}

void BM_BattleFrame(benchmark::State& state) {
    bench::BattleScene& scene = hordeOf(static_cast<int>(state.range(0)));
    if (!stillRunning(state)) return;
    const uint64_t before = bench::allocationCount();
    uint64_t frames = 0;
    for (auto _ : state) {
        frameOf(scene, Fire::Nothing);
        ++frames;
    }
    allocationsPerFrame[static_cast<int>(state.range(0))] =
        static_cast<double>(bench::allocationCount() - before) / static_cast<double>(frames);
    state.counters["alive"] = scene.alive();
    state.counters["solid pairs"] = static_cast<double>(scene.physics->stats().solverPairs);
}
BENCHMARK(BM_BattleFrame)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

// Timed frames under fire: shots fired and allocations made in them.
FireFigures timeUnderFire(benchmark::State& state, bench::BattleScene& scene, Fire fire) {
    FireFigures figures;
    uint64_t allocationsBefore = 0;
    uint64_t allocationsAfter = 0;
    uint64_t shotsBefore = 0;
    uint64_t frames = 0;
    for (auto _ : state) {
        if (frames == 0) {  // inside the loop: its start and its end allocate for the library's own use
            allocationsBefore = bench::allocationCount();
            shotsBefore = bench::BattleScene::shotsFired();
        }
        bench::traceAllocations(true);  // the frames only, not the library's loop
        frameOf(scene, fire);
        bench::traceAllocations(false);
        allocationsAfter = bench::allocationCount();
        ++frames;
    }
    figures.allocations = allocationsAfter - allocationsBefore;
    figures.frames = frames;
    figures.shots = bench::BattleScene::shotsFired() - shotsBefore;
    state.counters["alive"] = scene.alive();
    state.counters["solid pairs"] = static_cast<double>(scene.physics->stats().solverPairs);
    state.counters["contacts"] = static_cast<double>(scene.physics->stats().contacts);
    state.counters["shots/frame"] = static_cast<double>(figures.shots) / static_cast<double>(frames);
    state.counters["allocs/shot"] =
        figures.shots > 0 ? static_cast<double>(figures.allocations) / static_cast<double>(figures.shots)
                          : 0.0;
    return figures;
}

// The same frame with the hero owning every weapon id at its top level (see ownEveryWeapon).
void BM_BattleFrameEveryWeapon(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    bench::BattleScene& scene = hordeOf(count, Fire::EveryWeapon);
    if (!stillRunning(state)) return;
    underFire[count] = timeUnderFire(state, scene, Fire::EveryWeapon);
}
BENCHMARK(BM_BattleFrameEveryWeapon)
    ->Arg(500)
    ->Arg(2000)
    ->Arg(8000)
    ->Iterations(kTimedFramesUnderFire)
    ->Unit(benchmark::kMillisecond);

// Every weapon, a partner out firing its own, and the hero's and the partner's skills firing.
void BM_BattleFramePartnerAndSkills(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    bench::BattleScene& scene = hordeOf(count, Fire::PartnerAndSkills);
    if (!stillRunning(state)) return;
    withPartnerAndSkills[count] = timeUnderFire(state, scene, Fire::PartnerAndSkills);
}
BENCHMARK(BM_BattleFramePartnerAndSkills)
    ->Arg(500)
    ->Arg(2000)
    ->Arg(8000)
    ->Iterations(kTimedFramesUnderFire)
    ->Unit(benchmark::kMillisecond);

// The battle's own physics world stepped alone, as the physics benchmark steps its pile: the horde as
// the warm-up left it, pressing on the hero.
void BM_PhysicsStepOfTheBattle(benchmark::State& state) {
    bench::BattleScene& scene = hordeOf(static_cast<int>(state.range(0)));
    if (!stillRunning(state)) return;
    for (auto _ : state)
        scene.physics->step(kFrame);
    state.counters["alive"] = scene.alive();
    state.counters["solid pairs"] = static_cast<double>(scene.physics->stats().solverPairs);
}
BENCHMARK(BM_PhysicsStepOfTheBattle)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

// The physics benchmark's own piled horde, the same number of bodies as the battle case, in this run:
// what the battle's step is measured against.
void BM_PhysicsBenchmarkHorde(benchmark::State& state) {
    const bench::Horde horde = bench::Horde::make(static_cast<int>(state.range(0)));
    bench::OurHorde ours(horde);
    for (int i = 0; i < bench::Horde::kWarmUpSteps; ++i)
        ours.step();
    for (auto _ : state)
        ours.step();
}
BENCHMARK(BM_PhysicsBenchmarkHorde)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

void BM_Box2dStep(benchmark::State& state) {
    // The battle's horde, in the physics group's Box2D set-up: boxes driven towards the hero.
    bench::Horde horde;
    horde.starts = bench::hordeOffsets(static_cast<int>(state.range(0)));
    bench::Box2DHorde box2d(horde, false);
    for (int i = 0; i < kWarmFrames; ++i)
        box2d.step();
    for (auto _ : state)
        box2d.step();
}
BENCHMARK(BM_Box2dStep)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

// Budgets of the battle frame: its physics step against the physics benchmark's step of as many
// bodies, the 8000-monster frame with everything firing against Box2D's step of that horde and
// against the 500-monster frame.
constexpr double kPhysicsAgainstBenchmark = 1.5;
constexpr double kFrameAgainstBox2d = 0.1;
constexpr double kFrameGrowth = 20.0;

const char* metOrMissed(bool met) {
    return met ? "met" : "MISSED";
}

std::vector<std::string> allocationsPerFrameList() {
    std::vector<std::string> out;
    for (const auto& [n, perFrame] : allocationsPerFrame)
        out.push_back(fmt::format("{:.2f} at {}", perFrame, n));
    return out;
}

const bool summaries = [] {
    for (int n : {500, 2000, 8000}) {
        bench::addSummary(fmt::format("battle frame / physics step, {} monsters", n), [n](const auto& ns) {
            const double frame = ns(fmt::format("BM_BattleFrame/{}", n));
            const double physics = ns(fmt::format("BM_PhysicsStepOfTheBattle/{}", n));
            const double box2d = ns(fmt::format("BM_Box2dStep/{}", n));
            return fmt::format(
                "frame {:.2f} ms, our physics step {:.2f} ms (x{:.1f}), Box2D 2.4 step {:.2f} ms "
                "(Box2D / ours x{:.1f})",
                frame / 1e6, physics / 1e6, frame / physics, box2d / 1e6, box2d / physics);
        });
    }
    for (int n : {500, 2000, 8000}) {
        bench::addSummary(fmt::format("allocations per battle frame, {} monsters", n), [n](const auto&) {
            const auto it = allocationsPerFrame.find(n);
            return it == allocationsPerFrame.end() ? std::string("not measured")
                                                   : fmt::format("{:.2f}", it->second);
        });
    }
    for (int n : {500, 2000, 8000}) {
        bench::addSummary(fmt::format("battle frame with every weapon, {} monsters", n), [n](const auto& ns) {
            const FireFigures& f = underFire[n];
            return fmt::format(
                "{:.2f} ms ({:.2f} without weapons), {} shots, {} allocations",
                ns(fmt::format("BM_BattleFrameEveryWeapon/{}/iterations:{}", n, kTimedFramesUnderFire)) / 1e6,
                ns(fmt::format("BM_BattleFrame/{}", n)) / 1e6, f.shots, f.allocations);
        });
    }
    for (int n : {500, 2000, 8000}) {
        bench::addSummary(
            fmt::format("battle frame with a partner and the skills, {} monsters", n), [n](const auto& ns) {
                const FireFigures& f = withPartnerAndSkills[n];
                return fmt::format("{:.2f} ms, {} shots, {} allocations",
                                   ns(fmt::format("BM_BattleFramePartnerAndSkills/{}/iterations:{}", n,
                                                  kTimedFramesUnderFire)) /
                                       1e6,
                                   f.shots, f.allocations);
            });
    }
    bench::addSummary("budget", [](const auto&) {
        uint64_t shots = 0;
        uint64_t allocations = 0;
        for (const auto& [n, f] : underFire) {
            shots += f.shots;
            allocations += f.allocations;
        }
        if (shots == 0) return std::string("allocations per shot once warm: not measured (no weapon fired)");
        return fmt::format("allocations per shot once warm 0: {} ({:.3f}, {} allocations in {} shots)",
                           allocations == 0 ? "met" : "MISSED",
                           static_cast<double>(allocations) / static_cast<double>(shots), allocations, shots);
    });
    bench::addSummary("budget: an autopilot battle on map 1 against real time", [](const auto&) {
        const ChildBattle& run = autopilotBattle;
        if (run.wallSeconds <= 0) return std::string("not measured");
        const double ratio = run.battleSeconds / run.wallSeconds;
        const char* end = run.bossSlain              ? ", the boss slain"
                          : run.battleSeconds >= 840 ? ""
                                                     : ", the hero fell";
        return fmt::format(
            "at least x{:.0f}: {}; at least x{:.0f}: {} (x{:.1f}: {:.0f} battle seconds in {:.2f} wall "
            "seconds{}; the child's processor time {:.2f} s, x{:.1f})",
            kAutopilotSpeedAim, metOrMissed(ratio >= kAutopilotSpeedAim), kAutopilotSpeedBudget,
            metOrMissed(ratio >= kAutopilotSpeedBudget), ratio, run.battleSeconds, run.wallSeconds, end,
            run.cpuSeconds, run.battleSeconds / run.cpuSeconds);
    });
    bench::addSummary("budget: peak resident memory of the autopilot battle", [](const auto&) {
        const ChildBattle& run = autopilotBattle;
        if (run.wallSeconds <= 0) return std::string("not measured");
        const long mib = run.peakResidentKb / 1024;
        return fmt::format("at most {} MiB: {} ({} MiB, x{:.2f} of the budget)", kBattleMemoryBudgetMiB,
                           metOrMissed(mib <= kBattleMemoryBudgetMiB), mib,
                           static_cast<double>(mib) / static_cast<double>(kBattleMemoryBudgetMiB));
    });
    for (int n : {500, 2000, 8000}) {
        bench::addSummary(
            fmt::format("budget: the battle's physics step against the physics benchmark's, {} bodies", n),
            [n](const auto& ns) {
                const double battle = ns(fmt::format("BM_PhysicsStepOfTheBattle/{}", n));
                const double alone = ns(fmt::format("BM_PhysicsBenchmarkHorde/{}", n));
                if (battle <= 0 || alone <= 0) return std::string("not measured");
                const double ratio = battle / alone;
                return fmt::format("at most x{:.1f}: {} (x{:.2f}: {:.3f} ms against {:.3f} ms)",
                                   kPhysicsAgainstBenchmark, metOrMissed(ratio <= kPhysicsAgainstBenchmark),
                                   ratio, battle / 1e6, alone / 1e6);
            });
    }
    bench::addSummary(
        "budget: the 8000 frame with everything firing against Box2D's step", [](const auto& ns) {
            const double frame =
                ns(fmt::format("BM_BattleFramePartnerAndSkills/8000/iterations:{}", kTimedFramesUnderFire));
            const double box2d = ns("BM_Box2dStep/8000");
            if (frame <= 0 || box2d <= 0) return std::string("not measured");
            const double ratio = frame / box2d;
            return fmt::format("at most x{:.1f}: {} (x{:.3f}: {:.2f} ms against {:.2f} ms)",
                               kFrameAgainstBox2d, metOrMissed(ratio <= kFrameAgainstBox2d), ratio,
                               frame / 1e6, box2d / 1e6);
        });
    bench::addSummary(
        "budget: the 8000 frame with everything firing against the 500 frame", [](const auto& ns) {
            const double big =
                ns(fmt::format("BM_BattleFramePartnerAndSkills/8000/iterations:{}", kTimedFramesUnderFire));
            const double small =
                ns(fmt::format("BM_BattleFramePartnerAndSkills/500/iterations:{}", kTimedFramesUnderFire));
            if (big <= 0 || small <= 0) return std::string("not measured");
            const double ratio = big / small;
            return fmt::format("at most x{:.0f}: {} (x{:.1f}: {:.2f} ms against {:.2f} ms)", kFrameGrowth,
                               metOrMissed(ratio <= kFrameGrowth), ratio, big / 1e6, small / 1e6);
        });
    bench::addSummary("budget: allocations in a warm battle frame", [](const auto&) {
        uint64_t allocations = 0;
        uint64_t frames = 0;
        for (const auto* figures : {&underFire, &withPartnerAndSkills}) {
            for (const auto& [n, f] : *figures) {
                allocations += f.allocations;
                frames += f.frames;
            }
        }
        bool none = allocations == 0;
        for (const auto& [n, perFrame] : allocationsPerFrame)
            none = none && perFrame == 0.0;
        if (frames == 0) return std::string("not measured");
        return fmt::format(
            "none at any count: {} ({} allocations in {} frames under fire; without weapons "
            "{} per frame)",
            metOrMissed(none), allocations, frames, fmt::join(allocationsPerFrameList(), " / "));
    });
    bench::addSummary("peak resident memory of a 14-minute battle", [](const auto&) {
        const ChildBattle& run = immuneBattle;
        return fmt::format("{} MiB (ran to second {:.0f}{} in {:.2f} s)", run.peakResidentKb / 1024,
                           run.battleSeconds, run.bossSlain ? ", the boss slain" : "", run.wallSeconds);
    });
    return true;
}();

}  // namespace
