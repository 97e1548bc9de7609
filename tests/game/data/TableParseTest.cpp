/*
 * Checks the two layers that turn table text into records: the comma list parsers on their own,
 * then parseTable, which reports a list's failure with file, row and key added. The larger tests
 * loop over tables of input and expected result.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/data/CommaList.h"
#include "game/data/HeroClass.h"
#include "game/data/TableParse.h"
#include "game/data/TalentClass.h"

namespace game {
namespace {

TEST(CommaList, SplitsAtEveryCommaAndParsesEachPiece) {
    EXPECT_EQ(parseIntList("3,5,7").value(), (std::vector<int>{3, 5, 7}));
    EXPECT_EQ(parseIntList("-2").value(), (std::vector<int>{-2}));
    EXPECT_EQ(parseDecimalList("10.00,14.00").value(), (std::vector<double>{10.0, 14.0}));
    EXPECT_EQ(parseDecimalList("5,0.15").value(), (std::vector<double>{5.0, 0.15}));
}

TEST(CommaList, PieceThatIsNotANumberFailsTheList) {
    struct Case {
        const char* text;
        bool decimal;
        const char* problem;
    };
    // Pieces are taken as they stand between commas: "1, 2" keeps the space and fails on " 2", and
    // a comma at the end leaves an empty last piece. Wholly empty text has a message of its own.
    const Case cases[] = {
        {"100,x", false, R"("100,x" 中的 "x" 不是整数)"},  {"1,,2", false, R"("1,,2" 中的 "" 不是整数)"},
        {"1.5", false, R"("1.5" 中的 "1.5" 不是整数)"},    {"1, 2", false, R"("1, 2" 中的 " 2" 不是整数)"},
        {"3,", false, R"("3," 中的 "" 不是整数)"},         {"", false, "为空, 应为逗号分隔的整数"},
        {"0,5;1", true, R"("0,5;1" 中的 "5;1" 不是数字)"}, {"1,5,", true, R"("1,5," 中的 "" 不是数字)"},
        {"inf", true, R"("inf" 中的 "inf" 不是数字)"},
    };
    for (const auto& c : cases) {
        std::string problem = c.decimal ? parseDecimalList(c.text).error() : parseIntList(c.text).error();
        EXPECT_EQ(problem, c.problem) << c.text;
    }
}

// Decimals are fixed notation only, the same on every standard library the game is built with.
TEST(CommaList, DecimalsAreFixedNotationOnly) {
    struct Case {
        const char* text;
        bool accepted;
        double value;
    };
    // A comma separates numbers and is no decimal mark, so "1,5" is the list 1 and 5, whose first
    // value is 1.0. Digits may be missing on one side of the point, but not on both.
    const Case cases[] = {
        {"-1.25", true, -1.25}, {"7", true, 7.0},  {".5", true, 0.5},  {"2.", true, 2.0}, {"1e5", false, 0},
        {"+1", false, 0},       {" 1", false, 0},  {"1 ", false, 0},   {".", false, 0},   {"-", false, 0},
        {"1.2.3", false, 0},    {"--1", false, 0}, {"0x10", false, 0}, {"nan", false, 0}, {"1,5", true, 1.0},
    };
    for (const auto& c : cases) {
        auto list = parseDecimalList(c.text);
        ASSERT_EQ(list.ok(), c.accepted) << c.text;
        if (c.accepted) {
            EXPECT_DOUBLE_EQ(list.value().front(), c.value) << c.text;
        }
    }
}

TEST(TableParse, ReadsRowsInFileOrder) {
    // The ids run 2 then 1, so a reader that sorted by id would fail here.
    auto heroes = parseTable<HeroClass>(R"([{"id": 2, "name": "艾丽莎"}, {"id": 1, "name": "阿斩"}])",
                                        "Json/heroDB.json");
    ASSERT_TRUE(heroes.ok());
    ASSERT_EQ(heroes.value().size(), 2u);
    EXPECT_EQ(heroes.value()[0].name, "艾丽莎");
    EXPECT_EQ(heroes.value()[1].id, 1);
}

TEST(TableParse, CommaListErrorNamesFileRowIdAndKey) {
    // Rows are counted from 1 by array element, not by text line: the bad row stands on the second
    // line of this text and is reported as row 3.
    auto talents = parseTable<TalentClass>(R"([{"id": 1, "price": "100"}, {"id": 2, "price": "100"},
        {"id": 3, "lvmax": 2, "price": "100,x"}])",
                                           "Json/talentDB.json");
    ASSERT_FALSE(talents.ok());
    EXPECT_EQ(talents.error().text(),
              R"(Json/talentDB.json 第3行 (id 3) 键 price: "100,x" 中的 "x" 不是整数)");
}

TEST(TableParse, BrokenFilesAndRowsAreNamed) {
    struct Case {
        const char* text;
        const char* message;
    };
    // The message names as much as is known: the file alone when the whole text is bad, the row
    // number once there is an array, and the id once that could be read.
    const Case cases[] = {
        {"", "Json/heroDB.json: 内容为空 (文件无法读取或为空)"},
        {R"({"id": 1})", "Json/heroDB.json: 应为 JSON 数组"},
        {R"([{"id": 1}, 5])", "Json/heroDB.json 第2行: 应为 JSON 对象"},
        {R"([{"id": "one"}])", R"(Json/heroDB.json 第1行 键 id: 应为整数, 实际为 "one")"},
        {R"([{"id": 7, "wisp": [1]}])", "Json/heroDB.json 第1行 (id 7) 键 wisp: 应为整数, 实际为 [1]"},
    };
    for (const auto& c : cases) {
        auto heroes = parseTable<HeroClass>(c.text, "Json/heroDB.json");
        ASSERT_FALSE(heroes.ok()) << c.text;
        EXPECT_EQ(heroes.error().text(), c.message);
    }

    // Text the JSON reader refuses, by its syntax or by a number no double can hold.
    for (const char* text : {R"([{"id": 1,)", R"([{"id": 1e999}])", R"([{"id": -7E7777777777777}])"}) {
        // 1e999 is beyond the largest double, about 1.8e308, so the whole text is refused and the
        // message names no row.
        auto unreadable = parseTable<HeroClass>(text, "Json/heroDB.json");
        ASSERT_FALSE(unreadable.ok()) << text;
        // rfind from position 0 tests for a prefix; the detail after it is left open.
        EXPECT_EQ(unreadable.error().text().rfind("Json/heroDB.json: 不是合法的 JSON: ", 0), 0u)
            << unreadable.error().text();
    }
}

}  // namespace
}  // namespace game
