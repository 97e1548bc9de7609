#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/data/Result.h"
#include "server/http/HttpServer.h"

namespace server {

// What the program was asked to do: serve, or run one admin command against the database.
struct Config {
    enum class Command { Serve, SendMail, ShowAccount, Audit, IssueCode };
    Command command = Command::Serve;
    ListenOptions listen;
    std::string db;       // SQLite file, or a postgresql:// address
    int dbPool = 16;      // connections to a PostgreSQL database at most
    std::string content;  // the content tree (tables)
    std::string economy;  // economy rules, default content/server/economy.json
    bool dev = false;     // the development login
    int64_t sessionSeconds = 7 * 86400;
    // Admin commands.
    std::optional<int64_t> uid;  // nothing with --all
    bool all = false;
    int64_t gold = 0;
    std::string title;
    std::string text;
    std::string phone;  // issue-code
};

// Flags override the environment: every flag --name-part has the variable GAMESERVER_NAME_PART.
// `env` reads a variable (nullptr when unset). `defaultDb` and `defaultContent` fill the gaps.
game::Result<Config> parseConfig(const std::vector<std::string>& args,
                                 const std::function<const char*(const char*)>& env,
                                 const std::string& defaultDb, const std::string& defaultContent);

// The user's data folder, where the database lives unless told otherwise: HORDE_DATA_DIR, else
// XDG_DATA_HOME/hordesurvival, else ~/.local/share/hordesurvival (the folder the game uses too).
std::filesystem::path userDataDir(const std::function<const char*(const char*)>& env);

std::string usageText();

}  // namespace server
