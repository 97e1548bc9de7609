#pragma once

#include <utility>  // Boost 1.74's awaitable.hpp uses std::exchange without it

#include <boost/asio/awaitable.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/thread_pool.hpp>

#include "server/http/ConnectionLimits.h"
#include "server/http/HttpServer.h"
#include "server/http/RequestLog.h"
#include "server/http/RequestRouter.h"

namespace server {

// What every connection shares.
struct SessionShared {
    const ListenOptions& options;
    const RequestRouter& router;
    boost::asio::thread_pool& workers;  // the database work
    boost::asio::ssl::context* tls;     // none: plain http
};

// Serves one accepted connection until it closes, times out or misbehaves; its requests' lines go
// to the log of the loop it is served on.
boost::asio::awaitable<void> serveConnection(boost::asio::ip::tcp::socket socket,
                                             ConnectionLimits::Ticket ticket, SessionShared& shared,
                                             RequestLog& log);

}  // namespace server
