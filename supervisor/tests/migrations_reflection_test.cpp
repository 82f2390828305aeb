/*
 * Compares SQL migrations and schema snapshots with a live SQLite database. The base fixture opens
 * a new database with a small fixed schema for each test, and the tests hold migration text
 * against it. Verification adds JSON snapshot files below root_ and asks whether the same
 * connection meets them. The cases of a table-driven test share one database, so their expected
 * results hold only while no case changes the schema.
 */
#include <gtest/gtest.h>

#include "migrations/schema_reflection.hpp"
#include "migrations_test_support.hpp"

namespace tovena::supervisor {
namespace {

using namespace testing;

// The doubled quotes inside the last table's name are SQL escaping, so the table is called
// odd"name; it catches lookups that paste a name unquoted into a statement.
constexpr const char* kSchema =
    "CREATE TABLE users (id text, email text);"
    "CREATE INDEX users_email_idx ON users (email);"
    "CREATE TABLE \"odd\"\"name\" (x int);";

class Reflection : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fresh_dir("reflection");
    connection_.emplace(open_database(root_ / "tovena.db"));
    ASSERT_TRUE(connection_->exec(kSchema));
  }
  std::filesystem::path root_;
  std::optional<SqliteConnection> connection_;
};

TEST_F(Reflection, BacktickNames) {
  EXPECT_EQ(extract_backtick_names("ALTER TABLE `users` ADD `email` text;"),
            (std::vector<std::string>{"users", "email"}));
  // An empty pair yields an empty name, and an opening backtick without a partner yields the rest
  // of the text.
  EXPECT_EQ(extract_backtick_names("a `` b `rest of it"), (std::vector<std::string>{"", "rest of it"}));
  EXPECT_TRUE(extract_backtick_names("CREATE TABLE users (id text);").empty());
}

// One unmet statement makes the whole migration count as not reflected: in the third case the
// users table exists but users_id_idx does not, so the result is false. Text without any statement
// is false too.
TEST_F(Reflection, MigrationIsReflectedOnlyWhenEveryStatementIs) {
  struct Case {
    const char* sql;
    bool reflected;
  } cases[] = {
      {"CREATE TABLE `users` (`id` text);", true},
      {"create table if not exists `users` (`id` text);", true},
      {"CREATE TABLE `users` (`id` text);\n--> statement-breakpoint\nCREATE INDEX `users_id_idx` ON `users` (`id`);",
       false},
      {"CREATE TABLE `users` (`id` text);--> statement-breakpoint\nCREATE INDEX `users_email_idx` ON `users` (`email`);",
       true},
      {"CREATE UNIQUE INDEX `users_email_idx` ON `users` (`email`);", true},
      {"ALTER TABLE `users` ADD `email` text;", true},
      {"ALTER TABLE `users` ADD COLUMN `email` text;", true},
      {"ALTER TABLE `users` ADD `Email` text;", false},  // column names compare case-sensitively
      {"ALTER TABLE `users` ADD `phone` text;", false},
      {"ALTER TABLE `users` RENAME COLUMN `email` TO `mail`;", false},
      {"ALTER TABLE `odd\"name` ADD `x` int;", true},  // the table name is quoted for the pragma
      {"CREATE TABLE users (id text);", false},        // names without backticks: run it
      {"CREATE VIEW `users` AS SELECT 1;", false},
      {"DROP TABLE `users`;", false},
      {"", false},
      {"  \n--> statement-breakpoint\n ", false},
  };
  for (const auto& c : cases) {
    auto reflected = migration_already_reflected(*connection_, c.sql);
    ASSERT_TRUE(reflected) << c.sql << ": " << reflected.error().text;
    EXPECT_EQ(*reflected, c.reflected) << c.sql;
  }
}

// A missing table gives a successful false, not an error. The object type counts as well as the
// name: users_email_idx is found as an index but not as a table.
TEST_F(Reflection, ColumnLookupOnAMissingTableIsFalse) {
  EXPECT_FALSE(*column_exists(*connection_, "nowhere", "id"));
  EXPECT_TRUE(*sqlite_object_exists(*connection_, "index", "users_email_idx"));
  EXPECT_FALSE(*sqlite_object_exists(*connection_, "table", "users_email_idx"));
}

// 4294967295 is the largest uint32_t, so one more gives no number instead of wrapping to 0. A
// leading plus is accepted but a minus is not, and napshot.json is shorter than the suffix itself.
TEST(SnapshotNames, OnlyDecimalNumbersBeforeTheSuffix) {
  struct Case {
    const char* name;
    std::optional<uint32_t> number;
  } cases[] = {
      {"0000_snapshot.json", 0u},       {"0010_snapshot.json", 10u},     {"+7_snapshot.json", 7u},
      {"4294967295_snapshot.json", 4294967295u},                         {"4294967296_snapshot.json", std::nullopt},
      {"notes_snapshot.json", std::nullopt}, {"_snapshot.json", std::nullopt}, {"+_snapshot.json", std::nullopt},
      {"-1_snapshot.json", std::nullopt},    {"1_snapshot.json.bak", std::nullopt}, {"napshot.json", std::nullopt},
      {"\xFF_snapshot.json", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(snapshot_number(c.name), c.number) << c.name;
}

class Verification : public Reflection {
 protected:
  void snapshot(const std::string& file, const std::string& json) { write_text(root_ / "drizzle" / "meta" / file, json); }
  Outcome verify() { return verify_schema_snapshot(*connection_, root_ / "drizzle"); }
};

// Missing names are reported in sorted order, not file order: with zip before city in the JSON,
// city is named. Tables are looked up by their key, so the name field people has no effect. Parts
// that are not JSON objects count as empty and verify.
TEST_F(Verification, NewestSnapshotMustBeMetAndTheFirstMissingObjectIsNamed) {
  struct Case {
    const char* snapshot;
    const char* error;  // nullptr: verifies
  } cases[] = {
      {R"({"tables":{"users":{"columns":{"id":{},"email":{}},"indexes":{"users_email_idx":{}}}}})", nullptr},
      {R"({"tables":{}})", nullptr},
      {R"([1,2])", nullptr},
      {R"({"tables":[]})", nullptr},
      {R"({"tables":{"users":{"columns":[],"indexes":"none"}}})", nullptr},
      {R"({"tables":{"users":{"columns":{"email":{},"Email":{}}}}})", "schema verification failed: missing column users.Email"},
      {R"({"tables":{"users":{"columns":{"zip":{},"city":{}}}}})", "schema verification failed: missing column users.city"},
      {R"({"tables":{"zebras":{},"apes":{}}})", "schema verification failed: missing table apes"},
      {R"({"tables":{"users":{"name":"people","indexes":{"users_x_idx":{}}}}})", "schema verification failed: missing index users_x_idx"},
      {R"({"tables":)", "parse error"},
  };
  for (const auto& c : cases) {
    snapshot("0001_snapshot.json", c.snapshot);
    auto verified = verify();
    if (c.error == nullptr) {
      EXPECT_TRUE(verified) << c.snapshot << ": " << verified.error().text;
    } else {
      ASSERT_FALSE(verified) << c.snapshot;
      EXPECT_NE(verified.error().text.find(c.error), std::string::npos) << verified.error().text;
    }
  }
}

TEST_F(Verification, PicksTheLargestNumberAndIgnoresOtherFiles) {
  EXPECT_TRUE(verify());  // no meta directory: nothing to verify
  snapshot("_journal.json", "{}");
  EXPECT_TRUE(verify());  // no snapshot: nothing to verify
  const std::string missing = R"({"tables":{"missing":{}}})";
  snapshot("0000_snapshot.json", missing);
  snapshot("0010_snapshot.json", R"({"tables":{"users":{}}})");
  snapshot("0002_snapshot.json", missing);
  // These names carry no valid number. Each file holds a snapshot that would fail, so a successful
  // verify() shows that none was chosen.
  for (const char* ignored : {"notes_snapshot.json", "_snapshot.json", "+_snapshot.json", "-1_snapshot.json"})
    snapshot(ignored, missing);
  EXPECT_TRUE(verify());
  // 11 beats 10 although the plus sorts before the digits as text, so the choice is by number and
  // not by file name.
  snapshot("+11_snapshot.json", missing);
  EXPECT_EQ(verify().error().text, "schema verification failed: missing table missing");
}

}  // namespace
}  // namespace tovena::supervisor
