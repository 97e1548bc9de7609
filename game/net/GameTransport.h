#pragma once

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/net/HttpForm.h"

namespace game {

// The way requests reach the game server. `finish` gets the success flag and the reply's "data"
// object (nullptr when there is none). Until a real transport is installed every request fails at
// once, which start-up treats like an unreachable server.
class GameTransport {
public:
    using Finish = std::function<void(bool success, const nlohmann::json* data)>;
    virtual ~GameTransport() = default;
    virtual void Post(const std::string& url, const HttpForm& form, Finish finish) = 0;

    static GameTransport& active();
    static void install(std::unique_ptr<GameTransport> transport);
};

}  // namespace game
