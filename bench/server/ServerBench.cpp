// Load on the game server from a second process (wrk) over loopback, next to the same load on a
// trivial static reply, so that the ratio shows how close the server comes to the machine's limit.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <map>
#include <memory>
#include <thread>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "bench/BenchMain.h"
#include "bench/server/LoadRun.h"
#include "game/net/ApiRoutes.h"
#include "tests/server/ServerProcess.h"

namespace {

namespace route = game::api::route;

// Each load runs at these many keep-alive connections; wrk drives them from up to kMaxWrkThreads
// threads, one account per thread.
constexpr int kFewConnections = 4;
constexpr int kManyConnections = 64;
constexpr int kMaxWrkThreads = 8;
constexpr int kSeconds = 3;

// The server under test, a static reply server and the accounts, made once for all runs.
struct Rig {
    // Eight event loops, about half of the benchmark machine's cores, as an operator would give it;
    // the static reply has a thread per connection.
    testing_server::ServerProcess server{{"--threads", "16", "--io-threads", "8"}};
    httplib::Server staticServer;
    std::thread staticThread;
    int staticPort = 0;
    std::string prefix;
    std::string origin;
    std::vector<std::pair<std::string, std::string>> accounts;  // uid, token

    Rig() {
        staticServer.Get("/static", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"code":0,"msg":"ok","data":{}})", "application/json");
        });
        staticServer.set_keep_alive_max_count(1'000'000);
        staticServer.set_tcp_nodelay(true);
        // cpp-httplib holds a thread per connection: enough for the most connections of a run.
        staticServer.new_task_queue = [] { return new httplib::ThreadPool(kManyConnections); };
        staticPort = staticServer.bind_to_any_port("127.0.0.1");
        staticThread = std::thread([this] { staticServer.listen_after_bind(); });
        const std::string& base = server.baseUrl();  // http://127.0.0.1:PORT/test
        const auto slash = base.find('/', 7);
        origin = base.substr(0, slash);
        prefix = base.substr(slash);
        httplib::Client client(origin);
        for (int i = 1; i <= kMaxWrkThreads; ++i) {
            auto res = client.Post(prefix + std::string(route::login),
                                   fmt::format("open_id=bench-device-00000000{}&token=token", i),
                                   "application/x-www-form-urlencoded");
            if (!res) continue;
            auto data = nlohmann::json::parse(res->body, nullptr, false)["data"];
            if (data.is_object()) accounts.emplace_back(data["uid"], data["token"]);
        }
    }
    ~Rig() {
        staticServer.stop();
        staticThread.join();
    }
    bool ready() const { return server.running() && accounts.size() == kMaxWrkThreads; }

    // A wrk script whose threads each speak as one account; `request` is its request function body.
    std::string script(const std::string& request) const {
        std::string uids, tokens;
        for (const auto& [uid, token] : accounts) {
            uids += "\"" + uid + "\",";
            tokens += "\"" + token + "\",";
        }
        return fmt::format(R"(
local uids = {{{}}}
local tokens = {{{}}}
local count = 0
local threads = {{}}
function setup(thread)
  count = count + 1
  thread:set("me", count)
  table.insert(threads, thread)
end
function init(args)
  uid = uids[me]
  token = tokens[me]
  refused = 0
  battleOpen = false
end
-- Refusals come with HTTP 200 and an errCode: count every reply that is not a success envelope.
-- A battle is open after a successful start's reply (the one that lists "abilityIds").
function response(status, headers, body)
  local ok = string.find(body, '"code":0', 1, true) ~= nil
  if not ok then refused = refused + 1 end
  battleOpen = ok and string.find(body, '"abilityIds"', 1, true) ~= nil
end
function done(summary, latency, requests)
  local total = 0
  for _, t in ipairs(threads) do total = total + t:get("refused") end
  io.write(string.format("Refused replies: %d\n", total))
end
local form = {{["Content-Type"] = "application/x-www-form-urlencoded"}}
local function auth(extra)
  local h = {{["Authorization"] = "Bearer " .. token}}
  for k, v in pairs(extra or {{}}) do h[k] = v end
  return h
end
function request()
{}
end
)",
                           uids, tokens, request);
    }
};

Rig& rig() {
    static auto instance = std::make_unique<Rig>();
    return *instance;
}

std::map<std::string, bench::LoadResult>& results() {
    static std::map<std::string, bench::LoadResult> map;
    return map;
}

std::string resultName(const std::string& load, int64_t connections) {
    return load + "/" + std::to_string(connections);
}

// `state.range(0)` is the number of connections.
void runLoad(benchmark::State& state, const std::string& name, const std::string& url,
             const std::string& request) {
    const int connections = static_cast<int>(state.range(0));
    if (!rig().ready()) {
        state.SkipWithError("the game server did not start or the logins failed");
        return;
    }
    for (auto _ : state) {
        auto result = bench::runWrk(url, rig().script(request), std::min(connections, kMaxWrkThreads),
                                    connections, kSeconds);
        if (!result) {
            state.SkipWithError("wrk is missing or its report could not be read (./dev setup installs it)");
            return;
        }
        results()[resultName(name, connections)] = *result;
        state.counters["req_per_s"] = result->requestsPerSecond;
        state.counters["p50_ms"] = result->p50Ms;
        state.counters["p90_ms"] = result->p90Ms;
        state.counters["p99_ms"] = result->p99Ms;
        state.counters["non2xx"] = static_cast<double>(result->non2xx);
        state.counters["refused"] = static_cast<double>(result->refused);
    }
}

void BM_StaticReply(benchmark::State& state) {
    runLoad(state, "static", "http://127.0.0.1:" + std::to_string(rig().staticPort),
            R"(  return wrk.format("GET", "/static"))");
}

// Its own devices: logging in the load accounts again would end their sessions.
void BM_Login(benchmark::State& state) {
    runLoad(
        state, "login", rig().origin,
        fmt::format(
            R"(  return wrk.format("POST", "{}{}", form, "open_id=bench-login-device-000000" .. me .. "&token=token"))",
            rig().prefix, route::login));
}

void BM_RoleList(benchmark::State& state) {
    runLoad(
        state, "role", rig().origin,
        fmt::format(R"(  return wrk.format("GET", "{}{}?uid=" .. uid, auth()))", rig().prefix, route::role));
}

// Each end needs its own start, so a connection alternates the two; both are writes.
void BM_StartAndEndBattle(benchmark::State& state) {
    // A battle left at once: no seconds or gold, which back-to-back battles could not claim.
    const std::string report =
        "&mapId=1&heroId=1&heroLv=3&liveTime=0&money=0&killNum=10&partnerList=%5B%5D&skillSum=0"
        "&wispDic=%7B%221%22%3A%7B%7D%7D&passDic=%7B%7D&propDic=%7B%224%22%3A1%7D&canDesDic=%7B%7D"
        "&enemyDic=%7B%7D&isKillBoss=0";
    runLoad(state, "endBattle", rig().origin,
            fmt::format(R"(  if not battleOpen then
    return wrk.format("POST", "{0}{1}", auth(form), "uid=" .. uid)
  end
  return wrk.format("POST", "{0}{2}", auth(form), "uid=" .. uid .. "{3}"))",
                        rig().prefix, route::startBattle, route::endBattle, report));
}

// The battle pairs keep their state per wrk thread, so they run where each thread has one connection.
BENCHMARK(BM_StaticReply)
    ->Arg(kFewConnections)
    ->Arg(kManyConnections)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_Login)->Arg(kFewConnections)->Arg(kManyConnections)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_RoleList)->Arg(kFewConnections)->Arg(kManyConnections)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_StartAndEndBattle)->Arg(kFewConnections)->Iterations(1)->Unit(benchmark::kSecond);

constexpr double kReadBudget = 0.5;  // of the static reply's requests a second
constexpr double kReadP99BudgetMs = 10.0;

const bool summaries = [] {
    const std::pair<const char*, const char*> measured[] = {
        {"login", "login"},
        {"role", "role (authenticated read)"},
        {"endBattle", "startBattle + endBattle (writes, alternating)"}};
    for (const auto& [load, label] : measured) {
        for (const int connections : {kFewConnections, kManyConnections}) {
            if (std::string_view(load) == "endBattle" && connections != kFewConnections) continue;
            const std::string name = resultName(load, connections);
            const std::string staticName = resultName("static", connections);
            bench::addSummary(label + std::string(", ") + std::to_string(connections) + " connections",
                              [name, staticName](const auto&) {
                                  const auto& all = results();
                                  if (!all.contains(name) || !all.contains(staticName))
                                      return std::string("not measured");
                                  const auto& r = all.at(name);
                                  const auto& s = all.at(staticName);
                                  return fmt::format(
                                      "{:.0f} req/s, p50 {:.3f} ms, p90 {:.3f} ms, p99 {:.3f} ms, {} "
                                      "refused; static reply {:.0f} "
                                      "req/s, ratio {:.2f}",
                                      r.requestsPerSecond, r.p50Ms, r.p90Ms, r.p99Ms, r.refused + r.non2xx,
                                      s.requestsPerSecond, r.requestsPerSecond / s.requestsPerSecond);
                              });
        }
    }
    // The budgets: an authenticated read at least half the static reply's throughput in the same run,
    // and its p99 under 10 ms at the larger load.
    for (const int connections : {kFewConnections, kManyConnections}) {
        bench::addSummary("budget: authenticated read against the static reply, " +
                              std::to_string(connections) + " connections",
                          [connections](const auto&) {
                              const auto& all = results();
                              const std::string name = resultName("role", connections);
                              const std::string staticName = resultName("static", connections);
                              if (!all.contains(name) || !all.contains(staticName))
                                  return std::string("not measured");
                              const double ratio =
                                  all.at(name).requestsPerSecond / all.at(staticName).requestsPerSecond;
                              return fmt::format("at least x{:.1f}: {} (x{:.2f})", kReadBudget,
                                                 ratio >= kReadBudget ? "met" : "MISSED", ratio);
                          });
    }
    bench::addSummary(
        "budget: authenticated read's p99, " + std::to_string(kManyConnections) + " connections",
        [](const auto&) {
            const auto& all = results();
            const std::string name = resultName("role", kManyConnections);
            if (!all.contains(name)) return std::string("not measured");
            const double p99 = all.at(name).p99Ms;
            return fmt::format("under {:.0f} ms: {} ({:.2f} ms)", kReadP99BudgetMs,
                               p99 < kReadP99BudgetMs ? "met" : "MISSED", p99);
        });
    return true;
}();

}  // namespace
