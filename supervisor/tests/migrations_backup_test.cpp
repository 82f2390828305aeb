/*
 * Checks that database copies taken before a migration hold the rows SQLite still keeps in its
 * write-ahead log, and that a copy broken off half-way leaves nothing under its final name. Each
 * test builds a database on disk, runs the backup or the legacy copy, then opens the result as a
 * database of its own and counts rows. Failures are provoked by lowering the process's file size
 * limit, then the same call is repeated without the limit to show that a retry works.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <regex>

#include "migrations/legacy_database.hpp"
#include "migrations/pre_migration_backup.hpp"
#include "migrations_test_support.hpp"

namespace tovena::supervisor {
namespace {

using namespace testing;

// A missing folder gives an empty list, just like an empty one. Sorting is needed because
// directory iteration has no defined order.
std::vector<std::string> names_in(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  if (!std::filesystem::exists(dir)) return names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Adds to the table on repeated calls, so calling it with 50 and then 1 leaves 51 rows. Each body
// is 100 random bytes in hex, 200 characters, which makes the size easy to estimate: 2000 rows
// take at least 400,000 bytes.
void write_rows_into_wal(const std::filesystem::path& path, int rows) {
  leave_in_write_ahead_log(path, "CREATE TABLE IF NOT EXISTS notes (id INTEGER PRIMARY KEY, body text);"
                                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                                     std::to_string(rows) + ") INSERT INTO notes (body) SELECT hex(randomblob(100)) FROM n;");
}

// Makes every file write past `bytes` fail for as long as it lives.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    // The default action of SIGXFSZ ends the process. With the signal ignored, the write returns
    // an error that the code under test can handle.
    std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. The hard limit stays as it was, because an unprivileged
    // process could not raise it again in the destructor.
    rlimit limit{bytes, previous_.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &previous_); }

 private:
  rlimit previous_{};
};

// Two backups made right after each other can share a timestamp, so the random UUID in the name
// has to keep them apart.
TEST(PreMigrationBackup, HoldsWhatTheConnectionSeesUnderAUniqueName) {
  auto root = fresh_dir("backup");
  const auto database = root / "nested" / "tovena.db";
  std::filesystem::create_directories(database.parent_path());
  write_rows_into_wal(database, 5);
  // Guards the setup: if the rows had already moved into the main file, the count at the end would
  // prove nothing about the log.
  ASSERT_GT(std::filesystem::file_size(database.string() + "-wal"), 0u);
  auto connection = open_database(database);

  auto first = create_pre_migration_backup(connection, database);
  auto second = create_pre_migration_backup(connection, database);
  ASSERT_TRUE(first) << first.error().text;
  ASSERT_TRUE(second) << second.error().text;
  EXPECT_NE(*first, *second);
  EXPECT_EQ(first->parent_path(), root / "nested" / "backups");
  const std::regex pattern("pre-migration-20[0-9]{6}T[0-9]{6}Z-[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}\\.db");
  for (const auto& name : names_in(root / "nested" / "backups")) EXPECT_TRUE(std::regex_match(name, pattern)) << name;
  // Exactly two names also means that no temporary or side file was left in the folder.
  EXPECT_EQ(names_in(root / "nested" / "backups").size(), 2u);
  auto copy = open_database(*first);
  EXPECT_EQ(query_count(copy, "SELECT COUNT(*) FROM notes"), 5);
}

TEST(PreMigrationBackup, AFailedCopyLeavesNoFileBehind) {
  auto root = fresh_dir("backup-fails");
  const auto database = root / "tovena.db";
  auto connection = open_database(database);
  ASSERT_TRUE(connection.exec("CREATE TABLE notes (body text); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                              "FROM n WHERE i < 2000) INSERT INTO notes SELECT hex(randomblob(100)) FROM n;"));
  std::filesystem::create_directories(root / "backups");
  {
    // The 2000 rows need over 400,000 bytes against a limit of 65,536, so the copy starts and then
    // fails. The limit covers the whole process, hence the narrow scope.
    FileSizeLimit limit(64 * 1024);  // the copy breaks off half-way
    auto backup = create_pre_migration_backup(connection, database);
    ASSERT_FALSE(backup);
    EXPECT_EQ(backup.error().kind, SupervisorError::Kind::Sqlite);
  }
  EXPECT_TRUE(names_in(root / "backups").empty());
  // The same connection can still make a whole backup afterwards.
  EXPECT_TRUE(create_pre_migration_backup(connection, database));
}

TEST(LegacyDatabase, CopiesRowsStillInTheWriteAheadLog) {
  auto data = fresh_dir("legacy");
  write_rows_into_wal(data / "pendrel.db", 50);
  // A byte copy of the main file alone would lose them.
  std::filesystem::copy_file(data / "pendrel.db", data / "bytes-only.db");
  auto bytes_only = open_database(data / "bytes-only.db");
  // Even the CREATE TABLE is still in the log, so the byte copy lacks the table itself and not
  // just its rows.
  EXPECT_EQ(query_count(bytes_only, "SELECT COUNT(*) FROM sqlite_master WHERE name = 'notes'"), 0);

  const auto database = data / "db" / "tovena.db";
  // One call produces two copies, the new database in a folder that the test has not created and a
  // safety copy beside the legacy file.
  ASSERT_TRUE(copy_legacy_database_if_needed(data, database));
  for (const auto& copy : {database, data / "pendrel.db.pre-tovena-rename"}) {
    auto connection = open_database(copy);
    EXPECT_EQ(query_count(connection, "SELECT COUNT(*) FROM notes"), 50) << copy;
  }
  EXPECT_TRUE(std::filesystem::exists(data / "pendrel.db"));

  // Once the database exists the legacy file is not looked at again.
  write_rows_into_wal(data / "pendrel.db", 1);
  // The legacy file now has 51 rows, so a count of 50 shows that the existing database was neither
  // replaced nor added to.
  ASSERT_TRUE(copy_legacy_database_if_needed(data, database));
  auto connection = open_database(database);
  EXPECT_EQ(query_count(connection, "SELECT COUNT(*) FROM notes"), 50);
}

TEST(LegacyDatabase, KeepsAnExistingSafetyCopyAndLeavesNothingHalfCopied) {
  auto data = fresh_dir("legacy-safety");
  write_rows_into_wal(data / "pendrel.db", 2000);
  write_text(data / "pendrel.db.pre-tovena-rename", "older safety copy");
  {
    FileSizeLimit limit(64 * 1024);
    EXPECT_FALSE(copy_legacy_database_if_needed(data, data / "tovena.db"));
  }
  // No half copy under the database's name, so the next start tries again.
  EXPECT_FALSE(std::filesystem::exists(data / "tovena.db"));
  ASSERT_TRUE(copy_legacy_database_if_needed(data, data / "tovena.db"));
  auto connection = open_database(data / "tovena.db");
  EXPECT_EQ(query_count(connection, "SELECT COUNT(*) FROM notes"), 2000);
  // 17 is the length of the text "older safety copy". A fresh copy of the database would be far
  // larger, so neither the failed nor the successful attempt replaced it.
  EXPECT_EQ(std::filesystem::file_size(data / "pendrel.db.pre-tovena-rename"), 17u);
}

}  // namespace
}  // namespace tovena::supervisor
