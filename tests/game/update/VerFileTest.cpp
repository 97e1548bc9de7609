/*
 * Pins down the text format of the version file, one "name|digest|length" line per file, by
 * parsing literal text and comparing the tables. Incomplete lines are dropped silently, whereas
 * complete lines with an impossible name or length are returned as refused with a reason. The last
 * tests cover writing a table back to text and the digest function whose results fill the middle
 * column.
 */
#include "game/update/VerFile.h"

#include <gtest/gtest.h>

#include "game/update/Md5.h"

namespace game::Resource {
namespace {

// A length of 0 is valid and differs from a missing one. Spaces and the carriage return around "
// 12 " are trimmed, and parts after the third are ignored. The last five lines lack a field or are
// blank, and none of them shows up as refused.
TEST(VerFile, ReadsEntriesAndSkipsIncompleteLines) {
    const ParsedVerFile parsed = parseVerFile(
        "Json/a.json|0cc175b9c0f1b6a831c399e269772661|1\n"
        "Json/zero.json|d41d8cd98f00b204e9800998ecf8427e|0\n"
        "Json/crlf.json|abc| 12 \r\n"
        "Json/extra.json|def|3|ignored|parts\n"
        "Json/two.json|only a digest\n"
        "Json/nodigest.json||5\n"
        "|abc|5\n"
        "Json/nolength.json|abc|\n"
        "\n");
    const VerTable expected = {
        {"Json/a.json", {"0cc175b9c0f1b6a831c399e269772661", 1}},
        {"Json/zero.json", {"d41d8cd98f00b204e9800998ecf8427e", 0}},
        {"Json/crlf.json", {"abc", 12}},
        {"Json/extra.json", {"def", 3}},
    };
    EXPECT_EQ(parsed.entries, expected);
    EXPECT_TRUE(parsed.refused.empty());
}

TEST(VerFile, ALaterLineForTheSameNameReplacesTheEarlier) {
    const ParsedVerFile parsed = parseVerFile("a|one|1\na|two|2\n");
    ASSERT_EQ(parsed.entries.size(), 1u);
    EXPECT_EQ(parsed.entries.at("a"), (CheckInfo{"two", 2}));
}

// Every case is followed by a good line, which must still be read: one refusal does not end the
// parse. The length 2147483648 is one more than a signed 32-bit number can hold, and the 23-digit
// one overflows 64 bits as well. "12kb" shows that digits followed by other text are not read as
// 12.
TEST(VerFile, RefusesNamesAndLengthsNoFileOfTheFolderCanHave) {
    struct Case {
        const char* line;
        const char* reason;  // a fragment of the reason
    } cases[] = {
        {"../outside.json|abc|1", "\"..\""},
        {"Json/../../outside.json|abc|1", "\"..\""},
        {"/etc/passwd|abc|1", "absolute"},
        {"C:/windows.ini|abc|1", "absolute"},
        {"Json\\a.json|abc|1", "backslash"},
        {"Json//a.json|abc|1", "empty"},
        {"./a.json|abc|1", "\".\""},
        {"VerFile|abc|1", "version file"},
        {"VerFile.temp|abc|1", "temporary"},
        {"Json/a.json.download|abc|1", "temporary"},
        {"Json/a.json|abc|2147483648", "length"},
        {"Json/a.json|abc|99999999999999999999999", "length"},
        {"Json/a.json|abc|-1", "length"},
        {"Json/a.json|abc|12kb", "length"},
    };
    for (const auto& c : cases) {
        const ParsedVerFile parsed = parseVerFile(std::string(c.line) + "\nJson/good.json|abc|1\n");
        EXPECT_EQ(parsed.entries.size(), 1u) << c.line;
        EXPECT_TRUE(parsed.entries.contains("Json/good.json")) << c.line;
        ASSERT_EQ(parsed.refused.size(), 1u) << c.line;
        // The refused line is kept word for word without its line feed, so it can be reported as
        // it stood.
        EXPECT_EQ(parsed.refused[0].line, c.line);
        EXPECT_NE(parsed.refused[0].reason.find(c.reason), std::string::npos)
            << c.line << ": " << parsed.refused[0].reason;
    }
}

// Entries come out sorted by the bytes of their names, whatever order they were given in: a before
// b, and the Chinese name last because its UTF-8 bytes are above ASCII. The digest "AA" keeps its
// case.
TEST(VerFile, WritesOneLineFeedEndedLinePerEntryThatReadsBackTheSame) {
    const VerTable table = {
        {"Json/b.json", {"bb", 20}}, {"Json/a.json", {"AA", 0}}, {"地图/图.json", {"cc", 7}}};
    const std::string text = formatVerFile(table);
    EXPECT_EQ(text, "Json/a.json|AA|0\nJson/b.json|bb|20\n地图/图.json|cc|7\n");
    EXPECT_EQ(parseVerFile(text).entries, table);
}

TEST(Md5, GivesTheKnownDigests) {
    EXPECT_EQ(md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(md5Hex("a"), "0cc175b9c0f1b6a831c399e269772661");
    EXPECT_EQ(md5Hex("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6");
}

}  // namespace
}  // namespace game::Resource
