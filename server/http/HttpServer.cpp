/*
 * Accepts client connections and spreads them over several single-threaded event loops, while a
 * separate thread pool does the work that may block. The main loop runs on the thread that calls
 * run() and also does all the accepting, for clients and for the optional metrics port. Each
 * accepted socket is tied to one loop and handed to serveConnection together with that loop's log
 * and a ticket counting against the connection caps. bind() must succeed before run(), which
 * returns once stop() has ended the main loop and the other threads have been joined.
 */
#include "server/http/HttpServer.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <thread>
#include <vector>

#include "server/http/HttpSession.h"
#include "server/http/Offload.h"

namespace server {
namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using boost::system::error_code;
using net::ip::tcp;

// After a failed accept (out of descriptors), a pause before the next try instead of a busy loop.
constexpr std::chrono::milliseconds kAcceptRetry{50};
// A scraper has this long to send its request and take the page.
constexpr std::chrono::seconds kMetricsTimeout{10};

// Each step runs only while `ec` is clear, so the first failure skips the rest and is the one
// reported. `host` must be a numeric IPv4 or IPv6 address, since make_address resolves no names.
// reuse_address has to be set before bind to have an effect on it.
bool listen(tcp::acceptor& acceptor, const std::string& host, int port, std::string& error) {
    error_code ec;
    const auto address = net::ip::make_address(host, ec);
    if (!ec) acceptor.open(address.is_v6() ? tcp::v6() : tcp::v4(), ec);
    if (!ec) acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec) acceptor.bind({address, static_cast<unsigned short>(port)}, ec);
    if (!ec) acceptor.listen(net::socket_base::max_listen_connections, ec);
    if (ec) error = "cannot listen on " + host + ":" + std::to_string(port);
    return !ec;
}

}  // namespace

// Declared in the order they may be destroyed in reverse: the sockets and the coroutines that hold
// them go with the event loops, before what they refer to.
struct HttpServer::State {
    // Members are initialized in the order of their declaration, so `options` is filled first and
    // the others read the member, not the moved-from `o`. `shared` keeps references to members
    // declared above it, and its TLS pointer stays null until bind() has loaded a certificate.
    State(GameService& service, ListenOptions o)
        : options(std::move(o)),
          service(service),
          metrics(options.prefix, routePaths()),
          router(service, options.prefix, options.updatesDir),
          limits(options.maxConnections, options.maxConnectionsPerAddress),
          tls(net::ssl::context::tls_server),
          workers(static_cast<size_t>(options.threads)),
          shared{options, router, workers, nullptr},
          acceptor(io),
          metricsAcceptor(io) {
        // One event loop per I/O thread, each with its own connections: the threads never contend
        // for one loop's queue.
        logs.push_back(std::make_unique<RequestLog>(io, metrics));
        // Counting starts at 1 because `io` is itself the first loop: with ioThreads = 4 this
        // makes three more. logs[0] belongs to `io` and logs[i] to loops[i - 1], a pairing
        // nextLoop() relies on.
        for (int i = 1; i < options.ioThreads; ++i) {
            loops.push_back(std::make_unique<net::io_context>(1));
            logs.push_back(std::make_unique<RequestLog>(*loops.back(), metrics));
        }
    }

    static std::vector<std::string_view> routePaths() {
        std::vector<std::string_view> paths;
        for (const Route& route : routeTable())
            paths.push_back(route.path);
        return paths;
    }

    // The metrics page: built on a worker, since the ledger's totals are read from the database.
    net::awaitable<void> serveMetrics(tcp::socket socket) {
        beast::tcp_stream stream(std::move(socket));
        beast::flat_buffer buffer;
        http::request<http::empty_body> req;
        error_code ec;
        // Set once, this deadline spans reading the request and writing the page, not each step
        // apart.
        stream.expires_after(kMetricsTimeout);
        co_await http::async_read(stream, buffer, req, net::redirect_error(net::use_awaitable, ec));
        if (ec) co_return;
        http::response<http::string_body> res{http::status::ok, req.version()};
        if (req.method() == http::verb::get && req.target() == "/metrics") {
            res.set(http::field::content_type, "text/plain; version=0.0.4; charset=utf-8");
            // The coroutine is suspended while a worker builds the page, so the main loop goes on
            // accepting connections meanwhile.
            res.body() = co_await offload(workers, [this] { return metricsPage(); });
        } else {
            res.result(http::status::not_found);
            res.set(http::field::content_type, "text/plain; charset=utf-8");
            res.body() = "only GET /metrics is served here\n";
        }
        // One request per connection: the header tells the scraper so, and the socket is shut down
        // after the write.
        res.keep_alive(false);
        res.prepare_payload();
        co_await http::async_write(stream, res, net::redirect_error(net::use_awaitable, ec));
        stream.socket().shutdown(tcp::socket::shutdown_both, ec);
    }

    // Builds the page in Prometheus' text format, where the samples of one metric must stand
    // together under its HELP and TYPE lines. It runs on a worker thread, at the same time as the
    // event loops, so whatever it reads here must bear being read from another thread.
    std::string metricsPage() {
        std::string page;
        metrics.render(page);
        page +=
            "# HELP gameserver_open_connections Client connections open now.\n"
            "# TYPE gameserver_open_connections gauge\n"
            "gameserver_open_connections " +
            std::to_string(limits.open()) + "\n";
        const auto db = service.databaseStats();
        page +=
            "# HELP gameserver_database_seconds_total Time inside database transactions.\n"
            "# TYPE gameserver_database_seconds_total counter\n"
            "gameserver_database_seconds_total " +
            std::to_string(db.seconds) +
            "\n"
            "# HELP gameserver_database_transactions_total Transactions begun, and those the database "
            "could not serve in time.\n"
            "# TYPE gameserver_database_transactions_total counter\n"
            "gameserver_database_transactions_total " +
            std::to_string(db.transactions) +
            "\ngameserver_database_transactions_total{outcome=\"unavailable\"} " +
            std::to_string(db.unavailable) + "\n";
        // Without totals the ledger metrics are left out, and the rest of the page is still
        // served. The list is walked twice so that each metric's samples stay in one group.
        if (auto totals = service.ledgerTotals()) {
            page +=
                "# HELP gameserver_ledger_gold Gold of all ledger rows, by reason (negative: spent).\n"
                "# TYPE gameserver_ledger_gold gauge\n";
            for (const auto& t : *totals)
                page += "gameserver_ledger_gold{reason=\"" + Metrics::labelValue(t.reason) + "\"} " +
                        std::to_string(t.gold) + "\n";
            page +=
                "# HELP gameserver_ledger_changes Ledger rows, by reason.\n"
                "# TYPE gameserver_ledger_changes gauge\n";
            for (const auto& t : *totals)
                page += "gameserver_ledger_changes{reason=\"" + Metrics::labelValue(t.reason) + "\"} " +
                        std::to_string(t.changes) + "\n";
        }
        return page;
    }

    net::awaitable<void> metricsLoop() {
        for (;;) {
            error_code ec;
            tcp::socket socket =
                co_await metricsAcceptor.async_accept(net::redirect_error(net::use_awaitable, ec));
            // An aborted accept means the acceptor was closed, so the loop ends; other errors are
            // retried after a pause.
            if (ec == net::error::operation_aborted) co_return;
            if (ec) {
                net::steady_timer pause(io, kAcceptRetry);
                co_await pause.async_wait(net::redirect_error(net::use_awaitable, ec));
                continue;
            }
            net::co_spawn(io, serveMetrics(std::move(socket)), net::detached);
        }
    }

    // The loop the next connection is served on, in turn, and that loop's log.
    std::pair<net::io_context&, RequestLog&> nextLoop() {
        // With three extra loops the turns go 0, 1, 2, 3, 0: turn 0 is `io`, turn 2 is loops[1],
        // and the log has the same index as the turn. The modulus is never zero, as `io` always
        // counts.
        const size_t turn = nextTurn++ % (loops.size() + 1);
        return {turn == 0 ? io : *loops[turn - 1], *logs[turn]};
    }

    net::awaitable<void> acceptLoop() {
        for (;;) {
            error_code ec;
            auto [loop, log] = nextLoop();
            // The socket is created on the chosen loop although the accept itself completes on
            // `io`, so its later reads and writes are handled by that loop's thread.
            tcp::socket socket =
                co_await acceptor.async_accept(loop, net::redirect_error(net::use_awaitable, ec));
            if (ec == net::error::operation_aborted) co_return;
            if (ec) {
                net::steady_timer pause(io, kAcceptRetry);
                co_await pause.async_wait(net::redirect_error(net::use_awaitable, ec));
                continue;
            }
            // The peer may be gone already, and then there is no address to count against the
            // per-address cap; such a connection is closed like one over a cap.
            const auto peer = socket.remote_endpoint(ec);
            auto ticket = ec ? std::nullopt : limits.admit(peer.address().to_string());
            if (!ticket) {  // over a cap: the connection is closed at once
                socket.close(ec);
                continue;
            }
            // Taken before the socket is moved away in the next call. Spawning on this executor
            // runs the whole connection on its own loop, where its log belongs.
            auto executor = socket.get_executor();
            net::co_spawn(executor, serveConnection(std::move(socket), std::move(*ticket), shared, log),
                          net::detached);
        }
    }

    ListenOptions options;
    GameService& service;
    Metrics metrics;
    RequestRouter router;
    ConnectionLimits limits;
    net::ssl::context tls;
    // Outlives the loops, since coroutines that hand it work are destroyed with them.
    net::thread_pool workers;
    SessionShared shared;
    // Before the loops: the coroutines that write to them go first.
    std::vector<std::unique_ptr<RequestLog>> logs;  // one per loop, `io`'s first
    // After `io`: a connection being accepted on `io` may already belong to one of them.
    std::vector<std::unique_ptr<net::io_context>> loops;  // the other I/O threads'
    // Run by the one thread that called run(), as the concurrency hint of 1 tells Asio.
    net::io_context io{1};
    // Touched by acceptLoop() alone, which runs on `io`, so it needs no lock.
    size_t nextTurn = 0;
    // Both acceptors are bound to `io` and so must be declared after it.
    tcp::acceptor acceptor;
    tcp::acceptor metricsAcceptor;
};

HttpServer::HttpServer(GameService& service, ListenOptions options)
    : state_(std::make_unique<State>(service, std::move(options))) {}

// Defined here, where State is complete, because unique_ptr must see the whole type to delete it.
HttpServer::~HttpServer() = default;

int HttpServer::bind(std::string& error) {
    State& s = *state_;
    // The certificate is loaded before a port is opened, so a bad file fails without a client ever
    // having connected.
    if (!s.options.tlsCert.empty() && !s.options.tlsKey.empty()) {
        error_code ec;
        s.tls.use_certificate_chain_file(s.options.tlsCert, ec);
        if (!ec) s.tls.use_private_key_file(s.options.tlsKey, net::ssl::context::pem, ec);
        if (ec) {
            error = "the TLS certificate or key could not be loaded";
            return -1;
        }
        // This pointer is what makes serveConnection start with a TLS handshake.
        s.shared.tls = &s.tls;
    }
    if (!listen(s.acceptor, s.options.host, s.options.port, error)) return -1;
    if (s.options.metricsPort >= 0 &&
        !listen(s.metricsAcceptor, s.options.metricsHost, s.options.metricsPort, error)) {
        // Both ports or none: with the client acceptor closed, a later run() returns false.
        s.acceptor.close();
        return -1;
    }
    // Asks the socket instead of returning the option, since port 0 lets the system choose.
    return s.acceptor.local_endpoint().port();
}

int HttpServer::metricsPort() const {
    error_code ec;
    return state_->metricsAcceptor.is_open() ? state_->metricsAcceptor.local_endpoint(ec).port() : -1;
}

bool HttpServer::run() {
    State& s = *state_;
    if (!s.acceptor.is_open()) return false;
    // This only queues the coroutine; it starts when io.run() is called below.
    net::co_spawn(s.io, s.acceptLoop(), net::detached);
    if (s.metricsAcceptor.is_open()) net::co_spawn(s.io, s.metricsLoop(), net::detached);
    std::vector<std::thread> threads;
    for (auto& loop : s.loops) {
        // Capturing `loop` by reference holds because `loops` is not changed after construction
        // and outlives the threads, which are joined below.
        threads.emplace_back([&loop] {
            auto busy = net::make_work_guard(*loop);  // serves connections that come later
            loop->run();
        });
    }
    // Blocks until stop(). The pending accept keeps the loop supplied with work, so it needs no
    // work guard.
    s.io.run();
    // Stopping overrides the work guards. A loop stopped before its thread reaches run() stays
    // stopped, so that thread returns at once and the join cannot hang.
    for (auto& loop : s.loops)
        loop->stop();
    for (auto& t : threads)
        t.join();
    // Requests still at the database finish; their replies are dropped with the io_context.
    s.workers.join();
    return true;
}

void HttpServer::stop() {
    // A stopped io_context stays stopped, so a call made before run() makes it return without
    // serving.
    state_->io.stop();  // run() then stops the other loops
}

}  // namespace server
