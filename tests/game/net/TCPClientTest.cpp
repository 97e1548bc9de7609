/*
 * Connects a TCPClient to a peer on the loopback interface and checks how it turns a byte stream
 * into packets and connection events. Events and data packets leave the client through the same
 * GetPackets queue, so takePackets polls for both. The fixture consumes the ConnectSuccess event
 * before a test body runs, which lets the fixture's tests count packets from zero. The plain TEST
 * cases build their own clients because they start without a connection or destroy the client in
 * the middle of traffic.
 */
#include "game/net/TCPClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/Log.h"
#include "tests/game/net/LoopbackPeer.h"

namespace game {
namespace {

using testing::frame;
using testing::LoopbackPeer;

std::vector<uint8_t> bytesOf(std::string_view text) {
    // The iterators do not convert to uint8_t, so the braces pick the range constructor and copy
    // the characters.
    return {text.begin(), text.end()};
}

// Takes packets as a frame loop would until `count` have come (bounded by wall time, so a broken
// client fails instead of hanging).
std::vector<NetPacket> takePackets(TCPClient& client, size_t count) {
    std::vector<NetPacket> taken;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (taken.size() < count && std::chrono::steady_clock::now() < deadline) {
        // One call may hand over several packets, so the result can hold more than `count`.
        // Callers compare the exact size and so notice surplus packets.
        for (auto& packet : client.GetPackets())
            taken.push_back(std::move(packet));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // On a time-out the list comes back short instead of failing here; the callers' size checks
    // report it and keep them from indexing past the end.
    return taken;
}

class TCPClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        client.Connect("127.0.0.1", peer.port());
        ASSERT_TRUE(peer.accept());
        // Taking the success event here empties the queue; otherwise it would be the first packet
        // in the tests that follow.
        auto up = takePackets(client, 1);
        ASSERT_EQ(up.size(), 1u);
        ASSERT_EQ(up[0].packetType, PacketType::ConnectSuccess);
        ASSERT_TRUE(client.GetSocketState());
    }

    // The one event a closed connection leaves, and nothing after it.
    void expectOneDisconnect() {
        auto events = takePackets(client, 1);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].packetType, PacketType::ConnectDisconnect);
        // The state must already be down when the event is taken, and the second GetPackets finds
        // nothing behind it.
        EXPECT_FALSE(client.GetSocketState());
        EXPECT_TRUE(client.GetPackets().empty());
    }

    // Declared before the client, so the client is destroyed first, while its peer still exists.
    LoopbackPeer peer;
    // The longest body accepted is 65536 bytes; a header announcing 65537 ends the connection.
    TCPClient client{64 * 1024};
};

TEST_F(TCPClientTest, AssemblesFramesSplitAcrossReads) {
    // A frame is an 8-byte header, which starts with the body length, and then the body: 8 + 12 =
    // 20 bytes here, the end of the last piece below.
    const std::vector<uint8_t> wire = frame(7, bytesOf("hello, world"));
    // The header in 3 and 5 bytes, the body in three pieces, each written on its own.
    for (auto [from, to] : {std::pair{0, 3}, {3, 8}, {8, 9}, {9, 14}, {14, 20}}) {
        ASSERT_TRUE(peer.send({wire.begin() + from, wire.begin() + to}));
        // The pause makes it likely that the client reads the pieces separately instead of finding
        // them joined in its receive buffer.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    auto packets = takePackets(client, 1);
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0].packetType, PacketType::TcpPacket);
    EXPECT_EQ(packets[0].protoCode, 7);
    EXPECT_EQ(packets[0].PacketBodyBytes, bytesOf("hello, world"));
    EXPECT_EQ(packets[0].PacketHeaderBytes, std::vector<uint8_t>(wire.begin(), wire.begin() + 8));
    EXPECT_EQ(packets[0].currRecv, 0);
}

TEST_F(TCPClientTest, SplitsFramesJoinedInOneWriteInOrderAndKeepsAnEmptyBody) {
    std::vector<uint8_t> wire;
    // The codes are chosen to show mistakes: -2 must keep its sign, and 0x01020304 has four
    // different bytes, so a wrong byte order would change it. The frame without a body must still
    // yield a packet.
    for (const auto& piece : {frame(1, bytesOf("a")), frame(-2, {}), frame(0x01020304, bytesOf("third")),
                              frame(4, std::vector<uint8_t>(1000, 0xAB))})
        wire.insert(wire.end(), piece.begin(), piece.end());
    ASSERT_TRUE(peer.send(wire));
    auto packets = takePackets(client, 4);
    ASSERT_EQ(packets.size(), 4u);
    EXPECT_EQ(packets[0].protoCode, 1);
    EXPECT_EQ(packets[0].PacketBodyBytes, bytesOf("a"));
    EXPECT_EQ(packets[1].packetType, PacketType::TcpPacket);
    EXPECT_EQ(packets[1].protoCode, -2);
    EXPECT_TRUE(packets[1].PacketBodyBytes.empty());
    EXPECT_EQ(packets[2].protoCode, 0x01020304);
    EXPECT_EQ(packets[2].PacketBodyBytes, bytesOf("third"));
    EXPECT_EQ(packets[3].PacketBodyBytes, std::vector<uint8_t>(1000, 0xAB));
    EXPECT_TRUE(client.GetSocketState());
}

TEST_F(TCPClientTest, AHeaderAnnouncingTooLongOrANegativeBodyClosesTheConnection) {
    // The largest body is still taken.
    ASSERT_TRUE(peer.send(frame(8, std::vector<uint8_t>(64 * 1024, 7))));
    auto largest = takePackets(client, 1);
    ASSERT_EQ(largest.size(), 1u);
    EXPECT_EQ(largest[0].PacketBodyBytes.size(), 64u * 1024);

    engine::LogCapture log;
    // This form of frame() takes the announced length itself. No body follows, so the client has
    // to refuse on the header alone, without waiting for 65537 bytes.
    ASSERT_TRUE(peer.send(frame(64 * 1024 + 1, 9, {})));
    expectOneDisconnect();
    EXPECT_TRUE(log.contains("body length 65537"));
    // The peer sees the end of the stream, which shows that the client closed its socket and did
    // not merely change its own state.
    EXPECT_TRUE(peer.seesEnd());

    // Once more on a fresh connection, with a negative length.
    peer.close();
    client.Connect("127.0.0.1", peer.port());
    ASSERT_TRUE(peer.accept());
    ASSERT_EQ(takePackets(client, 1).at(0).packetType, PacketType::ConnectSuccess);
    // A check against the upper limit alone would let -1 through, so the negative length needs its
    // own case.
    ASSERT_TRUE(peer.send(frame(-1, 9, {})));
    expectOneDisconnect();
}

TEST_F(TCPClientTest, ThePeerClosingMidFrameLeavesOneDisconnectInPlaceOfWhatWasNotTaken) {
    ASSERT_TRUE(peer.send(frame(1, bytesOf("whole"))));
    const auto half = frame(2, bytesOf("only half of it"));
    // Twelve bytes are the header and 4 of the 15 body bytes, so the second frame stays
    // incomplete.
    ASSERT_TRUE(peer.send({half.begin(), half.begin() + 12}));
    peer.close();
    // Nothing taken until the client has seen the end: the whole packet is then dropped with it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Polls the state and not GetPackets, because taking packets now would remove the whole one
    // before the end is seen.
    while (client.GetSocketState() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    expectOneDisconnect();
    // Sending now goes nowhere and queues nothing.
    client.SendAsync(3, bytesOf("late"));
    EXPECT_TRUE(client.GetPackets().empty());
}

TEST_F(TCPClientTest, CarriesManyPacketsBothWays) {
    constexpr int kCount = 2000;
    // The echo needs its own thread: the test thread queues its 2000 packets before it takes the
    // replies.
    std::thread echo([this] {
        // The peer reads every frame the client sends and answers with the same code and body.
        for (int i = 0; i < kCount; ++i) {
            auto header = peer.receive(8);
            if (!header) return;
            // The length is sent highest byte first: 00 00 01 2B gives 256 + 43 = 299. Widening to
            // size_t before the shift keeps a high first byte out of the sign bit of an int.
            const size_t length = (size_t{(*header)[0]} << 24) | (size_t{(*header)[1]} << 16) |
                                  (size_t{(*header)[2]} << 8) | (*header)[3];
            auto body = peer.receive(length);
            if (!body) return;
            std::vector<uint8_t> reply = *header;
            reply.insert(reply.end(), body->begin(), body->end());
            if (!peer.send(reply)) return;
        }
    });
    // Lengths run from 0 to 299 and start over, and the fill byte is i modulo 256. Packet 301 has
    // one byte of value 45, so lost, swapped or mixed bodies show up.
    for (int i = 0; i < kCount; ++i)
        client.SendAsync(i, std::vector<uint8_t>(static_cast<size_t>(i % 300), static_cast<uint8_t>(i)));
    auto packets = takePackets(client, kCount);
    // Joined before the assertions: a failing ASSERT returns at once, and destroying a thread that
    // is still joinable would end the program.
    echo.join();
    ASSERT_EQ(packets.size(), static_cast<size_t>(kCount));
    for (int i = 0; i < kCount; ++i) {
        ASSERT_EQ(packets[i].protoCode, i);
        ASSERT_EQ(packets[i].PacketBodyBytes,
                  std::vector<uint8_t>(static_cast<size_t>(i % 300), static_cast<uint8_t>(i)))
            << i;
    }
    EXPECT_TRUE(client.GetSocketState());
}

TEST_F(TCPClientTest, DisconnectClosesOnceAndConnectWhileConnectedDoesNothing) {
    client.Connect("127.0.0.1", peer.port());  // already connected: no second attempt
    client.Disconnect();
    client.Disconnect();
    expectOneDisconnect();
    EXPECT_TRUE(peer.seesEnd());
}

TEST(TCPClient, AFailedConnectionIsReportedAndMayBeTriedAgain) {
    TCPClient client;
    int closedPort = 0;
    {
        // This peer only lends its port number. Its destruction at the end of the block leaves no
        // listener there, so connecting is refused.
        LoopbackPeer gone;
        closedPort = gone.port();
    }
    engine::LogCapture log;
    client.Connect("127.0.0.1", closedPort);
    auto failed = takePackets(client, 1);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].packetType, PacketType::ConnectFailed);
    EXPECT_FALSE(client.GetSocketState());
    EXPECT_TRUE(log.contains("error == "));

    // Text that is no IPv4 address must fail through the same queued event as a refused
    // connection, so a caller has one path to handle.
    for (const char* address : {"not an address", "::1", "256.0.0.1"}) {
        client.Connect(address, 80);
        auto refused = takePackets(client, 1);
        ASSERT_EQ(refused.size(), 1u) << address;
        EXPECT_EQ(refused[0].packetType, PacketType::ConnectFailed) << address;
    }

    LoopbackPeer peer;
    client.Connect("127.0.0.1", peer.port());
    ASSERT_TRUE(peer.accept());
    ASSERT_EQ(takePackets(client, 1).at(0).packetType, PacketType::ConnectSuccess);
}

TEST(TCPClient, SendingWhileDisconnectedSendsAndQueuesNothing) {
    TCPClient client;
    client.SendAsync(1, bytesOf("nowhere"));
    client.SendAsync(std::vector<uint8_t>{1, 2, 3});
    // Disconnecting without a connection must not leave a disconnect event either.
    client.Disconnect();
    EXPECT_TRUE(client.GetPackets().empty());
    EXPECT_FALSE(client.GetSocketState());
}

TEST(TCPClient, GoingAwayWhileThePeerSendsStopsCleanly) {
    LoopbackPeer peer;
    // Lives outside the block because the thread must outlast the client and be joined after it.
    std::thread flood;
    {
        TCPClient client;
        client.Connect("127.0.0.1", peer.port());
        ASSERT_TRUE(peer.accept());
        flood = std::thread([&peer] {
            const auto wire = frame(5, std::vector<uint8_t>(512, 1));
            while (peer.send(wire)) {
            }
        });
        // Waits until traffic is flowing, so that the client is destroyed amid incoming frames and
        // with a send just queued.
        takePackets(client, 50);
        client.SendAsync(1, bytesOf("bye"));
    }              // the client goes while frames keep coming
    flood.join();  // its sends fail once the client has closed
}

}  // namespace
}  // namespace game
