/*
 * Keeps one shared transport, at first a NoTransport, which logs and fails each request before
 * Post returns.
 */
#include "game/net/GameTransport.h"

#include "engine/core/Log.h"

namespace game {
namespace {

class NoTransport : public GameTransport {
public:
    void Post(const std::string& url, const HttpForm&, Finish finish) override {
        engine::Log::error("没有可用的网络传输: {}", url);
        if (finish) finish(false, nullptr);
    }
};

std::unique_ptr<GameTransport>& slot() {
    static std::unique_ptr<GameTransport> transport = std::make_unique<NoTransport>();
    return transport;
}

}  // namespace

GameTransport& GameTransport::active() { return *slot(); }

void GameTransport::install(std::unique_ptr<GameTransport> transport) {
    // Null puts NoTransport back, so active() can always dereference the slot. The previous
    // transport is destroyed here.
    slot() = transport ? std::move(transport) : std::make_unique<NoTransport>();
}

}  // namespace game
