/*
 * Runs the content checker on the shipped tables, which must pass with a single summary line, and
 * then on copies broken on purpose. A broken case is a small edit to the parsed rows of one table,
 * written back before the checker runs over the copy. The checker must return 1 and print a line
 * that begins with the expected file, row, id and key, so these cases are tied to the exact
 * wording of its messages.
 */
#include "tools/contentcheck/ContentCheck.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/game/data/ContentCopy.h"

namespace tools {
namespace {

const std::filesystem::path kContent = HORDE_CONTENT_DIR;

// Passes only once the shipped tables are complete.
TEST(ContentCheck, ShippedContentPasses) {
    std::ostringstream out;
    const int code = runContentCheck(kContent, out);
    EXPECT_EQ(code, 0) << out.str();
    const std::string text = out.str();
    // rfind() with position 0 matches at the very start of the text or not at all.
    EXPECT_EQ(text.rfind("内容检查通过: propDB ", 0), 0u) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
    EXPECT_NE(text.find("levelM5 14"), std::string::npos) << text;
}

TEST(ContentCheck, BrokenReferenceIsNamedByFileRowAndKey) {
    using Edit = std::function<void(nlohmann::json & rows)>;
    struct Case {
        const char* name;
        const char* file;
        Edit edit;
        const char* expected;  // the start of one problem line
    };
    const Case cases[] = {
        {"hero_wisp", "Json/heroDB.json", [](nlohmann::json& rows) { rows[0]["wisp"] = 99; },
         "Json/heroDB.json 第1行 (id 1) 键 wisp: 起始武器 99 不在 abilityDB 中"},
        {"hero_wisp_evolved", "Json/heroDB.json", [](nlohmann::json& rows) { rows[0]["wisp"] = 2; },
         "Json/heroDB.json 第1行 (id 1) 键 wisp: 起始武器 2 的 kind 为 3"},
        {"wave_monster", "Json/levelM2.json",
         [](nlohmann::json& rows) {
             // The first group's monster becomes an unknown id; the list keeps its length.
             std::string monsters = rows[0]["monster"];
             // A list with one entry has no comma, and find() then returns npos; min() turns that
             // into the string's length, where substr() gives an empty rest instead of throwing.
             // So "5,7" becomes "999,7" and "5" becomes "999".
             rows[0]["monster"] = "999" + monsters.substr(std::min(monsters.find(','), monsters.size()));
         },
         "Json/levelM2.json 第1行 (tms 1) 键 monster: 怪物 999 不在 monsterDB 中"},
        {"wave_minute", "Json/levelM3.json", [](nlohmann::json& rows) { rows[1]["tms"] = 1; },
         "Json/levelM3.json 第2行 (tms 1) 键 tms: 第 1 分钟重复"},
        {"weapon_uppen", "Json/abilityDB.json", [](nlohmann::json& rows) { rows[0]["uppen"] = 99; },
         "Json/abilityDB.json 第1行 (id 1) 键 uppen: 进化形态 99 不在 abilityDB 中"},
        {"weapon_step", "Json/abilityDB.json", [](nlohmann::json& rows) { rows[0]["lvnum3"] = "5,1"; },
         "Json/abilityDB.json 第1行 (id 1) 键 lvnum3: "},
        {"boss_stage", "Json/bossSkillDB.json", [](nlohmann::json& rows) { rows[0]["ps30"] = "1,98"; },
         "Json/bossSkillDB.json 第1行 (id 21) 键 ps30: 特殊攻击 98 不在 specialSkillDB 中"},
        {"map_boss", "Json/mapDB.json", [](nlohmann::json& rows) { rows[0]["boss"] = 1; },
         "Json/mapDB.json 第1行 (id 1) 键 boss: Boss 1 的 spx 为 "},
        {"talent_price", "Json/talentDB.json", [](nlohmann::json& rows) { rows[0]["price"] = "100,50"; },
         "Json/talentDB.json 第1行 (id 1) 键 price: 价格有 2 项"},
        {"monster_drop", "Json/monsterDB.json", [](nlohmann::json& rows) { rows[0]["item"] = 77; },
         "Json/monsterDB.json 第1行 (id 1) 键 item: 掉落物 77 不在 propDB 中"},
        {"broken_table", "Json/passiveDB.json", [](nlohmann::json& rows) { rows[0]["lvmax"] = "4"; },
         "Json/passiveDB.json 第1行 (id 1) 键 lvmax: 应为整数"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto root = testing_support::freshJsonCopy(kContent, c.name);

        const auto path = root / c.file;
        nlohmann::json rows = nlohmann::json::parse(std::ifstream(path));
        c.edit(rows);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the checker reads it.
        std::ofstream(path, std::ios::trunc) << rows.dump(2);

        std::ostringstream out;
        EXPECT_EQ(runContentCheck(root, out), 1);
        const std::string text = out.str();
        // The newline put in front lets the first line match like the later ones and ties the
        // expected text to a line's start. Other problems may be printed as well, since one edit
        // can break several rules.
        EXPECT_NE(("\n" + text).find(std::string("\n") + c.expected), std::string::npos) << text;
    }
}

}  // namespace
}  // namespace tools
