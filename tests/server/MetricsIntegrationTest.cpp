/*
 * Starts a server process with a metrics port, sends it a few known requests and looks for the
 * matching lines in the page that port serves. The port is learned from the server's output, so
 * that line has to be read before the page can be fetched. A second case starts the server without
 * the flag and expects its first line not to speak of metrics.
 */
#include <gtest/gtest.h>

#include <httplib.h>

#include <string>

#include "tests/server/RawClient.h"

namespace {

namespace route = game::api::route;
using testing_server::RawClient;
using testing_server::ServerProcess;

// The metrics port a server said it listens on: "gameserver: metrics on http://127.0.0.1:PORT/metrics".
int metricsPortOf(ServerProcess& server) {
    // Takes the digits between the last colon and "/metrics", so "...127.0.0.1:45123/metrics"
    // gives 45123. A line of another form gives -1, which the caller's check for a port above 0
    // turns into a failure.
    const std::string line = server.readLine();
    const auto colon = line.rfind(':');
    const auto slash = line.find("/metrics");
    if (line.find("metrics on http://127.0.0.1:") == std::string::npos || slash == std::string::npos)
        return -1;
    return std::stoi(line.substr(colon + 1, slash - colon - 1));
}

TEST(MetricsIntegrationTest, TheMetricsPortCountsRequestsDatabaseTimeConnectionsAndTheLedger) {
    // Port 0 leaves the choice of a free port to the system, so parallel runs do not collide.
    ServerProcess server({"--metrics-port", "0"});
    ASSERT_TRUE(server.running());
    const int port = metricsPortOf(server);
    ASSERT_GT(port, 0);
    RawClient client(server);
    const auto [uid, token] = client.login("metrics-device-00000001");
    ASSERT_FALSE(token.empty());
    ASSERT_TRUE(client.get(std::string(route::role) + "?uid=" + uid, token));
    // ASSERT_TRUE only asks that a reply came; the refusal itself shows up below as the 401 count.
    ASSERT_TRUE(client.get(std::string(route::role) + "?uid=" + uid, "wrong"));
    ASSERT_TRUE(client.get("/no/such/route"));

    httplib::Client metrics("127.0.0.1", port);
    auto page = metrics.Get("/metrics");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->get_header_value("Content-Type").find("text/plain; version=0.0.4"), std::string::npos);
    // The role route was asked twice, once with 200 and once with 401, hence a duration count of
    // 2. Entries that end in a space check only that the series exists, since their values differ
    // from run to run.
    const std::string expected[] = {
        "gameserver_requests_total{route=\"" + std::string(route::login) + "\",status=\"200\"} 1",
        "gameserver_requests_total{route=\"" + std::string(route::role) + "\",status=\"200\"} 1",
        "gameserver_requests_total{route=\"" + std::string(route::role) + "\",status=\"401\"} 1",
        "gameserver_requests_total{route=\"other\",status=\"404\"} 1",
        "gameserver_request_duration_seconds_count{route=\"" + std::string(route::role) + "\"} 2",
        "gameserver_ledger_gold{reason=\"starting\"} 500",
        "gameserver_ledger_changes{reason=\"starting\"} 1",
        "gameserver_open_connections ",
        "gameserver_database_seconds_total ",
        "gameserver_database_transactions_total 3",
    };
    for (const auto& line : expected)
        EXPECT_NE(page->body.find(line), std::string::npos) << line << "\n" << page->body;

    // Only the page itself, and only on its own port: the game's address does not serve it.
    EXPECT_EQ(metrics.Get("/")->status, 404);
    EXPECT_EQ(client.get("/metrics")->status, 404);
    // Cuts the base URL at its last slash, to ask the game's port without the path prefix as well.
    httplib::Client game(server.baseUrl().substr(0, server.baseUrl().rfind('/')));
    EXPECT_EQ(game.Get("/metrics")->status, 404);
}

TEST(MetricsIntegrationTest, WithoutTheFlagNoMetricsPortIsOpened) {
    ServerProcess server;
    ASSERT_TRUE(server.running());
    EXPECT_EQ(server.readLine().find("metrics"), std::string::npos);
}

}  // namespace
