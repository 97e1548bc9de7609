/*
 * Runs SettingsStore against real files in a directory named after the running test. Values go in
 * through one store and are often read back through a second one on the same path, so the checks
 * see what reached the disk and not what the first store held in memory. Other tests plant damaged
 * or loosely permitted files before a store opens, or capture the log while it works. The last
 * test needs no files: it changes environment variables, reads the chosen data folder and puts the
 * variables back.
 */
#include "engine/core/Settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSecret = "tok-5f3a9c0e1b7d4e2a";

// Masks out the file type, so the result compares directly with an octal mode such as 0600. A
// failed stat gives 0, which no check here expects, so an absent file fails the test.
unsigned modeOf(const fs::path& p) {
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) return 0;
    return st.st_mode & 0777u;
}

// The marker keeps an absent file apart from an empty one, which matters because one of the
// damaged texts is the empty string.
std::string readAll(const fs::path& p) {
    return Resources::readFileText(p).value_or("<missing>");
}

// The temporary stream closes at the end of the statement, so a store opened next sees the whole
// text. The parent folder must exist already: a failed open is not reported.
void writeAll(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

class Settings : public ::testing::Test {
protected:
    void SetUp() override {
        const char* base = std::getenv("HORDE_DATA_DIR");
        dir_ = fs::path(base != nullptr ? base : fs::temp_directory_path().string()) / "settings" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Clears what an aborted run left behind but creates nothing, so a store has to make both
        // folder levels itself unless the test calls makeFolder.
        fs::remove_all(dir_);
        file_ = dir_ / "private" / "settings.json";
    }
    void TearDown() override {
        // The error_code overloads do not throw when a test never created the private folder.
        // Owner access is restored first because remove_all has to list and enter that folder.
        std::error_code ec;
        fs::permissions(dir_ / "private", fs::perms::owner_all, ec);
        fs::remove_all(dir_, ec);
    }
    void makeFolder() { fs::create_directories(file_.parent_path()); }
    // Throws if the folder does not exist, and returns the copies in no particular order.
    std::vector<fs::path> asideCopies() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(file_.parent_path())) {
            if (entry.path().filename().string().find(".damaged") != std::string::npos)
                found.push_back(entry.path());
        }
        return found;
    }
    fs::path dir_;
    fs::path file_;
};

TEST_F(Settings, ValuesSurviveIntoANewStore) {
    // Covers a key outside ASCII, characters that JSON must escape, text that is itself JSON, and
    // an empty value, which has() must still report as present.
    const std::vector<std::pair<std::string, std::string>> values{
        {"uid", "12345"},
        {"token", kSecret},
        {"名字", "勇者"},
        {"empty", ""},
        {"quoted", "say \"hi\"\n\ttab"},
        {"json", R"({"a": [1]})"},
    };
    {
        SettingsStore store(file_);
        for (const auto& [k, v] : values)
            ASSERT_TRUE(store.setString(k, v)) << k;
        ASSERT_TRUE(store.setInt("gold", -42));
    }
    SettingsStore reopened(file_);
    for (const auto& [k, v] : values) {
        EXPECT_TRUE(reopened.has(k)) << k;
        EXPECT_EQ(reopened.getString(k), v) << k;
    }
    EXPECT_EQ(reopened.getInt("gold"), -42);
    // "12345" was stored with setString, so getInt also has to read digits held as text.
    EXPECT_EQ(reopened.getInt("uid"), 12345);

    ASSERT_TRUE(reopened.remove("token"));
    ASSERT_TRUE(reopened.setString("uid", "777"));
    SettingsStore third(file_);
    EXPECT_FALSE(third.has("token"));
    EXPECT_EQ(third.getString("uid"), "777");
    EXPECT_FALSE(fs::exists(fs::path(file_.string() + ".tmp")));
}

TEST_F(Settings, MissingOrUnreadableValuesReadAsTheirDefaults) {
    SettingsStore store(file_);
    ASSERT_TRUE(store.setString("word", "twelve"));
    // Starts with digits but is not a number as a whole, so getInt must give the default 7 and not
    // 12.
    ASSERT_TRUE(store.setString("partly", "12abc"));
    EXPECT_EQ(store.getString("nothing"), "");
    EXPECT_EQ(store.getString("nothing", "fallback"), "fallback");
    EXPECT_FALSE(store.has("nothing"));
    EXPECT_EQ(store.getInt("nothing", 5), 5);
    EXPECT_EQ(store.getInt("word", 6), 6);
    EXPECT_EQ(store.getInt("partly", 7), 7);
    EXPECT_TRUE(store.remove("nothing"));
    EXPECT_FALSE(fs::exists(file_.parent_path() / "nothing"));
}

TEST_F(Settings, OnlyTheOwnerMayReadTheFileOrTheFolder) {
    SettingsStore store(file_);
    ASSERT_TRUE(store.setString("token", kSecret));
    EXPECT_EQ(modeOf(file_), 0600u);
    EXPECT_EQ(modeOf(file_.parent_path()), 0700u);
}

TEST_F(Settings, LooseFilesLeftByOthersAreTightened) {
    struct Case {
        const char* what;
        bool looseFile;
        bool looseTemp;
    };
    for (const Case c :
         {Case{"settings file", true, false}, Case{"temporary file of a crashed save", false, true}}) {
        // The store tightened the previous case's files, so each case starts from nothing.
        fs::remove_all(dir_);
        makeFolder();
        fs::permissions(file_.parent_path(), fs::perms(0755));
        fs::path temp = file_.string() + ".tmp";
        if (c.looseFile) writeAll(file_, R"({"uid": "1"})");
        // Each case creates just one of the two files, so one of the chmod calls below fails and
        // its result is ignored.
        if (c.looseTemp) writeAll(temp, "half a save");
        ::chmod(file_.c_str(), 0644);
        ::chmod(temp.c_str(), 0644);

        SettingsStore store(file_);
        ASSERT_TRUE(store.setString("token", kSecret)) << c.what;
        EXPECT_EQ(modeOf(file_), 0600u) << c.what;
        EXPECT_EQ(modeOf(file_.parent_path()), 0700u) << c.what;
        EXPECT_EQ(SettingsStore(file_).getString("token"), kSecret) << c.what;
    }
}

TEST_F(Settings, ADamagedFileIsMovedAsideAndKept) {
    // "[1, 2]" and "\"text\"" are valid JSON but not objects, and they must count as damage just
    // like the truncated, empty and binary texts.
    const std::vector<std::string> damaged{"{\"uid\": \"1\", ", "[1, 2]", "", "\"text\"", "\x01\x02\xff"};
    for (const auto& text : damaged) {
        fs::remove_all(dir_);
        makeFolder();
        writeAll(file_, text);
        {
            SettingsStore store(file_);
            EXPECT_EQ(store.getString("uid"), "");
            ASSERT_TRUE(store.setString("uid", "2"));
        }
        auto aside = asideCopies();
        ASSERT_EQ(aside.size(), 1u) << text;
        EXPECT_EQ(readAll(aside[0]), text);
        EXPECT_EQ(SettingsStore(file_).getString("uid"), "2");
    }
}

TEST_F(Settings, ASecondDamagedFileDoesNotReplaceTheFirstCopy) {
    makeFolder();
    // The store opened on the next line is never used, so opening alone has to move the file
    // aside.
    writeAll(file_, "first damage");
    { SettingsStore store(file_); }
    writeAll(file_, "second damage");
    { SettingsStore store(file_); }
    std::vector<std::string> kept;
    for (const auto& p : asideCopies())
        kept.push_back(readAll(p));
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first damage", "second damage"}));
}

TEST_F(Settings, TokensNeverReachTheLog) {
    LogCapture log;
    {
        SettingsStore store(file_);
        ASSERT_TRUE(store.setString("token", kSecret));
        EXPECT_EQ(store.getString("token"), kSecret);
    }
    EXPECT_EQ(SettingsStore(file_).getString("token"), kSecret);

    // A damaged file holding the token, and a save that fails.
    writeAll(file_, std::string(R"({"token": ")") + kSecret);
    // The text above breaks off inside the token's string, so a parse error that quoted its input
    // would leak the token into the log.
    SettingsStore damaged(file_);
    // A regular file in the folder's place makes the save fail even for a user whom permission
    // bits do not stop.
    fs::path blocked = dir_ / "blocked";
    writeAll(blocked, "a file where a folder should be");
    SettingsStore unwritable(blocked / "settings.json");
    EXPECT_FALSE(unwritable.setString("token", kSecret));

    // With nothing captured, the search for the secret below would pass without proving anything.
    EXPECT_FALSE(log.lines().empty());  // the damage and the failure were reported
    EXPECT_EQ(log.joined().find(kSecret), std::string::npos) << log.joined();
}

TEST_F(Settings, AValueThatCannotBeStoredIsRefusedNotThrown) {
    SettingsStore store(file_);
    ASSERT_TRUE(store.setString("uid", "1"));
    LogCapture log;
    // Starts as true so that the check below passes only if the call returned and reported a
    // refusal.
    bool stored = true;
    EXPECT_NO_THROW(stored = store.setString("token", "bad \xff\xfe utf-8"));
    EXPECT_FALSE(stored);
    EXPECT_FALSE(log.lines().empty());
    EXPECT_FALSE(store.has("token"));
    // The refused value does not hold later saves back.
    EXPECT_TRUE(store.setString("uid", "3"));
    SettingsStore reopened(file_);
    EXPECT_EQ(reopened.getString("uid"), "3");
    EXPECT_FALSE(reopened.has("token"));
}

TEST(SettingsFolder, FollowsTheEnvironment) {
    struct Case {
        const char* horde;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // A null pointer unsets the variable and "" sets it to nothing; both fall through to the next
    // choice. HORDE_DATA_DIR is taken as it stands, while the other two get a subfolder.
    const Case cases[] = {
        {"/data/horde", "/xdg", "/home/u", "/data/horde"},
        {"", "/xdg", "/home/u", "/xdg/hordesurvival"},
        {nullptr, "", "/home/u", "/home/u/.local/share/hordesurvival"},
    };
    // Copies the text, because a later setenv may invalidate the pointer getenv returned.
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    const char* names[] = {"HORDE_DATA_DIR", "XDG_DATA_HOME", "HOME"};
    std::optional<std::string> before[] = {saved(names[0]), saved(names[1]), saved(names[2])};
    for (const auto& c : cases) {
        const char* values[] = {c.horde, c.xdg, c.home};
        for (int i = 0; i < 3; ++i) {
            if (values[i] != nullptr) {
                ::setenv(names[i], values[i], 1);
            } else {
                ::unsetenv(names[i]);
            }
        }
        EXPECT_EQ(SettingsStore::userDataDir(), fs::path(c.expected));
    }
    // Other tests in this process read HORDE_DATA_DIR in SetUp. A variable that was unset is unset
    // again, not left empty.
    for (int i = 0; i < 3; ++i) {
        if (before[i]) {
            ::setenv(names[i], before[i]->c_str(), 1);
        } else {
            ::unsetenv(names[i]);
        }
    }
}

}  // namespace
}  // namespace engine
