/*
 * Runs wrk as a child process and turns its text report into numbers. runWrk writes the script to
 * a temporary file, has captureOutput run the child to its end, removes the file and hands the
 * text to parseWrkReport. A failed spawn, a non-zero exit or a report lacking its rate or a
 * percentile comes back as nullopt.
 */
#include "bench/server/LoadRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <regex>

extern char** environ;

namespace bench {
namespace {

// Milliseconds fall through unchanged: 250 us becomes 0.25 and 1.5 s becomes 1500.
double toMs(double value, const std::string& unit) {
    if (unit == "us") return value / 1000.0;
    if (unit == "s") return value * 1000.0;
    return value;
}

}  // namespace

std::optional<std::string> captureOutput(const std::vector<std::string>& args) {
    int out[2];
    if (::pipe(out) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // argv points into these strings, so the copy has to outlive the spawn call, which wants
    // mutable char pointers.
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (auto& a : copy)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string text;
    char buffer[4096];
    // Reads to end of file before waiting: a child blocked on a full pipe would not exit. End of
    // file needs the parent's own write end closed first.
    for (ssize_t n; rc == 0 && (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    ::close(out[0]);
    if (rc != 0) return std::nullopt;
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return text;
}

std::optional<LoadResult> parseWrkReport(const std::string& text) {
    LoadResult r;
    std::smatch m;
    if (!std::regex_search(text, m, std::regex(R"(Requests/sec:\s+([0-9.]+))"))) return std::nullopt;
    r.requestsPerSecond = std::stod(m[1]);
    const std::pair<const char*, double*> percentiles[] = {
        {"50", &r.p50Ms}, {"90", &r.p90Ms}, {"99", &r.p99Ms}};
    for (auto [label, out] : percentiles) {
        // The leading whitespace stops a label matching the tail of a longer number.
        if (!std::regex_search(text, m,
                               std::regex(std::string(R"(\s)") + label + R"(%\s+([0-9.]+)(us|ms|s)\b)"))) {
            return std::nullopt;
        }
        *out = toMs(std::stod(m[1]), m[2]);
    }
    // wrk prints this line only when such responses occurred, so its absence leaves 0 and is no
    // failure.
    if (std::regex_search(text, m, std::regex(R"(Non-2xx or 3xx responses:\s+([0-9]+))")))
        r.non2xx = std::stol(m[1]);
    if (std::regex_search(text, m, std::regex(R"(Refused replies:\s+([0-9]+))"))) r.refused = std::stol(m[1]);
    return r;
}

std::optional<LoadResult> runWrk(const std::string& url, const std::string& script, int threads,
                                 int connections, int seconds) {
    if (url.rfind("http://127.0.0.1:", 0) != 0) return std::nullopt;
    const std::string file = "/tmp/horde_bench_" + std::to_string(::getpid()) + ".lua";
    std::ofstream(file) << script;
    auto text = captureOutput({"wrk", "-t", std::to_string(threads), "-c", std::to_string(connections), "-d",
                               std::to_string(seconds) + "s", "--latency", "-s", file, url});
    std::remove(file.c_str());
    if (!text) return std::nullopt;
    return parseWrkReport(*text);
}

}  // namespace bench
