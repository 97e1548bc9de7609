/*
 * Checks how the server's configuration is built from a command line, an environment and default
 * paths, without touching the real process environment. The tests hand a list of arguments and a
 * map of variables to `parse`, which calls `parseConfig` with fixed default database and content
 * paths, then look at the resulting `Config` or at the error text. The last test takes
 * `userDataDir` by itself through a table of environments. No state is shared between tests, so
 * their order doesn't matter.
 */
#include <gtest/gtest.h>

#include <map>

#include "server/Config.h"

namespace server {
namespace {

game::Result<Config> parse(std::vector<std::string> args, std::map<std::string, std::string> env = {}) {
    // The lookup keeps its own copy of the map, so the `c_str()` pointers it hands out stay valid
    // while the configuration is parsed. An absent name gives a null pointer and a name set to ""
    // gives an empty string, so the two cases stay distinct.
    return parseConfig(
        args,
        [env](const char* name) -> const char* {
            auto it = env.find(name);
            return it == env.end() ? nullptr : it->second.c_str();
        },
        "/home/p/.local/share/hordesurvival/gameserver.sqlite", "/content");
}

TEST(Config, DefaultsServeLoopbackWithTheDataFolderDatabaseAndNoDevelopmentLogin) {
    auto c = parse({});
    ASSERT_TRUE(c) << c.error();
    EXPECT_EQ(c.value().command, Config::Command::Serve);
    EXPECT_EQ(c.value().listen.host, "127.0.0.1");
    EXPECT_EQ(c.value().listen.port, 8080);
    EXPECT_EQ(c.value().listen.prefix, "/test");
    EXPECT_EQ(c.value().db, "/home/p/.local/share/hordesurvival/gameserver.sqlite");
    EXPECT_EQ(c.value().content, "/content");
    // The economy path isn't given separately: it is the content folder plus
    // `/server/economy.json`. With `--content /c` the override test below expects
    // `/c/server/economy.json`.
    EXPECT_EQ(c.value().economy, "/content/server/economy.json");
    EXPECT_TRUE(c.value().listen.tlsCert.empty());
    EXPECT_FALSE(c.value().dev);
}

TEST(Config, CorsOriginsComeFromTheFlagOrTheEnvironmentAndNoneByDefault) {
    EXPECT_FALSE(parse({}).value().listen.cors.allows("http://127.0.0.1:8000"));
    auto flag = parse({"--cors-origins", "http://127.0.0.1:8000,https://play.example.com"});
    ASSERT_TRUE(flag) << flag.error();
    EXPECT_TRUE(flag.value().listen.cors.allows("https://play.example.com"));
    EXPECT_FALSE(flag.value().listen.cors.allows("https://other.example.com"));
    auto env = parse({}, {{"GAMESERVER_CORS_ORIGINS", "http://localhost:5173"}});
    ASSERT_TRUE(env) << env.error();
    EXPECT_TRUE(env.value().listen.cors.allows("http://localhost:5173"));
    // A wildcard is refused when the configuration is parsed, and the message has to name the flag
    // so the operator knows which setting to correct.
    auto bad = parse({"--cors-origins", "*"});
    ASSERT_FALSE(bad);
    EXPECT_NE(bad.error().find("--cors-origins"), std::string::npos);
}

TEST(Config, FlagsOverrideTheEnvironment) {
    // Precedence is decided for each setting, not for the whole source. The port flag beats
    // `GAMESERVER_PORT`, while the host has no flag here and so still comes from the environment.
    // Port 0 is a real value and must not be mistaken for "not given", which would let 9000
    // through.
    auto c = parse({"--port", "0", "--prefix", "/live", "--db", "/tmp/a.sqlite", "--content", "/c", "--dev",
                    "--tls-cert", "c.pem", "--tls-key", "k.pem"},
                   {{"GAMESERVER_PORT", "9000"}, {"GAMESERVER_HOST", "0.0.0.0"}});
    ASSERT_TRUE(c) << c.error();
    EXPECT_EQ(c.value().listen.port, 0);
    EXPECT_EQ(c.value().listen.host, "0.0.0.0");
    EXPECT_EQ(c.value().listen.prefix, "/live");
    EXPECT_EQ(c.value().db, "/tmp/a.sqlite");
    EXPECT_EQ(c.value().economy, "/c/server/economy.json");
    EXPECT_EQ(c.value().listen.tlsCert, "c.pem");
    EXPECT_EQ(c.value().listen.tlsKey, "k.pem");
    EXPECT_TRUE(c.value().dev);
    EXPECT_TRUE(parse({}, {{"GAMESERVER_DEV", "1"}}).value().dev);
}

TEST(Config, TheConnectionLimitsAndDeadlinesComeFromFlagsOrTheEnvironment) {
    auto c = parse({"--io-threads", "3", "--head-timeout", "4", "--body-timeout", "6", "--idle-timeout", "2",
                    "--max-connections", "500", "audit"},
                   {{"GAMESERVER_MAX_PER_ADDRESS", "7"}});
    EXPECT_FALSE(c);  // the command comes first
    // The same settings are accepted once the command stands before them, so the refusal above is
    // due to the order alone.
    c = parse({"audit", "--io-threads", "3", "--head-timeout", "4", "--body-timeout", "6", "--idle-timeout",
               "2", "--max-connections", "500"},
              {{"GAMESERVER_MAX_PER_ADDRESS", "7"}});
    ASSERT_TRUE(c) << c.error();
    EXPECT_EQ(c.value().command, Config::Command::Audit);
    EXPECT_EQ(c.value().listen.ioThreads, 3);
    EXPECT_EQ(c.value().listen.headTimeout, std::chrono::seconds(4));
    EXPECT_EQ(c.value().listen.bodyTimeout, std::chrono::seconds(6));
    EXPECT_EQ(c.value().listen.idleTimeout, std::chrono::seconds(2));
    EXPECT_EQ(c.value().listen.maxConnections, 500u);
    EXPECT_EQ(c.value().listen.maxConnectionsPerAddress, 7u);
    // Zero is refused for these limits rather than read as "unlimited". Each flag is tried alone,
    // so a failure points at one setting.
    for (const char* flag : {"--head-timeout", "--idle-timeout", "--max-connections", "--io-threads"})
        EXPECT_FALSE(parse({flag, "0"})) << flag;
}

TEST(Config, ThePostgreSQLPoolHasOneConnectionPerWorkerUnlessTold) {
    // With no pool size given, the pool follows the worker count: 6 threads give 6 connections. An
    // explicit size, from the flag or the environment, replaces that.
    EXPECT_EQ(parse({"--threads", "6"}).value().dbPool, 6);
    auto c = parse({"--db", "postgresql://horde@db.local/horde", "--db-pool", "40"});
    ASSERT_TRUE(c) << c.error();
    EXPECT_EQ(c.value().db, "postgresql://horde@db.local/horde");
    EXPECT_EQ(c.value().dbPool, 40);
    EXPECT_EQ(parse({}, {{"GAMESERVER_DB_POOL", "3"}}).value().dbPool, 3);
    // One size below the range, one above it and one that isn't a number.
    for (const char* size : {"0", "1001", "x"})
        EXPECT_FALSE(parse({"--db-pool", size})) << size;
}

TEST(Config, TheMetricsPortIsOffUnlessGivenAndOnLoopbackUnlessTold) {
    // A negative port means the metrics listener is off. Zero can't serve as that mark, because
    // the case below passes 0 as a port.
    EXPECT_LT(parse({}).value().listen.metricsPort, 0);
    auto c = parse({"--metrics-port", "9100"});
    ASSERT_TRUE(c) << c.error();
    EXPECT_EQ(c.value().listen.metricsPort, 9100);
    EXPECT_EQ(c.value().listen.metricsHost, "127.0.0.1");
    EXPECT_EQ(
        parse({"--metrics-host", "10.0.0.5"}, {{"GAMESERVER_METRICS_PORT", "0"}}).value().listen.metricsHost,
        "10.0.0.5");
    EXPECT_FALSE(parse({"--metrics-port", "70000"}));
}

TEST(Config, RefusesWhatItCannotServe) {
    // Each list is one command line that must fail as a whole. They cover a port above 65535,
    // trailing characters after a number, a flag without its value, a prefix lacking the leading
    // slash or carrying a trailing one, a certificate without a key, unknown words, a mail naming
    // no recipient or both one account and all, and an account query whose uid is absent or not
    // numeric.
    const std::vector<std::string> refused[] = {
        {"--port", "70000"},
        {"--port", "80x"},
        {"--port"},
        {"--prefix", "test"},
        {"--prefix", "/test/"},
        {"--tls-cert", "c.pem"},
        {"--bogus"},
        {"stray"},
        {"send-mail", "--gold", "5"},
        {"send-mail", "--uid", "10001", "--all", "--gold", "5"},
        {"show-account"},
        {"show-account", "--uid", "abc"},
    };
    for (const auto& args : refused) {
        // The arguments are joined for the failure message, which otherwise wouldn't show which
        // list was accepted.
        std::string joined;
        for (const auto& a : args)
            joined += a + " ";
        EXPECT_FALSE(parse(args)) << joined;
    }
}

TEST(Config, ServesAnUpdateFolderOnlyWhenItExists) {
    EXPECT_TRUE(parse({}).value().listen.updatesDir.empty());
    // The folder has to exist when the arguments are parsed, so the test uses the content folder's
    // path from the build. A path that doesn't exist is an error naming the flag, not a server
    // that starts without updates.
    auto c = parse({"--updates", HORDE_CONTENT_DIR});
    ASSERT_TRUE(c) << c.error();
    EXPECT_EQ(c.value().listen.updatesDir, HORDE_CONTENT_DIR);
    EXPECT_EQ(parse({}, {{"GAMESERVER_UPDATES", HORDE_CONTENT_DIR}}).value().listen.updatesDir,
              HORDE_CONTENT_DIR);
    auto missing = parse({"--updates", "/no/such/folder"});
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("--updates"), std::string::npos);
}

TEST(Config, ReadsTheAdminCommands) {
    // The title is not ASCII, so this also checks that its bytes come through the parser
    // unchanged.
    auto mail = parse({"send-mail", "--all", "--gold", "50", "--title", "补偿"});
    ASSERT_TRUE(mail) << mail.error();
    EXPECT_EQ(mail.value().command, Config::Command::SendMail);
    EXPECT_TRUE(mail.value().all);
    EXPECT_EQ(mail.value().gold, 50);
    EXPECT_EQ(mail.value().title, "补偿");
    auto show = parse({"show-account", "--uid", "10001"});
    ASSERT_TRUE(show) << show.error();
    EXPECT_EQ(show.value().command, Config::Command::ShowAccount);
    EXPECT_EQ(show.value().uid, 10001);
}

// The same folder the game's settings store uses, read from the environment the server was given.
TEST(Config, DataFolderFollowsTheEnvironment) {
    struct Case {
        std::map<std::string, std::string> env;
        const char* expected;
    };
    // The rows run from the strongest source to the weakest. `HORDE_DATA_DIR` is used exactly as
    // given, while the other sources get the game's folder name appended. A variable set to ""
    // counts as unset and the next one is tried; with nothing set, the path becomes relative to
    // the working directory.
    const Case cases[] = {
        {{{"HORDE_DATA_DIR", "/data/horde"}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/u"}}, "/data/horde"},
        {{{"HORDE_DATA_DIR", ""}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/u"}}, "/xdg/hordesurvival"},
        {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/u"}}, "/home/u/.local/share/hordesurvival"},
        {{}, "./.local/share/hordesurvival"},
    };
    for (const auto& c : cases) {
        auto env = [&c](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(userDataDir(env), std::filesystem::path(c.expected));
    }
}

}  // namespace
}  // namespace server
