/*
 * Pins down how NetworkFunc judges the JSON envelope of a server reply and which text it gives for
 * an error code. ParserRecv reports success through its return value and hands the data object
 * over separately, so a failed reply can still deliver data.
 */
#include "game/net/NetworkFunc.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace game {
namespace {

TEST(ParserRecv, AppliesTheEnvelopeRule) {
    struct Case {
        const char* body;
        // In these rows success takes code 0 and a data object without an errCode, while hasData
        // asks only for the object. The two differ in four rows.
        bool success;
        bool hasData;
        const char* logged;  // a fragment of the one error line, or nullptr for none
    } cases[] = {
        {R"({"code":0,"data":{}})", true, true, nullptr},
        {R"({"code":0})", false, false, nullptr},
        {R"({"code":5,"msg":"busy","data":{"x":1}})", false, true, "msg busy"},
        {R"({"code":5,"msg":"a {0} b {}","data":{}})", false, true, "msg a {0} b {}"},
        {R"({"code":0,"data":{"errCode":3001}})", false, true, "错误码 解析 3001"},
        {R"({"data":{}})", false, true, nullptr},
        {R"({"code":0,"data":[1]})", false, false, nullptr},
        {R"([1,2])", false, false, nullptr},
        {"not json", false, false, nullptr},
    };
    for (const auto& c : cases) {
        // A new capture each round keeps the line count to this case alone.
        engine::LogCapture log;
        std::optional<nlohmann::json> data;
        EXPECT_EQ(NetworkFunc::ParserRecv(c.body, data), c.success) << c.body;
        EXPECT_EQ(data.has_value(), c.hasData) << c.body;
        if (c.logged) {
            EXPECT_EQ(log.lines().size(), 1u) << c.body;
            // The row with {0} and {} in its msg expects them back unchanged, so server text must
            // not be treated as a format string.
            EXPECT_TRUE(log.contains(c.logged)) << c.body;
        } else {
            EXPECT_TRUE(log.lines().empty()) << c.body;
        }
    }
}

TEST(ParserRecv, HandsOverTheDataObjectOnFailure) {
    std::optional<nlohmann::json> data;
    // The errCode makes this fail although code is 0, and the object still arrives with its other
    // members.
    EXPECT_FALSE(NetworkFunc::ParserRecv(R"({"code":0,"data":{"errCode":2018,"more":1}})", data));
    ASSERT_TRUE(data);
    EXPECT_EQ((*data)["errCode"], 2018);
    EXPECT_EQ((*data)["more"], 1);
}

TEST(ParserErrorCode, GivesTheTextOfEveryKnownCodeAndNothingElse) {
    // The last five rows have no text: 0, a negative code and gaps between known codes give an
    // empty string.
    const std::pair<int, const char*> table[] = {
        {2001, "uid为空"},
        {2002, "uid错误，未找到该用户"},
        {2003, "头像id为空"},
        {2004, "头像id错误，未找到该头像"},
        {2005, "已拥有该头像"},
        {2006, "未拥有该头像"},
        {2008, "天赋已满级"},
        {2018, "昵称包含敏感词汇，请重新输入"},
        {3001, "金币不足"},
        {0, ""},
        {2007, ""},
        {2009, ""},
        {2017, ""},
        {-1, ""},
    };
    for (const auto& [code, text] : table)
        EXPECT_EQ(NetworkFunc::ParserErrorCode(code), text) << code;
}

}  // namespace
}  // namespace game
