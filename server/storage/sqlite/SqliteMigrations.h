#pragma once

#include <cstdint>

#include "server/storage/sqlite/SqliteDb.h"

namespace server {

// The newest schema version this program's SQLite migrations reach.
int64_t sqliteSchemaVersion();

// Brings the database to sqliteSchemaVersion() in one transaction, recording each migration it
// applies; a database from before the migrations were recorded starts at the first. Throws, changing
// nothing, when the database is newer than this program or a migration fails.
void migrateSqlite(SqliteDb& db);

}  // namespace server
