#pragma once
// Which migrations of the journal still have to run, and running one of them.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "migrations/migration_folder.hpp"
#include "migrations/sqlite_handle.hpp"

namespace tovena::supervisor {

struct PendingMigration {
  std::string tag;
  std::string hash;  // sha256_hex of the file's bytes
  std::string sql;   // the whole file, valid UTF-8
  int64_t created_at = 0;
};

// The sorted entries whose file hash is not recorded yet, in journal order.
Result<std::vector<PendingMigration>> pending_migrations(SqliteConnection& connection,
                                                         const std::filesystem::path& migrations_dir,
                                                         const std::vector<MigrationJournalEntry>& entries);

// Runs every piece of the migration and records its hash in one transaction:
// the migration is applied and recorded together, or not at all.
Outcome apply_single_migration(SqliteConnection& connection, const std::string& sql, const std::string& hash,
                               int64_t created_at);

}  // namespace tovena::supervisor
