/*
 * Turns the command line and the GAMESERVER_ environment variables into one checked Config, and
 * resolves the user's data folder. parseConfig picks the command, then gathers raw text into a
 * single map, environment first and arguments second, so that a flag replaces its variable.
 * Conversion comes after that: numbers are range-checked into locals seeded from Config's
 * defaults, text falls back to a default where its flag is absent, and rules that span several
 * flags follow the values they compare. The first problem ends parsing with a failure message, so
 * a caller gets either a complete Config or one reason.
 */
#include "server/Config.h"

#include <algorithm>
#include <map>

#include "server/http/Fields.h"

namespace server {
namespace {

// Flags that take a value. parseConfig walks this table for the environment and checks arguments
// against it, so a new flag must be listed here before either source can set it; usageText is
// written by hand and has to be extended separately.
const std::vector<std::string> kValueFlags = {"host",
                                              "port",
                                              "prefix",
                                              "db",
                                              "db-pool",
                                              "content",
                                              "economy",
                                              "tls-cert",
                                              "tls-key",
                                              "threads",
                                              "io-threads",
                                              "head-timeout",
                                              "body-timeout",
                                              "idle-timeout",
                                              "max-connections",
                                              "max-per-address",
                                              "session-ttl",
                                              "updates",
                                              "cors-origins",
                                              "metrics-host",
                                              "metrics-port",
                                              "uid",
                                              "gold",
                                              "title",
                                              "text",
                                              "phone"};
// Flags without a value: on the command line their presence is enough, while the variable must be
// exactly 1.
const std::vector<std::string> kSwitches = {"dev", "all"};

// Upper-cases the flag and turns dashes into underscores: db-pool becomes GAMESERVER_DB_POOL. The
// prefix goes through the transform unchanged.
std::string envName(const std::string& flag) {
    std::string name = "GAMESERVER_" + flag;
    std::transform(name.begin(), name.end(), name.begin(),
                   [](char c) { return c == '-' ? '_' : std::toupper(c); });
    return name;
}

bool contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

std::filesystem::path userDataDir(const std::function<const char*(const char*)>& env) {
    // An empty variable counts as unset here and for XDG_DATA_HOME, so the next choice is tried.
    // HORDE_DATA_DIR is returned as it stands, without a hordesurvival subfolder.
    if (const char* dir = env("HORDE_DATA_DIR"); dir != nullptr && *dir != '\0') return dir;
    if (const char* xdg = env("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return std::filesystem::path(xdg) / "hordesurvival";
    }
    const char* home = env("HOME");
    // Without HOME the folder lands under the current directory; a null pointer must not reach the
    // path constructor.
    return std::filesystem::path(home != nullptr ? home : ".") / ".local" / "share" / "hordesurvival";
}

std::string usageText() {
    return "usage: gameserver [serve] [--host H] [--port N] [--prefix /test] [--db FILE|postgresql://...]\n"
           "                  [--db-pool N] [--content DIR]\n"
           "                  [--economy FILE] [--tls-cert FILE --tls-key FILE] [--dev] [--threads N]\n"
           "                  [--io-threads N] [--head-timeout S] [--body-timeout S] [--idle-timeout S]\n"
           "                  [--max-connections N] [--max-per-address N] [--session-ttl SECONDS]\n"
           "                  [--updates DIR]   (DIR served as the hot update's files)\n"
           "                  [--metrics-port N [--metrics-host H]]   (GET /metrics there; loopback\n"
           "                  unless told, off without the port)\n"
           "                  [--cors-origins ORIGIN,...]   (browser pages of these origins may call it)\n"
           "       gameserver send-mail (--uid UID | --all) --gold N [--title T] [--text T] [--db FILE]\n"
           "       gameserver show-account --uid UID [--db FILE]\n"
           "       gameserver audit [--db FILE]   (exits 1 when an account's gold is not its ledger's sum)\n"
           "--db-pool is the most connections to a PostgreSQL database (default: --threads).\n"
           "       gameserver issue-code --phone NUMBER [--db FILE]   (prints a one-time code for\n"
           "                  registering or resetting that phone account's password)\n"
           "Every flag can also be set as GAMESERVER_<FLAG> (for example GAMESERVER_PORT).\n";
}

game::Result<Config> parseConfig(const std::vector<std::string>& args,
                                 const std::function<const char*(const char*)>& env,
                                 const std::string& defaultDb, const std::string& defaultContent) {
    using Out = game::Result<Config>;
    Config c;
    size_t i = 0;
    // rfind with position 0 tests only for a leading "--". A first argument without it must name a
    // command; with no arguments, or a flag first, the command stays Serve.
    if (!args.empty() && args[0].rfind("--", 0) != 0) {
        static const std::map<std::string, Config::Command> commands = {
            {"serve", Config::Command::Serve},
            {"send-mail", Config::Command::SendMail},
            {"show-account", Config::Command::ShowAccount},
            {"audit", Config::Command::Audit},
            {"issue-code", Config::Command::IssueCode}};
        auto it = commands.find(args[0]);
        if (it == commands.end()) return Out::failure("unknown command " + args[0]);
        c.command = it->second;
        i = 1;
    }
    std::map<std::string, std::string> values;
    for (const auto& flag : kValueFlags) {
        // The text is copied into the map at once, so the pointer from env need not outlive this
        // step. A variable that is set but empty still makes an entry and counts as given.
        if (const char* v = env(envName(flag).c_str())) values[flag] = v;
    }
    for (const auto& flag : kSwitches) {
        // GAMESERVER_DEV=0 makes no entry, which matters because dev and all are read below by
        // presence alone.
        if (const char* v = env(envName(flag).c_str()); v && std::string(v) == "1") values[flag] = "1";
    }
    // Runs after the environment so that arguments overwrite its entries; when a flag is repeated,
    // the last one wins.
    for (; i < args.size(); ++i) {
        if (args[i].rfind("--", 0) != 0) return Out::failure("unexpected argument " + args[i]);
        const std::string flag = args[i].substr(2);
        if (contains(kSwitches, flag)) {
            values[flag] = "1";
        } else if (contains(kValueFlags, flag)) {
            if (i + 1 >= args.size()) return Out::failure("--" + flag + " needs a value");
            // Takes the next argument whatever it looks like and steps past it: --title --dev sets
            // the title to "--dev" and leaves the switch alone.
            values[flag] = args[++i];
        } else {
            return Out::failure("unknown flag --" + flag);
        }
    }
    // Range-checks a flag into out. An absent flag succeeds and leaves out untouched, which is how
    // the defaults placed there beforehand survive; text that does not parse, or a number outside
    // min to max, returns false.
    auto number = [&](const std::string& flag, int64_t min, int64_t max, int64_t& out) {
        auto it = values.find(flag);
        if (it == values.end()) return true;
        auto n = parseInteger(it->second);
        if (!n || *n < min || *n > max) return false;
        out = *n;
        return true;
    };
    int64_t metricsPort = c.listen.metricsPort;
    if (!number("metrics-port", 0, 65535, metricsPort))
        return Out::failure("--metrics-port needs a number from 0 to 65535");
    c.listen.metricsPort = static_cast<int>(metricsPort);
    if (values.contains("metrics-host")) c.listen.metricsHost = values["metrics-host"];
    // number writes int64_t, while these settings are kept in other types, so each goes through a
    // wide local holding its default. The limits checked below let given values survive the later
    // casts unchanged.
    int64_t port = c.listen.port, threads = c.listen.threads, ioThreads = c.listen.ioThreads, uid = 0;
    int64_t head = c.listen.headTimeout.count(), body = c.listen.bodyTimeout.count(),
            idle = c.listen.idleTimeout.count();
    auto maxConnections = static_cast<int64_t>(c.listen.maxConnections),
         perAddress = static_cast<int64_t>(c.listen.maxConnectionsPerAddress);
    if (!number("port", 0, 65535, port)) return Out::failure("--port needs a number from 0 to 65535");
    if (!number("threads", 1, 256, threads)) return Out::failure("--threads needs a number from 1 to 256");
    if (!number("io-threads", 1, 64, ioThreads))
        return Out::failure("--io-threads needs a number from 1 to 64");
    for (auto [flag, value] :
         {std::pair{"head-timeout", &head}, {"body-timeout", &body}, {"idle-timeout", &idle}}) {
        if (!number(flag, 1, 3600, *value))
            return Out::failure(std::string("--") + flag + " needs seconds from 1 to 3600");
    }
    if (!number("max-connections", 1, 1'000'000, maxConnections))
        return Out::failure("--max-connections needs a number from 1 to 1000000");
    if (!number("max-per-address", 1, 1'000'000, perAddress))
        return Out::failure("--max-per-address needs a number from 1 to 1000000");
    // Has to follow the threads check, because the parsed thread count is the default: --threads
    // 32 without --db-pool gives 32 connections. The 16 in Config is replaced on every successful
    // parse.
    int64_t dbPool = threads;  // one per worker: a worker runs one transaction at a time
    if (!number("db-pool", 1, 1000, dbPool)) return Out::failure("--db-pool needs a number from 1 to 1000");
    c.dbPool = static_cast<int>(dbPool);
    c.listen.ioThreads = static_cast<int>(ioThreads);
    c.listen.headTimeout = std::chrono::seconds(head);
    c.listen.bodyTimeout = std::chrono::seconds(body);
    c.listen.idleTimeout = std::chrono::seconds(idle);
    c.listen.maxConnections = static_cast<size_t>(maxConnections);
    c.listen.maxConnectionsPerAddress = static_cast<size_t>(perAddress);
    if (!number("session-ttl", 60, 365 * 86400, c.sessionSeconds))
        return Out::failure("--session-ttl is out of range");
    if (!number("gold", 0, 1'000'000'000, c.gold)) return Out::failure("--gold needs a number from 0");
    if (!number("uid", 1, INT64_MAX, uid)) return Out::failure("--uid needs a player id");
    // Set only when the flag was given, so that the command checks further down can tell a missing
    // id from a real one.
    if (values.contains("uid")) c.uid = uid;
    c.listen.port = static_cast<int>(port);
    c.listen.threads = static_cast<int>(threads);
    c.listen.host = values.contains("host") ? values["host"] : c.listen.host;
    c.listen.prefix = values.contains("prefix") ? values["prefix"] : c.listen.prefix;
    // An empty prefix and /test pass; test, /test/ and a lone / are refused, the last because its
    // one character is also its end.
    if (!c.listen.prefix.empty() && (c.listen.prefix.front() != '/' || c.listen.prefix.back() == '/')) {
        return Out::failure("--prefix must start with / and not end with one");
    }
    // operator[] adds an empty entry for an absent flag, so a later contains on the same name
    // would report it as given. It suits only settings where absent and empty mean the same.
    c.listen.tlsCert = values["tls-cert"];
    c.listen.tlsKey = values["tls-key"];
    if (c.listen.tlsCert.empty() != c.listen.tlsKey.empty())
        return Out::failure("--tls-cert and --tls-key go together");
    c.listen.updatesDir = values["updates"];
    if (!c.listen.updatesDir.empty() && !std::filesystem::is_directory(c.listen.updatesDir))
        return Out::failure("--updates needs an existing folder");
    auto cors = CorsPolicy::parse(values["cors-origins"]);
    if (!cors) return Out::failure("--cors-origins: " + cors.error());
    c.listen.cors = std::move(cors).value();
    c.db = values.contains("db") ? values["db"] : defaultDb;
    c.content = values.contains("content") ? values["content"] : defaultContent;
    // Built from c.content, so the content folder must be settled first: --content /srv/data gives
    // /srv/data/server/economy.json.
    c.economy = values.contains("economy") ? values["economy"] : c.content + "/server/economy.json";
    c.dev = values.contains("dev");
    c.all = values.contains("all");
    c.title = values.contains("title") ? values["title"] : "系统邮件";
    c.text = values["text"];
    // Equal means wrong here: --uid 7 together with --all contradicts itself, and neither of them
    // leaves no recipient.
    if (c.command == Config::Command::SendMail && c.all == c.uid.has_value()) {
        return Out::failure("send-mail needs either --uid or --all");
    }
    if (c.command == Config::Command::ShowAccount && !c.uid) return Out::failure("show-account needs --uid");
    c.phone = values["phone"];
    if (c.command == Config::Command::IssueCode && c.phone.empty())
        return Out::failure("issue-code needs --phone");
    return c;
}

}  // namespace server
