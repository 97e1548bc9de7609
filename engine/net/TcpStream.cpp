/*
 * Wraps Boost.Asio sockets so that connecting, reading and writing return at once and report
 * through callbacks. A TcpCompletionThread owns the io_context and the one thread that runs it;
 * each TcpStream opens its socket on that context, so its callbacks run on that thread.
 */
#include "engine/net/TcpStream.h"

#include <utility>  // Boost 1.74's Asio uses std::exchange without it

#include <boost/asio/connect.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>

#include <thread>

namespace engine {

namespace asio = boost::asio;
using boost::system::error_code;

struct TcpCompletionThread::Impl {
    asio::io_context io{1};
    // Without this guard run() would return as soon as no operation was pending, and the thread
    // would end before the first connect.
    asio::executor_work_guard<asio::io_context::executor_type> busy = asio::make_work_guard(io);
    // Declared last: the thread uses io as soon as it starts.
    std::thread thread{[this] { io.run(); }};
};

TcpCompletionThread::TcpCompletionThread() : impl_(std::make_unique<Impl>()) {}

TcpCompletionThread::~TcpCompletionThread() {
    stop();
}

void TcpCompletionThread::stop() {
    // Makes a second call do nothing, as when the destructor follows an explicit stop().
    if (!impl_->thread.joinable()) return;
    impl_->busy.reset();
    impl_->io.stop();
    impl_->thread.join();
}

struct TcpStream::Impl {
    explicit Impl(asio::io_context& io) : socket(io) {}
    asio::ip::tcp::socket socket;
};

TcpStream::TcpStream(TcpCompletionThread& thread) : impl_(std::make_unique<Impl>(thread.impl_->io)) {}

TcpStream::~TcpStream() {
    close();
}

std::string TcpStream::connect(const std::string& address, uint16_t port, Done done) {
    error_code ec;
    const auto ip = asio::ip::make_address_v4(address, ec);
    if (ec) return "not an IPv4 address: " + address;
    impl_->socket.open(asio::ip::tcp::v4(), ec);
    if (ec) return ec.message();
    // Each handler holds the callback and no pointer to the stream, so the callback may destroy
    // the stream. When connect() returns a reason instead, `done` is not called.
    impl_->socket.async_connect({ip, port}, [done = std::move(done)](const error_code& result) {
        done(result ? result.message() : std::string());
    });
    return {};
}

void TcpStream::receive(std::span<uint8_t> into, Received done) {
    impl_->socket.async_read_some(asio::buffer(into.data(), into.size()),
                                  [done = std::move(done)](const error_code& result, size_t bytes) {
                                      // The peer's orderly close arrives as an error code; it is
                                      // turned into an empty error with 0 bytes.
                                      if (result == asio::error::eof) {
                                          done({}, 0);
                                      } else {
                                          done(result ? result.message() : std::string(), bytes);
                                      }
                                  });
}

void TcpStream::send(std::shared_ptr<const std::vector<uint8_t>> bytes, Done done) {
    // Taken before `bytes` is moved into the handler. The buffer points at the vector's storage,
    // which the handler's shared_ptr keeps alive until the write ends.
    const auto buffer = asio::buffer(*bytes);
    asio::async_write(impl_->socket, buffer,
                      [bytes = std::move(bytes), done = std::move(done)](const error_code& result, size_t) {
                          done(result ? result.message() : std::string());
                      });
}

void TcpStream::close() {
    error_code ec;
    // Using the error_code forms keeps this from throwing on a socket that is already closed or
    // was not opened, as the destructor may find it.
    impl_->socket.shutdown(asio::ip::tcp::socket::shutdown_both, ec);
    impl_->socket.close(ec);
}

}  // namespace engine
