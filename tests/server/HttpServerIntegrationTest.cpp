// The HTTP server against clients that misbehave: slow and idle sockets, too many of them, pipelined
// and oversized requests, header values with escapes.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "server/storage/sqlite/SqliteDb.h"
#include "tests/server/RawClient.h"

namespace {

namespace route = game::api::route;
using Clock = std::chrono::steady_clock;
using testing_server::RawClient;
using testing_server::ServerProcess;

int portOf(const std::string& baseUrl) {  // scheme://127.0.0.1:PORT/prefix
    const auto colon = baseUrl.rfind(':');
    return std::stoi(baseUrl.substr(colon + 1, baseUrl.find('/', colon) - colon - 1));
}

// A socket connected to the server from the loopback address `from` (all of 127/8 is this machine,
// so each address counts as another client); -1 when it could not connect.
int connectFrom(const ServerProcess& server, const std::string& from) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    ::inet_pton(AF_INET, from.c_str(), &local.sin_addr);
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(static_cast<uint16_t>(portOf(server.baseUrl())));
    ::inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr);
    if (s < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        ::connect(s, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) {
        if (s >= 0) ::close(s);
        return -1;
    }
    return s;
}

bool sendAll(int s, const std::string& text) {
    return ::send(s, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
}

// True when the server closed the socket within `wait` (read returns end of file or an error).
bool closedWithin(int s, std::chrono::milliseconds wait) {
    const auto until = Clock::now() + wait;
    char buffer[4096];
    while (Clock::now() < until) {
        pollfd p{s, POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
        if (::poll(&p, 1, static_cast<int>(std::max<int64_t>(left.count(), 1))) <= 0) continue;
        if (::recv(s, buffer, sizeof buffer, 0) <= 0) return true;
    }
    return false;
}

// Reads replies with a Content-Length body until `count` have come; the text read.
std::string readReplies(int s, int count) {
    std::string text;
    char buffer[4096];
    size_t at = 0;
    for (int got = 0; got < count;) {
        const auto end = text.find("\r\n\r\n", at);
        if (end != std::string::npos) {
            const auto length = text.find("Content-Length: ", at);
            const size_t body = length == std::string::npos ? 0 : std::stoul(text.substr(length + 16));
            if (text.size() >= end + 4 + body) {
                at = end + 4 + body;
                ++got;
                continue;
            }
        }
        const ssize_t n = ::recv(s, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    return text;
}

std::string healthRequest(const ServerProcess& server) {
    const std::string& base = server.baseUrl();
    const std::string prefix = base.substr(base.find('/', base.find("://") + 3));
    return "GET " + prefix + std::string(route::health) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

// A new client's health check, from connecting to the whole reply, in milliseconds.
double timedHealthCheck(const ServerProcess& server) {
    const auto start = Clock::now();
    const int s = connectFrom(server, "127.0.0.1");
    EXPECT_GE(s, 0);
    EXPECT_TRUE(sendAll(s, healthRequest(server)));
    const std::string reply = readReplies(s, 1);
    ::close(s);
    EXPECT_EQ(reply.rfind("HTTP/1.1 200", 0), 0u) << reply;
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Health checks answered within 100 ms as a rule; one now and then may take longer when the
// machine is busy (the tests run beside others), but none as long as `never` milliseconds, which
// a server holding new clients behind old ones takes.
void expectAnsweredPromptly(std::vector<double> times, double never) {
    std::sort(times.begin(), times.end());
    EXPECT_LT(times[times.size() / 2], 100.0) << "median of " << times.size();
    EXPECT_LT(times.back(), never) << "slowest of " << times.size();
}

class Sockets {
public:
    ~Sockets() {
        for (int s : open)
            ::close(s);
    }
    std::vector<int> open;
};

TEST(HttpServerTest, NewClientsAreAnsweredWithin100msBesideSlowHeadersAndThousandsOfIdleSockets) {
    ServerProcess server;
    ASSERT_TRUE(server.running());
    Sockets idle, slow;
    for (int i = 0; i < 5000; ++i) {  // 100 from each of 50 addresses, under the per-address cap
        const int s = connectFrom(server, "127.0.1." + std::to_string(10 + i / 100));
        ASSERT_GE(s, 0) << "socket " << i;
        idle.open.push_back(s);
    }
    for (int i = 0; i < 200; ++i) {
        const int s = connectFrom(server, "127.0.2." + std::to_string(10 + i / 50));
        ASSERT_GE(s, 0);
        ASSERT_TRUE(sendAll(s, "GET /test/health HTTP/1.1\r\n"));
        slow.open.push_back(s);
    }
    std::atomic<bool> done = false;
    std::thread dribble([&] {  // a header line now and then, never the end of the head
        while (!done) {
            for (int s : slow.open)
                sendAll(s, "X-Slow: 1\r\n");
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::vector<double> times;
    for (int i = 0; i < 30; ++i)
        times.push_back(timedHealthCheck(server));
    done = true;
    dribble.join();
    expectAnsweredPromptly(times, 1000.0);
}

TEST(HttpServerTest, ASlowTransactionDoesNotKeepOtherConnectionsWaiting) {
    ServerProcess server;
    ASSERT_TRUE(server.running());
    RawClient client(server);
    const auto [uid, token] = client.login("slow-transaction-device-1");
    server::SqliteDb other(server.db());
    other.exec("BEGIN IMMEDIATE; UPDATE accounts SET gold = gold;");
    std::thread writer([&, uid = uid, token = token] {  // waits for its turn, about a second
        RawClient(server).post(std::string(route::buyHeadImage), {{"uid", uid}, {"headImageId", "2"}}, token);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::vector<double> times;
    for (int i = 0; i < 5; ++i)
        times.push_back(timedHealthCheck(server));
    writer.join();
    other.exec("ROLLBACK");
    expectAnsweredPromptly(times, 500.0);  // waiting for the held transaction would take a second
}

TEST(HttpServerTest, SlowHeadsAndIdleConnectionsAreClosedAtTheirDeadlines) {
    ServerProcess server({"--head-timeout", "1", "--idle-timeout", "1"});
    ASSERT_TRUE(server.running());
    const int idle = connectFrom(server, "127.0.0.1");
    const int slow = connectFrom(server, "127.0.0.1");
    const int kept = connectFrom(server, "127.0.0.1");
    ASSERT_TRUE(sendAll(slow, "GET /test/health HTTP/1.1\r\n"));
    ASSERT_TRUE(sendAll(kept, healthRequest(server)));
    EXPECT_EQ(readReplies(kept, 1).rfind("HTTP/1.1 200", 0), 0u);
    std::atomic<bool> done = false;
    std::thread dribble([&] {
        while (!done) {
            sendAll(slow, "X-Slow: 1\r\n");
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    });
    EXPECT_TRUE(closedWithin(slow, std::chrono::milliseconds(4000)));
    done = true;
    dribble.join();
    EXPECT_TRUE(closedWithin(idle, std::chrono::milliseconds(4000)));
    EXPECT_TRUE(closedWithin(kept, std::chrono::milliseconds(4000)));
    for (int s : {idle, slow, kept})
        ::close(s);
}

TEST(HttpServerTest, ConnectionsOverTheCapsAreClosedWhileOthersAreServed) {
    ServerProcess server({"--max-per-address", "10", "--max-connections", "25"});
    ASSERT_TRUE(server.running());
    Sockets held;
    for (int i = 0; i < 10; ++i)
        held.open.push_back(connectFrom(server, "127.0.3.1"));
    const int overAddress = connectFrom(server, "127.0.3.1");
    EXPECT_TRUE(closedWithin(overAddress, std::chrono::milliseconds(2000)));
    ::close(overAddress);
    for (int i = 0; i < 14; ++i)
        held.open.push_back(connectFrom(server, "127.0.3." + std::to_string(2 + i / 7)));
    EXPECT_LT(timedHealthCheck(server), 1000.0);                  // the 25th connection
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // until the server has seen it close
    held.open.push_back(connectFrom(server, "127.0.3.9"));
    const int overTotal = connectFrom(server, "127.0.3.10");
    EXPECT_TRUE(closedWithin(overTotal, std::chrono::milliseconds(2000)));
    ::close(overTotal);
    for (int s : held.open)
        EXPECT_FALSE(closedWithin(s, std::chrono::milliseconds(1)))
            << "a connection within the caps was closed";
}

TEST(HttpServerTest, PipelinedRequestsAreAnsweredInOrder) {
    ServerProcess server;
    ASSERT_TRUE(server.running());
    RawClient client(server);
    const auto [uid, token] = client.login("pipelining-device-000001");
    const int s = connectFrom(server, "127.0.0.1");
    const std::string role = "GET /test" + std::string(route::role) + "?uid=" + uid +
                             " HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " + token + "\r\n\r\n";
    ASSERT_TRUE(sendAll(s, healthRequest(server) + role + healthRequest(server)));
    const std::string replies = readReplies(s, 3);
    ::close(s);
    const auto first = replies.find(R"("status":"ok")"), second = replies.find("roleList"),
               third = replies.find(R"("status":"ok")", first + 1);
    ASSERT_NE(first, std::string::npos) << replies;
    ASSERT_NE(second, std::string::npos) << replies;
    ASSERT_NE(third, std::string::npos) << replies;
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);
}

TEST(HttpServerTest, HeaderValuesAreTakenAsSentAndBodiesUpTo64KiBAreRead) {
    ServerProcess server;
    ASSERT_TRUE(server.running());
    RawClient client(server);
    const auto [uid, token] = client.login("header-value-device-0001");
    const int s = connectFrom(server, "127.0.0.1");
    const std::string path = "/test" + std::string(route::role) + "?uid=" + uid;
    for (const std::string& authorization : {"Bearer%20" + token, "Bearer " + token}) {
        ASSERT_TRUE(sendAll(
            s, "GET " + path + " HTTP/1.1\r\nHost: x\r\nAuthorization: " + authorization + "\r\n\r\n"));
        const std::string reply = readReplies(s, 1);
        EXPECT_EQ(reply.rfind(authorization[6] == '%' ? "HTTP/1.1 401" : "HTTP/1.1 200", 0), 0u) << reply;
    }
    ::close(s);

    // The one body limit the README names: a form of 64 KiB is read (and its nickname refused), one
    // byte more is too large.
    const std::string head = "uid=" + uid + "&nickname=";
    for (const auto& [size, status] :
         {std::pair{size_t{64 * 1024}, 200}, std::pair{size_t{64 * 1024 + 1}, 413}}) {
        httplib::Client raw(server.baseUrl().substr(0, server.baseUrl().rfind('/')));
        auto sent = raw.Post(
            ("/test" + std::string(route::setNickname)).c_str(), {{"Authorization", "Bearer " + token}},
            head + std::string(size - head.size(), 'a'), "application/x-www-form-urlencoded");
        ASSERT_TRUE(sent) << size;
        EXPECT_EQ(sent->status, status) << size << ": " << sent->body;
    }
}

}  // namespace
