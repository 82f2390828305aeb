/*
 * Runs the database migrations end to end on real SQLite files and checks what they leave behind:
 * the database, the backups folder and the JSON log records. The fixture copies the demo
 * migrations into a new directory and points the environment at that copy, so a test may break or
 * extend it. Tests arrange a database or folder, call run() and compare. Some table-driven tests
 * call SetUp() again for each case, which gives new paths and an empty log. The last fixture
 * starts the supervisor binary as a child process instead, to check its exit status and failure
 * log.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <map>
#include <thread>

#include "database_migrations.hpp"
#include "migrations/migration_bookkeeping.hpp"
#include "migrations/schema_reflection.hpp"
#include "migrations_test_support.hpp"
#include "tovena/crypto.hpp"
#include "tovena/files.hpp"

extern char** environ;

namespace tovena::supervisor {
namespace {

using namespace testing;

const std::filesystem::path kDemoFolder = TOVENA_DEMO_MIGRATIONS_DIR;

class MigrationRun : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fresh_dir("run");
    data_dir_ = root_ / "data";
    log_dir_ = root_ / "logs";
    // Restores the variables of an earlier SetUp before taking them anew.
    while (!env_.empty()) env_.pop_back();
    std::filesystem::copy(kDemoFolder, root_ / "drizzle", std::filesystem::copy_options::recursive);
    for (const char* name : {"TOVENA_DATABASE_PATH", "PENDREL_DATABASE_PATH", "TOVENA_SKIP_MIGRATIONS",
                             "PENDREL_SKIP_MIGRATIONS", "PENDREL_MIGRATIONS_DIR"})
      env_.push_back(std::make_unique<ScopedEnv>(name, std::nullopt));
    env_.push_back(std::make_unique<ScopedEnv>("TOVENA_LOG_DIR", log_dir_.string()));
    env_.push_back(std::make_unique<ScopedEnv>("TOVENA_MIGRATIONS_DIR", (root_ / "drizzle").string()));
  }

  Outcome run() {
    auto progress = BootstrapUi::start();
    return run_database_migrations(data_dir_, progress);
  }
  std::filesystem::path database() const { return data_dir_ / "tovena.db"; }
  std::vector<std::string> backups() const {
    std::vector<std::string> names;
    if (std::filesystem::exists(data_dir_ / "backups"))
      for (const auto& entry : std::filesystem::directory_iterator(data_dir_ / "backups"))
        names.push_back(entry.path().string());
    return names;
  }
  std::vector<Json> records() const { return read_log_records(log_dir_); }
  // The demo folder's three entries as (hash, when) rows.
  std::vector<std::string> demo_rows() const {
    // Reads the original folder, not the copy, so the expected rows stay the same when a test
    // edits or extends its own migrations.
    auto journal = Json::parse(std::ifstream(kDemoFolder / "meta" / "_journal.json"));
    std::vector<std::string> rows;
    for (const auto& entry : journal["entries"]) {
      auto bytes = read_file(kDemoFolder / (entry["tag"].get<std::string>() + ".sql"));
      // The text matches what bookkeeping() selects: 64 hex digits, a space and the journal
      // timestamp.
      rows.push_back(sha256_hex(*bytes) + " " + std::to_string(entry["when"].get<int64_t>()));
    }
    return rows;
  }
  std::vector<std::string> bookkeeping(SqliteConnection& connection) {
    return query_texts(connection,
                       R"(SELECT hash || ' ' || created_at FROM "__drizzle_migrations" ORDER BY rowid)");
  }
  // The new entry goes to the end with the current entry count as idx, 3 for the first one added
  // to the demo folder. OrderedJson keeps the keys of the existing entries in their order when the
  // file is written back.
  void add_migration(const std::string& tag, const std::string& sql, int64_t when) {
    auto journal_path = root_ / "drizzle" / "meta" / "_journal.json";
    auto journal = OrderedJson::parse(std::ifstream(journal_path));
    journal["entries"].push_back(
        {{"idx", journal["entries"].size()}, {"version", "6"}, {"when", when}, {"tag", tag}, {"breakpoints", true}});
    write_text(journal_path, to_pretty_json(journal));
    write_text(root_ / "drizzle" / (tag + ".sql"), sql);
  }

  std::filesystem::path root_, data_dir_, log_dir_;
  std::vector<std::unique_ptr<ScopedEnv>> env_;
};

TEST_F(MigrationRun, FreshDataDirectoryGetsEveryMigrationRecordedAndNoBackup) {
  auto outcome = run();
  ASSERT_TRUE(outcome) << outcome.error().text;
  auto connection = open_database(database());
  EXPECT_EQ(bookkeeping(connection), demo_rows());
  EXPECT_EQ(query_texts(connection, "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
  EXPECT_EQ(query_count(connection, "SELECT COUNT(*) FROM sqlite_master WHERE name IN ('families', 'users', "
                                    "'profiles', 'profiles_user_id_unique', 'users_family_id_idx')"),
            5);
  EXPECT_TRUE(backups().empty());
  // 39 opens the run, then each migration reports base+40, base+42 and base+43, with a base that
  // grows by 4: 40, 42, 43, then 44, 46, 47, then 48, 50, 51.
  EXPECT_EQ(progress_percentages(records()), (std::vector<uint32_t>{39, 40, 42, 43, 44, 46, 47, 48, 50, 51}));
  EXPECT_FALSE(records_with_message(records(), "bootstrap progress 43% Migration 0000_families_and_users ist fertig")
                   .empty());
}

TEST_F(MigrationRun, ANewMigrationIsBackedUpOnceWithTheOldState) {
  ASSERT_TRUE(run());
  add_migration("0003_profile_nicknames", "ALTER TABLE `profiles` ADD `nickname` text;", 1797538090000);
  auto second = run();
  ASSERT_TRUE(second) << second.error().text;
  ASSERT_EQ(backups().size(), 1u);
  auto notices = records_with_message(records(), "pre-migration database backup created");
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0]["severity"], "info");
  EXPECT_EQ(notices[0]["stream"], "stdout");
  EXPECT_EQ(notices[0]["fields"], (Json{{"backupPath", backups()[0]},
                                        {"databasePath", database().string()},
                                        {"pendingMigrations", {"0003_profile_nicknames"}}}));
  // The backup has the three old rows and lacks the new column, which shows that it was taken
  // before the pending migration ran.
  auto old_state = open_database(backups()[0]);
  EXPECT_EQ(bookkeeping(old_state), demo_rows());
  EXPECT_FALSE(*column_exists(old_state, "profiles", "nickname"));
  auto current = open_database(database());
  EXPECT_TRUE(*column_exists(current, "profiles", "nickname"));

  ASSERT_TRUE(run());
  EXPECT_EQ(backups().size(), 1u);
  EXPECT_EQ(records_with_message(records(), "pre-migration database backup created").size(), 1u);
}

TEST_F(MigrationRun, ExistingDatabasesAreBroughtInStep) {
  const auto demo_sql = [](const char* tag) { return *read_file(kDemoFolder / (std::string(tag) + ".sql")); };
  // Applies the demo SQL directly, as if something other than a migration run had created the
  // tables. With book_first only the first migration is recorded, so the other two look pending
  // although their changes exist. The connection closes at the end of the lambda, before run()
  // opens the file.
  const auto build_by_hand = [&](bool book_first) {
    std::filesystem::create_directories(data_dir_);
    auto connection = open_database(database());
    for (const char* tag : {"0000_families_and_users", "0001_profiles", "0002_user_birthdays"})
      for (const auto& piece : split_sql_migration(demo_sql(tag))) ASSERT_TRUE(connection.exec(piece));
    if (book_first) {
      ASSERT_TRUE(connection.exec(kBookkeepingTableScript));
      ASSERT_TRUE(insert_migration_hash(connection, sha256_hex(demo_sql("0000_families_and_users")),
                                        std::stoll(demo_rows()[0].substr(65))));
    }
  };
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::vector<std::string> expect_messages;
    size_t expect_backups;
    const char* expect_error;
  } cases[] = {
      {"edited migration file",
       [&] {
         // The first run records the original hashes. The added SQL comment then changes the
         // file's hash but not its journal timestamp, so file and row can still be matched by
         // time. Nothing is pending after that repair, hence no backup.
         ASSERT_TRUE(run());
         write_text(root_ / "drizzle" / "0001_profiles.sql", demo_sql("0001_profiles") + "\n-- reviewed\n");
       },
       {"migration hash repaired from matching journal timestamp"}, 0, nullptr},
      {"tables without bookkeeping", [&] { build_by_hand(false); },
       {"bootstrap progress 40% Vorhandene Datenbank wurde uebernommen", "pre-migration database backup created"}, 1,
       nullptr},
      {"tables already present", [&] { build_by_hand(true); },
       {"bootstrap progress 43% Migration 0001_profiles war bereits angewendet",
        "bootstrap progress 47% Migration 0002_user_birthdays war bereits angewendet",
        "migration hash repaired from reflected schema"},
       1, nullptr},
      {"snapshot column missing from the schema",
       [&] {
         // The migrations are applied already, so what fails in the next run is the check against
         // the snapshot, which now demands a column that no migration creates.
         ASSERT_TRUE(run());
         auto path = root_ / "drizzle" / "meta" / "0002_snapshot.json";
         auto snapshot = OrderedJson::parse(std::ifstream(path));
         snapshot["tables"]["users"]["columns"]["email"] = {{"name", "email"}, {"type", "text"}};
         write_text(path, to_pretty_json(snapshot));
       },
       {}, 0, "schema verification failed: missing column users.email"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    c.arrange();
    auto outcome = run();
    if (c.expect_error) {
      ASSERT_FALSE(outcome);
      EXPECT_EQ(outcome.error().text, c.expect_error);
    } else {
      ASSERT_TRUE(outcome) << outcome.error().text;
      auto connection = open_database(database());
      std::vector<std::string> hashes;
      for (const auto& row : bookkeeping(connection)) hashes.push_back(row);
      // A lower bound, so the test leaves open whether a repaired hash replaces the old row or is
      // added next to it.
      EXPECT_GE(hashes.size(), 3u);
      EXPECT_EQ(query_count(connection, "SELECT COUNT(*) FROM users"), 0);
    }
    for (const auto& message : c.expect_messages) EXPECT_FALSE(records_with_message(records(), message).empty()) << message;
    EXPECT_EQ(backups().size(), c.expect_backups);
  }
}

TEST_F(MigrationRun, LegacyDatabaseKeepsRowsThatWereStillInItsWriteAheadLog) {
  {
    // Lets the first run build a migrated database under the legacy name. The block ends the
    // override before the second run, which then has to find pendrel.db by itself and bring its
    // content to tovena.db.
    ScopedEnv legacy_path("TOVENA_DATABASE_PATH", (data_dir_ / "pendrel.db").string());
    ASSERT_TRUE(run());
  }
  leave_in_write_ahead_log(data_dir_ / "pendrel.db",
                           "INSERT INTO families (id, name) VALUES ('f1', 'Familie Berg');"
                           "INSERT INTO users (id, family_id, display_name, role) VALUES ('u1', 'f1', 'Mia', 'child');");
  // With an empty log file the test would pass even if only the main file were taken over.
  ASSERT_GT(std::filesystem::file_size(data_dir_ / "pendrel.db-wal"), 0u);
  ASSERT_TRUE(run());
  auto connection = open_database(database());
  EXPECT_EQ(query_texts(connection, "SELECT display_name FROM users"), std::vector<std::string>{"Mia"});
  EXPECT_EQ(bookkeeping(connection), demo_rows());
  EXPECT_TRUE(std::filesystem::exists(data_dir_ / "pendrel.db.pre-tovena-rename"));
  EXPECT_TRUE(backups().empty());  // nothing was pending
}

TEST_F(MigrationRun, WaitsForADatabaseThatAnotherConnectionHoldsLockedForAMoment) {
  std::filesystem::create_directories(data_dir_);
  auto holder = open_database(database());
  // Matters for the lock: in rollback-journal mode an exclusive transaction blocks readers too,
  // while in WAL mode they could go on.
  ASSERT_EQ(query_texts(holder, "PRAGMA journal_mode"), std::vector<std::string>{"delete"});
  ASSERT_TRUE(holder.exec("BEGIN EXCLUSIVE; CREATE TABLE held (x int);"));
  // The lock lasts about 600 ms from here, so run() succeeds only if it waits or tries again.
  // Dropping the table in the same transaction leaves no trace of it in the schema.
  std::thread release([&holder] {
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    (void)holder.exec("DROP TABLE held; COMMIT;");
  });
  auto outcome = run();
  // Joined before the assertion, because a failed ASSERT_ returns at once and destroying a thread
  // that is still joinable ends the process.
  release.join();
  ASSERT_TRUE(outcome) << outcome.error().text;
  auto connection = open_database(database());
  EXPECT_EQ(bookkeeping(connection), demo_rows());
  EXPECT_EQ(query_texts(connection, "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
}

TEST_F(MigrationRun, OnlyTheExactValueOneSkips) {
  struct Case {
    const char* variable;
    const char* value;
    bool skips;
  } cases[] = {{"TOVENA_SKIP_MIGRATIONS", "1", true},  {"PENDREL_SKIP_MIGRATIONS", "1", true},
               {"TOVENA_SKIP_MIGRATIONS", "true", false}, {"TOVENA_SKIP_MIGRATIONS", "yes", false},
               {"TOVENA_SKIP_MIGRATIONS", " 1", false},   {"TOVENA_SKIP_MIGRATIONS", "01", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.variable) + "=" + c.value);
    SetUp();
    // Set after SetUp(), which clears these variables, and undone at the end of each round, before
    // the next SetUp() swaps the fixture's own guards.
    ScopedEnv skip(c.variable, c.value);
    ASSERT_TRUE(run());
    EXPECT_EQ(std::filesystem::exists(database()), !c.skips);
    EXPECT_EQ(records_with_message(records(), "bootstrap progress 39% Datenbank-Migration wird uebersprungen").size(),
              c.skips ? 1u : 0u);
  }
}

TEST_F(MigrationRun, ProgressStaysWithinItsRangeForManyMigrations) {
  std::filesystem::remove_all(root_ / "drizzle");
  MigrationFolder folder(root_ / "drizzle");
  for (int i = 0; i < 14; ++i) folder.add("m" + std::to_string(i), "CREATE TABLE `t" + std::to_string(i) + "` (`x` int);");
  ASSERT_TRUE(run());
  std::vector<uint32_t> expected{39};
  for (uint32_t i = 0; i < 14; ++i) {
    // The base stops at 45: index 11 still gets 44, while 12 and 13 would get 48 and 52 and both
    // get 45. The last two migrations therefore both report 85, 87 and 88, and the repeated values
    // are logged again.
    const uint32_t base = std::min(4 * i, 45u);
    expected.insert(expected.end(), {base + 40, base + 42, base + 43});
  }
  EXPECT_EQ(progress_percentages(records()), expected);
  EXPECT_EQ(expected.back(), 88u);
}

TEST_F(MigrationRun, FilesAreDecodedOnlyWhenPending) {
  std::filesystem::remove_all(root_ / "drizzle");
  MigrationFolder folder(root_ / "drizzle");
  // The bytes before the invalid FC take indexes 0 to 4, so the message names index 5. The literal
  // is split after DF because the letter e would otherwise be read as a further hex digit.
  folder.add("0000_empty", " \n").add("0001_latin1", "-- Gr\xFC\xDF" "e\nCREATE TABLE `t` (`x` int);");
  auto first = run();
  ASSERT_FALSE(first);
  EXPECT_EQ(first.error().text, "migration " + (root_ / "drizzle" / "0001_latin1.sql").string() +
                                    " is not UTF-8: invalid utf-8 sequence from index 5");
  // The pending list is complete before anything runs: nothing was applied.
  auto connection = open_database(database());
  EXPECT_EQ(query_count(connection, R"(SELECT COUNT(*) FROM "__drizzle_migrations")"), 0);
  // Books the undecodable file by the hash of its raw bytes. The timestamp 1 does not match the
  // journal, so the hash alone must take the file off the pending list, and the second run has
  // only 0000_empty left to record.
  ASSERT_TRUE(insert_migration_hash(connection, sha256_hex(*read_file(root_ / "drizzle" / "0001_latin1.sql")), 1));
  auto second = run();
  ASSERT_TRUE(second) << second.error().text;
  EXPECT_EQ(query_count(connection, R"(SELECT COUNT(*) FROM "__drizzle_migrations")"), 2);
}

// The supervisor itself, started on a broken migration folder: it must stop
// with status 1 and leave exactly what committed migrations left.
class SupervisorOnBrokenFolder : public MigrationRun {
 protected:
  // Builds the child's environment from the parent's without the inherited TOVENA_ and PENDREL_
  // variables, then sets the paths of this test. It waits for the child to end, so the database
  // and logs no longer change when the method returns.
  int start_supervisor() {
    std::map<std::string, std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
      std::string pair(*entry);
      auto eq = pair.find('=');
      auto name = pair.substr(0, eq);
      if (name.rfind("TOVENA_", 0) == 0 || name.rfind("PENDREL_", 0) == 0) continue;
      env[name] = pair.substr(eq + 1);
    }
    env["TOVENA_INSTALL_ROOT"] = root_.string();
    env["TOVENA_RUNTIME_DIR"] = (root_ / "runtime").string();
    env["TOVENA_DATA_DIR"] = data_dir_.string();
    env["TOVENA_LOG_DIR"] = log_dir_.string();
    env["TOVENA_MIGRATIONS_DIR"] = (root_ / "drizzle").string();
    std::vector<std::string> pairs;
    for (const auto& [name, value] : env) pairs.push_back(name + "=" + value);
    std::vector<char*> envp;
    // envp points into the strings of pairs, so that vector must be complete first: growing it
    // later could move the strings and leave the pointers dangling.
    for (auto& pair : pairs) envp.push_back(pair.data());
    envp.push_back(nullptr);
    std::string program = TOVENA_SUPERVISOR_BINARY;
    char* argv[] = {program.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal gives -1, which cannot be mistaken for the expected status 1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

// committed is the number of migrations that survive the failure. A bad journal or a missing file
// stops the run before the first migration, a failing statement loses only its own migration, and
// an unmet snapshot is found after the three were committed, so they stay.
TEST_F(SupervisorOnBrokenFolder, EndsWithStatusOneAndKeepsOnlyCommittedMigrations) {
  struct Case {
    const char* name;
    std::function<void()> break_folder;
    std::string error;
    size_t committed;
  } cases[] = {
      {"journal is not JSON", [&] { write_text(root_ / "drizzle" / "meta" / "_journal.json", "{\"entries\": [}"); },
       "parse error", 0},
      {"a migration file is missing", [&] { std::filesystem::remove(root_ / "drizzle" / "0001_profiles.sql"); },
       "failed to read /", 0},
      {"SQL fails half-way",
       [&] {
         write_text(root_ / "drizzle" / "0002_user_birthdays.sql",
                    "ALTER TABLE `users` ADD `birthday` text;--> statement-breakpoint\nINSERT INTO `nowhere` VALUES (1);");
       },
       "no such table: nowhere", 2},
      {"snapshot not met",
       [&] {
         auto path = root_ / "drizzle" / "meta" / "0002_snapshot.json";
         auto snapshot = OrderedJson::parse(std::ifstream(path));
         snapshot["tables"]["users"]["columns"]["email"] = OrderedJson::object();
         write_text(path, to_pretty_json(snapshot));
       },
       "schema verification failed: missing column users.email", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    c.break_folder();
    EXPECT_EQ(start_supervisor(), 1);
    EXPECT_EQ(records_with_message(records(), "bootstrap finished Datenbank-Migration fehlgeschlagen.").size(), 1u);
    auto failures = read_log_records(log_dir_, "supervisor.err.log.jsonl");
    ASSERT_EQ(failures.size(), 1u);
    const auto message = failures[0]["message"].get<std::string>();
    EXPECT_EQ(message.rfind("tovena-supervisor failed: ", 0), 0u) << message;
    EXPECT_NE(message.find(c.error), std::string::npos) << message;
    if (c.committed == 0 && c.error.rfind("failed", 0) == 0) {
      EXPECT_EQ(message, "tovena-supervisor failed: failed to read " + (root_ / "drizzle" / "0001_profiles.sql").string() +
                             ": No such file or directory (os error 2)");
    }
    auto connection = open_database(database());
    // The bookkeeping table must exist even in the cases where no migration ran, or this query
    // would throw.
    EXPECT_EQ(query_count(connection, R"(SELECT COUNT(*) FROM "__drizzle_migrations")"), static_cast<int64_t>(c.committed));
    // The failed migration's first statement was rolled back with it.
    EXPECT_FALSE(*column_exists(connection, "users", "birthday") && c.committed < 3);
  }
}

}  // namespace
}  // namespace tovena::supervisor
