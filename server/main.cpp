#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <thread>

#include "server/Config.h"
#include "server/admin/AdminCommands.h"
#include "server/auth/OneTimeCode.h"
#include "server/http/HttpServer.h"
#include "server/storage/OpenStorage.h"

namespace {

int64_t now() {
    return static_cast<int64_t>(std::time(nullptr));
}

// SIGINT and SIGTERM blocked in the calling thread, and so in every thread it starts later: they reach
// the server only through sigwait, never as the default action that would kill it.
sigset_t blockStopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    return signals;
}

// Serves until SIGINT or SIGTERM; false when serving failed. A stop that comes before the server
// listens is lost, so it is repeated until run() has returned.
bool serveUntilStopSignal(server::HttpServer& http, const sigset_t& signals) {
    std::atomic<bool> finished = false;
    std::thread waiter([&] {
        int received = 0;
        sigwait(&signals, &received);
        while (!finished) {
            http.stop();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    const bool ok = http.run();
    finished = true;
    // The waiter may still be waiting when the server ended by itself.
    pthread_kill(waiter.native_handle(), SIGTERM);
    waiter.join();
    return ok;
}

int serve(const server::Config& config, server::Storage& storage, server::Economy economy,
          const sigset_t& stopSignals) {
    server::GameService service(storage, std::move(economy), {config.dev, config.sessionSeconds}, now);
    server::HttpServer http(service, config.listen);
    std::string error;
    const int port = http.bind(error);
    if (port < 0) {
        std::cerr << "gameserver: " << error << "\n";
        return 1;
    }
    const bool tls = !config.listen.tlsCert.empty();
    std::cout << "gameserver listening on " << (tls ? "https" : "http") << "://" << config.listen.host << ":"
              << port << config.listen.prefix << " (database " << server::withoutPassword(config.db) << ")"
              << std::endl;
    if (http.metricsPort() >= 0)
        std::cout << "gameserver: metrics on http://" << config.listen.metricsHost << ":"
                  << http.metricsPort() << "/metrics" << std::endl;
    if (config.dev) std::cout << "gameserver: the development login is on" << std::endl;
    if (!config.listen.updatesDir.empty())
        std::cout << "gameserver: serving the hot update's files from " << config.listen.updatesDir
                  << std::endl;
    return serveUntilStopSignal(http, stopSignals) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // First of all: the HTTP workers inherit the mask.
    const sigset_t stopSignals = blockStopSignals();
    // A peer or a log reader that goes away must end a write with an error, not the server.
    std::signal(SIGPIPE, SIG_IGN);
    const std::string defaultDb = (server::userDataDir(std::getenv) / "gameserver.sqlite").string();
    auto config = server::parseConfig(std::vector<std::string>(argv + 1, argv + argc), std::getenv, defaultDb,
                                      HORDE_CONTENT_DIR);
    if (!config) {
        std::cerr << "gameserver: " << config.error() << "\n" << server::usageText();
        return 2;
    }
    const server::Config& c = config.value();
    auto economy = server::loadEconomy(c.content, c.economy);
    if (!economy) {
        std::cerr << "gameserver: " << economy.error() << "\n";
        return 1;
    }
    try {
        const auto opened = server::openStorage(c.db, c.dbPool);
        server::Storage& storage = *opened;
        switch (c.command) {
            case server::Config::Command::Serve:
                return serve(c, storage, std::move(economy).value(), stopSignals);
            case server::Config::Command::SendMail: {
                auto sent =
                    server::sendMailCommand(storage, economy.value(), c.uid, c.gold, c.title, c.text, now());
                if (!sent) {
                    std::cerr << "gameserver: " << sent.error() << "\n";
                    return 1;
                }
                std::cout << "sent " << sent.value() << " mail(s)\n";
                return 0;
            }
            case server::Config::Command::Audit: {
                const auto mismatches = server::auditCommand(storage);
                for (const auto& m : mismatches) {
                    std::cout << "uid " << m.uid << ": gold " << m.gold << ", ledger " << m.ledgerSum << "\n";
                }
                std::cout << (mismatches.empty()
                                  ? "every account's gold is the sum of its ledger\n"
                                  : std::to_string(mismatches.size()) + " account(s) differ\n");
                return mismatches.empty() ? 0 : 1;
            }
            case server::Config::Command::IssueCode: {
                auto code = server::issueCodeCommand(storage, c.phone, now());
                if (!code) {
                    std::cerr << "gameserver: " << code.error() << "\n";
                    return 1;
                }
                // For the operator to pass on; the database keeps only its hash.
                std::cout << "code for " << c.phone << ": " << code.value() << " (valid "
                          << server::kCodeSeconds / 60 << " minutes, once)\n";
                return 0;
            }
            case server::Config::Command::ShowAccount: {
                auto account = server::showAccountCommand(storage, *c.uid);
                if (!account) {
                    std::cerr << "gameserver: no player " << *c.uid << "\n";
                    return 1;
                }
                std::cout << account->dump(2) << "\n";
                return 0;
            }
        }
    } catch (const std::exception& error) {
        std::cerr << "gameserver: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
