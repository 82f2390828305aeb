#pragma once
// Consistent copies of a database through SQLite ("VACUUM main INTO"), so
// that changes still in the write-ahead log are part of the copy.
#include <filesystem>

#include "migrations/sqlite_handle.hpp"

namespace tovena::supervisor {

// Writes the connection's main database into `target`, which must not exist.
// The copy is made under a temporary name, flushed to disk and only then
// given its name, so a failure never leaves a partial file that looks whole.
Outcome copy_database_into(SqliteConnection& connection, const std::filesystem::path& target);

// backups/pre-migration-<UTC %Y%m%dT%H%M%SZ>-<uuid>.db beside the database;
// returns the backup's path. Backups are never deleted.
Result<std::filesystem::path> create_pre_migration_backup(SqliteConnection& connection,
                                                          const std::filesystem::path& database_path);

}  // namespace tovena::supervisor
