#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace game::testing {

// The other end of a TCP client under test: listens on a free loopback port, accepts one connection
// and writes and reads raw bytes on it, each wait bounded so that a broken client fails the test
// instead of hanging it.
class LoopbackPeer {
public:
    LoopbackPeer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), size);
        ::listen(listener_, 4);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
    }
    ~LoopbackPeer() {
        close();
        ::close(listener_);
    }
    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;

    int port() const { return port_; }

    bool accept() {
        if (!ready(listener_)) return false;
        connection_ = ::accept(listener_, nullptr, nullptr);
        const int on = 1;
        ::setsockopt(connection_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);  // every write its own segment
        return connection_ >= 0;
    }
    bool send(const std::vector<uint8_t>& bytes) {
        size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n = ::send(connection_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<size_t>(n);
        }
        return true;
    }
    // Exactly `count` bytes, or none when the connection ended or stayed silent first.
    std::optional<std::vector<uint8_t>> receive(size_t count) {
        std::vector<uint8_t> bytes(count);
        size_t got = 0;
        while (got < count) {
            if (!ready(connection_)) return std::nullopt;
            const ssize_t n = ::recv(connection_, bytes.data() + got, count - got, 0);
            if (n <= 0) return std::nullopt;
            got += static_cast<size_t>(n);
        }
        return bytes;
    }
    // Whether the client closed its end (a read sees the end of the stream).
    bool seesEnd() {
        uint8_t byte = 0;
        return ready(connection_) && ::recv(connection_, &byte, 1, 0) == 0;
    }
    void close() {
        if (connection_ >= 0) ::close(connection_);
        connection_ = -1;
    }

private:
    static bool ready(int fd) {
        pollfd wait{fd, POLLIN, 0};
        return ::poll(&wait, 1, 10'000) == 1;
    }

    int listener_ = -1;
    int connection_ = -1;
    int port_ = 0;
};

// A frame as the wire carries it: the length and the code big-endian, then the body.
inline std::vector<uint8_t> frame(int32_t length, int32_t code, const std::vector<uint8_t>& body) {
    std::vector<uint8_t> bytes;
    for (int32_t value : {length, code}) {
        const auto bits = static_cast<uint32_t>(value);
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<uint8_t>(bits >> shift));
    }
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}
inline std::vector<uint8_t> frame(int32_t code, const std::vector<uint8_t>& body) {
    return frame(static_cast<int32_t>(body.size()), code, body);
}

}  // namespace game::testing
