/*
 * Reports whether the device seems to have a network, without sending anything: a pinned answer
 * comes first, then the browser's online flag, or elsewhere a scan of the network interfaces.
 */
#include "engine/net/Reachability.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <ifaddrs.h>
#include <net/if.h>
#endif

namespace engine {
namespace {
std::optional<bool>& pinned() {
    static std::optional<bool> value;
    return value;
}
}  // namespace

void setReachabilityOverride(std::optional<bool> reachable) {
    pinned() = reachable;
}

bool internetReachable() {
    // Tests whether an answer is pinned, not its value, so a pinned false is returned too.
    if (pinned()) return *pinned();
#ifdef __EMSCRIPTEN__
    return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0;
#else
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    for (ifaddrs* i = list; i != nullptr && !found; i = i->ifa_next) {
        bool up = (i->ifa_flags & IFF_UP) != 0 && (i->ifa_flags & IFF_RUNNING) != 0;
        found = up && (i->ifa_flags & IFF_LOOPBACK) == 0 && i->ifa_addr != nullptr;
    }
    freeifaddrs(list);
    return found;
#endif
}

}  // namespace engine
