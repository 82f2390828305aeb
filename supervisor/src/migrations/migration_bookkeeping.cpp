/*
 * Looks up, adds and corrects the rows that say which migrations a database already has. A
 * migration is known by the hash of its file's bytes, so an edited file looks new; the journal
 * time serves as a second key that tells an edit from an addition. Both corrections only insert
 * rows and run no SQL from the migration files. The bookkeeping table must exist before the
 * functions here are called.
 */
#include "migrations/migration_bookkeeping.hpp"

#include "logging.hpp"
#include "tovena/crypto.hpp"

namespace tovena::supervisor {

// In SQLite only a column declared INTEGER PRIMARY KEY stands for the row id. With SERIAL, the
// inserts below leave id NULL, which SQLite accepts here, so rows cannot be told apart by it.
const std::string_view kBookkeepingTableScript =
    "\n"
    "        CREATE TABLE IF NOT EXISTS \"__drizzle_migrations\" (\n"
    "          id SERIAL PRIMARY KEY,\n"
    "          hash text NOT NULL,\n"
    "          created_at numeric\n"
    "        );\n"
    "        ";

// Leaves out SQLite's internal tables and the bookkeeping table itself, which would otherwise make
// an empty database look used.
const std::string_view kUserTableCountSql =
    "\n"
    "        SELECT COUNT(*)\n"
    "        FROM sqlite_master\n"
    "        WHERE type = 'table'\n"
    "          AND name NOT LIKE 'sqlite_%'\n"
    "          AND name != '__drizzle_migrations'\n"
    "        ";

namespace {

constexpr std::string_view kInsertSql = R"(INSERT INTO "__drizzle_migrations" ("hash", "created_at") VALUES (?1, ?2))";

// Takes the result of prepare unopened, so that the lookups skip binding after a failed prepare
// and its error is still returned from here.
Result<bool> any_row(Result<SqliteStatement> statement) {
  if (!statement) return fail(statement.error());
  return statement->step();
}

}  // namespace

Result<bool> migration_hash_exists(SqliteConnection& connection, const std::string& hash) {
  auto statement = connection.prepare(R"(SELECT 1 FROM "__drizzle_migrations" WHERE hash = ?1 LIMIT 1)");
  if (statement)
    if (auto bound = statement->bind_text(1, hash); !bound) return fail(bound.error());
  return any_row(std::move(statement));
}

Result<bool> migration_created_at_exists(SqliteConnection& connection, int64_t created_at) {
  auto statement = connection.prepare(R"(SELECT 1 FROM "__drizzle_migrations" WHERE created_at = ?1 LIMIT 1)");
  if (statement)
    if (auto bound = statement->bind_int64(1, created_at); !bound) return fail(bound.error());
  return any_row(std::move(statement));
}

namespace {

// Leaves the statement stepped, so a caller that uses it again must reset it first.
Outcome run_insert(SqliteStatement& insert, const std::string& hash, int64_t created_at) {
  if (auto bound = insert.bind_text(1, hash); !bound) return bound;
  if (auto bound = insert.bind_int64(2, created_at); !bound) return bound;
  auto done = insert.step();
  if (!done) return fail(done.error());
  return {};
}

}  // namespace

// Opens no transaction, which lets it run inside one the caller has begun; SQLite does not nest
// BEGIN.
Outcome insert_migration_hash(SqliteConnection& connection, const std::string& hash, int64_t created_at) {
  auto insert = connection.prepare(kInsertSql);
  if (!insert) return fail(insert.error());
  return run_insert(*insert, hash, created_at);
}

Outcome record_migration_hash(SqliteConnection& connection, const std::string& hash, int64_t created_at) {
  return in_deferred_transaction(connection, [&] { return insert_migration_hash(connection, hash, created_at); });
}

Outcome repair_changed_migration_hashes(SqliteConnection& connection, const std::filesystem::path& migrations_dir,
                                        const std::vector<MigrationJournalEntry>& entries) {
  for (const auto& entry : entries) {
    auto bytes = read_migration_file(migrations_dir, entry.tag);
    if (!bytes) return fail(bytes.error());
    const std::string hash = sha256_hex(*bytes);
    auto known = migration_hash_exists(connection, hash);
    if (!known) return fail(known.error());
    // A known hash needs nothing. If the journal time is unknown as well, the migration is new and
    // is left for the pending list. Only an unknown hash with a known time is repaired: if time
    // 1700 was recorded with hash A and the file now hashes to B, a row with B and 1700 is added
    // and the row with A stays.
    if (*known) continue;
    auto applied_before = migration_created_at_exists(connection, entry.when);
    if (!applied_before) return fail(applied_before.error());
    if (!*applied_before) continue;
    if (auto recorded = record_migration_hash(connection, hash, entry.when); !recorded) return recorded;
    write_supervisor_log_with_fields("stdout", "warn", "migration hash repaired from matching journal timestamp",
                                     Json{{"createdAt", entry.when},
                                          {"hash", hash},
                                          {"migration", entry.tag},
                                          {"reason", "journal_timestamp_present_hash_changed"}});
  }
  return {};
}

Result<bool> adopt_existing_schema_if_needed(SqliteConnection& connection, const std::filesystem::path& migrations_dir,
                                             const std::vector<MigrationJournalEntry>& entries) {
  auto user_tables = connection.query_int64(kUserTableCountSql);
  if (!user_tables) return fail(user_tables.error());
  // No application tables means a fresh database, whose migrations have to run for real.
  if (*user_tables == 0) return false;
  auto rows = connection.query_int64(R"(SELECT COUNT(*) FROM "__drizzle_migrations")");
  if (!rows) return fail(rows.error());
  // One recorded row is enough to show that the database is already tracked, so the missing
  // entries are left as pending.
  if (*rows > 0) return false;
  // One transaction for all rows: if only some were kept, the next start would find the table
  // filled, decline to adopt, and treat the remaining entries as pending.
  auto adopted = in_deferred_transaction(connection, [&]() -> Outcome {
    auto insert = connection.prepare(kInsertSql);
    if (!insert) return fail(insert.error());
    for (const auto& entry : entries) {
      auto bytes = read_migration_file(migrations_dir, entry.tag);
      if (!bytes) return fail(bytes.error());
      if (auto inserted = run_insert(*insert, sha256_hex(*bytes), entry.when); !inserted) return inserted;
      // SQLite refuses new bindings on a statement that has been stepped and not reset, so the
      // next entry depends on this.
      if (auto reset = insert->reset(); !reset) return reset;
    }
    return {};
  });
  if (!adopted) return fail(adopted.error());
  return true;
}

}  // namespace tovena::supervisor
