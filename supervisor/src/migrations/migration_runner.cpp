/*
 * Finds the journal entries the database has not recorded yet and runs one migration's SQL. A
 * migration is known by the SHA-256 of its file's bytes, not by tag or idx, so an edited file
 * counts as new. pending_migrations carries hash, text and timestamp forward in PendingMigration,
 * the values apply_single_migration needs to run the pieces and store the bookkeeping row.
 */
#include "migrations/migration_runner.hpp"

#include "migrations/migration_bookkeeping.hpp"
#include "tovena/crypto.hpp"
#include "tovena/files.hpp"

namespace tovena::supervisor {

Result<std::vector<PendingMigration>> pending_migrations(SqliteConnection& connection,
                                                         const std::filesystem::path& migrations_dir,
                                                         const std::vector<MigrationJournalEntry>& entries) {
  std::vector<PendingMigration> pending;
  for (const auto& entry : entries) {
    auto bytes = read_migration_file(migrations_dir, entry.tag);
    if (!bytes) return fail(bytes.error());
    std::string hash = sha256_hex(*bytes);
    auto known = migration_hash_exists(connection, hash);
    if (!known) return fail(known.error());
    // Recorded files are skipped before the UTF-8 check, so invalid bytes stop the run just for a
    // migration that is still to be applied.
    if (*known) continue;
    if (const size_t valid = utf8_valid_up_to(*bytes); valid != bytes->size())
      return fail(SupervisorError::message("migration " +
                                           to_utf8_lossy(migration_sql_path(migrations_dir, entry.tag).native()) +
                                           " is not UTF-8: invalid utf-8 sequence from index " + std::to_string(valid)));
    pending.push_back({entry.tag, std::move(hash), std::move(*bytes), entry.when});
  }
  return pending;
}

Outcome apply_single_migration(SqliteConnection& connection, const std::string& sql, const std::string& hash,
                               int64_t created_at) {
  return in_deferred_transaction(connection, [&]() -> Outcome {
    // Pieces run in file order; the first failure returns before the hash is inserted.
    for (const auto& piece : split_sql_migration(sql))
      if (auto ran = connection.exec(piece); !ran) return ran;
    return insert_migration_hash(connection, hash, created_at);
  });
}

}  // namespace tovena::supervisor
