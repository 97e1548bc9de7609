#pragma once

#include <optional>

namespace engine {

// Whether the device has any way to the internet: an interface other than loopback that is up and has
// an address. Headless runs and tests may pin the answer.
bool internetReachable();
void setReachabilityOverride(std::optional<bool> reachable);

}  // namespace engine
