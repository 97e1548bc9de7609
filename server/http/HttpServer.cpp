#include "server/http/HttpServer.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <thread>
#include <vector>

#include "server/http/HttpSession.h"

namespace server {
namespace {

namespace net = boost::asio;
using boost::system::error_code;
using net::ip::tcp;

// After a failed accept (out of descriptors), a pause before the next try instead of a busy loop.
constexpr std::chrono::milliseconds kAcceptRetry{50};

}  // namespace

// Declared in the order they may be destroyed in reverse: the sockets and the coroutines that hold
// them go with the event loops, before what they refer to.
struct HttpServer::State {
    State(GameService& service, ListenOptions o)
        : options(std::move(o)),
          router(service, options.prefix, options.updatesDir),
          limits(options.maxConnections, options.maxConnectionsPerAddress),
          tls(net::ssl::context::tls_server),
          workers(static_cast<size_t>(options.threads)),
          shared{options, router, workers, nullptr},
          acceptor(io) {
        // One event loop per I/O thread, each with its own connections: the threads never contend
        // for one loop's queue.
        logs.push_back(std::make_unique<RequestLog>(io));
        for (int i = 1; i < options.ioThreads; ++i) {
            loops.push_back(std::make_unique<net::io_context>(1));
            logs.push_back(std::make_unique<RequestLog>(*loops.back()));
        }
    }

    // The loop the next connection is served on, in turn, and that loop's log.
    std::pair<net::io_context&, RequestLog&> nextLoop() {
        const size_t turn = nextTurn++ % (loops.size() + 1);
        return {turn == 0 ? io : *loops[turn - 1], *logs[turn]};
    }

    net::awaitable<void> acceptLoop() {
        for (;;) {
            error_code ec;
            auto [loop, log] = nextLoop();
            tcp::socket socket =
                co_await acceptor.async_accept(loop, net::redirect_error(net::use_awaitable, ec));
            if (ec == net::error::operation_aborted) co_return;
            if (ec) {
                net::steady_timer pause(io, kAcceptRetry);
                co_await pause.async_wait(net::redirect_error(net::use_awaitable, ec));
                continue;
            }
            const auto peer = socket.remote_endpoint(ec);
            auto ticket = ec ? std::nullopt : limits.admit(peer.address().to_string());
            if (!ticket) {  // over a cap: the connection is closed at once
                socket.close(ec);
                continue;
            }
            auto executor = socket.get_executor();
            net::co_spawn(executor, serveConnection(std::move(socket), std::move(*ticket), shared, log),
                          net::detached);
        }
    }

    ListenOptions options;
    RequestRouter router;
    ConnectionLimits limits;
    net::ssl::context tls;
    net::thread_pool workers;
    SessionShared shared;
    // Before the loops: the coroutines that write to them go first.
    std::vector<std::unique_ptr<RequestLog>> logs;  // one per loop, `io`'s first
    // After `io`: a connection being accepted on `io` may already belong to one of them.
    std::vector<std::unique_ptr<net::io_context>> loops;  // the other I/O threads'
    net::io_context io{1};
    size_t nextTurn = 0;
    tcp::acceptor acceptor;
};

HttpServer::HttpServer(GameService& service, ListenOptions options)
    : state_(std::make_unique<State>(service, std::move(options))) {}

HttpServer::~HttpServer() = default;

int HttpServer::bind(std::string& error) {
    State& s = *state_;
    if (!s.options.tlsCert.empty() && !s.options.tlsKey.empty()) {
        error_code ec;
        s.tls.use_certificate_chain_file(s.options.tlsCert, ec);
        if (!ec) s.tls.use_private_key_file(s.options.tlsKey, net::ssl::context::pem, ec);
        if (ec) {
            error = "the TLS certificate or key could not be loaded";
            return -1;
        }
        s.shared.tls = &s.tls;
    }
    error_code ec;
    const auto address = net::ip::make_address(s.options.host, ec);
    if (!ec) s.acceptor.open(address.is_v6() ? tcp::v6() : tcp::v4(), ec);
    if (!ec) s.acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec) s.acceptor.bind({address, static_cast<unsigned short>(s.options.port)}, ec);
    if (!ec) s.acceptor.listen(net::socket_base::max_listen_connections, ec);
    if (ec) {
        error = "cannot listen on " + s.options.host + ":" + std::to_string(s.options.port);
        return -1;
    }
    return s.acceptor.local_endpoint().port();
}

bool HttpServer::run() {
    State& s = *state_;
    if (!s.acceptor.is_open()) return false;
    net::co_spawn(s.io, s.acceptLoop(), net::detached);
    std::vector<std::thread> threads;
    for (auto& loop : s.loops) {
        threads.emplace_back([&loop] {
            auto busy = net::make_work_guard(*loop);  // serves connections that come later
            loop->run();
        });
    }
    s.io.run();
    for (auto& loop : s.loops)
        loop->stop();
    for (auto& t : threads)
        t.join();
    // Requests still at the database finish; their replies are dropped with the io_context.
    s.workers.join();
    return true;
}

void HttpServer::stop() {
    state_->io.stop();  // run() then stops the other loops
}

}  // namespace server
