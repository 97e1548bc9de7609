#include "server/storage/OpenStorage.h"

#include <filesystem>

#include "server/storage/postgres/PgConnection.h"
#include "server/storage/postgres/PostgresStorage.h"
#include "server/storage/sqlite/SqliteStorage.h"

namespace server {

std::unique_ptr<Storage> openStorage(const std::string& db, int poolSize) {
    if (isPostgresUrl(db)) return std::make_unique<PostgresStorage>(db, poolSize);
    if (auto parent = std::filesystem::path(db).parent_path(); !parent.empty() && db != ":memory:") {
        std::filesystem::create_directories(parent);
    }
    return std::make_unique<SqliteStorage>(db);
}

std::string withoutPassword(const std::string& db) {
    if (!isPostgresUrl(db)) return db;
    std::string out = db;
    // postgresql://user:secret@host/db
    const size_t authority = out.find("://") + 3;
    const size_t at = out.find('@', authority);
    const size_t end = out.find_first_of("/?", authority);
    if (at != std::string::npos && (end == std::string::npos || at < end)) {
        if (const size_t colon = out.find(':', authority); colon < at)
            out.replace(colon + 1, at - colon - 1, "***");
    }
    // ...?password=secret&...
    for (size_t p = out.find("password="); p != std::string::npos; p = out.find("password=", p + 1)) {
        const size_t value = p + 9;
        out.replace(
            value,
            out.find('&', value) == std::string::npos ? std::string::npos : out.find('&', value) - value,
            "***");
    }
    return out;
}

}  // namespace server
