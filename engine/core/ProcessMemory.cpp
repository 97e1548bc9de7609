/*
 * Each call opens /proc/self/status anew and tries a scanf pattern on its lines until one yields a
 * number.
 */
#include "engine/core/ProcessMemory.h"

#include <cstdio>

namespace engine {

namespace {

// One "Name:   N kB" line of /proc/self/status.
std::optional<long> statusKiB(const char* format) {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) return std::nullopt;
    char line[256];
    std::optional<long> found;
    while (!found && std::fgets(line, sizeof line, status) != nullptr) {
        long kib = 0;
        // The result is 1 only when the literal name matched and a number followed; the space in
        // the pattern skips any run of blanks.
        if (std::sscanf(line, format, &kib) == 1) found = kib;
    }
    std::fclose(status);
    return found;
}

}  // namespace

std::optional<long> residentKiB() {
    return statusKiB("RssAnon: %ld kB");
}

std::optional<long> peakResidentKiB() {
    return statusKiB("VmHWM: %ld kB");
}

}  // namespace engine
