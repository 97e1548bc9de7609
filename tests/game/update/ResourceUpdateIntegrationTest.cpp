/*
 * Drives the updater end to end against a gameserver process and checks the outcome from three
 * sides: the callback result, the files in the local folder and the request lines in the server's
 * log. Tests put files and a version file into the served folder, run an update by stepping the
 * app's frames, then compare the local version file with the remote one. All folders lie under one
 * scratch directory that is wiped before and after each test. The last tests follow updated data
 * into the game tables and ask the server for paths directly.
 */
#include "game/update/ResourceUpdate.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/net/HttpClient.h"
#include "game/tables/DbManager.h"
#include "game/update/Md5.h"
#include "game/update/UpdateOverlay.h"
#include "tests/server/ServerProcess.h"
#include "tests/support/TestDataDir.h"
#include "tools/verfile/FolderVersion.h"

namespace game::Resource {
namespace {

namespace fs = std::filesystem;
constexpr std::string_view kFolder = "9.9/Android";  // below the served folder, as the game names it

// A file that can't be opened reads as an empty string, so a comparison with "" does not prove
// that the file exists.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Missing parent folders are made first, since a stream does not create them. The temporary stream
// closes at the end of its statement, so the bytes are written out before the caller's next step.
void writeFile(const fs::path& file, std::string_view text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// A real gameserver serving an update folder, and the updater pointed at it with a local folder of
// its own.
class ResourceUpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(scratch);
        // The folder exists before the server is started on it.
        fs::create_directories(served / kFolder);
        server.emplace(std::vector<std::string>{"--updates", served.string()});
        ASSERT_TRUE(server->running());
        app.addSystem(&http);
        update.localPath = local.string();
        pointAtServer();
    }
    void TearDown() override {
        // The server is let go before the folder it serves is deleted.
        server.reset();
        fs::remove_all(scratch);
    }

    // Cutting the base URL at its last slash drops "/test", so the remote path becomes host and
    // port plus "/dornel-hot-update/9.9/Android". Call it again after a server restart, because
    // the path holds the address read at the time of the call.
    void pointAtServer() {
        const std::string& base = server->baseUrl();  // http://127.0.0.1:PORT/test
        update.remotePath = base.substr(0, base.rfind('/')) + "/dornel-hot-update/" + std::string(kFolder);
    }

    // Puts a file on the server; `list` rewrites the remote version file.
    void publish(const std::string& name, std::string_view text, bool list = true) {
        // With `list` false the version file stays as it was. That lets a test write several files
        // and list them all with its last call, or leave the server holding content that its list
        // does not describe. A failed assertion here leaves this helper but not the test that
        // called it.
        writeFile(remote() / name, text);
        if (list) {
            ASSERT_TRUE(verfile::writeFolderVersion(remote()));
        }
    }
    fs::path remote() const { return served / kFolder; }

    // Runs one update to its end; its result, or none when it never called back.
    std::optional<bool> runUpdate() {
        std::optional<bool> result;
        int calls = 0;
        update.StartUpdate([&](bool ok) {
            result = ok;
            ++calls;
        });
        // The deadline turns an update that never calls back into an empty result, which equals
        // neither true nor false and so fails either expectation.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!result && std::chrono::steady_clock::now() < deadline) {
            app.frame(engine::App::kDefaultFrameTime);
            http.waitForActivity(5);
        }
        for (int i = 0; i < 3; ++i)
            app.frame(engine::App::kDefaultFrameTime);  // a second call would come now
        // Zero calls pass here, because the empty result already reports that case to the caller.
        EXPECT_LE(calls, 1);
        return result;
    }

    // The server writes its request lines once a loop has run what was ready, a moment after the
    // reply: the log once it has stopped growing for a quarter of a second (a loaded machine can hold
    // the server's thread back longer than one short look).
    std::string settledLog() const {
        std::string log = server->log();
        int quietLooks = 0;
        // Five quiet looks of 50 ms make the quarter second. The cap of 80 looks ends the wait
        // after about 4 seconds even if the log is still growing.
        for (int i = 0; i < 80 && quietLooks < 5; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            std::string later = server->log();
            quietLooks = later.size() == log.size() ? quietLooks + 1 : 0;
            log = std::move(later);
        }
        return log;
    }

    // Lists are compared as parsed tables, so the order of lines in the two version files does not
    // matter.
    VerTable localList() const { return parseVerFile(readFile(local / "VerFile")).entries; }
    VerTable remoteList() const { return parseVerFile(readFile(remote() / "VerFile")).entries; }
    // How often the server was asked for a file of the folder.
    int fetches(const std::string& name) const {
        // The closing space ends the name, so a search for "VerFile" does not count requests for
        // "VerFile.temp". Requests count whatever the answer was, and the count runs over the
        // whole test, not just the latest update.
        const std::string needle = "path=/dornel-hot-update/" + std::string(kFolder) + "/" + name + " ";
        const std::string log = settledLog();
        int count = 0;
        for (size_t at = log.find(needle); at != std::string::npos; at = log.find(needle, at + 1))
            ++count;
        return count;
    }

    // The process id keeps test programs that run side by side out of each other's folders. Tests
    // within one process share the name, which is why SetUp wipes it first.
    const fs::path scratch = testing_support::testDataDir() / ("update_" + std::to_string(::getpid()));
    const fs::path served = scratch / "served";
    const fs::path local = scratch / "local";
    // Optional, so that SetUp can start it after the folder is made and TearDown can end it before
    // the folder goes.
    std::optional<testing_server::ServerProcess> server;
    engine::App app;
    engine::HttpClient http;
    ResourceUpdate update;
};

// Covers a nested folder, a name outside ASCII and a file of zero bytes. The first three files are
// written unlisted, and the last call lists all four.
TEST_F(ResourceUpdateTest, AnUpdateFromNothingFetchesEveryFileAndRecordsTheRemoteList) {
    publish("Json/heroDB.json", R"([{"id":1}])", false);
    publish("Json/levelM1.json", "[]", false);
    publish("音乐/主题.txt", "旋律", false);
    publish("Json/empty.json", "");
    ASSERT_EQ(runUpdate(), true);
    EXPECT_EQ(readFile(local / "Json/heroDB.json"), R"([{"id":1}])");
    EXPECT_EQ(readFile(local / "Json/levelM1.json"), "[]");
    EXPECT_EQ(readFile(local / "音乐/主题.txt"), "旋律");
    // Asks for the file itself, since reading a missing file would also give an empty string.
    EXPECT_TRUE(fs::is_regular_file(local / "Json/empty.json"));
    EXPECT_EQ(localList(), remoteList());
    // The version file is fetched too but is not part of this count.
    EXPECT_EQ(update.curDownloadCount, 4);
    EXPECT_FALSE(fs::exists(local / "VerFile.temp"));
}

// Three updates run here: a first fill, one with nothing to do, and one with a changed and a new
// file. The updater compares list with list and does not look for the files themselves, which the
// removed heroDB.json shows.
TEST_F(ResourceUpdateTest, AnUpdateFromAnOlderVersionFetchesOnlyWhatChanged) {
    publish("Json/heroDB.json", "[1]", false);
    publish("Json/mapDB.json", "[2]");
    ASSERT_EQ(runUpdate(), true);
    // The same lists: done without a download and without rewriting the local list.
    const auto written = fs::last_write_time(local / "VerFile");
    ASSERT_EQ(runUpdate(), true);
    EXPECT_EQ(fs::last_write_time(local / "VerFile"), written);
    // The count starts afresh with each update; the two downloads of the first run are gone from
    // it.
    EXPECT_EQ(update.curDownloadCount, 0);

    publish("Json/mapDB.json", "[2, 3]", false);
    publish("Json/talentDB.json", "[4]");
    fs::remove(local / "Json/heroDB.json");  // listed locally with the remote digest: not fetched again
    ASSERT_EQ(runUpdate(), true);
    // Totals over all three runs: heroDB.json came in the first, mapDB.json in the first and
    // third, talentDB.json in the third.
    EXPECT_EQ(fetches("Json/heroDB.json"), 1);
    EXPECT_EQ(fetches("Json/mapDB.json"), 2);
    EXPECT_EQ(fetches("Json/talentDB.json"), 1);
    EXPECT_EQ(readFile(local / "Json/mapDB.json"), "[2, 3]");
    EXPECT_EQ(localList(), remoteList());
    EXPECT_EQ(localList().at("Json/mapDB.json").md5, md5Hex("[2, 3]"));
}

// Each case leaves the local folder as it found it, with "[1]" on disk and in the list, so the
// next case starts from the same state.
TEST_F(ResourceUpdateTest, AFileWhoseDigestOrLengthDiffersIsNeitherKeptNorRecorded) {
    publish("Json/heroDB.json", "[1]", false);
    publish("Json/mapDB.json", "[2]");
    ASSERT_EQ(runUpdate(), true);

    struct Case {
        const char* what;
        std::string served;  // what the server holds when its list names "[9, 9]"
    } cases[] = {
        {"a changed digest", "[9, 8]"},
        {"a truncated download", "[9, "},
        {"a longer download", "[9, 9]]"},
    };
    for (const auto& c : cases) {
        // The first call makes the list name the 6 bytes of "[9, 9]"; the second swaps the content
        // and leaves the list alone. "[9, 8]" has the right length and the wrong digest, while the
        // other two have 4 and 7 bytes.
        publish("Json/heroDB.json", "[9, 9]");
        publish("Json/heroDB.json", c.served, false);
        engine::LogCapture log;
        EXPECT_EQ(runUpdate(), false) << c.what;
        EXPECT_TRUE(log.contains("Json/heroDB.json")) << c.what;
        EXPECT_EQ(readFile(local / "Json/heroDB.json"), "[1]") << c.what << ": the last good file stays";
        EXPECT_EQ(localList().at("Json/heroDB.json").md5, md5Hex("[1]")) << c.what;
        EXPECT_FALSE(fs::exists(local / "Json/heroDB.json.download")) << c.what;
    }
}

TEST_F(ResourceUpdateTest, AHostileVersionFileWritesNothingOutsideTheFolder) {
    writeFile(remote() / "good.json", "ok");
    // This file really exists where "../escape.json" leads from the served folder, and its listed
    // digest and length are correct. A download would therefore pass its check, so the refusal has
    // to come from the name.
    writeFile(served / "9.9" / "escape.json", "outside");
    writeFile(remote() / "VerFile", "../escape.json|" + md5Hex("outside") + "|7\n" +
                                        "Json/../../escape.json|" + md5Hex("outside") + "|7\n" +
                                        "/tmp/absolute.json|" + md5Hex("ok") + "|2\n" + "VerFile|" +
                                        md5Hex("ok") + "|2\n" + "good.json|" + md5Hex("ok") +
                                        "|99999999999\n" + "good.json|" + md5Hex("ok") + "|2\n");
    engine::LogCapture log;
    ASSERT_EQ(runUpdate(), true);
    EXPECT_EQ(readFile(local / "good.json"), "ok");
    // Of the two lines for good.json, the one with length 99999999999 is refused and the one with
    // length 2 is kept, so a refused line does not spoil a later one for the same name.
    EXPECT_EQ(localList(), (VerTable{{"good.json", {md5Hex("ok"), 2}}}));
    EXPECT_FALSE(fs::exists(scratch / "escape.json"));
    EXPECT_FALSE(fs::exists(local.parent_path() / "escape.json"));
    EXPECT_EQ(fetches("../escape.json"), 0);
    // Five refusals: two names that climb out, one absolute path, the version file itself and the
    // oversized length.
    EXPECT_EQ(
        std::count_if(log.lines().begin(), log.lines().end(),
                      [](const std::string& line) { return line.find("VerFile 拒绝") != std::string::npos; }),
        5);

    // A list with nothing usable in it ends the run without touching the local folder.
    writeFile(remote() / "VerFile", "../escape.json|abc|7\n");
    EXPECT_EQ(runUpdate(), false);
    EXPECT_EQ(readFile(local / "good.json"), "ok");
}

// A failed run still records the files it did get, and the next successful run asks just for the
// rest.
TEST_F(ResourceUpdateTest, AnInterruptedUpdateResumesWithTheFilesItLacks) {
    publish("a.json", "[1]", false);
    publish("b.json", "[2]", false);
    publish("c.json", "[3]");
    fs::rename(remote() / "b.json", scratch / "b.json");  // the server loses it mid-update
    EXPECT_EQ(runUpdate(), false);
    // a.json and c.json are recorded although the run as a whole reports false.
    EXPECT_EQ(localList().size(), 2u);
    EXPECT_FALSE(localList().contains("b.json"));

    // A crash while writing left temporary files behind; the server goes away and comes back.
    writeFile(local / "b.json.download", "[");
    writeFile(local / "VerFile.temp", "garbage|");
    settledLog();  // the first run's request lines are written before the stop drops the loop's turn
    server->stop();
    // With the server down the version file can't be fetched, and the list from the first run
    // stays untouched.
    EXPECT_EQ(runUpdate(), false);
    EXPECT_EQ(localList().size(), 2u);
    server->start();
    ASSERT_TRUE(server->running());
    pointAtServer();
    fs::rename(scratch / "b.json", remote() / "b.json");
    ASSERT_EQ(runUpdate(), true);
    EXPECT_EQ(fetches("a.json"), 1);
    // One request in the first run, which found the file missing, and one in the last. The run
    // against the stopped server adds none.
    EXPECT_EQ(fetches("b.json"), 2);
    EXPECT_EQ(fetches("c.json"), 1);
    EXPECT_EQ(readFile(local / "b.json"), "[2]");
    EXPECT_EQ(localList(), remoteList());
    EXPECT_FALSE(fs::exists(local / "VerFile.temp"));
    EXPECT_FALSE(fs::exists(local / "b.json.download"));
}

// A local list without a single entry counts as having nothing, so a.json is fetched again
// although the copy on disk is good.
TEST_F(ResourceUpdateTest, AnUnreadableLocalListFetchesEverythingAgain) {
    publish("a.json", "[1]");
    ASSERT_EQ(runUpdate(), true);
    writeFile(local / "VerFile", "no entries here\n");
    ASSERT_EQ(runUpdate(), true);
    EXPECT_EQ(fetches("a.json"), 2);
    EXPECT_EQ(localList(), remoteList());
}

TEST_F(ResourceUpdateTest, ASecondStartWhileOneRunsIsRefusedWithItsOwnCallback) {
    publish("a.json", "[1]");
    std::optional<bool> first, second;
    update.StartUpdate([&](bool ok) { first = ok; });
    update.StartUpdate([&](bool ok) { second = ok; });
    // Already set before any frame has run: the refusal is reported from within StartUpdate, and
    // the first update goes on undisturbed.
    EXPECT_EQ(second, false);
    ASSERT_TRUE(app.runUntil(
        [&] {
            http.waitForActivity(5);
            return first.has_value();
        },
        100000));
    EXPECT_EQ(first, true);
}

TEST_F(ResourceUpdateTest, ABalanceChangeReachesTheTablesWhereTheOverlayIsOn) {
    auto heroes = nlohmann::json::parse(readFile(fs::path(HORDE_CONTENT_DIR) / "Json/heroDB.json"));
    heroes[0]["hp"] = 777;
    publish("Json/heroDB.json", heroes.dump(2));
    ASSERT_EQ(runUpdate(), true);

    engine::Resources::setRoots({HORDE_CONTENT_DIR});
    // The overlay looks in the folder of the shared instance, not in that of the fixture's own
    // updater, so the path has to be handed over.
    ResourceUpdate::Instance().localPath = update.localPath;
    UpdateOverlay::enabled = true;
    DbManager& db = DbManager::Instance();
    db.loadAllDB();
    const bool loaded = app.runUntil([&] { return db.isLoadEnd; }, 100);
    // Switched off before the assertions, because a failed one leaves the test at once and the
    // flag would stay on for the tests after it.
    UpdateOverlay::enabled = false;
    ASSERT_TRUE(loaded);
    ASSERT_NE(db.getHeroDataById(1), nullptr);
    EXPECT_EQ(db.getHeroDataById(1)->hp, 777);
    // The updated file replaces the whole packaged table rather than being merged into it; here it
    // has the same number of rows.
    EXPECT_EQ(db.heroDB.size(), heroes.size());
    EXPECT_FALSE(db.mapDB.empty());  // the tables the update did not bring come from the package
}

// The server's side of the folder, probed directly.
TEST_F(ResourceUpdateTest, TheServerServesFilesWithCachingHeadersAndNothingElse) {
    publish("Json/a.json", "[1]");
    // Both secret files exist, one inside the served folder's top level and one above it, so a
    // path that got through would return their text instead of a 404 for a missing file.
    writeFile(served / "secret.txt", "not served");
    writeFile(scratch / "secret.txt", "not served");
    fs::create_symlink(scratch / "secret.txt", remote() / "link.txt");  // leaves the folder
    const std::string& base = server->baseUrl();
    httplib::Client client(base.substr(0, base.rfind('/')));
    const std::string folder = "/dornel-hot-update/" + std::string(kFolder);

    auto first = client.Get(folder + "/Json/a.json");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->status, 200);
    EXPECT_EQ(first->body, "[1]");
    EXPECT_EQ(first->get_header_value("Cache-Control"), "no-cache");
    const std::string etag = first->get_header_value("ETag");
    EXPECT_FALSE(etag.empty());
    // Sending the tag back unchanged asks whether the file is still the same, and the answer is a
    // 304 without a body.
    auto again = client.Get(folder + "/Json/a.json", {{"If-None-Match", etag}});
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 304);
    EXPECT_TRUE(again->body.empty());

    // In these paths %2E stands for a dot and %2F for a slash. The last one, once decoded, climbs
    // from Json through Android and 9.9 to the secret file in the served folder. Folders get the
    // same 404 as missing files, so no listing is given.
    for (const std::string& path : std::vector<std::string>{
             folder, folder + "/", folder + "/Json", "/dornel-hot-update/9.9/%2E%2E/secret.txt",
             "/dornel-hot-update/%2E%2E/secret.txt", folder + "/link.txt", folder + "/missing.json",
             folder + "/Json%2F..%2F..%2F..%2Fsecret.txt"}) {
        auto res = client.Get(path);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 404) << path;
        EXPECT_EQ(res->body.find("not served"), std::string::npos) << path;
        EXPECT_NE(res->body.find("\"code\""), std::string::npos) << path << ": the error envelope";
    }
    auto post = client.Post(folder + "/Json/a.json", "x", "text/plain");
    ASSERT_TRUE(post);
    // The path exists, so the refusal is about the method and is a 405 rather than a 404.
    EXPECT_EQ(post->status, 405);
}

}  // namespace
}  // namespace game::Resource
