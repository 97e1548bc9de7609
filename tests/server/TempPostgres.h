#pragma once

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "server/storage/postgres/PgConnection.h"

namespace testing_server {

// A PostgreSQL server of this test process alone: its data folder and socket in a temporary folder,
// no TCP port, no system service. Started on first use and stopped when the process ends. As root
// it runs as `nobody`, since PostgreSQL refuses to run as root.
class TempPostgres {
public:
    // The process's server, or nullptr with `why` filled when PostgreSQL is not installed or would not
    // start.
    static TempPostgres* shared(std::string& why) {
        static std::string failure;
        static std::unique_ptr<TempPostgres> server = [] {
            auto made = std::unique_ptr<TempPostgres>(new TempPostgres());
            failure = made->start();
            return failure.empty() ? std::move(made) : nullptr;
        }();
        why = failure;
        return server.get();
    }

    ~TempPostgres() {
        if (started_) run(ctl() + " -D " + data() + " -m immediate stop");
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    TempPostgres(const TempPostgres&) = delete;
    TempPostgres& operator=(const TempPostgres&) = delete;

    // A new empty database on the server, as the address a gameserver is given.
    std::string newDatabase() {
        const std::string name = "horde_" + std::to_string(++databases_);
        server::PgConnection(url("postgres")).exec(("CREATE DATABASE " + name).c_str());
        return url(name);
    }
    std::string url(const std::string& database) const {
        return "postgresql:///" + database + "?host=" + dir_.string() + "&user=horde";
    }
    // Stops and starts the server, as an operator's restart does (clients' connections break).
    bool restart() { return run(ctl() + " -D " + data() + " -m fast -w restart -l " + log()); }

private:
    TempPostgres()
        : dir_(std::filesystem::temp_directory_path() / ("horde_pg_" + std::to_string(::getpid()))) {}

    std::string start() {
        bin_ = findBinaries();
        if (bin_.empty()) {
            return "PostgreSQL is not installed (initdb and pg_ctl not on PATH nor in "
                   "/usr/lib/postgresql/*/bin; "
                   "Debian's postgresql-15 has them)";
        }
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        if (::geteuid() == 0) {
            runAs_ = "runuser -u nobody -- ";
            if (std::system(("chown nobody " + dir_.string()).c_str()) != 0)
                return "cannot hand the folder to nobody";
        }
        stopLeftovers();
        if (!run(bin_ + "/initdb -D " + data() + " -U horde --auth=trust -E UTF8 --locale=C.UTF-8 -N")) {
            return "initdb failed, see " + (dir_ / "commands.log").string();
        }
        // -F: no fsync, the data is thrown away anyway.
        if (!run(ctl() + " -D " + data() + " -w -l " + log() + " -o \"-h '' -k " + dir_.string() +
                 " -F -c max_connections=300\" start")) {
            return "the server did not start, see " + log();
        }
        started_ = true;
        return {};
    }
    // Servers of test processes that died before stopping theirs (a crash, a kill): stopped and
    // removed, so that they do not pile up on the machine.
    void stopLeftovers() const {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(dir_.parent_path(), ec)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("horde_pg_", 0) != 0) continue;
            const std::string digits = name.substr(9);
            if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) continue;
            const pid_t owner = static_cast<pid_t>(std::stol(digits));
            if (owner == ::getpid() || ::kill(owner, 0) == 0 || errno != ESRCH) continue;
            run(ctl() + " -D " + (entry.path() / "data").string() + " -m immediate stop");
            std::filesystem::remove_all(entry.path(), ec);
        }
    }
    static std::string findBinaries() {
        if (std::string dir = which("initdb");
            !dir.empty() && ::access((dir + "/pg_ctl").c_str(), X_OK) == 0) {
            return dir;
        }
        std::error_code ec;
        for (const auto& version : std::filesystem::directory_iterator("/usr/lib/postgresql", ec)) {
            if (std::filesystem::exists(version.path() / "bin" / "initdb"))
                return (version.path() / "bin").string();
        }
        return {};
    }
    static std::string which(const char* program) {
        std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
        for (size_t start = 0; start <= path.size();) {
            const size_t end = path.find(':', start);
            const std::string dir =
                path.substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0) return dir;
            if (end == std::string::npos) break;
            start = end + 1;
        }
        return {};
    }
    // Its output goes to a file of ours; the server's own log (log()) is written by the server's user.
    bool run(const std::string& command) const {
        return std::system((runAs_ + command + " >>" + (dir_ / "commands.log").string() + " 2>&1").c_str()) ==
               0;
    }
    std::string ctl() const { return bin_ + "/pg_ctl"; }
    std::string data() const { return (dir_ / "data").string(); }
    std::string log() const { return (dir_ / "postgres.log").string(); }

    std::filesystem::path dir_;
    std::string bin_;
    std::string runAs_;
    bool started_ = false;
    int databases_ = 0;
};

}  // namespace testing_server
