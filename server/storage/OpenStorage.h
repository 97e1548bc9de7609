#pragma once

#include <memory>
#include <string>

#include "server/storage/Storage.h"

namespace server {

// The storage `db` names: a PostgreSQL database for a postgresql:// (or postgres://) address, with
// at most `poolSize` connections, else a SQLite file (its folder made when missing). Both are
// migrated to this program's schema; throws when the database cannot be opened or is newer.
std::unique_ptr<Storage> openStorage(const std::string& db, int poolSize);

// `db` fit for a log: a password in the address is left out.
std::string withoutPassword(const std::string& db);

}  // namespace server
