#pragma once
// Fixtures for the migration tests: scratch directories, environment
// overrides, migration folders in drizzle-kit's layout, log records.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "migrations/sqlite_handle.hpp"
#include "tovena/json.hpp"

namespace tovena::supervisor::testing {

std::filesystem::path fresh_dir(const std::string& name);

// Sets (or unsets, for nullopt) a variable and restores it when it ends.
class ScopedEnv {
 public:
  ScopedEnv(std::string name, const std::optional<std::string>& value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> previous_;
};

// A migration folder as drizzle-kit writes it.
class MigrationFolder {
 public:
  explicit MigrationFolder(std::filesystem::path dir);
  // Appends a journal entry and writes <tag>.sql; `when` defaults to a
  // drizzle-like millisecond time that grows with every entry.
  MigrationFolder& add(const std::string& tag, const std::string& sql, std::optional<int64_t> when = {});
  void write_snapshot(const std::string& file_name, const std::string& json);
  void write_journal() const;
  void rewrite_sql(const std::string& tag, const std::string& sql) const;
  const std::filesystem::path& dir() const { return dir_; }
  int64_t when_of(size_t index) const { return entries_.at(index).when; }

 private:
  struct Entry {
    std::string tag;
    int64_t when;
  };
  std::filesystem::path dir_;
  std::vector<Entry> entries_;
};

void write_text(const std::filesystem::path& path, const std::string& text);

SqliteConnection open_database(const std::filesystem::path& path);
// Runs `script` on a WAL-mode database and leaves its changes in the
// write-ahead log, never checkpointed, as after a crash of their writer.
void leave_in_write_ahead_log(const std::filesystem::path& path, const std::string& script);
// One text column of every row, in order.
std::vector<std::string> query_texts(SqliteConnection& connection, const std::string& sql);
int64_t query_count(SqliteConnection& connection, const std::string& sql);

// The supervisor's own records of one log file, parsed.
std::vector<Json> read_log_records(const std::filesystem::path& log_dir,
                                   const std::string& file = "supervisor.log.jsonl");
std::vector<Json> records_with_message(const std::vector<Json>& records, const std::string& message);
// The percentages of the "bootstrap progress" records, in order.
std::vector<uint32_t> progress_percentages(const std::vector<Json>& records);

}  // namespace tovena::supervisor::testing
