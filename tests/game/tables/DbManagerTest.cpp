/*
 * Checks how the game tables are loaded and looked up: their order, the pace of one per frame, the
 * log lines, and what a bad file leaves behind. loadAllDB only starts the work; the app's frames
 * carry it on, and isLoadEnd turns true with the last table. Tests of lookups therefore run the
 * load to its end first. The tables come from a fixture directory, except in the test that damages
 * a copy of it for each case.
 */
#include "game/tables/DbManager.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/data/TableFiles.h"
#include "tests/game/data/ContentCopy.h"

namespace game {
namespace {

const std::filesystem::path kFixtures = GAME_DATA_FIXTURES;

// How many of the eleven lists hold records, in loading order; every fixture table has rows.
int loadedTables(const DbManager& db) {
    const bool loaded[] = {!db.propDB.empty(),    !db.monsterDB.empty(),      !db.heroDB.empty(),
                           !db.abilityDB.empty(), !db.passiveDB.empty(),      !db.skillDB.empty(),
                           !db.mapDB.empty(),     !db.specialSkillDB.empty(), !db.bossSkillDB.empty(),
                           !db.achDB.empty(),     !db.talentDB.empty()};
    int count = 0;
    // Changing the number of tables in the shared list breaks the build here until the array
    // matches, instead of letting the count fall short.
    static_assert(std::size(loaded) == kTableCount);
    // Counts the unbroken run from the start, not all filled lists: with props and heroes loaded
    // but no monsters the result is 1. The bound is tested first, so loaded[count] stays inside
    // the array.
    while (count < static_cast<int>(kTableCount) && loaded[count])
        ++count;
    return count;
}

class DbManagerTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Resources::setRoots({kFixtures}); }

    // The limit of 100 frames turns a load that never ends into a failure instead of a hang. A
    // failed ASSERT here leaves only this helper, not the test that called it.
    void loadToEnd() {
        db.loadAllDB();
        ASSERT_TRUE(app.runUntil([&] { return db.isLoadEnd; }, 100));
    }

    // Members are destroyed in reverse order, so the app declared first outlives the database that
    // loads through it.
    engine::App app;
    DbManager db;
};

TEST_F(DbManagerTest, LoadsTheElevenTablesOneAfterAnotherOnePerFrame) {
    engine::LogCapture log;
    db.loadAllDB();
    // Starting the load fills nothing by itself; the first table arrives with the first frame.
    EXPECT_EQ(loadedTables(db), 0);
    for (int frame = 1; frame <= static_cast<int>(kTableCount); ++frame) {
        // Checked before each of the eleven frames, so the flag may turn true only with the last
        // table.
        EXPECT_FALSE(db.isLoadEnd);
        app.frame(engine::App::kDefaultFrameTime);
        EXPECT_EQ(loadedTables(db), frame) << "after frame " << frame;
    }
    EXPECT_TRUE(db.isLoadEnd);

    auto url = [](const char* file) {
        return "url == file://" + std::filesystem::absolute(kFixtures / file).string();
    };
    // The log is compared whole and in order, so one extra line fails as well. The wording is
    // uneven and must match as it stands: only the first six tables log an init line before their
    // url.
    const std::vector<std::string> expected = {
        "initPropDB =======",         url("Json/propDB.json"),      "加载完 initPropDB.json",
        "initMonsterDB =======",      url("Json/monsterDB.json"),   "加载完 monsterDB.json",
        "initHeroDB =======",         url("Json/heroDB.json"),      "加载完 heroDB.json",
        "initAbilityDB =======",      url("Json/abilityDB.json"),   "加载完 abilityDB.json",
        "initPassiveDB =======",      url("Json/passiveDB.json"),   "加载完 PassiveDB.json",
        "initSkillDB =======",        url("Json/skillDB.json"),     "加载完 SkillDB.json",
        url("Json/mapDB.json"),       "加载完 mapDB.json",          url("Json/specialSkillDB.json"),
        "加载完 specialSkillDB.json", url("Json/bossSkillDB.json"), "加载完 bossSkillDB.json",
        url("Json/achDB.json"),       "加载完 achDB.json",          url("Json/talentDB.json"),
        "加载完 talentDB.json"};
    EXPECT_EQ(log.lines(), expected);
}

TEST_F(DbManagerTest, ReadsEveryTableOfTheSharedListInItsOrder) {
    engine::LogCapture log;
    loadToEnd();
    std::vector<std::string> expected;
    // The expected order comes from the shared list itself, so a table added there must also be
    // read by the database, and at the same place.
    forEachTable([&](const auto& table) {
        expected.push_back("url == file://" + std::filesystem::absolute(kFixtures / table.file).string());
    });
    std::vector<std::string> read;
    for (const std::string& line : log.lines()) {
        if (line.find("url == ") != std::string::npos) read.push_back(line.substr(line.find("url == ")));
    }
    EXPECT_EQ(read, expected);
}

TEST_F(DbManagerTest, SecondLoadReadsNothing) {
    loadToEnd();
    engine::LogCapture log;
    db.loadAllDB();
    // A full load takes eleven frames, so 15 would be enough for a second one to show itself in
    // the log.
    app.runFrames(15);
    EXPECT_TRUE(log.lines().empty()) << log.joined();
    EXPECT_EQ(db.getHeroCount(), 2);
}

TEST_F(DbManagerTest, LoadStartedTwiceRunsOnce) {
    engine::LogCapture log;
    db.loadAllDB();
    // The second call comes while the first load is still under way, unlike in the test above,
    // where the load had finished.
    db.loadAllDB();
    ASSERT_TRUE(app.runUntil([&] { return db.isLoadEnd; }, 100));
    app.runFrames(15);
    int propReads = 0;
    // The line logged after the first table stands for one load; each match adds 1.
    for (const auto& line : log.lines())
        propReads += line == "加载完 initPropDB.json";
    EXPECT_EQ(propReads, 1);
}

TEST_F(DbManagerTest, LookupsReturnTheFirstRecordWithTheIdOrNone) {
    loadToEnd();
    const HeroClass* hero = db.getHeroDataById(1);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->name, "阿斩");  // the second row with id 1 is never found
    EXPECT_EQ(db.getHeroDataById(2), nullptr);
    ASSERT_NE(db.getPropDataById(12), nullptr);
    EXPECT_EQ(db.getPropDataById(12)->kind, 9);
    EXPECT_EQ(db.getMonsterDataById(21)->spx, 9);
    // Here lvkind3 is still the text "1,8", while priceList below is already split into numbers.
    EXPECT_EQ(db.getAbilityDataById(1)->lvkind3, "1,8");
    EXPECT_EQ(db.getTalentClassById(1)->priceList, (std::vector<int>{100, 200, 400}));
    // This counts rows and is not the highest id, as prop 12 exists among only two.
    EXPECT_EQ(db.getPropCount(), 2);
}

TEST_F(DbManagerTest, BossAndSpecialAttackLookupsReportMisses) {
    loadToEnd();
    const BossSkillClass* boss = nullptr;
    ASSERT_TRUE(db.GetBossSkillData(21, boss));
    ASSERT_NE(boss, nullptr);
    // Repeated ids in a stage list are kept, so {1, 1} is not reduced to one entry.
    EXPECT_EQ(boss->ps30List, (std::vector<int>{1, 1}));
    EXPECT_TRUE(boss->ps60List.empty());

    EXPECT_FALSE(db.GetBossSkillData(1, boss));  // an ordinary monster has no stages
    // A miss also overwrites the pointer, which still held boss 21, so a caller that reuses the
    // variable does not go on with the previous record.
    EXPECT_EQ(boss, nullptr);

    const SpecialSkillClass* attack = nullptr;
    ASSERT_TRUE(db.GetSpecialSkillData(1, attack));
    EXPECT_EQ(attack->nme, "AHL");
    EXPECT_FALSE(db.GetSpecialSkillData(2, attack));
    EXPECT_EQ(attack, nullptr);
}

TEST_F(DbManagerTest, BadSkillTableEndsTheLoadAndLeavesTheRestUnloaded) {
    struct Case {
        const char* name;
        const char* text;  // nullptr: the file is missing
        const char* error;
    };
    // The three faults must give different messages. In the last one the quoted "2" is text and is
    // rejected instead of converted, and the message names the row counted from 1, the id and the
    // key.
    const Case cases[] = {
        {"missing", nullptr, "Json/skillDB.json: 内容为空"},
        {"truncated", R"([{"id": 1,)", "Json/skillDB.json: 不是合法的 JSON"},
        {"wrong_type", R"([{"id": 1, "lvmax": "2"}])", "Json/skillDB.json 第1行 (id 1) 键 lvmax: 应为整数"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto dir = testing_support::freshJsonCopy(kFixtures, c.name);
        if (c.text) {
            std::ofstream(dir / "Json/skillDB.json", std::ios::trunc) << c.text;
        } else {
            std::filesystem::remove(dir / "Json/skillDB.json");
        }
        engine::Resources::setRoots({dir});
        // A new database for each case starts with empty lists, so the count below covers this
        // load alone.
        DbManager fresh;
        std::vector<std::string> lines, errors;
        // The lambda refers to the two local vectors, so the previous sink is put back before they
        // go out of scope.
        auto previousSink = engine::Log::setSink([&](engine::LogLevel level, std::string_view text) {
            lines.emplace_back(text);
            if (level == engine::LogLevel::Error) errors.emplace_back(text);
        });
        fresh.loadAllDB();
        app.runFrames(30);
        engine::Log::setSink(std::move(previousSink));

        // The load has really ended, with no task left waiting, although isLoadEnd stays false.
        // The two together tell a stopped load from one still running.
        EXPECT_EQ(app.world().scheduler().runningCount(), 0u);
        EXPECT_FALSE(fresh.isLoadEnd);
        EXPECT_EQ(loadedTables(fresh), 5);  // props to passives
        EXPECT_TRUE(fresh.skillDB.empty() && fresh.mapDB.empty() && fresh.specialSkillDB.empty() &&
                    fresh.bossSkillDB.empty() && fresh.achDB.empty() && fresh.talentDB.empty());
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
        // The skill table logs this line even though it failed, so the line means that the step is
        // over and not that records were read. The absent map line shows that the load went no
        // further.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "加载完 SkillDB.json"), 1);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "加载完 mapDB.json"), 0);
    }
}

TEST_F(DbManagerTest, AsyncLoadTextReadsAFileAFrameLater) {
    std::string text = "unread";
    // The lambda has a name because a coroutine lambda reaches its captures through the lambda
    // object, which must live until the task is done. The url is taken by value, so the coroutine
    // keeps its own copy.
    auto read = [&](std::string url) -> engine::Task<> { text = co_await db.AsyncLoadText(std::move(url)); };
    app.world().scheduler().start(read(db.getUrl("Json/achDB.json")));
    EXPECT_EQ(text, "unread");
    app.frame(engine::App::kDefaultFrameTime);
    EXPECT_NE(text.find("第一次胜利"), std::string::npos);

    // A file that does not exist gives empty text, replacing what the earlier read left in the
    // variable.
    app.world().scheduler().start(read((kFixtures / "Json/nothing.json").string()));
    app.frame(engine::App::kDefaultFrameTime);
    EXPECT_EQ(text, "");
}

TEST_F(DbManagerTest, InitAllDBRunsThePoolHookThenSetsFinish) {
    bool built = false;
    db.buildPools = [&] {
        // The hook must still see isFinish as false, so that whoever waits for the flag finds the
        // pools already built.
        EXPECT_FALSE(db.isFinish);
        built = true;
    };
    db.initAllDB();
    // No frame is run in between, so the hook must have been called before initAllDB returned.
    EXPECT_TRUE(built);
    EXPECT_TRUE(db.isFinish);
}

}  // namespace
}  // namespace game
