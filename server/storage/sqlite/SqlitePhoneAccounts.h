/*
 * Declares the reads and writes of the phone tables, which run on the given connection inside
 * whatever transaction the caller has open there.
 */
#pragma once

#include <optional>
#include <string>

#include "server/storage/PhoneAccountRows.h"
#include "server/storage/sqlite/SqliteDb.h"

namespace server::sqlite_phone {

// The phone accounts' tables, made by their migration.
extern const char* const kSchema;

std::optional<PhoneAccountRow> account(SqliteDb& db, const std::string& phone);
void addAccount(SqliteDb& db, const PhoneAccountRow& row);
// Changes nothing when the number has no account.
void setPassword(SqliteDb& db, const std::string& phone, const std::string& passwordHash);
std::optional<PhoneCodeRow> code(SqliteDb& db, const std::string& phone);
void putCode(SqliteDb& db, const std::string& phone, const PhoneCodeRow& code);
void deleteCode(SqliteDb& db, const std::string& phone);
// Gives a default row for a subject that has none.
AttemptRow attempts(SqliteDb& db, const std::string& subject);
void setAttempts(SqliteDb& db, const std::string& subject, const AttemptRow& row);

}  // namespace server::sqlite_phone
