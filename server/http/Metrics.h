#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace server {

// Requests counted by route and status, with their latency, for the metrics page. Counting takes no
// lock: every I/O thread counts its own requests into the same series.
class Metrics {
public:
    // Each of `routes` (paths after `prefix`) is a series of its own; everything else counts as
    // "other", so that a client's made-up paths cannot grow the page.
    Metrics(const std::string& prefix, const std::vector<std::string_view>& routes);

    void countRequest(std::string_view path, int status, double seconds);
    // The requests' series in Prometheus' text format.
    void render(std::string& out) const;

    // `value` as a label's value in the text format: backslashes, quotes and line breaks escaped.
    static std::string labelValue(std::string_view value);

    // Upper bounds of the latency buckets, in seconds.
    static constexpr std::array<double, 12> kBuckets = {0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025,
                                                        0.05,   0.1,   0.25,   0.5,   1.0,  2.5};

private:
    struct Series {
        std::string route;
        std::array<std::atomic<uint64_t>, 600> byStatus{};  // by HTTP status
        std::array<std::atomic<uint64_t>, kBuckets.size()> buckets{};
        std::atomic<uint64_t> count{0};
        std::atomic<uint64_t> micros{0};
    };
    Series& seriesOf(std::string_view path);

    std::map<std::string, Series*, std::less<>> byPath_;  // full path; fixed after construction
    std::vector<std::unique_ptr<Series>> series_;         // the last is "other"
};

}  // namespace server
