#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Sequence.h"
#include "game/net/HttpForm.h"

namespace game {

// The game server's side of the transport: turns a finished request into the reply envelope and
// calls back with the success flag and the reply's "data" object (nullptr when there is none).
// Transport failures, empty bodies and bodies that are no envelope are logged and do not call
// `finish`; they call `lost` instead, for the callers that must know.
class NetworkFunc {
public:
    using Finish = std::function<void(bool success, const nlohmann::json* data)>;
    using Lost = std::function<void()>;

    static void Get(const std::string& url, Finish finish, Lost lost = {});
    static void Post(const std::string& url, const HttpForm& form, Finish finish, Lost lost = {});
    static void GameGet(const std::string& url, Finish finish, Lost lost = {});
    static void GamePost(const std::string& url, const HttpForm& form, Finish finish, Lost lost = {});

    // The envelope rule: success when "code" is 0 and "data" holds no "errCode"; `data` gets the
    // "data" object whenever there is one, also on failure.
    static bool ParserRecv(std::string_view text, std::optional<nlohmann::json>& data);
    // The player-facing text of a server errCode; the empty text for codes it does not know.
    static std::string ParserErrorCode(int errorCode);

    // Awaitable fetches of a URL or an absolute local file.
    static engine::Task<> WebRequestText(
        std::string path, std::function<void(bool ok, std::optional<std::string> text)> complete);
    static engine::Task<> WebRequestData(
        std::string path, std::function<void(bool ok, std::optional<std::vector<uint8_t>> bytes)> complete);
};

}  // namespace game
