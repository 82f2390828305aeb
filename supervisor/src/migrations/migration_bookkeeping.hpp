#pragma once
// The bookkeeping table __drizzle_migrations: one row per applied migration,
// keyed by the SHA-256 of its SQL file, plus the two repairs that keep it in
// step with the database before the pending list is computed.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "migrations/migration_folder.hpp"
#include "migrations/sqlite_handle.hpp"

namespace tovena::supervisor {

// Laid out as drizzle-orm's migrator expects to find the table.
extern const std::string_view kBookkeepingTableScript;
extern const std::string_view kUserTableCountSql;

Result<bool> migration_hash_exists(SqliteConnection& connection, const std::string& hash);
Result<bool> migration_created_at_exists(SqliteConnection& connection, int64_t created_at);
Outcome insert_migration_hash(SqliteConnection& connection, const std::string& hash, int64_t created_at);
// One row in a transaction of its own.
Outcome record_migration_hash(SqliteConnection& connection, const std::string& hash, int64_t created_at);

// An entry whose file hash is unknown but whose journal time is recorded was
// edited after it was applied: its new hash is recorded instead of running it.
Outcome repair_changed_migration_hashes(SqliteConnection& connection, const std::filesystem::path& migrations_dir,
                                        const std::vector<MigrationJournalEntry>& entries);

// A database with application tables and an empty bookkeeping table gets
// every journal entry recorded, none run. Returns whether it adopted.
Result<bool> adopt_existing_schema_if_needed(SqliteConnection& connection, const std::filesystem::path& migrations_dir,
                                             const std::vector<MigrationJournalEntry>& entries);

}  // namespace tovena::supervisor
