// Bytes off the wire as the server reads a request: the HTTP parser with the server's limits, then
// the router and the routes on an in-memory database. Every answer is an envelope or a served file.
#include <unistd.h>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "fuzz/FuzzCheck.h"
#include "fuzz/ServerContent.h"
#include "server/http/HttpServer.h"
#include "server/http/RequestRouter.h"
#include "server/routes/GameService.h"
#include "server/storage/sqlite/SqliteStorage.h"

namespace http = boost::beast::http;

namespace {

constexpr size_t kHeaderLimit = 16 * 1024;

// A small update folder, so that file requests are answered too.
std::string updatesFolder() {
    const auto dir =
        std::filesystem::temp_directory_path() / ("horde-fuzz-updates-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "1.0.0/Android");
    std::ofstream(dir / "1.0.0/Android/VerFile") << "Json/heroDB.json|0123456789abcdef0123456789abcdef|2\n";
    std::ofstream(dir / "1.0.0/Android/Json-heroDB.json") << "[]";
    return dir.string();
}

struct Server {
    server::SqliteStorage storage{":memory:"};
    server::GameService service{
        storage, fuzz::shippedEconomy(), {true, 3600}, [] { return int64_t{1'700'000'000}; }};
    server::RequestRouter router{service, "/test", updatesFolder()};
};

std::string_view view(boost::beast::string_view text) {
    return {text.data(), text.size()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Server server;
    http::request_parser<http::string_body> parser;
    parser.header_limit(kHeaderLimit);
    parser.body_limit(server::ListenOptions{}.maxBodyBytes);
    parser.eager(true);
    boost::beast::error_code ec;
    size_t used = 0;
    while (used < size && !parser.is_done()) {
        used += parser.put(boost::asio::buffer(data + used, size - used), ec);
        if (ec == http::error::need_more) {
            ec = {};  // everything was given: the end of the input ends the message
            break;
        }
        if (ec) break;
    }
    if (!parser.got_some()) return 0;  // the connection ended before a request began
    if (!ec && !parser.is_done()) parser.put_eof(ec);
    if (ec || !parser.is_done()) return 0;

    auto& req = parser.get();
    const server::RawRequest raw{view(req.method_string()),
                                 view(req.target()),
                                 view(req[http::field::content_type]),
                                 view(req[http::field::authorization]),
                                 view(req[http::field::if_none_match]),
                                 req.body(),
                                 "127.0.0.1"};
    const server::HttpReply reply = server.router.answer(raw);
    FUZZ_CHECK(reply.status >= 200 && reply.status < 600);
    if (reply.contentType.starts_with("application/json")) {
        const auto envelope = nlohmann::json::parse(reply.body, nullptr, false);
        FUZZ_CHECK(envelope.is_object() && envelope.contains("code") && envelope.contains("msg"));
    }
    return 0;
}
