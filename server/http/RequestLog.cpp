#include "server/http/RequestLog.h"

#include <unistd.h>

#include <boost/asio/post.hpp>

#include <cerrno>
#include <cstdio>

namespace server {
namespace {

// The request's own text, with control characters escaped: a path may carry a decoded line break
// that would otherwise forge a log line.
void appendLoggable(std::string& out, std::string_view text) {
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7F) {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
}

}  // namespace

void RequestLog::add(std::string_view method, std::string_view path, int status, Clock::time_point start) {
    const bool first = pending_.empty();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    metrics_.countRequest(path, status, ms / 1000);
    pending_ += "request method=";
    appendLoggable(pending_, method);
    pending_ += " path=";
    appendLoggable(pending_, path);
    char tail[64];
    std::snprintf(tail, sizeof tail, " status=%d ms=%.3f\n", status, ms);
    pending_ += tail;
    // Runs after the handlers already waiting in the loop, so their lines go out with this one.
    if (first) boost::asio::post(loop_, [this] { flush(); });
}

void RequestLog::flush() noexcept {
    for (size_t written = 0; written < pending_.size();) {
        const ssize_t n = ::write(STDERR_FILENO, pending_.data() + written, pending_.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // nowhere to log to: the lines are dropped, the requests are not
        written += static_cast<size_t>(n);
    }
    pending_.clear();
}

}  // namespace server
