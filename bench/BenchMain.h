#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace bench {

// Heap allocations made by this program so far (every operator new is counted).
uint64_t allocationCount();

// While on, and when HORDE_BENCH_TRACE_ALLOCATIONS is set, every allocation prints its call stack to
// stderr (addresses; `addr2line -f -C -e PROGRAM` names them), so a timed stretch that should
// allocate nothing shows where it does.
void traceAllocations(bool on);

// A figure printed as a plain line after the benchmark table, computed from the measured results
// (nanoseconds per iteration by benchmark name; the name followed by " cpu" gives the CPU time, which a
// busy machine disturbs less).
void addSummary(std::string label,
                std::function<std::string(const std::function<double(const std::string&)>&)> line);

}  // namespace bench
