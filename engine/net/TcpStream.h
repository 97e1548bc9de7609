#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

// The thread on which the completions of TCP streams run, one at a time, in the order they occur.
class TcpCompletionThread {
public:
    TcpCompletionThread();
    ~TcpCompletionThread();
    TcpCompletionThread(const TcpCompletionThread&) = delete;
    TcpCompletionThread& operator=(const TcpCompletionThread&) = delete;

    // Waits for a completion running now and ends the thread; none runs after it returns. Call it
    // from another thread, before the streams made on it go.
    void stop();

private:
    friend class TcpStream;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// One IPv4 TCP connection whose operations complete on a TcpCompletionThread. A stream is not safe
// to call from two threads at once: its owner serialises the calls, its completions' included. A
// completion may destroy the stream; operations still pending then complete with an error.
class TcpStream {
public:
    using Done = std::function<void(const std::string& error)>;  // error empty: success
    using Received = std::function<void(const std::string& error, size_t bytes)>;

    explicit TcpStream(TcpCompletionThread& thread);
    ~TcpStream();
    TcpStream(const TcpStream&) = delete;
    TcpStream& operator=(const TcpStream&) = delete;

    // Begins connecting to an IPv4 address ("127.0.0.1"); why it could not begin, or "".
    std::string connect(const std::string& address, uint16_t port, Done done);
    // Up to into.size() bytes into `into`, which must stay valid until `done`; 0 bytes without an
    // error: the peer closed the connection.
    void receive(std::span<uint8_t> into, Received done);
    // Every byte of `bytes`.
    void send(std::shared_ptr<const std::vector<uint8_t>> bytes, Done done);
    // Shuts both directions down (a failure is of no matter then) and closes.
    void close();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
