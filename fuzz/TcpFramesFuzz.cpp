// Any byte stream from a TCP peer: the client hands on exactly the frames the stream holds, in order,
// up to the first frame with a length outside its limit, and then one disconnect.
#include <arpa/inet.h>
#include <fuzzer/FuzzedDataProvider.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <thread>

#include "fuzz/FuzzCheck.h"
#include "game/net/TCPClient.h"

namespace {

constexpr int32_t kMaxBody = 4096;

struct Frame {
    int32_t code;
    std::vector<uint8_t> body;
};

int32_t bigEndian(const uint8_t* p) {
    return static_cast<int32_t>(uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3]);
}

// The frames a stream holds, read the way the wire format says.
std::vector<Frame> framesIn(const std::vector<uint8_t>& stream) {
    std::vector<Frame> frames;
    size_t at = 0;
    while (stream.size() - at >= 8) {
        const int32_t length = bigEndian(&stream[at]);
        if (length < 0 || length > kMaxBody || stream.size() - at - 8 < static_cast<size_t>(length)) break;
        const auto body = stream.begin() + static_cast<std::ptrdiff_t>(at + 8);
        frames.push_back({bigEndian(&stream[at + 4]), {body, body + length}});
        at += 8 + static_cast<size_t>(length);
    }
    return frames;
}

class Listener {
public:
    Listener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        FUZZ_CHECK(::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) == 0);
        FUZZ_CHECK(::listen(fd_, 4) == 0);
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    int port() const { return port_; }
    int accept() const {
        pollfd wait{fd_, POLLIN, 0};
        FUZZ_CHECK(::poll(&wait, 1, 10'000) == 1);
        const int connection = ::accept(fd_, nullptr, nullptr);
        const int on = 1;
        ::setsockopt(connection, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        return connection;
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Listener listener;
    FuzzedDataProvider input(data, size);
    // The stream goes out in pieces of a size the input picks, so frames split across reads.
    const size_t piece = input.ConsumeIntegralInRange<size_t>(1, 64);
    const std::vector<uint8_t> stream = input.ConsumeRemainingBytes<uint8_t>();
    const std::vector<Frame> expected = framesIn(stream);

    game::TCPClient client(kMaxBody);
    client.Connect("127.0.0.1", listener.port());
    const int peer = listener.accept();
    FUZZ_CHECK(peer >= 0);

    std::vector<game::NetPacket> events;
    auto take = [&] {
        for (auto& packet : client.GetPackets())
            events.push_back(std::move(packet));
    };
    // A close drops what was not taken yet, the connection's own event too: take that one first.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (events.empty() && std::chrono::steady_clock::now() < deadline) {
        take();
        std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
    for (size_t at = 0; at < stream.size(); at += piece) {
        const size_t n = std::min(piece, stream.size() - at);
        if (::send(peer, stream.data() + at, n, MSG_NOSIGNAL) != static_cast<ssize_t>(n)) break;
        take();
    }
    ::close(peer);
    while ((events.empty() || events.back().packetType != game::PacketType::ConnectDisconnect) &&
           std::chrono::steady_clock::now() < deadline) {
        take();
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }

    FUZZ_CHECK(!events.empty() && events.front().packetType == game::PacketType::ConnectSuccess);
    FUZZ_CHECK(events.back().packetType == game::PacketType::ConnectDisconnect);
    // Packets queued but not yet taken when the connection closed are dropped, so what came is a
    // prefix of the frames, in order and unaltered.
    const size_t packets = events.size() - 2;
    FUZZ_CHECK(packets <= expected.size());
    for (size_t i = 0; i < packets; ++i) {
        const game::NetPacket& packet = events[i + 1];
        FUZZ_CHECK(packet.packetType == game::PacketType::TcpPacket);
        FUZZ_CHECK(packet.protoCode == expected[i].code);
        FUZZ_CHECK(packet.PacketBodyBytes == expected[i].body);
    }
    FUZZ_CHECK(!client.GetSocketState());
    return 0;
}
