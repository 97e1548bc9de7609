#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace testing_server {

// A real gameserver on a free loopback port with a fresh database, stopped when this goes away.
class ServerProcess {
public:
    // `devLogin` false leaves the development login off, so that the build's own login is refused.
    explicit ServerProcess(std::vector<std::string> extraArgs = {}, bool devLogin = true) {
        static int made = 0;  // a process may run several servers
        dir_ = std::filesystem::temp_directory_path() /
               ("gameserver_test_" + std::to_string(::getpid()) + "_" + std::to_string(++made));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        db_ = (dir_ / "accounts.sqlite").string();
        args_ = {GAMESERVER_BIN, "--port",          "0",         "--db", db_,
                 "--content",    HORDE_CONTENT_DIR, "--threads", "4"};
        if (devLogin) args_.push_back("--dev");
        // A database of the caller's (a PostgreSQL address, another server's file) replaces the fresh one.
        for (size_t i = 0; i + 1 < extraArgs.size(); ++i) {
            if (extraArgs[i] == "--db") db_ = extraArgs[i + 1];
        }
        args_.insert(args_.end(), extraArgs.begin(), extraArgs.end());
        start();
    }
    ~ServerProcess() {
        stop();
        std::filesystem::remove_all(dir_);
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // Starts it (again) on the same database, on a fresh port: read baseUrl() afterwards.
    void start() {
        stop();
        int out[2];
        if (::pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const std::string log = (dir_ / "server.log").string();
        // Appended to: a restarted server's lines follow the first run's.
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                         0600);
        std::vector<char*> argv;
        for (auto& a : args_)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        // Kept open until the server ends: it writes more lines, and a closed pipe would end it.
        stdout_ = out[0];
        const std::string line = readLine();
        // "gameserver listening on http://127.0.0.1:PORT/test (...)", or https
        auto at = line.find(" http");
        if (at != std::string::npos) baseUrl_ = line.substr(at + 1, line.find(' ', at + 1) - at - 1);
    }

    // Stops the server as an outage would (its database stays for start()): sends `signal` and waits
    // for it to end. Its exit code, 128 + the signal's number when a signal killed it (as a shell
    // reports it), -1 when it was not running.
    int stop(int signal = SIGTERM) {
        int result = -1;
        if (pid_ > 0) {
            ::kill(pid_, signal);
            int status = 0;
            pid_t ended = -1;
            do {
                ended = ::waitpid(pid_, &status, 0);
            } while (ended < 0 && errno == EINTR);
            if (ended >= 0) result = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        pid_ = -1;
        if (stdout_ >= 0) ::close(stdout_);
        stdout_ = -1;
        baseUrl_.clear();
        return result;
    }

    bool running() const { return pid_ > 0 && !baseUrl_.empty(); }
    // The next line the server wrote to its standard output (it says where it listens there);
    // empty once it has ended.
    std::string readLine() {
        std::string line;
        char c = 0;
        while (stdout_ >= 0 && ::read(stdout_, &c, 1) == 1 && c != '\n')
            line += c;
        return line;
    }
    const std::string& baseUrl() const { return baseUrl_; }
    const std::string& db() const { return db_; }
    const std::filesystem::path& dir() const { return dir_; }
    // What the server has logged so far (one line per request).
    std::string log() const {
        std::ifstream in(dir_ / "server.log");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Runs an admin command of the same binary against this server's database; its exit code.
    int admin(std::vector<std::string> args) const {
        args.insert(args.begin(), {GAMESERVER_BIN});
        args.insert(args.end(), {"--db", db_, "--content", HORDE_CONTENT_DIR});
        return runProgram(std::move(args));
    }

    // The same, and what it printed.
    std::string adminOutput(std::vector<std::string> args) const {
        args.insert(args.begin(), {GAMESERVER_BIN});
        args.insert(args.end(), {"--db", db_, "--content", HORDE_CONTENT_DIR});
        const std::string file = (dir_ / "admin.out").string();
        runProgram(std::move(args), "/dev/null", file);
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Runs a program (found on PATH) to its end, its output written to `outputLog` and its errors to
    // `errorLog`; its exit code, -1 when it failed.
    static int runProgram(std::vector<std::string> args, const std::string& errorLog = "/dev/null",
                          const std::string& outputLog = "/dev/null") {
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputLog.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorLog.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t child = -1;
        const int rc = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) return -1;
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    std::filesystem::path dir_;
    std::string db_;
    std::vector<std::string> args_;
    std::string baseUrl_;
    pid_t pid_ = -1;
    int stdout_ = -1;
};

}  // namespace testing_server
