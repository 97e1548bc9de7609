/*
 * Serves the HTTP requests of one connection, one after another, over plain TCP or TLS.
 * serveConnection sets up the stream and runs the request loop, a template shared by both kinds.
 * Each round reads a head and then a body under separate deadlines, gets a reply from the CORS
 * policy or the router, writes it and logs it. The read buffer outlives the rounds, so bytes of a
 * pipelined request carry over to the next one. Everything runs as one coroutine on the
 * connection's loop, except answers that may wait, which go to the worker pool.
 */
#include "server/http/HttpSession.h"

#include <boost/asio/post.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include <chrono>

#include "server/http/Offload.h"

namespace server {
namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using boost::system::error_code;
using SteadyClock = RequestLog::Clock;

constexpr size_t kHeaderLimit = 16 * 1024;
// When a connection ends, unread input is drained for at most this time and up to about
// kLingerBytes (1 MiB), whichever comes first, so a client that never stops sending cannot hold it
// open.
constexpr std::chrono::seconds kLingerTime{2};
constexpr size_t kLingerBytes = 1 << 20;

std::string_view view(beast::string_view text) {
    return {text.data(), text.size()};
}

auto redirect(error_code& ec) {
    return net::redirect_error(net::use_awaitable, ec);
}

// Timeouts and the raw socket live in the tcp_stream, which under TLS is the inner layer; these
// overloads let the templates below reach it either way.
beast::tcp_stream& socketOf(beast::tcp_stream& stream) {
    return stream;
}
beast::tcp_stream& socketOf(beast::ssl_stream<beast::tcp_stream>& stream) {
    return stream.next_layer();
}

// Ends the connection so that a reply just written still reaches a client that is still sending
// (closing with unread input would reset the connection and could lose the reply).
net::awaitable<void> closeAfterReply(beast::tcp_stream& stream) {
    error_code ec;
    // Closes the sending side alone: the client sees the end of the reply while its remaining
    // input can still be read.
    stream.socket().shutdown(net::ip::tcp::socket::shutdown_send, ec);
    // One deadline for the whole drain, as the loop does not renew it.
    stream.expires_after(kLingerTime);
    char sink[4096];
    for (size_t drained = 0; !ec && drained < kLingerBytes;)
        drained += co_await stream.async_read_some(net::buffer(sink), redirect(ec));
    stream.socket().close(ec);
}
net::awaitable<void> closeAfterReply(beast::ssl_stream<beast::tcp_stream>& stream) {
    error_code ec;
    stream.next_layer().expires_after(kLingerTime);
    // Sends the TLS close notice and waits for the client's, within the deadline set above.
    co_await stream.async_shutdown(redirect(ec));
    stream.next_layer().socket().close(ec);
}

template <typename Stream>
net::awaitable<error_code> writeReply(Stream& stream, unsigned version, HttpReply reply, bool keepAlive,
                                      const ListenOptions& options) {
    http::response<http::string_body> res{static_cast<http::status>(reply.status), version};
    res.set(http::field::content_type, reply.contentType);
    for (const auto& [name, value] : reply.headers)
        res.set(name, value);
    res.keep_alive(keepAlive);
    res.body() = std::move(reply.body);
    // Sets Content-Length from the body, so it must come after the body is in place.
    res.prepare_payload();
    error_code ec;
    socketOf(stream).expires_after(options.bodyTimeout);
    co_await http::async_write(stream, res, redirect(ec));
    co_return ec;
}

// A request that cannot be served: its error envelope, then the connection ends.
template <typename Stream>
net::awaitable<void> refuseAndClose(Stream& stream, unsigned version, int status, std::string_view method,
                                    std::string_view path, SteadyClock::time_point start,
                                    const ListenOptions& options, RequestLog& log) {
    HttpReply refusal;
    refusal.status = status;
    refusal.body = RequestRouter::refusal(status);
    // Written with keep-alive off, since after a parse error the start of the next request cannot
    // be found. The refusal is logged even if the write fails, but lingering makes sense only when
    // a reply went out.
    const error_code ec = co_await writeReply(stream, version, std::move(refusal), false, options);
    log.add(method, path, status, start);
    if (!ec) co_await closeAfterReply(stream);
}

// Maps the parser's limits to their own statuses, 413 for the body and 431 for the head; other
// parse errors are a plain 400.
int statusForParseError(const error_code& ec) {
    if (ec == http::error::body_limit) return 413;
    if (ec == http::error::header_limit) return 431;
    return 400;
}

// Errors that mean the client has left, went silent too long or the operation was cancelled.
// Nobody is waiting for an answer then, so the connection ends without a reply or a log line.
bool endsQuietly(const error_code& ec) {
    return ec == beast::error::timeout || ec == http::error::end_of_stream || ec == net::error::eof ||
           ec == net::error::connection_reset || ec == net::error::operation_aborted ||
           ec == net::ssl::error::stream_truncated;
}

// Handles requests until the client closes, an error occurs or a request asks not to keep the
// connection.
template <typename Stream>
net::awaitable<void> serveRequests(Stream& stream, SessionShared& shared, RequestLog& log) {
    const ListenOptions& options = shared.options;
    beast::flat_buffer buffer;
    error_code peerError;
    const auto endpoint = socketOf(stream).socket().remote_endpoint(peerError);
    const std::string peer = peerError ? std::string() : endpoint.address().to_string();
    for (;;) {
        error_code ec;
        if (buffer.size() == 0) {  // idle: a pipelined request would be waiting in the buffer
            socketOf(stream).expires_after(options.idleTimeout);
            // Waiting for the first bytes apart from the head lets the idle timeout cover the
            // pause between requests, while the head timeout and the logged time start only once a
            // request has begun.
            const size_t n = co_await stream.async_read_some(buffer.prepare(4096), redirect(ec));
            if (ec) co_return;
            buffer.commit(n);
        }
        const auto start = SteadyClock::now();
        // A parser serves a single message, so each round needs a new one with its limits set
        // before reading.
        http::request_parser<http::string_body> parser;
        parser.header_limit(kHeaderLimit);
        parser.body_limit(options.maxBodyBytes);
        socketOf(stream).expires_after(options.headTimeout);
        co_await http::async_read_header(stream, buffer, parser, redirect(ec));
        if (ec) {
            if (!endsQuietly(ec))
                co_await refuseAndClose(stream, 11, statusForParseError(ec), "", "", start, options, log);
            co_return;
        }
        auto& req = parser.get();
        const std::string method(req.method_string()), target(req.target());
        // Without the query, "/a?x=1" is logged as "/a"; with no '?' the whole target is kept.
        const std::string path = target.substr(0, target.find('?'));
        // A request without a body is complete after its head and skips this block.
        if (!parser.is_done()) {
            // Such a client holds its body back until told to go on, so the interim reply must be
            // sent before the body is read.
            if (beast::iequals(req[http::field::expect], "100-continue")) {
                static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
                socketOf(stream).expires_after(options.bodyTimeout);
                co_await net::async_write(stream, net::buffer(kContinue), redirect(ec));
                if (ec) co_return;
            }
            socketOf(stream).expires_after(options.bodyTimeout);
            co_await http::async_read(stream, buffer, parser, redirect(ec));
            if (ec) {
                if (!endsQuietly(ec))
                    co_await refuseAndClose(stream, req.version(), statusForParseError(ec), method, path,
                                            start, options, log);
                co_return;
            }
        }
        const bool keepAlive = req.keep_alive();
        // Built from strings and header fields that live in this coroutine's frame. They stay
        // valid while a worker uses them, because the coroutine is suspended until offload()
        // returns.
        const RawRequest raw{method,
                             target,
                             view(req[http::field::content_type]),
                             view(req[http::field::authorization]),
                             view(req[http::field::if_none_match]),
                             req.body(),
                             peer};
        // Reads that need not wait are answered here, saving two thread hand-offs; whatever
        // would wait for the database or the disk goes to the workers, so that this loop's other
        // connections are never held.
        const std::string_view origin = view(req[http::field::origin]);
        // Tried in order, from cheapest to dearest: a preflight never reaches the router, and a
        // worker is used only when answerAtOnce() gives nothing. After the third step `reply`
        // holds a value.
        std::optional<HttpReply> reply =
            options.cors.preflight(method, origin, view(req[http::field::access_control_request_method]));
        if (!reply) reply = shared.router.answerAtOnce(raw);
        if (!reply) reply = co_await offload(shared.workers, [&] { return shared.router.answer(raw); });
        options.cors.admit(*reply, origin);
        // Status and path are copied out because the reply is moved into writeReply() before the
        // log line is made.
        const int status = reply->status;
        const std::string loggedPath = reply->path;
        ec = co_await writeReply(stream, req.version(), std::move(*reply), keepAlive, options);
        // Logged before the error check, so a request whose reply could not be delivered still
        // gets its line, with the write included in its time.
        log.add(method, loggedPath, status, start);
        if (ec) co_return;
        if (!keepAlive) {
            co_await closeAfterReply(stream);
            co_return;
        }
    }
}

}  // namespace

net::awaitable<void> serveConnection(net::ip::tcp::socket socket, ConnectionLimits::Ticket ticket,
                                     SessionShared& shared, RequestLog& log) {
    (void)ticket;  // held until the connection ends
    error_code ec;
    socket.set_option(net::ip::tcp::no_delay(true), ec);  // replies are small: never wait for an ACK
    if (shared.tls == nullptr) {
        beast::tcp_stream stream(std::move(socket));
        co_await serveRequests(stream, shared, log);
        stream.socket().close(ec);
        co_return;
    }
    beast::ssl_stream<beast::tcp_stream> stream(std::move(socket), *shared.tls);
    // The handshake gets the head's time limit, so a client that connects and stays silent is
    // dropped. A failed handshake ends in a close with no HTTP reply.
    stream.next_layer().expires_after(shared.options.headTimeout);
    co_await stream.async_handshake(net::ssl::stream_base::server, redirect(ec));
    if (!ec) co_await serveRequests(stream, shared, log);
    // The socket may be closed already by closeAfterReply(); the error code overload keeps a
    // second close from throwing.
    stream.next_layer().socket().close(ec);
}

}  // namespace server
