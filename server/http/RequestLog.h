#pragma once

#include <boost/asio/io_context.hpp>

#include <chrono>
#include <string>
#include <string_view>

#include "server/http/Metrics.h"

namespace server {

// The request lines of one event loop (method, path, status, time; never a header), written to
// stderr together once the loop has run what was ready: one write for a turn of the loop rather
// than one per request. Used only from its loop's thread.
class RequestLog {
public:
    using Clock = std::chrono::steady_clock;

    // Every request logged is counted in `metrics` too.
    RequestLog(boost::asio::io_context& loop, Metrics& metrics) : loop_(loop), metrics_(metrics) {}
    ~RequestLog() { flush(); }
    RequestLog(const RequestLog&) = delete;
    RequestLog& operator=(const RequestLog&) = delete;

    void add(std::string_view method, std::string_view path, int status, Clock::time_point start);

private:
    void flush() noexcept;

    boost::asio::io_context& loop_;
    Metrics& metrics_;
    std::string pending_;
};

}  // namespace server
