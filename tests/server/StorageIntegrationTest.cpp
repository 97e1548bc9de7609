#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "server/storage/sqlite/SqliteDb.h"
#include "tests/server/RawClient.h"

namespace {

namespace route = game::api::route;
using Clock = std::chrono::steady_clock;
using testing_server::RawClient;
using testing_server::ServerProcess;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

int errCodeOf(const httplib::Result& res) {
    auto body = nlohmann::json::parse(res->body, nullptr, false);
    return body.is_object() ? body["data"].value("errCode", 0) : -1;
}

TEST(StorageIntegrationTest, HealthAndReadsAnswerWhileAnotherWriterHoldsTheLock) {
    ServerProcess server;
    ASSERT_TRUE(server.running());
    RawClient client(server);
    const auto [uid, token] = client.login("storage-device-000000001");
    ASSERT_FALSE(token.empty());

    server::SqliteDb other(server.db());  // another process's write, held open
    other.exec("BEGIN IMMEDIATE; UPDATE accounts SET gold = gold;");

    auto start = Clock::now();
    auto health = client.get(std::string(route::health));
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    auto role = client.get(std::string(route::role) + "?uid=" + uid, token);
    ASSERT_TRUE(role);
    EXPECT_EQ(role->status, 200) << role->body;
    EXPECT_LT(msSince(start), 500.0) << "the reads waited for the writer";

    // A write cannot have its turn: it is told so within a second, and nothing changes.
    start = Clock::now();
    auto buy = client.post(std::string(route::buyHeadImage), {{"uid", uid}, {"headImageId", "2"}}, token);
    ASSERT_TRUE(buy);
    EXPECT_LT(msSince(start), 1000.0);
    EXPECT_EQ(buy->status, 503);
    EXPECT_EQ(errCodeOf(buy), game::api::err::malformed) << buy->body;

    other.exec("ROLLBACK");
    auto heads = client.get(std::string(route::headImage) + "?uid=" + uid, token);
    ASSERT_TRUE(heads);
    EXPECT_EQ(nlohmann::json::parse(heads->body)["data"]["headImageList"][1]["isGet"], false);
    auto again = client.post(std::string(route::buyHeadImage), {{"uid", uid}, {"headImageId", "2"}}, token);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 200) << again->body;
}

// The file gone before anything was read (a volume lost under the server): the health check
// cannot read it and says so within a second, and the server stays up.
TEST(StorageIntegrationTest, ADatabaseThatCannotBeReadAnswers503WithinASecond) {
    ServerProcess server;
    ASSERT_TRUE(server.running());
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(server.db() + suffix);
    RawClient client(server);
    for (int i = 0; i < 2; ++i) {
        const auto start = Clock::now();
        auto res = client.get(std::string(route::health));
        ASSERT_TRUE(res);
        EXPECT_LT(msSince(start), 1000.0);
        EXPECT_EQ(res->status, 503) << res->body;
        EXPECT_EQ(errCodeOf(res), game::api::err::malformed);
    }
}

// A log an older run left large (here 20 MB that hold no frame) is emptied when the server starts.
TEST(StorageIntegrationTest, AWriteAheadLogLeftLargeIsCutBackAtStart) {
    ServerProcess server;
    ASSERT_TRUE(server.running());
    RawClient(server).login("restart-device-000000001");
    server.stop();
    const std::string wal = server.db() + "-wal";
    {
        std::ofstream out(wal, std::ios::binary | std::ios::trunc);
        const std::string zeros(1 << 20, '\0');
        for (int i = 0; i < 20; ++i)
            out << zeros;
    }
    server.start();
    ASSERT_TRUE(server.running());
    std::error_code ec;
    EXPECT_LT(std::filesystem::file_size(wal, ec), 4u << 20);
    RawClient client(server);
    EXPECT_FALSE(client.login("restart-device-000000001").second.empty());
    EXPECT_EQ(server.admin({"audit"}), 0);
}

// Nickname changes from several connections while reads go on beside them: the write-ahead log
// never grows past a few megabytes (without checkpoints that keep up it reaches tens).
TEST(StorageIntegrationTest, TheWriteAheadLogStaysBoundedUnderSustainedWrites) {
    ServerProcess server;
    ASSERT_TRUE(server.running());
    constexpr int kWriters = 6;
    constexpr int kWritesEach = 2500;
    constexpr std::uintmax_t kBound = 8u << 20;
    const std::filesystem::path wal = server.db() + "-wal";
    std::atomic<std::uintmax_t> largest = 0;
    std::atomic<int> failed = 0;
    std::atomic<bool> writing = true;
    auto watch = [&] {
        std::error_code ec;
        const auto size = std::filesystem::file_size(wal, ec);
        if (!ec && size > largest) largest = size;
    };
    std::vector<std::thread> threads;
    for (int w = 0; w < kWriters; ++w) {
        threads.emplace_back([&, w] {
            RawClient client(server);
            const auto [uid, token] = client.login("wal-device-00000000000" + std::to_string(w));
            const char* names[] = {"阿斩", "剑客"};
            for (int i = 0; i < kWritesEach; ++i) {
                auto res = client.post(std::string(route::setNickname),
                                       {{"uid", uid}, {"nickname", names[i % 2]}}, token);
                if (!res || res->status != 200) ++failed;
                if (i % 100 == 0) watch();
            }
        });
    }
    std::thread reader([&] {
        RawClient client(server);
        const auto [uid, token] = client.login("wal-reader-0000000000");
        while (writing) {
            client.get(std::string(route::moneyRankingList), token);
            watch();
        }
    });
    for (auto& t : threads)
        t.join();
    writing = false;
    reader.join();
    watch();
    EXPECT_EQ(failed, 0);
    EXPECT_LT(largest, kBound) << "largest write-ahead log: " << largest << " bytes";
}

}  // namespace
