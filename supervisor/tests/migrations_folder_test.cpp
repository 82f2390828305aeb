/*
 * Covers the steps before a migration runs: finding the folder, reading its journal and cutting a
 * file into statements. Journal tests write JSON to a temporary file and check either the sorted
 * entries or the kind and wording of the error. The lookup test grows a directory tree step by
 * step and changes environment variables in nested scopes, so its checks depend on their order.
 */
#include <gtest/gtest.h>

#include "migrations/migration_folder.hpp"
#include "migrations_test_support.hpp"

namespace tovena::supervisor {
namespace {

using testing::fresh_dir;
using testing::ScopedEnv;
using testing::write_text;

// Entries b1 and b2 share idx 1, so the sort has to be stable to keep them in file order. Times
// may be negative and play no part in the order, and unknown keys are ignored at both levels.
TEST(MigrationJournal, SortsByIdxKeepingJournalOrderForEqualIdx) {
  auto journal = fresh_dir("journal") / "_journal.json";
  write_text(journal, R"({"version":"7","dialect":"sqlite","entries":[
    {"idx":2,"when":30,"tag":"c","breakpoints":true},
    {"idx":0,"when":-10,"tag":"a"},
    {"idx":1,"when":20,"tag":"b1"},
    {"idx":1,"when":21,"tag":"b2","extra":{"ignored":[1]}}]})");
  auto entries = read_migration_journal(journal);
  ASSERT_TRUE(entries) << entries.error().text;
  std::vector<std::string> tags;
  for (const auto& entry : *entries) tags.push_back(entry.tag);
  EXPECT_EQ(tags, (std::vector<std::string>{"a", "b1", "b2", "c"}));
  EXPECT_EQ(entries->front().when, -10);
}

// The reader is strict: duplicate keys, missing keys and trailing text are errors, idx must fit an
// unsigned 32-bit number and the time a signed 64-bit one. Bytes that are not UTF-8 are reported
// as a read error, not as a JSON error.
TEST(MigrationJournal, RefusesWhatIsNotAJournal) {
  struct Case {
    const char* text;
    SupervisorError::Kind kind;
    const char* message_part;
  } cases[] = {
      {R"({"entries":[{"idx":0,"when":1,"tag":"a"}]} trailing)", SupervisorError::Kind::Json, "parse error"},
      {R"({"entries":[],"entries":[]})", SupervisorError::Kind::Json, "duplicate field `entries`"},
      {R"({"entries":[{"idx":0,"when":1,"tag":"a","tag":"b"}]})", SupervisorError::Kind::Json, "duplicate field `tag`"},
      {R"({"version":"7"})", SupervisorError::Kind::Json, "missing field `entries`"},
      {R"({"entries":[{"idx":0,"tag":"a"}]})", SupervisorError::Kind::Json, "missing field `when`"},
      {R"({"entries":[{"idx":-1,"when":1,"tag":"a"}]})", SupervisorError::Kind::Json, "expected u32"},
      {R"({"entries":[{"idx":0,"when":"soon","tag":"a"}]})", SupervisorError::Kind::Json, "expected i64"},
      {"{\"entries\":[{\"idx\":0,\"when\":1,\"tag\":\"\xFF\"}]}", SupervisorError::Kind::Io, "UTF-8"},
  };
  auto dir = fresh_dir("bad-journal");
  for (const auto& c : cases) {
    write_text(dir / "_journal.json", c.text);
    auto entries = read_migration_journal(dir / "_journal.json");
    ASSERT_FALSE(entries) << c.text;
    EXPECT_EQ(entries.error().kind, c.kind) << c.text;
    // Only part of the message is compared, so the wording around it may change freely.
    EXPECT_NE(entries.error().text.find(c.message_part), std::string::npos) << c.text << " -> " << entries.error().text;
  }
}

// The marker alone separates pieces, wherever it stands on a line. Pieces are trimmed and empty
// ones dropped, so two markers in a row give nothing. Semicolons do not split: two statements
// without a marker stay one piece.
TEST(SplitSqlMigration, PiecesBetweenBreakpoints) {
  struct Case {
    std::string sql;
    std::vector<std::string> pieces;
  } cases[] = {
      {"CREATE TABLE `a` (`x` int);", {"CREATE TABLE `a` (`x` int);"}},
      // drizzle-kit sometimes leaves the marker on the line of the statement before it
      {"CREATE TABLE `a` (`x` int);--> statement-breakpoint\nCREATE INDEX `i` ON `a` (`x`);\n",
       {"CREATE TABLE `a` (`x` int);", "CREATE INDEX `i` ON `a` (`x`);"}},
      {"\n\t--> statement-breakpoint\n  --> statement-breakpoint", {}},
      {"", {}},
      {"\xC2\xA0\xE3\x80\x80SELECT 1;\xE2\x80\xA8", {"SELECT 1;"}},  // Unicode white space is trimmed too
      {"SELECT 1; SELECT 2;", {"SELECT 1; SELECT 2;"}},
  };
  for (const auto& c : cases) EXPECT_EQ(split_sql_migration(c.sql), c.pieces) << c.sql;
}

TEST(MigrationFolderLookup, EnvironmentThenDevelopmentFolderUpwards) {
  auto root = fresh_dir("lookup");
  // The search starts three levels below the root and the wanted folder lies in a sibling branch,
  // so it is found only by climbing and testing apps/server/drizzle at each level.
  auto deep = root / "apps" / "kiosk" / "src";
  std::filesystem::create_directories(deep);
  {
    ScopedEnv unset("TOVENA_MIGRATIONS_DIR", std::nullopt), unset_legacy("PENDREL_MIGRATIONS_DIR", std::nullopt);
    EXPECT_EQ(locate_migrations_dir(deep).error().text,
              "TOVENA_MIGRATIONS_DIR is not set and no development migrations directory was found");
    // A folder without a journal does not count.
    std::filesystem::create_directories(root / "apps" / "server" / "drizzle" / "meta");
    EXPECT_FALSE(locate_migrations_dir(deep));
    // The lookup asks only that the journal exists. An empty object is enough here, though reading
    // it as a journal would fail for lack of entries.
    write_text(root / "apps" / "server" / "drizzle" / "meta" / "_journal.json", "{}");
    EXPECT_EQ(*locate_migrations_dir(deep), root / "apps" / "server" / "drizzle");
    // Without a starting folder there is nothing to climb from, so only the environment could give
    // an answer.
    EXPECT_FALSE(locate_migrations_dir(std::nullopt));
  }
  {
    ScopedEnv unset("TOVENA_MIGRATIONS_DIR", std::nullopt), legacy("PENDREL_MIGRATIONS_DIR", "/legacy/drizzle");
    // A path from the environment is returned as given, without the journal check, and wins over
    // the development folder that exists by now.
    EXPECT_EQ(*locate_migrations_dir(deep), "/legacy/drizzle");
    // The older variable is still set in this scope, so the empty result shows that the current
    // name takes precedence over it.
    ScopedEnv current("TOVENA_MIGRATIONS_DIR", "");
    EXPECT_EQ(*locate_migrations_dir(deep), "");  // set but empty counts as set
  }
}

}  // namespace
}  // namespace tovena::supervisor
