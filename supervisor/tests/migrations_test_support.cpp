/*
 * Supplies the migration tests with scratch directories, guarded environment variables, migration
 * folders built in code, SQLite access and readers for the JSON log. Where a helper returns a
 * connection or a query result it throws on failure, since gtest's fatal assertions work only in
 * functions that return void. MigrationFolder writes its journal anew after each added entry, so
 * the folder on disk keeps up with entries_.
 */
#include "migrations_test_support.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tovena/crypto.hpp"
#include "tovena/files.hpp"

namespace tovena::supervisor::testing {

std::filesystem::path fresh_dir(const std::string& name) {
  auto dir = std::filesystem::path(::testing::TempDir()) / ("tovena-migrations-" + name + "-" + uuid_v4());
  std::filesystem::create_directories(dir);
  return dir;
}

ScopedEnv::ScopedEnv(std::string name, const std::optional<std::string>& value) : name_(std::move(name)) {
  // previous_ stays empty when the variable was not set, so the destructor removes it again
  // instead of leaving an empty value.
  if (const char* old = std::getenv(name_.c_str())) previous_ = old;
  if (value)
    ::setenv(name_.c_str(), value->c_str(), 1);
  else
    ::unsetenv(name_.c_str());
}

ScopedEnv::~ScopedEnv() {
  if (previous_)
    ::setenv(name_.c_str(), previous_->c_str(), 1);
  else
    ::unsetenv(name_.c_str());
}

void write_text(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  ASSERT_TRUE(out.good()) << path;
}

MigrationFolder::MigrationFolder(std::filesystem::path dir) : dir_(std::move(dir)) {
  std::filesystem::create_directories(dir_ / "meta");
  write_journal();
}

MigrationFolder& MigrationFolder::add(const std::string& tag, const std::string& sql, std::optional<int64_t> when) {
  // The default timestamp uses the entry count before the insert: the first entry gets
  // 1797538076014 and the second 1797538077014.
  entries_.push_back({tag, when.value_or(1797538076014 + 1000 * static_cast<int64_t>(entries_.size()))});
  write_text(dir_ / (tag + ".sql"), sql);
  write_journal();
  return *this;
}

// Leaves the journal alone, so the file's hash changes while its tag and timestamp stay as they
// were.
void MigrationFolder::rewrite_sql(const std::string& tag, const std::string& sql) const {
  write_text(dir_ / (tag + ".sql"), sql);
}

void MigrationFolder::write_snapshot(const std::string& file_name, const std::string& json) {
  write_text(dir_ / "meta" / file_name, json);
}

void MigrationFolder::write_journal() const {
  OrderedJson journal = {{"version", "7"}, {"dialect", "sqlite"}, {"entries", OrderedJson::array()}};
  for (size_t i = 0; i < entries_.size(); ++i)
    journal["entries"].push_back({{"idx", i},
                                  {"version", "6"},
                                  {"when", entries_[i].when},
                                  {"tag", entries_[i].tag},
                                  {"breakpoints", true}});
  write_text(dir_ / "meta" / "_journal.json", to_pretty_json(journal));
}

SqliteConnection open_database(const std::filesystem::path& path) {
  auto connection = SqliteConnection::open_read_write_create(path);
  if (!connection) throw std::runtime_error(connection.error().text);
  return std::move(*connection);
}

void leave_in_write_ahead_log(const std::filesystem::path& path, const std::string& script) {
  auto writer = open_database(path);
  // Without automatic checkpoints the rows stay in the log instead of moving into the main file.
  ASSERT_TRUE(writer.exec("PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"));
  int persist = 1;
  // writer is closed when the function returns. The last close would normally copy the log into
  // the main file and delete it; this setting keeps the file, and the next one prevents the
  // copying.
  ASSERT_EQ(sqlite3_file_control(writer.get(), "main", SQLITE_FCNTL_PERSIST_WAL, &persist), SQLITE_OK);
  ASSERT_EQ(sqlite3_db_config(writer.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr), SQLITE_OK);
  auto ran = writer.exec(script);
  ASSERT_TRUE(ran) << ran.error().text;
}

std::vector<std::string> query_texts(SqliteConnection& connection, const std::string& sql) {
  auto statement = connection.prepare(sql);
  if (!statement) throw std::runtime_error(statement.error().text);
  std::vector<std::string> texts;
  for (;;) {
    auto row = statement->step();
    if (!row) throw std::runtime_error(row.error().text);
    // step() has three results: an error throws, false means that the rows are used up, and true
    // means that one can be read.
    if (!*row) return texts;
    auto text = statement->column_text(0);
    texts.push_back(text ? *text : "<not text>");
  }
}

int64_t query_count(SqliteConnection& connection, const std::string& sql) {
  auto count = connection.query_int64(sql);
  if (!count) throw std::runtime_error(count.error().text);
  return *count;
}

std::vector<Json> read_log_records(const std::filesystem::path& log_dir, const std::string& file) {
  std::vector<Json> records;
  std::ifstream in(log_dir / file);
  // A log file that does not exist gives an empty list, since the first getline already fails. A
  // line that is not JSON throws.
  for (std::string line; std::getline(in, line);) records.push_back(Json::parse(line));
  return records;
}

std::vector<Json> records_with_message(const std::vector<Json>& records, const std::string& message) {
  std::vector<Json> found;
  for (const auto& record : records)
    if (record["message"] == message) found.push_back(record);
  return found;
}

std::vector<uint32_t> progress_percentages(const std::vector<Json>& records) {
  std::vector<uint32_t> percentages;
  const std::string prefix = "bootstrap progress ";
  for (const auto& record : records) {
    const auto message = record["message"].get<std::string>();
    // stoul stops at the percent sign, so a message with 43% after the prefix gives 43. Repeated
    // values are kept.
    if (message.rfind(prefix, 0) == 0) percentages.push_back(std::stoul(message.substr(prefix.size())));
  }
  return percentages;
}

}  // namespace tovena::supervisor::testing
