/*
 * Runs the game's client code and plain HTTP clients against real server processes on loopback.
 * The fixture supplies a running server and a logged-in account; tests send requests through the
 * game's API, through `raw`, through httplib or over a bare socket, then check replies, the
 * server's log or its exit code. Client calls are asynchronous, so `runUntilIdle` must finish
 * before results are read. Log lines may arrive after the reply, so tests go through `logWith`
 * before counting them.
 */
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "engine/core/Log.h"
#include "tests/server/ClientFixture.h"

namespace game::testing {
namespace {

namespace err = api::err;

using HttpTest = ClientFixture;

int portOf(const std::string& baseUrl) {  // scheme://127.0.0.1:PORT/prefix
    const auto colon = baseUrl.rfind(':');
    return std::stoi(baseUrl.substr(colon + 1, baseUrl.find('/', colon) - colon - 1));
}

std::string prefixOf(const std::string& baseUrl) {
    // Searching starts three characters past the start of `://`, so the slashes of the scheme
    // aren't taken for the path. The URL must have a path: without one, `substr` throws.
    return baseUrl.substr(baseUrl.find('/', baseUrl.find("://") + 3));
}

size_t countOf(const std::string& text, const std::string& fragment) {
    size_t n = 0;
    // The search moves on by one character, so overlapping matches count separately: "aa" occurs
    // twice in "aaa".
    for (auto at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1))
        ++n;
    return n;
}

// The server writes a request's line after its reply: wait for it, however slow the machine is.
std::string logWith(const testing_server::ServerProcess& server, const std::string& fragment, size_t count) {
    // Running out of time is not a failure here. The log is returned as it stands, and the
    // caller's own check then fails with that text in its message.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::string log = server.log();
    while (countOf(log, fragment) < count && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        log = server.log();
    }
    return log;
}

TEST_F(HttpTest, TheHealthRouteAnswersWithoutALogin) {
    // The optional stays empty if the callback never runs, which keeps that apart from a callback
    // reporting failure.
    std::optional<bool> success;
    std::string status;
    NetworkFunc::Get(GameEntry::BaseUrl + std::string(api::route::health),
                     [&](bool ok, const nlohmann::json* data) {
                         success = ok;
                         if (data) status = data->value("status", "");
                     });
    ASSERT_TRUE(runUntilIdle());
    EXPECT_EQ(success, true);
    EXPECT_EQ(status, "ok");
}

TEST_F(HttpTest, RefusedAndMalformedRequestsAnswerTheErrorEnvelope) {
    // A second account, so that its uid can be sent with the first account's token. The server
    // must answer that with 401 rather than act for the other player.
    auto other = deviceLogin("other-device-000000001");
    auto form = [&](std::vector<std::pair<std::string, std::string>> fields, const std::string& uid) {
        HttpForm f;
        f.AddField("uid", uid);
        for (auto& [name, value] : fields)
            f.AddField(name, value);
        return f;
    };
    const std::string me = storedUid();
    // The forms are named variables because the cases below hold pointers to them; they have to
    // outlive the loop.
    const HttpForm noRole = form({}, me), textRole = form({{"roleId", "abc"}}, me),
                   unknownRole = form({{"roleId", "42"}}, me),
                   huge = form({{"nickname", std::string(100'000, 'a')}}, me),
                   foreign = form({{"roleId", "2"}}, other.first);
    // The HTTP status and the envelope's code are checked separately. A well-formed request that
    // the game's rules refuse, such as role 42, still answers 200 and carries its reason in the
    // code. The nickname of 100,000 bytes is over the 64 KiB (65,536 byte) body limit and gives
    // 413.
    struct Case {
        std::string path;
        const HttpForm* form;
        long status;
        int errCode;
    } cases[] = {
        {"/openapi/player/role?uid=" + other.first, nullptr, 401, err::unauthorized},
        {"/openapi/player/buyRole", &foreign, 401, err::unauthorized},
        {"/openapi/player/buyRole", &noRole, 400, err::malformed},
        {"/openapi/player/buyRole", &textRole, 400, err::malformed},
        {"/openapi/player/buyRole", &unknownRole, 200, err::unknownId},
        {"/openapi/player/setNickname", &huge, 413, err::malformed},
        {"/openapi/player/nothing", nullptr, 404, err::malformed},
        {"/openapi/player/buyRole?uid=" + me, nullptr, 404, err::malformed},  // a POST route
    };
    for (const auto& c : cases) {
        engine::HttpResult result = raw(c.path, c.form);
        EXPECT_EQ(result.status, c.status) << c.path;
        // Parsing runs with exceptions off, so a reply that isn't JSON gives a discarded value.
        // The assertion after it then stops the test and prints the body, before the lookups by
        // key could throw.
        auto body = nlohmann::json::parse(result.body, nullptr, false);
        ASSERT_TRUE(body.is_object()) << c.path << ": " << result.body;
        EXPECT_EQ(body["code"], c.errCode) << c.path;
        EXPECT_TRUE(body["msg"].is_string()) << c.path;
        EXPECT_EQ(body["data"]["errCode"], c.errCode) << c.path;
    }
    // Nothing of it changed the account.
    EXPECT_EQ(call<MoneyReply>([](auto done) { GameApi::resetTalent(done); }).reply.money, 500);
}

TEST_F(HttpTest, EveryRequestIsLoggedOnceWithoutItsToken) {
    const std::string loginLine =
        "request method=POST path=/test/openapi/auth/login/qelvo/GameLogin status=200";
    logWith(*server, loginLine, 1);
    auto other = deviceLogin("logged-device-00000001");
    ASSERT_FALSE(other.second.empty());
    call<RoleListReply>([](auto done) { GameApi::role(done); });
    call<BuyRoleReply>([](auto done) { GameApi::buyRole(2, done); });  // refused: 800 gold
    // Pairs this account's uid with the other account's token, so the next call is refused. On a
    // 401 the reply callback isn't called.
    actAs({storedUid(), other.second});
    EXPECT_FALSE(call<RoleListReply>([](auto done) { GameApi::role(done); }).called);  // 401

    const std::string roleLine = "request method=GET path=/test/openapi/player/role status=";
    // The second role line belongs to the last request sent, so the wait is for that one.
    const std::string log = logWith(*server, roleLine, 2);
    EXPECT_EQ(countOf(log, loginLine), 2u) << log;
    EXPECT_EQ(countOf(log, roleLine + "200 ms="), 1u) << log;
    EXPECT_EQ(countOf(log, roleLine + "401 ms="), 1u) << log;
    EXPECT_EQ(countOf(log, "request method=POST path=/test/openapi/player/buyRole status=200 ms="), 1u)
        << log;
    // Five in all: two logins (the fixture's and the one above), the role list answered with 200,
    // the refused purchase and the role list answered with 401. A request logged twice would raise
    // this count.
    EXPECT_EQ(countOf(log, "request "), 5u) << log;
    // Neither the token, the device id, the header's scheme nor the uid may appear. The uid
    // travels in the query string, so this also requires paths to be logged without their query.
    EXPECT_EQ(log.find(other.second), std::string::npos);
    EXPECT_EQ(log.find("logged-device"), std::string::npos);
    EXPECT_EQ(log.find("Bearer"), std::string::npos);
    EXPECT_EQ(log.find("uid="), std::string::npos);

    // A line break in the path stays inside its own line.
    raw("/x%0Arequest%20method=GET%20path=/forged");
    // The encoded line break must stay as `%0A` in the log, though the encoded spaces show as
    // plain ones. Decoded, it would start a second line that looks like a request of its own.
    const std::string forged =
        logWith(*server, "path=/test/x%0Arequest method=GET path=/forged status=404", 1);
    EXPECT_EQ(countOf(forged, "\nrequest method=GET path=/forged"), 0u) << forged;
    EXPECT_EQ(countOf(forged, "path=/test/x%0Arequest method=GET path=/forged status=404"), 1u) << forged;
}

// Reads one reply with a Content-Length body from a connected socket.
std::string readReply(int socket) {
    std::string text;
    char buffer[4096];
    for (;;) {
        // The text so far is tested before more is read, so a reply that came in one piece doesn't
        // cause another `recv`, which would block. The 16 skips "Content-Length: " and the 4 skips
        // the blank line: a head ending at 80 with a length of 20 is complete at 104 bytes.
        // Without that header the body counts as empty.
        const auto end = text.find("\r\n\r\n");
        if (end != std::string::npos) {
            const auto at = text.find("Content-Length: ");
            const size_t length = at == std::string::npos ? 0 : std::stoul(text.substr(at + 16));
            if (text.size() >= end + 4 + length) return text;
        }
        const ssize_t n = ::recv(socket, buffer, sizeof buffer, 0);
        // On a closed connection or an error the partial text is returned, and the caller's checks
        // fail on it.
        if (n <= 0) return text;
        text.append(buffer, static_cast<size_t>(n));
    }
}

// Each reply is read whole before the next request goes out. `readReply` keeps nothing between
// calls, so bytes of a following reply would end up in the current one.
TEST_F(HttpTest, OneConnectionCarriesManyRequests) {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(socket, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(portOf(server->baseUrl())));
    ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    ASSERT_EQ(::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const std::string request =
        "GET " + prefixOf(server->baseUrl()) + "/health HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    for (int i = 0; i < 3; ++i) {
        // `MSG_NOSIGNAL` turns sending on a closed connection into an error return. Without it,
        // SIGPIPE would end the whole test program instead of failing this check.
        ASSERT_EQ(::send(socket, request.data(), request.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(request.size()))
            << "the server closed the connection after " << i << " replies";
        const std::string reply = readReply(socket);
        EXPECT_EQ(reply.rfind("HTTP/1.1 200", 0), 0u) << reply;
        EXPECT_NE(reply.find(R"("status":"ok")"), std::string::npos) << reply;
        EXPECT_EQ(reply.find("Connection: close"), std::string::npos) << reply;
    }
    ::close(socket);
}

// SIGTERM (a service manager) and SIGINT (Ctrl-C) end the server as a clean exit, and what it wrote
// to its database file is there afterwards.
TEST(ServerStopTest, SigtermAndSigintEndTheServerWithExitZero) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(::strsignal(signal));
        testing_server::ServerProcess server;
        ASSERT_TRUE(server.running());
        httplib::Client client("127.0.0.1", portOf(server.baseUrl()));
        auto login = client.Post((prefixOf(server.baseUrl()) + std::string(api::route::login)).c_str(),
                                 httplib::Params{{std::string(api::key::openId), "stop-test-device-0001"},
                                                 {std::string(api::key::token), "token"}});
        ASSERT_TRUE(login);
        const auto uid = nlohmann::json::parse(login->body)["data"]["uid"].get<std::string>();

        // The server must have exited before the account is looked up, so that the admin command
        // finds what was left in the database file and not what a running server still holds.
        EXPECT_EQ(server.stop(signal), 0) << server.log();
        EXPECT_EQ(server.admin({"show-account", "--uid", uid}), 0);
    }
}

TEST_F(HttpTest, HttpsIsServedAndTheClientVerifiesTheCertificate) {
    const auto cert = (server->dir() / "cert.pem").string(), key = (server->dir() / "key.pem").string();
    // The alternative name is an IP entry because the client connects by address and checks the
    // certificate against it. `-nodes` leaves the key without a passphrase, so the server can load
    // it unattended.
    ASSERT_EQ(testing_server::ServerProcess::runProgram(
                  {"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                   "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                   "-keyout", key, "-out", cert}),
              0)
        << "openssl makes the test certificate (./dev setup installs it)";
    testing_server::ServerProcess tls({"--tls-cert", cert, "--tls-key", key});
    ASSERT_TRUE(tls.running());
    ASSERT_EQ(tls.baseUrl().rfind("https://127.0.0.1:", 0), 0u) << tls.baseUrl();

    httplib::SSLClient trusting("127.0.0.1", portOf(tls.baseUrl()));
    // The self-signed certificate is its own authority, so giving it as the CA file lets full
    // verification succeed.
    trusting.set_ca_cert_path(cert.c_str());
    trusting.enable_server_certificate_verification(true);
    auto health = trusting.Get((prefixOf(tls.baseUrl()) + "/health").c_str());
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    EXPECT_EQ(nlohmann::json::parse(health->body)["data"]["status"], "ok");

    // The game trusts only the system's authorities: a self-made certificate is refused.
    engine::LogCapture log;
    // A failed handshake gives no HTTP reply, so the callback must stay uncalled and the reason
    // shows in the captured log.
    bool called = false;
    NetworkFunc::Get(tls.baseUrl() + "/health", [&](bool, const nlohmann::json*) { called = true; });
    ASSERT_TRUE(runUntilIdle());
    EXPECT_FALSE(called);
    EXPECT_TRUE(log.contains("request.error")) << log.joined();
    EXPECT_TRUE(log.contains("certificate")) << log.joined();
    EXPECT_EQ(tls.stop(), 0) << tls.log();
}

}  // namespace
}  // namespace game::testing
