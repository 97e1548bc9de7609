#include <benchmark/benchmark.h>
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "bench/BenchMain.h"

namespace {
std::atomic<uint64_t> allocations{0};
std::atomic<bool> tracing{false};
thread_local bool inTrace = false;  // the trace's own first call may allocate

void traceOne() {
    inTrace = true;
    void* frames[32];
    const int n = backtrace(frames, 32);
    backtrace_symbols_fd(frames, n, STDERR_FILENO);
    const char end[] = "-- allocation\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, end, sizeof end - 1);
    inTrace = false;
}

struct Summary {
    std::string label;
    std::function<std::string(const std::function<double(const std::string&)>&)> line;
};
std::vector<Summary>& summaries() {
    static std::vector<Summary> list;
    return list;
}

// Keeps the usual table and remembers each result's time per iteration for the summary lines.
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    CollectingReporter() : ConsoleReporter(OO_Tabular) {}  // plain text: the output goes to logs and files
    std::map<std::string, double> nanos;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            const double unit = 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            nanos[run.benchmark_name()] = run.GetAdjustedRealTime() * unit;
            nanos[run.benchmark_name() + " cpu"] = run.GetAdjustedCPUTime() * unit;
        }
    }
};
}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (tracing.load(std::memory_order_relaxed) && !inTrace) traceOne();
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace bench {
uint64_t allocationCount() {
    return allocations.load(std::memory_order_relaxed);
}
void traceAllocations(bool on) {
    static const bool wanted = std::getenv("HORDE_BENCH_TRACE_ALLOCATIONS") != nullptr;
    tracing.store(on && wanted, std::memory_order_relaxed);
}
void addSummary(std::string label,
                std::function<std::string(const std::function<double(const std::string&)>&)> line) {
    summaries().push_back({std::move(label), std::move(line)});
}
}  // namespace bench

int main(int argc, char** argv) {
    // Repetitions of different benchmarks take turns, in a random order, so that a busy spell of a
    // shared machine falls on all of them alike rather than on whichever ran then. A flag given on the
    // command line comes later and still decides.
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> args(argv, argv + argc);
    args.insert(args.begin() + 1, interleave.data());
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto lookup = [&](const std::string& name) {
        auto it = reporter.nanos.find(name);
        return it != reporter.nanos.end() ? it->second : 0.0;
    };
    for (const auto& s : summaries())
        std::printf("%s: %s\n", s.label.c_str(), s.line(lookup).c_str());
    benchmark::Shutdown();
    return 0;
}
