#pragma once

#include <utility>  // Boost 1.74's awaitable.hpp uses std::exchange without it

#include <boost/asio/associated_executor.hpp>
#include <boost/asio/async_result.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <type_traits>

namespace server {

// Runs `work` on the worker pool and resumes the coroutine on its own executor with the result:
// the event loop goes on serving while the work waits for the database or the disk.
template <typename Work>
auto offload(boost::asio::thread_pool& pool, Work work) {
    namespace net = boost::asio;
    using Result = std::invoke_result_t<Work&>;
    return net::async_initiate<const net::use_awaitable_t<>, void(Result)>(
        [&pool](auto handler, Work work) {
            net::post(pool, [handler = std::move(handler), work = std::move(work)]() mutable {
                Result result = work();
                auto home = net::get_associated_executor(handler);
                net::post(home, [handler = std::move(handler), result = std::move(result)]() mutable {
                    std::move(handler)(std::move(result));
                });
            });
        },
        net::use_awaitable, std::move(work));
}

}  // namespace server
