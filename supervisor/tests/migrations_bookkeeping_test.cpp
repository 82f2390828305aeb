/*
 * Exercises the table that remembers which migrations have run, matching entries by file hash and
 * by journal time. The fixture builds a migration folder, a database and an empty bookkeeping
 * table; tests add files, seed rows, then call repair or adoption and read the rows back. Repair
 * has to run before the pending list is asked for, since that list relies on the hashes repair has
 * recorded. Adoption covers a database that has application tables but no bookkeeping rows.
 */
#include <gtest/gtest.h>

#include "migrations/migration_bookkeeping.hpp"
#include "migrations/migration_runner.hpp"
#include "migrations_test_support.hpp"
#include "tovena/crypto.hpp"

namespace tovena::supervisor {
namespace {

using namespace testing;

class Bookkeeping : public ::testing::Test {
 protected:
  // Safe to call again inside a test: emplace replaces the folder and the connection, so a table
  // of cases can start each one from a new database.
  void SetUp() override {
    root_ = fresh_dir("bookkeeping");
    folder_.emplace(root_ / "drizzle");
    connection_.emplace(open_database(root_ / "tovena.db"));
    ASSERT_TRUE(connection_->exec(kBookkeepingTableScript));
  }
  // Reads the journal anew on each call, so files added since the last call are included. It
  // throws because the ASSERT macros only work in functions that return void.
  std::vector<MigrationJournalEntry> entries() {
    auto read = read_migration_journal(migration_journal_path(folder_->dir()));
    if (!read) throw std::runtime_error(read.error().text);
    return *read;
  }
  // Gives each row as "hash time" in insertion order. The order uses rowid because a SERIAL
  // primary key is not SQLite's INTEGER PRIMARY KEY and so gets no automatic number.
  std::vector<std::string> recorded() {
    return query_texts(*connection_, R"(SELECT hash || ' ' || created_at FROM "__drizzle_migrations" ORDER BY rowid)");
  }

  std::filesystem::path root_;
  std::optional<MigrationFolder> folder_;
  std::optional<SqliteConnection> connection_;
  // Repair writes warnings to the log, and this sends them to a temporary folder. A test that
  // reads the log sets its own folder on top.
  ScopedEnv log_dir_{"TOVENA_LOG_DIR", (std::filesystem::path(::testing::TempDir()) / "bookkeeping-logs").string()};
};

// SQLite keeps the text of a CREATE TABLE with its inner white space in sqlite_master, so even a
// changed indent in the script would show up in existing databases and fail here.
TEST_F(Bookkeeping, TableScriptIsLaidOutByteForByte) {
  EXPECT_EQ(kBookkeepingTableScript.size(), 172u);
  EXPECT_EQ(kUserTableCountSql.size(), 173u);
  auto sql = query_texts(*connection_, "SELECT sql FROM sqlite_master WHERE name = '__drizzle_migrations'");
  EXPECT_EQ(sql, std::vector<std::string>{
                     "CREATE TABLE \"__drizzle_migrations\" (\n          id SERIAL PRIMARY KEY,\n"
                     "          hash text NOT NULL,\n          created_at numeric\n        )"});
}

// The recorded hash no longer matches the file, but a row with the entry's journal time exists, so
// repair takes the migration as run and adds a row with the new hash. The old row stays, which
// gives two rows with the same time. The second migration has neither a hash nor a time on record
// and must remain pending.
TEST_F(Bookkeeping, EditedFileIsRecordedUnderItsJournalTimeInsteadOfRunAgain) {
  auto log_dir = fresh_dir("repair-logs");
  ScopedEnv logs("TOVENA_LOG_DIR", log_dir.string());
  folder_->add("0000_users", "CREATE TABLE `users` (`id` text);").add("0001_new", "CREATE TABLE `notes` (`id` text);");
  const auto old_hash = sha256_hex("CREATE TABLE `users` (`id` text);");
  ASSERT_TRUE(record_migration_hash(*connection_, old_hash, folder_->when_of(0)));
  // One added line feed is enough to change the hash, because it is taken over the file's exact
  // bytes.
  folder_->rewrite_sql("0000_users", "CREATE TABLE `users` (`id` text);\n");  // only white space changed
  const auto new_hash = sha256_hex("CREATE TABLE `users` (`id` text);\n");

  ASSERT_TRUE(repair_changed_migration_hashes(*connection_, folder_->dir(), entries()));
  EXPECT_EQ(recorded(), (std::vector<std::string>{old_hash + " " + std::to_string(folder_->when_of(0)),
                                                   new_hash + " " + std::to_string(folder_->when_of(0))}));
  auto warnings = records_with_message(read_log_records(log_dir), "migration hash repaired from matching journal timestamp");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0]["severity"], "warn");
  EXPECT_EQ(warnings[0]["fields"], (Json{{"createdAt", folder_->when_of(0)},
                                         {"hash", new_hash},
                                         {"migration", "0000_users"},
                                         {"reason", "journal_timestamp_present_hash_changed"}}));
  auto pending = pending_migrations(*connection_, folder_->dir(), entries());
  ASSERT_TRUE(pending);
  ASSERT_EQ(pending->size(), 1u);
  EXPECT_EQ(pending->front().tag, "0001_new");

  // A second pass finds every hash recorded and writes nothing.
  ASSERT_TRUE(repair_changed_migration_hashes(*connection_, folder_->dir(), entries()));
  EXPECT_EQ(recorded().size(), 2u);
}

// Pins a consequence of matching by time: both entries carry 5, so repair takes the unrecorded
// second one for an edited file and records its hash. Nothing is pending afterwards although table
// b was never created. Journal times therefore have to be unique for a new migration to run.
TEST_F(Bookkeeping, NewMigrationSharingAnOlderJournalTimeCountsAsApplied) {
  folder_->add("0000_a", "CREATE TABLE `a` (`id` text);", 5).add("0001_b", "CREATE TABLE `b` (`id` text);", 5);
  ASSERT_TRUE(record_migration_hash(*connection_, sha256_hex("CREATE TABLE `a` (`id` text);"), 5));
  ASSERT_TRUE(repair_changed_migration_hashes(*connection_, folder_->dir(), entries()));
  EXPECT_TRUE(pending_migrations(*connection_, folder_->dir(), entries())->empty());
  EXPECT_EQ(query_count(*connection_, "SELECT COUNT(*) FROM sqlite_master WHERE name = 'b'"), 0);
}

// The journal still lists the entry after its file is gone. Repair must return the error with path
// and system message instead of skipping the entry.
TEST_F(Bookkeeping, RepairStopsAtAnUnreadableFile) {
  folder_->add("0000_a", "SELECT 1;");
  std::filesystem::remove(folder_->dir() / "0000_a.sql");
  auto repaired = repair_changed_migration_hashes(*connection_, folder_->dir(), entries());
  ASSERT_FALSE(repaired);
  EXPECT_EQ(repaired.error().text,
            "failed to read " + (folder_->dir() / "0000_a.sql").string() + ": No such file or directory (os error 2)");
}

// Adoption needs two things at once: at least one application table and no bookkeeping row. It
// then records a hash for each journal entry, so that none of them counts as pending on a schema
// that already exists.
TEST_F(Bookkeeping, AdoptionRecordsEveryEntryOfAnUnbookedSchemaWithoutRunningIt) {
  struct Case {
    const char* name;
    const char* existing_schema;
    bool booked_row;
    bool remove_second_file;
    bool expect_adopted;
    size_t expect_rows;
  } cases[] = {
      {"application tables, empty bookkeeping", "CREATE TABLE users (id text);", false, false, true, 3},
      {"only the bookkeeping table", "", false, false, false, 0},
      {"sqlite's own tables do not count", "CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT); DROP TABLE t;",
       false, false, false, 0},
      {"already booked", "CREATE TABLE users (id text);", true, false, false, 1},
      {"a file is missing: nothing stays", "CREATE TABLE users (id text);", false, true, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework has already called this once for the test. Calling it per case stops tables
    // and rows of one case from leaking into the next.
    SetUp();
    // Files that would fail if run, one of them not even UTF-8: adoption never runs them.
    folder_->add("0000_a", "not sql at all").add("0001_b", "\xFF\xFE broken").add("0002_c", "");
    ASSERT_TRUE(connection_->exec(c.existing_schema));
    if (c.booked_row) {
      ASSERT_TRUE(record_migration_hash(*connection_, "f00", 1));
    }
    if (c.remove_second_file) std::filesystem::remove(folder_->dir() / "0001_b.sql");

    auto adopted = adopt_existing_schema_if_needed(*connection_, folder_->dir(), entries());
    if (c.remove_second_file) {
      ASSERT_FALSE(adopted);
      EXPECT_EQ(adopted.error().text.rfind("failed to read ", 0), 0u) << adopted.error().text;
      // The first file can be read and the second can't, so a partial adoption is possible here.
      // No row may remain and the connection must not be stuck in an open transaction.
      EXPECT_FALSE(connection_->in_transaction());
    } else {
      ASSERT_TRUE(adopted) << adopted.error().text;
      EXPECT_EQ(*adopted, c.expect_adopted);
    }
    auto rows = recorded();
    EXPECT_EQ(rows.size(), c.expect_rows);
    if (c.expect_adopted) {
      // Hashes cover the raw bytes, so a file that is not UTF-8 can be recorded too. Rows follow
      // journal order and carry the journal's times, not the time of adoption.
      EXPECT_EQ(rows, (std::vector<std::string>{sha256_hex("not sql at all") + " " + std::to_string(folder_->when_of(0)),
                                                sha256_hex("\xFF\xFE broken") + " " + std::to_string(folder_->when_of(1)),
                                                sha256_hex("") + " " + std::to_string(folder_->when_of(2))}));
    }
  }
}

// The result reports that the schema was accepted, not that rows were written, so callers can't
// infer one from the other.
TEST_F(Bookkeeping, AdoptionWithAnEmptyJournalStillCountsAsAdopted) {
  ASSERT_TRUE(connection_->exec("CREATE TABLE users (id text);"));
  auto adopted = adopt_existing_schema_if_needed(*connection_, folder_->dir(), {});
  ASSERT_TRUE(adopted);
  EXPECT_TRUE(*adopted);
  EXPECT_TRUE(recorded().empty());
}

}  // namespace
}  // namespace tovena::supervisor
