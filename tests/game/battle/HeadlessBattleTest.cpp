#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/server/ServerProcess.h"

namespace {

// Runs the game program, its errors written to `log`; its exit code, or -1 when it could not run.
int runGame(std::vector<std::string> args, const std::filesystem::path& log) {
    args.insert(args.begin(), GAME_BIN);
    return testing_server::ServerProcess::runProgram(std::move(args), log.string());
}

// Three battle minutes and a little: the start-up, then 3 x 60 s of 60 frames.
constexpr int kFrames = 11200;

TEST(HeadlessBattleTest, MapOneWithAFixedSeedSpawnsInEveryMinuteReached) {
    testing_server::ServerProcess server;
    ASSERT_TRUE(server.running());
    const auto report = server.dir() / "report.json";
    const auto log = server.dir() / "game.log";
    const int rc = runGame({"--headless", "--server", server.baseUrl(), "--battle", "1:1", "--seed", "7",
                            "--frames", std::to_string(kFrames), "--report", report.string()},
                           log);
    ASSERT_EQ(rc, 0) << "see " << log;
    std::ifstream in(report);
    const auto r = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(r.is_object());
    EXPECT_EQ(r.at("mapId"), 1);
    EXPECT_EQ(r.at("heroId"), 1);
    EXPECT_GE(r.at("heroLv").get<int>(), 1);
    for (const char* key : {"money", "killNum", "partnerList", "skillSum", "wispDic", "passDic", "propDic",
                            "canDesDic", "enemyDic", "isKillBoss", "peakAlive", "wallSeconds"}) {
        EXPECT_TRUE(r.contains(key)) << key;
    }
    const int liveTime = r.at("liveTime").get<int>();
    const auto& perMinute = r.at("spawnedByMinute");
    ASSERT_GE(liveTime, 1);
    ASSERT_EQ(static_cast<int>(perMinute.size()), (liveTime + 59) / 60);
    int total = 0;
    for (size_t m = 0; m < perMinute.size(); ++m) {
        EXPECT_GT(perMinute[m].get<int>(), 0) << "minute " << m + 1;
        total += perMinute[m].get<int>();
    }
    EXPECT_EQ(r.at("spawned").get<int>(), total);
    EXPECT_GE(r.at("peakAlive").get<int>(), 1);
    EXPECT_LE(r.at("peakAlive").get<int>(), total);
    EXPECT_GT(r.at("frames").get<int>(), 0);
    EXPECT_TRUE(r.at("wispDic").contains("1"));  // the hero's starting whip
}

// A battle started at second 600: the clock runs on from there and the waves are minute 11's, none
// of the minutes before.
TEST(HeadlessBattleTest, LaterStartRunsTheClockAndTheWavesFromThere) {
    testing_server::ServerProcess server;
    ASSERT_TRUE(server.running());
    const auto report = server.dir() / "later.json";
    const auto log = server.dir() / "later.log";
    ASSERT_EQ(
        runGame({"--headless", "--server", server.baseUrl(), "--battle", "1:1", "--seed", "7", "--weapons",
                 "10:6", "--start-at", "600", "--frames", "1800", "--report", report.string()},
                log),
        0)
        << "see " << log;
    std::ifstream in(report);
    const auto r = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(r.is_object());
    const int liveTime = r.at("liveTime").get<int>();
    EXPECT_GT(liveTime, 605);
    EXPECT_LE(liveTime, 630);
    const auto& perMinute = r.at("spawnedByMinute");
    ASSERT_EQ(perMinute.size(), 11u);
    for (size_t m = 0; m < 10; ++m)
        EXPECT_EQ(perMinute[m].get<int>(), 0) << "minute " << m + 1;
    EXPECT_GT(perMinute[10].get<int>(), 0);
    EXPECT_EQ(r.at("spawned").get<int>(), perMinute[10].get<int>());
}

// Off screen, a battle started at second 600 takes its pictures every five battle seconds from there:
// one picture per name, not one a frame until the picture clock has caught up with the battle's.
TEST(HeadlessBattleTest, LaterStartTakesOnePictureEveryFiveBattleSeconds) {
    testing_server::ServerProcess server;
    ASSERT_TRUE(server.running());
    const auto dir = server.dir() / "pictures";
    const auto log = server.dir() / "pictures.log";
    ASSERT_EQ(runGame({"--offscreen", "--size", "320x180", "--screenshots", dir.string(), "--server",
                       server.baseUrl(), "--battle", "1:1", "--seed", "7", "--weapons", "10:6", "--start-at",
                       "600", "--frames", "1000"},
                      log),
              0)
        << "see " << log;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names.front(), "battle_0600s.png");
    EXPECT_EQ(names[1], "battle_0605s.png");
    std::ifstream in(log);
    size_t saved = 0;
    for (std::string line; std::getline(in, line);)
        if (line.find("截图已保存") != std::string::npos) ++saved;
    EXPECT_EQ(saved, names.size());
}

TEST(HeadlessBattleTest, SameSeedSameReport) {
    testing_server::ServerProcess server;
    ASSERT_TRUE(server.running());
    auto runOnce = [&](const char* name) {
        const auto report = server.dir() / name;
        EXPECT_EQ(runGame({"--headless", "--server", server.baseUrl(), "--battle", "1:1", "--seed", "11",
                           "--frames", "600", "--report", report.string()},
                          server.dir() / (std::string(name) + ".log")),
                  0);
        std::ifstream in(report);
        auto r = nlohmann::json::parse(in, nullptr, false);
        // What the program measured of itself differs run to run; the battle must not.
        if (r.is_object()) {
            r.erase("wallSeconds");
            r.erase("memoryByMinute");
            r.erase("peakResidentKiB");
        }
        return r;
    };
    const auto first = runOnce("a.json");
    const auto second = runOnce("b.json");
    ASSERT_TRUE(first.is_object());
    EXPECT_EQ(first, second);
    // Map 1 (endless ground) with seed 11 after 600 frames: the hero lashing with its whip and nine
    // monsters on the move, the five partners drawn and waiting hidden.
    // When the battle changes on purpose, check that the change is the intended one and write here
    // the hash the failure prints.
    EXPECT_EQ(first.at("frames"), 600);
    EXPECT_EQ(first.at("spawned"), 9);
    EXPECT_EQ(first.at("stateHash"), "8abecc3643bfc335");
}

// Map 1 with a fixed seed and strong weapons, past the placements of seconds 82, 162 and 242: the
// autopilot walks to each waiting partner, the partners' weapons hurt monsters as their own (by the
// partner's hero id), and the report lists them in joining order. Not the staff as well: with it the
// crowd dies before it comes near the first partner, whose books circle close.
TEST(HeadlessBattleTest, PartnersAreRescuedFireTheirWeaponsAndAreReported) {
    testing_server::ServerProcess server;
    ASSERT_TRUE(server.running());
    const auto report = server.dir() / "partners.json";
    const auto log = server.dir() / "partners.log";
    ASSERT_EQ(runGame({"--headless", "--server", server.baseUrl(), "--battle", "1:1", "--seed", "11",
                       "--weapons", "1:6,5:6", "--frames", "16000", "--report", report.string()},
                      log),
              0)
        << "see " << log;
    std::ifstream in(report);
    const auto r = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(r.is_object());
    ASSERT_GT(r.at("liveTime").get<int>(), 250);
    // One memory sample at the start of every battle minute reached, with what the world held then.
    const auto& memory = r.at("memoryByMinute");
    ASSERT_EQ(memory.size(), static_cast<size_t>(r.at("liveTime").get<int>() / 60 + 1)) << memory.dump();
    for (size_t m = 0; m < memory.size(); ++m) {
        EXPECT_EQ(memory[m].at("minute").get<size_t>(), m);
        EXPECT_GT(memory[m].at("residentKiB").get<long>(), 0);
        EXPECT_GT(memory[m].at("entities").get<size_t>(), 0u);
    }
    EXPECT_GE(r.at("peakResidentKiB").get<long>(), memory.back().at("residentKiB").get<long>());
    const auto partners = r.at("partnerList").get<std::vector<int>>();
    ASSERT_GE(partners.size(), 3u) << r.dump();
    const auto& damage = r.at("partnerDamageTaken");
    int total = 0;
    for (size_t i = 0; i < partners.size(); ++i) {
        EXPECT_NE(partners[i], 1);  // never the battle's own hero
        const std::string id = std::to_string(partners[i]);
        // The last may have joined a moment ago; each before it was out for a while and fought.
        if (i + 1 < partners.size()) {
            EXPECT_TRUE(damage.contains(id) && damage.at(id).get<int>() > 0) << id;
        }
        if (damage.contains(id)) total += damage.at(id).get<int>();
    }
    EXPECT_EQ(damage.size(), static_cast<size_t>(std::count_if(partners.begin(), partners.end(), [&](int id) {
                  return damage.contains(std::to_string(id));
              })));  // nobody else fired as a partner
    EXPECT_LE(total, r.at("otherDamageTaken").get<int>());
}

// Every hero on map 1 with its own starting weapon, one program each: monsters die to the weapons, and
// the weapons' damage in the report adds up to what the monsters lost to them. 40 battle seconds: the
// arrows fly where the hero walks and the books circle close, so the slowest starting weapons need
// that long to kill a few of the first waves.
class HeroBattleTest : public ::testing::TestWithParam<int> {};

TEST_P(HeroBattleTest, MonstersDieToTheWeaponsWhoseDamageAddsUpToWhatTheyLost) {
    const int heroId = GetParam();
    testing_server::ServerProcess server;
    ASSERT_TRUE(server.running());
    const auto report = server.dir() / "report.json";
    const auto log = server.dir() / "game.log";
    ASSERT_EQ(runGame({"--headless", "--server", server.baseUrl(), "--battle", std::to_string(heroId) + ":1",
                       "--seed", "9", "--frames", "2400", "--report", report.string()},
                      log),
              0)
        << "see " << log;
    std::ifstream in(report);
    const auto r = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(r.is_object());
    EXPECT_EQ(r.at("heroId"), heroId);
    EXPECT_GT(r.at("killNum").get<int>(), 0);
    int hurtSum = 0;
    for (const auto& [id, w] : r.at("wispDic").items())
        hurtSum += w.at("hurtSum").get<int>();
    EXPECT_GT(r.at("damageTaken").get<int>(), 0);
    EXPECT_EQ(hurtSum, r.at("damageTaken").get<int>()) << r.at("wispDic").dump();
}

INSTANTIATE_TEST_SUITE_P(EveryHero, HeroBattleTest, ::testing::Range(1, 11),
                         [](const ::testing::TestParamInfo<int>& hero) {
                             return "hero" + std::to_string(hero.param);
                         });

TEST(HeadlessBattleTest, OnTheStripsAndTheSingleTileTheHeroStaysOnTheGround) {
    testing_server::ServerProcess server;
    ASSERT_TRUE(server.running());
    for (int mapId : {2, 3, 4, 5}) {
        SCOPED_TRACE(mapId);
        const auto report = server.dir() / ("map" + std::to_string(mapId) + ".json");
        const auto log = server.dir() / ("map" + std::to_string(mapId) + ".log");
        // The autopilot's circle is wider than any strip: it presses against the edges.
        ASSERT_EQ(
            runGame({"--headless", "--server", server.baseUrl(), "--battle", "2:" + std::to_string(mapId),
                     "--seed", "3", "--frames", "3000", "--report", report.string()},
                    log),
            0)
            << "see " << log;
        std::ifstream in(report);
        const auto r = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(r.is_object());
        EXPECT_EQ(r.at("mapId"), mapId);
        EXPECT_GT(r.at("frames").get<int>(), 0);
        EXPECT_EQ(r.at("offGroundFrames").get<int>(), 0);
    }
}

TEST(HeadlessBattleTest, AnOffscreenBattleSavesItsLastBattleFrame) {
    testing_server::ServerProcess server;
    ASSERT_TRUE(server.running());
    const auto shot = server.dir() / "battle.png";
    const auto log = server.dir() / "offscreen.log";
    // The login and the start reply take frames of their own: the picture must still be taken.
    ASSERT_EQ(runGame({"--offscreen", "--server", server.baseUrl(), "--battle", "1:1", "--seed", "3",
                       "--frames", "30", "--screenshot", shot.string()},
                      log),
              0)
        << "see " << log;
    EXPECT_TRUE(std::filesystem::exists(shot)) << "see " << log;
}

TEST(HeadlessBattleTest, BadBattleArgumentsAreRefused) {
    const auto dir = std::filesystem::temp_directory_path();
    for (const char* bad : {"1", "1:", ":1", "a:1", "1:0", "-1:2"})
        EXPECT_EQ(runGame({"--headless", "--battle", bad}, dir / "bad_battle.log"), 2) << bad;
    EXPECT_EQ(runGame({"--headless", "--seed", "3"}, dir / "bad_battle.log"), 2);  // a seed needs a battle
}

}  // namespace
