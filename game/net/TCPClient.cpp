/*
 * Cuts a TCP byte stream into packets and sends frames in order. Connect opens a socket,
 * onConnected starts the first ReadPacket, and from then on onHeader and onBody pass each complete
 * packet to packetQueue before the next read begins. SendAsync lines frames up in sending_, and
 * onSent starts the next one. Completions carry the generation_ of their socket and do nothing
 * once it has moved on.
 */
#include "game/net/TCPClient.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Log.h"

namespace game {
namespace {

void putBigEndian(uint8_t* at, int32_t value) {
    // The shifts work on the unsigned bits, so negative codes keep their pattern; 258 is written
    // as 0, 0, 1, 2.
    const auto bits = static_cast<uint32_t>(value);
    at[0] = static_cast<uint8_t>(bits >> 24);
    at[1] = static_cast<uint8_t>(bits >> 16);
    at[2] = static_cast<uint8_t>(bits >> 8);
    at[3] = static_cast<uint8_t>(bits);
}

int32_t bigEndianAt(const uint8_t* at) {
    // Four bytes of 255 read back as -1, which onHeader refuses as a length.
    return static_cast<int32_t>((uint32_t{at[0]} << 24) | (uint32_t{at[1]} << 16) | (uint32_t{at[2]} << 8) |
                                uint32_t{at[3]});
}

}  // namespace

TCPClient::TCPClient(int32_t maxBodyLength) : maxBodyLength_(maxBodyLength) {}

TCPClient::~TCPClient() {
    {
        std::lock_guard hold(lock_);
        if (socket) socket->close();
        // A completion waiting for the lock then finds another generation and returns, so none
        // starts new work on the closed socket.
        ++generation_;
        socketState = false;
    }
    completions_.stop();  // outside the lock: a completion running now may be waiting for it
    socket.reset();
}

void TCPClient::Connect(const std::string& address, int port) {
    engine::Log::info("address :{}", address);
    engine::Log::info("port :{}", port);
    std::lock_guard hold(lock_);
    if (socket) return;  // connecting or connected
    std::string why = "port out of range";
    // Checked before the cast to 16 bits, which would turn 70000 into 4464.
    if (port >= 0 && port <= 65535) {
        socket = std::make_unique<engine::TcpStream>(completions_);
        const uint64_t attempt = ++generation_;
        why = socket->connect(address, static_cast<uint16_t>(port),
                              [this, attempt](const std::string& error) { onConnected(attempt, error); });
    }
    // Covers both a bad port and a connect that fails at once; dropping the socket lets Connect be
    // called again.
    if (!why.empty()) {
        engine::Log::error("error == {}", why);
        dropSocket();
        packetQueue.Enqueue(NetPacket(PacketType::ConnectFailed));
    }
}

void TCPClient::onConnected(uint64_t attempt, const std::string& error) {
    std::lock_guard hold(lock_);
    if (attempt != generation_ || socketState) return;
    if (!error.empty()) {
        engine::Log::error("error == {}", error);
        // Not Disconnect: socketState is still false here, so that would return without closing or
        // reporting anything.
        dropSocket();
        packetQueue.Enqueue(NetPacket(PacketType::ConnectFailed));
        return;
    }
    socketState = true;
    // Queued before the first receive, so the consumer sees it ahead of the connection's packets.
    packetQueue.Enqueue(NetPacket(PacketType::ConnectSuccess));
    ReadPacket();
}

void TCPClient::ReadPacket() {
    reading_ = std::make_shared<NetPacket>(PacketType::TcpPacket);
    reading_->PacketHeaderBytes.resize(NetPacket::HEADER_SIZE);
    receiveHeader();
}

void TCPClient::receiveHeader() {
    const uint64_t connection = generation_;
    auto packet = reading_;  // the buffer lives as long as the receive
    // Continues after the bytes already there: with 3 received, the next ones are written from
    // offset 3.
    socket->receive(std::span(packet->PacketHeaderBytes).subspan(static_cast<size_t>(packet->currRecv)),
                    [this, connection, packet](const std::string& error, size_t bytes) {
                        onHeader(connection, error, bytes);
                    });
}

bool TCPClient::receiveGoesOn(uint64_t connection, const std::string& error, size_t bytes) {
    if (connection != generation_ || !socketState) return false;  // an earlier connection's
    // Zero bytes without an error means the peer closed. Disconnect also resets reading_, so
    // callers must return at once on false.
    if (!error.empty() || bytes == 0) {
        if (!error.empty()) engine::Log::error("error == {}", error);
        Disconnect();
        return false;
    }
    return true;
}

void TCPClient::onHeader(uint64_t connection, const std::string& error, size_t bytes) {
    std::lock_guard hold(lock_);
    if (!receiveGoesOn(connection, error, bytes)) return;
    NetPacket& packet = *reading_;
    packet.currRecv += static_cast<int32_t>(bytes);
    if (packet.currRecv < NetPacket::HEADER_SIZE) {
        receiveHeader();
        return;
    }
    packet.currRecv = 0;
    const int32_t length = bigEndianAt(packet.PacketHeaderBytes.data());
    packet.protoCode = bigEndianAt(packet.PacketHeaderBytes.data() + 4);
    // Checked before the resize, so a refused length allocates nothing; at the default limit
    // 1048576 passes and 1048577 closes the connection.
    if (length < 0 || length > maxBodyLength_) {
        engine::Log::error("error == body length {} outside 0 to {}", length, maxBodyLength_);
        Disconnect();
        return;
    }
    packet.PacketBodyBytes.resize(static_cast<size_t>(length));
    // No receive for an empty body: a zero byte count would be taken for the peer's close.
    if (length == 0) {
        packetQueue.Enqueue(std::move(packet));
        ReadPacket();
        return;
    }
    receiveBody();
}

void TCPClient::receiveBody() {
    const uint64_t connection = generation_;
    auto packet = reading_;
    socket->receive(std::span(packet->PacketBodyBytes).subspan(static_cast<size_t>(packet->currRecv)),
                    [this, connection, packet](const std::string& error, size_t bytes) {
                        onBody(connection, error, bytes);
                    });
}

void TCPClient::onBody(uint64_t connection, const std::string& error, size_t bytes) {
    std::lock_guard hold(lock_);
    if (!receiveGoesOn(connection, error, bytes)) return;
    NetPacket& packet = *reading_;
    packet.currRecv += static_cast<int32_t>(bytes);
    if (static_cast<size_t>(packet.currRecv) < packet.PacketBodyBytes.size()) {
        receiveBody();
        return;
    }
    packet.currRecv = 0;
    // The packet's content moves into the queue, so ReadPacket must put a new one in reading_
    // before the next receive.
    packetQueue.Enqueue(std::move(packet));
    ReadPacket();
}

void TCPClient::SendAsync(int32_t pCode, std::span<const uint8_t> body) {
    if (body.size() > static_cast<size_t>(INT32_MAX)) {
        engine::Log::error("SendAsync body of {} bytes does not fit a frame", body.size());
        return;
    }
    std::vector<uint8_t> frame(NetPacket::HEADER_SIZE + body.size());
    // Code 1001 with a 3-byte body gives 0, 0, 0, 3, then 0, 0, 3, 233; the body follows from
    // HEADER_SIZE on.
    putBigEndian(frame.data(), static_cast<int32_t>(body.size()));
    putBigEndian(frame.data() + 4, pCode);
    std::copy(body.begin(), body.end(), frame.begin() + NetPacket::HEADER_SIZE);
    engine::Log::debug("SendAsync code {} body {} bytes", pCode, body.size());
    SendAsync(std::move(frame));
}

void TCPClient::SendAsync(std::vector<uint8_t> bytes) {
    std::lock_guard hold(lock_);
    if (!socketState) return;
    // One write on the wire at a time: two interleaved writes could mix their frames.
    sending_.push_back(std::make_shared<const std::vector<uint8_t>>(std::move(bytes)));
    // A single entry means nothing else is being written; otherwise onSent reaches this one in
    // turn.
    if (sending_.size() == 1) sendFront();
}

void TCPClient::sendFront() {
    const uint64_t connection = generation_;
    socket->send(sending_.front(),
                 [this, connection](const std::string& error) { onSent(connection, error); });
}

void TCPClient::onSent(uint64_t connection, const std::string& error) {
    std::lock_guard hold(lock_);
    if (connection != generation_ || !socketState) return;
    if (!error.empty()) {
        engine::Log::error("error == {}", error);
        Disconnect();
        return;
    }
    // The front entry stays until its write has finished, which is how SendAsync knows that a
    // write is under way.
    sending_.pop_front();
    if (!sending_.empty()) sendFront();
}

std::vector<NetPacket> TCPClient::GetPackets() {
    std::vector<NetPacket> packets;
    while (auto packet = packetQueue.Dequeue())
        packets.push_back(std::move(*packet));
    return packets;
}

bool TCPClient::GetSocketState() const {
    std::lock_guard hold(lock_);
    return socketState;
}

void TCPClient::Disconnect() {
    std::lock_guard hold(lock_);
    if (!socketState) return;
    dropSocket();
    // Holding lock_ keeps completions from queuing between the two steps, so ConnectDisconnect is
    // this connection's last event.
    packetQueue.Clear();
    packetQueue.Enqueue(NetPacket(PacketType::ConnectDisconnect));
}

void TCPClient::dropSocket() {
    if (socket) socket->close();
    socket.reset();
    // Raised here as well as in Connect: a first socket has 1, its drop makes 2 and the next
    // socket gets 3, so a completion holding 1 no longer matches.
    ++generation_;
    socketState = false;
    reading_.reset();
    sending_.clear();
}

}  // namespace game
