#pragma once

#include <optional>
#include <string>
#include <vector>

namespace bench {

// What one wrk run measured.
struct LoadResult {
    double requestsPerSecond = 0;
    double p50Ms = 0;
    double p90Ms = 0;
    double p99Ms = 0;
    long non2xx = 0;
    long refused = 0;  // replies that were no success envelope (the script counts them)
};

// Runs wrk (a second process, `threads` threads) with `script` against `url` for a few seconds;
// nothing when wrk is missing or its output could not be read. Only loopback URLs are accepted.
std::optional<LoadResult> runWrk(const std::string& url, const std::string& script, int threads,
                                 int connections, int seconds);

// Parses wrk's report (with --latency).
std::optional<LoadResult> parseWrkReport(const std::string& text);

// Runs a program and returns what it wrote to stdout; nothing when it could not be started.
std::optional<std::string> captureOutput(const std::vector<std::string>& argv);

}  // namespace bench
