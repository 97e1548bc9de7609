#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "engine/net/TcpStream.h"
#include "game/net/NetPacket.h"
#include "game/net/PacketQueue.h"

namespace game {

// A framed TCP connection whose socket work runs on a completion thread of its own and whose events
// (connected, failed, a packet, disconnected) the consumer takes with GetPackets, typically once a
// frame on the main thread. A frame announcing a body longer than the client's largest length, or a
// negative one, is a protocol error that closes the connection. Nothing reconnects by itself.
//
// Locks: every operation on the socket or its state holds the client's lock (re-entrant: a
// completion that fails calls Disconnect while holding it), and queue operations hold the queue's,
// always in that order; the consumer takes only the queue's lock.
class TCPClient {
public:
    static constexpr int32_t kDefaultMaxBodyLength = 1 << 20;

    explicit TCPClient(int32_t maxBodyLength = kDefaultMaxBodyLength);
    // Closes the connection without queuing anything and waits for a completion running now; none
    // runs afterwards.
    ~TCPClient();
    TCPClient(const TCPClient&) = delete;
    TCPClient& operator=(const TCPClient&) = delete;

    // Begins connecting to an IPv4 address; does nothing while connecting or connected.
    void Connect(const std::string& address, int port);
    // Frames `body` with the code and sends it in one piece; nothing while disconnected.
    void SendAsync(int32_t pCode, std::span<const uint8_t> body);
    // Sends ready-made bytes, after those sent before them; nothing while disconnected.
    void SendAsync(std::vector<uint8_t> bytes);
    // Every packet queued so far, oldest first.
    std::vector<NetPacket> GetPackets();
    bool GetSocketState() const;
    // Closes the connection: what was queued and not yet taken is dropped for one ConnectDisconnect.
    // Nothing when not connected.
    void Disconnect();

    PacketQueue packetQueue;

private:
    void onConnected(uint64_t attempt, const std::string& error);
    void ReadPacket();
    // Whether a finished receive belongs to this connection and brought bytes; an error or the
    // peer's close ends the connection. Called holding lock_.
    bool receiveGoesOn(uint64_t connection, const std::string& error, size_t bytes);
    void receiveHeader();
    void onHeader(uint64_t connection, const std::string& error, size_t bytes);
    void receiveBody();
    void onBody(uint64_t connection, const std::string& error, size_t bytes);
    void sendFront();
    void onSent(uint64_t connection, const std::string& error);
    // Forgets the socket; the completions still pending on it find another generation and do nothing.
    void dropSocket();

    const int32_t maxBodyLength_;
    mutable std::recursive_mutex lock_;
    // Before the socket: the thread is stopped first, then the socket goes, then the thread's loop.
    engine::TcpCompletionThread completions_;
    std::unique_ptr<engine::TcpStream> socket;
    bool socketState = false;  // true while connected
    uint64_t generation_ = 0;  // one per socket
    std::shared_ptr<NetPacket> reading_;
    std::deque<std::shared_ptr<const std::vector<uint8_t>>> sending_;  // the front one is on the wire
};

}  // namespace game
