#pragma once

#include "server/economy/Economy.h"

namespace fuzz {

// The economy the shipped content gives, loaded once per fuzzing process.
inline const server::Economy& shippedEconomy() {
    static const server::Economy economy = [] {
        auto loaded = server::loadEconomy(HORDE_CONTENT_DIR, HORDE_CONTENT_DIR "/server/economy.json");
        if (!loaded) {
            std::fprintf(stderr, "the shipped economy does not load: %s\n", loaded.error().c_str());
            std::abort();
        }
        return std::move(loaded).value();
    }();
    return economy;
}

}  // namespace fuzz
