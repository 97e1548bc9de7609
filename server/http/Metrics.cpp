/*
 * Keeps request counters in memory and writes them out as text in Prometheus' format. The
 * constructor fixes the set of series, so later lookups need no lock; countRequest finds a path's
 * series and adds to its atomics, while render walks the series from any thread. The atomics are
 * relaxed and independent of each other, so a render during counting may see part of a request's
 * updates, such as its status without its duration.
 */
#include "server/http/Metrics.h"

#include <algorithm>
#include <cstdio>

namespace server {
namespace {

void line(std::string& out, const char* name, const std::string& labels, double value) {
    char number[32];
    // Seventeen significant digits bring a double back exactly, and whole counts below 2^53 print
    // without rounding.
    std::snprintf(number, sizeof number, "%.17g", value);
    out += name;
    if (!labels.empty()) out += "{" + labels + "}";
    out += " ";
    out += number;
    out += "\n";
}

}  // namespace

std::string Metrics::labelValue(std::string_view value) {
    std::string out;
    for (char c : value) {
        if (c == '\\' || c == '"') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out;
}

Metrics::Metrics(const std::string& prefix, const std::vector<std::string_view>& routes) {
    for (std::string_view route : routes) {
        series_.push_back(std::make_unique<Series>());
        series_.back()->route = std::string(route);
        // The map points at the Series itself, which stays in place when the vector grows because
        // the vector holds only owning pointers. A path given twice keeps its first series.
        byPath_.emplace(prefix + std::string(route), series_.back().get());
    }
    // This must stay the last one added: seriesOf falls back to series_.back() for a path it does
    // not know.
    series_.push_back(std::make_unique<Series>());
    series_.back()->route = "other";
}

Metrics::Series& Metrics::seriesOf(std::string_view path) {
    auto it = byPath_.find(path);
    return it == byPath_.end() ? *series_.back() : *it->second;
}

void Metrics::countRequest(std::string_view path, int status, double seconds) {
    Series& s = seriesOf(path);
    // A status outside 0 to 599 is counted under 0, which keeps the index inside byStatus: 600 and
    // -1 both land there.
    const size_t code = status >= 0 && status < static_cast<int>(s.byStatus.size()) ? status : 0;
    s.byStatus[code].fetch_add(1, std::memory_order_relaxed);
    // Only the first bucket that fits is raised, as render adds them up. 0.003 s goes to the 0.005
    // bucket; 3 s fits none and shows only in the count, and so under +Inf.
    for (size_t b = 0; b < kBuckets.size(); ++b) {
        if (seconds <= kBuckets[b]) {
            s.buckets[b].fetch_add(1, std::memory_order_relaxed);
            break;
        }
    }
    s.count.fetch_add(1, std::memory_order_relaxed);
    // Kept as whole microseconds so that an integer add is enough; 0.25 s adds 250000, and render
    // divides by 1e6 again.
    s.micros.fetch_add(static_cast<uint64_t>(seconds * 1e6), std::memory_order_relaxed);
}

void Metrics::render(std::string& out) const {
    out +=
        "# HELP gameserver_requests_total Requests answered, by route and HTTP status.\n"
        "# TYPE gameserver_requests_total counter\n";
    for (const auto& s : series_) {
        for (size_t code = 0; code < s->byStatus.size(); ++code) {
            if (const uint64_t n = s->byStatus[code].load(std::memory_order_relaxed)) {
                line(out, "gameserver_requests_total",
                     "route=\"" + s->route + "\",status=\"" + std::to_string(code) + "\"",
                     static_cast<double>(n));
            }
        }
    }
    out +=
        "# HELP gameserver_request_duration_seconds Time from a request's first byte to its reply.\n"
        "# TYPE gameserver_request_duration_seconds histogram\n";
    for (const auto& s : series_) {
        const uint64_t count = s->count.load(std::memory_order_relaxed);
        if (count == 0) continue;
        const std::string route = "route=\"" + s->route + "\"";
        uint64_t below = 0;
        for (size_t b = 0; b < kBuckets.size(); ++b) {
            // The format wants cumulative buckets: stored counts of 2, 1 and 0 are written as 2, 3
            // and 3.
            below += s->buckets[b].load(std::memory_order_relaxed);
            char le[32];
            std::snprintf(le, sizeof le, "%g", kBuckets[b]);
            line(out, "gameserver_request_duration_seconds_bucket", route + ",le=\"" + le + "\"",
                 static_cast<double>(below));
        }
        // Counted before the total: a scrape between the two must not see the buckets exceed it.
        line(out, "gameserver_request_duration_seconds_bucket", route + ",le=\"+Inf\"",
             static_cast<double>(std::max(count, below)));
        line(out, "gameserver_request_duration_seconds_sum", route,
             static_cast<double>(s->micros.load(std::memory_order_relaxed)) / 1e6);
        line(out, "gameserver_request_duration_seconds_count", route, static_cast<double>(count));
    }
}

}  // namespace server
