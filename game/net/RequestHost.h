#pragma once

#include <string>
#include <string_view>

#include "engine/core/Sequence.h"

namespace game {

// What the transport needs of the game around it: the component whose timed sequences carry the
// requests (so that they outlive scene changes) and the game server's base address. The entry
// component is the one host and names itself when it wakes.
class RequestHost {
public:
    static RequestHost* current;  // nullptr: requests are refused

    virtual ~RequestHost() = default;
    virtual void startRequest(engine::Task<> sequence) = 0;
    virtual const std::string& serverBaseUrl() const = 0;

    // The address of a route on the game server; without a host only the path, which the transport
    // refuses.
    static std::string urlOf(std::string_view path) {
        return (current != nullptr ? current->serverBaseUrl() : std::string()) + std::string(path);
    }
};

}  // namespace game
