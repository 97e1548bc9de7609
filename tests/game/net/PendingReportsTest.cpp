/*
 * Exercises the store of undelivered battle reports against real files. Tests write through one
 * PendingReportStore and read back through another opened on the same path, so they check what
 * reached the disk and not what the first object remembers. Each test has a folder of its own,
 * named after it and removed before and after. An add() gives a positive number on success and 0
 * when the report could not be saved.
 */
#include "game/net/PendingReports.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Keeps only the permission bits for owner, group and others. A path that cannot be read gives 0,
// which fails a comparison with 0600 or 0700.
unsigned modeOf(const fs::path& p) {
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) return 0;
    return st.st_mode & 0777u;
}

// Equal arguments give equal fields in equal order, so a form read from disk can be compared with
// a freshly made one. The money value tells reports of one user apart.
HttpForm reportForm(const std::string& uid, int money) {
    HttpForm form;
    form.AddField("uid", uid);
    form.AddField("mapId", 1);
    form.AddField("money", money);
    form.AddField("wispDic", R"({"1":{"id":1}})");
    form.AddField("battleId", 7);
    return form;
}

class PendingReportsTest : public ::testing::Test {
protected:
    // Clears what an aborted run may have left. The private folder is not created here, so the
    // store has to make it on the first save.
    void SetUp() override {
        const char* base = std::getenv("HORDE_DATA_DIR");
        dir_ = fs::path(base != nullptr ? base : fs::temp_directory_path().string()) / "pending" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir_);
        file_ = dir_ / "private" / "pending_reports.json";
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
    fs::path file_;
};

TEST_F(PendingReportsTest, AKeptReportOutlivesTheStoreWithItsFieldsInOrder) {
    {
        PendingReportStore store(file_);
        EXPECT_TRUE(store.reports().empty());
        EXPECT_GT(store.add("10001", reportForm("10001", 120)), 0);
    }
    // The first store has been destroyed by now, so the file is the only link between the two.
    PendingReportStore again(file_);
    ASSERT_EQ(again.reports().size(), 1u);
    EXPECT_EQ(again.reports()[0].uid, "10001");
    EXPECT_EQ(again.reports()[0].form.fields(), reportForm("10001", 120).fields());
}

TEST_F(PendingReportsTest, TheFileAndItsFolderAreTheOwnersOnlyAndWrittenWithoutLeftovers) {
    PendingReportStore store(file_);
    store.add("10001", reportForm("10001", 1));
    EXPECT_EQ(modeOf(file_), 0600u);
    EXPECT_EQ(modeOf(file_.parent_path()), 0700u);
    EXPECT_FALSE(fs::exists(fs::path(file_.string() + ".tmp")));

    // A copy left readable by others is tightened when it is read.
    ::chmod(file_.c_str(), 0644);
    PendingReportStore reread(file_);
    EXPECT_EQ(modeOf(file_), 0600u);
    EXPECT_EQ(reread.reports().size(), 1u);
}

TEST_F(PendingReportsTest, RemovingOneKeepsTheOthersAndNumbersAreNeverReused) {
    PendingReportStore store(file_);
    const int64_t first = store.add("10001", reportForm("10001", 1));
    const int64_t second = store.add("10002", reportForm("10002", 2));
    EXPECT_NE(first, second);
    EXPECT_TRUE(store.remove(first));
    EXPECT_TRUE(store.remove(first));  // already gone: nothing to do
    PendingReportStore reread(file_);
    ASSERT_EQ(reread.reports().size(), 1u);
    EXPECT_EQ(reread.reports()[0].id, second);
    // This empties the list, so the next number cannot be worked out from the entries that remain.
    // A number used again would let a late remove() hit the wrong report.
    EXPECT_TRUE(reread.remove(second));
    const int64_t third = reread.add("10001", reportForm("10001", 3));
    EXPECT_GT(third, second);
    EXPECT_EQ(PendingReportStore(file_).reports().size(), 1u);
}

TEST_F(PendingReportsTest, BeyondTheLimitTheOldestGivesWay) {
    PendingReportStore store(file_);
    const int64_t oldest = store.add("10001", reportForm("10001", 0));
    // Together with the first add this makes kMaxReports + 1 reports, so exactly one has to go.
    // The last one carries money equal to kMaxReports, which shows that the newest stayed.
    for (int i = 1; i <= static_cast<int>(PendingReportStore::kMaxReports); ++i)
        store.add("10001", reportForm("10001", i));
    PendingReportStore reread(file_);
    ASSERT_EQ(reread.reports().size(), PendingReportStore::kMaxReports);
    EXPECT_NE(reread.reports().front().id, oldest);
    EXPECT_EQ(*reread.reports().back().form.find("money"), std::to_string(PendingReportStore::kMaxReports));
}

TEST_F(PendingReportsTest, ADamagedFileIsSetAsideAndBadEntriesAreSkipped) {
    struct Case {
        const char* what;
        const char* text;
        // Number of entries that survive loading. Of the bad entries only id 4 does: the others
        // have id 0, a uid that is a number, a field without a value, or are not an object.
        size_t kept;
        // True when the whole file is unusable and gets moved to the .damaged name. Single bad
        // entries do not cause that.
        bool setAside;
    } cases[] = {
        {"not json", "{\"reports\": [", 0, true},
        {"no list", R"({"reports": 3})", 0, true},
        {"bad entries", R"({"nextId": 9, "reports": [
            {"id": 4, "uid": "10001", "form": [["uid", "10001"], ["money", "5"]]},
            {"id": 0, "uid": "10001", "form": []},
            {"id": 5, "uid": 10001, "form": []},
            {"id": 6, "uid": "10001", "form": [["uid"]]},
            "text"]})",
         1, false},
    };
    for (const auto& c : cases) {
        fs::remove_all(dir_);
        fs::create_directories(file_.parent_path());
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the store opens the file.
        std::ofstream(file_) << c.text;
        engine::LogCapture log;
        PendingReportStore store(file_);
        EXPECT_EQ(store.reports().size(), c.kept) << c.what;
        EXPECT_EQ(fs::exists(fs::path(file_.string() + ".damaged")), c.setAside) << c.what;
        EXPECT_FALSE(log.lines().empty()) << c.what;
        // A fresh report is kept after a damaged file, and numbered past what the file used.
        const int64_t id = store.add("10001", reportForm("10001", 1));
        EXPECT_GT(id, 0) << c.what;
        if (!c.setAside) {
            // The file's own nextId of 9 counts here, and not the highest surviving id plus one,
            // which would be 5.
            EXPECT_GE(id, 9) << c.what;
        }
        EXPECT_EQ(PendingReportStore(file_).reports().size(), c.kept + 1) << c.what;
    }
}

TEST_F(PendingReportsTest, AFileThatCannotBeWrittenKeepsNothingAndSaysSo) {
    fs::create_directories(dir_);
    // A regular file in the folder's place makes creating the folder fail whatever rights the test
    // runs with, which removed permissions would not do for root.
    std::ofstream(dir_ / "private") << "a file where the folder should be";
    engine::LogCapture log;
    PendingReportStore store(file_);
    EXPECT_EQ(store.add("10001", reportForm("10001", 1)), 0);
    // A report that could not be saved is not held in memory either, so the list agrees with the
    // disk.
    EXPECT_TRUE(store.reports().empty());
    EXPECT_TRUE(log.contains("无法保存未送达的战斗结果"));
}

}  // namespace
}  // namespace game
