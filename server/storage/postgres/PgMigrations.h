#pragma once

#include <cstdint>

#include "server/storage/postgres/PgConnection.h"

namespace server {

// The newest schema version this program's PostgreSQL migrations reach.
int64_t postgresSchemaVersion();

// Brings the database to postgresSchemaVersion() in one transaction, recording each migration it
// applies. Servers starting together take turns: the first migrates, the others find it done.
// Throws, changing nothing, when the database is newer than this program or a migration fails.
void migratePostgres(PgConnection& db);

}  // namespace server
