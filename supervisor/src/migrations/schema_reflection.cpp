/*
 * Checks a live schema against migration SQL and against the newest snapshot.
 * migration_already_reflected splits the SQL, classifies each piece by its leading keywords and
 * looks up the backticked names. verify_schema_snapshot takes the highest-numbered snapshot and
 * looks up the names it lists. Both rest on sqlite_object_exists and column_exists and stop at the
 * first missing object, the former with false, the latter with an error that names it.
 */
#include "migrations/schema_reflection.hpp"

#include <algorithm>

#include "migrations/migration_folder.hpp"
#include "tovena/files.hpp"
#include "tovena/json.hpp"

namespace tovena::supervisor {

Result<bool> sqlite_object_exists(SqliteConnection& connection, std::string_view type, std::string_view name) {
  auto statement = connection.prepare("SELECT 1 FROM sqlite_master WHERE type = ?1 AND name = ?2 LIMIT 1");
  if (!statement) return fail(statement.error());
  if (auto bound = statement->bind_text(1, type); !bound) return fail(bound.error());
  if (auto bound = statement->bind_text(2, name); !bound) return fail(bound.error());
  return statement->step();
}

Result<bool> column_exists(SqliteConnection& connection, std::string_view table, std::string_view column) {
  std::string quoted = "\"";
  for (char c : table) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  auto statement = connection.prepare("PRAGMA table_info(" + quoted + ")");
  if (!statement) return fail(statement.error());
  for (;;) {
    auto row = statement->step();
    if (!row) return fail(row.error());
    // A table that does not exist gives no rows, so it also ends here as false, not as an error.
    if (!*row) return false;
    // Column 1 of table_info is the column's name; column 0 is its position.
    auto name = statement->column_text(1);
    if (!name) return fail(name.error());
    if (*name == column) return true;
  }
}

// CREATE INDEX `i` ON `t` (`c`) yields i, t, c. An empty pair yields an empty name.
std::vector<std::string> extract_backtick_names(std::string_view statement) {
  std::vector<std::string> names;
  size_t open = statement.find('`');
  while (open != std::string_view::npos) {
    const size_t close = statement.find('`', open + 1);
    if (close == std::string_view::npos) {
      names.emplace_back(statement.substr(open + 1));
      break;
    }
    names.emplace_back(statement.substr(open + 1, close - open - 1));
    // The search resumes behind the closing backtick, so that one is not taken for the next
    // opening.
    open = statement.find('`', close + 1);
  }
  return names;
}

namespace {

std::string lowered_without_leading_space(std::string_view statement) {
  // split_sql_migration has trimmed the piece already; ASCII space is all that can be left.
  while (!statement.empty() && (statement.front() == ' ' || (statement.front() >= '\t' && statement.front() <= '\r')))
    statement.remove_prefix(1);
  // Lowering ASCII letters is enough for the SQL keywords compared later and does not depend on
  // the locale.
  std::string low(statement);
  for (auto& c : low)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return low;
}

bool starts_with(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Keywords are matched on the lowered copy, but names come from the original statement, because
// the lookups compare them with their case intact.
Result<bool> statement_reflected(SqliteConnection& connection, std::string_view statement) {
  const std::string low = lowered_without_leading_space(statement);
  const auto names = extract_backtick_names(statement);
  // The first backticked name is the table, with or without IF NOT EXISTS. Its presence is the
  // whole test; columns are not compared.
  if (starts_with(low, "create table")) {
    if (names.empty()) return false;
    return sqlite_object_exists(connection, "table", names[0]);
  }
  // The index name comes before the table name in the statement, so names[0] is the index.
  if (starts_with(low, "create unique index") || starts_with(low, "create index")) {
    if (names.empty()) return false;
    return sqlite_object_exists(connection, "index", names[0]);
  }
  // ALTER TABLE `t` ADD `c` text gives the names t and c, so column c is looked up in t. An ALTER
  // without " add " falls through to false.
  if (starts_with(low, "alter table") && low.find(" add ") != std::string::npos) {
    if (names.size() < 2) return false;
    return column_exists(connection, names[0], names[1]);
  }
  // Statements of other kinds, such as UPDATE or DROP, leave no object to look up; one of them
  // makes the whole migration count as not reflected.
  return false;
}

}  // namespace

Result<bool> migration_already_reflected(SqliteConnection& connection, std::string_view sql) {
  const auto statements = split_sql_migration(sql);
  // Without this, a file with no statements would pass the loop and count as reflected.
  if (statements.empty()) return false;
  for (const auto& statement : statements) {
    auto reflected = statement_reflected(connection, statement);
    // Covers both early exits: a failed lookup and the first statement that is not visible.
    if (!reflected || !*reflected) return reflected;
  }
  return true;
}

// Takes digits with an optional leading plus: 0007_snapshot.json gives 7, while _snapshot.json and
// -1_snapshot.json give nothing.
std::optional<uint32_t> snapshot_number(std::string_view file_name) {
  constexpr std::string_view kSuffix = "_snapshot.json";
  // The size check keeps the subtractions below from wrapping around.
  if (file_name.size() < kSuffix.size() || !is_valid_utf8(file_name)) return std::nullopt;
  if (file_name.substr(file_name.size() - kSuffix.size()) != kSuffix) return std::nullopt;
  std::string_view digits = file_name.substr(0, file_name.size() - kSuffix.size());
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  if (digits.empty()) return std::nullopt;
  // Before each digit number is at most UINT32_MAX, so ten times that plus nine fits in 64 bits.
  // The check after each digit then rejects 4294967296.
  uint64_t number = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + static_cast<uint64_t>(c - '0');
    if (number > UINT32_MAX) return std::nullopt;
  }
  return static_cast<uint32_t>(number);
}

namespace {

// Keys of a member object in ascending byte order; none when it is not an object.
std::vector<std::string> sorted_keys(const OrderedJson& parent, const char* member) {
  std::vector<std::string> keys;
  auto it = parent.find(member);
  if (it == parent.end() || !it->is_object()) return keys;
  for (const auto& item : it->items()) keys.push_back(item.key());
  std::sort(keys.begin(), keys.end());
  return keys;
}

SupervisorError listing_error(const std::error_code& ec) {
  return SupervisorError::io(ec.message() + " (os error " + std::to_string(ec.value()) + ")");
}

Result<std::optional<std::filesystem::path>> newest_snapshot(const std::filesystem::path& meta) {
  std::error_code ec;
  std::filesystem::directory_iterator it(meta, ec);
  if (ec) return fail(listing_error(ec));
  std::optional<std::filesystem::path> chosen;
  uint32_t chosen_number = 0;
  // A failing increment(ec) turns the iterator into the end iterator, so the loop simply stops and
  // the error shows in the check behind it.
  for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
    auto number = snapshot_number(it->path().filename().native());
    // Numbers are compared, not names, so 10_snapshot.json beats 9_snapshot.json. On equal
    // numbers, such as 7 and 0007, the one listed first stays. Testing chosen lets a snapshot
    // numbered 0 be picked.
    if (number && (!chosen || *number > chosen_number)) {
      chosen = it->path();
      chosen_number = *number;
    }
  }
  if (ec) return fail(listing_error(ec));
  return chosen;
}

}  // namespace

Outcome verify_schema_snapshot(SqliteConnection& connection, const std::filesystem::path& migrations_dir) {
  const auto meta = migrations_dir / "meta";
  // A folder without meta/, or with no snapshot in it, has nothing to verify and passes.
  if (!path_exists(meta)) return {};
  auto snapshot = newest_snapshot(meta);
  if (!snapshot) return fail(snapshot.error());
  if (!*snapshot) return {};
  auto text = read_text_file(**snapshot);
  if (!text) return fail(SupervisorError::io(text.error()));
  auto document = parse_json_strict(*text);
  if (!document) return fail(SupervisorError::json(document.error()));
  // JSON that parses but has no tables object passes too; text that does not parse is an error.
  if (!document->is_object()) return {};
  auto tables = document->find("tables");
  if (tables == document->end() || !tables->is_object()) return {};
  // Keys are checked in byte order, so which missing object is reported does not depend on the
  // order in the file.
  for (const auto& table : sorted_keys(*document, "tables")) {
    auto exists = sqlite_object_exists(connection, "table", table);
    if (!exists) return fail(exists.error());
    if (!*exists) return fail(SupervisorError::message("schema verification failed: missing table " + table));
    const auto& definition = tables->at(table);
    // A table whose definition is not an object is checked for existence alone.
    if (!definition.is_object()) continue;
    for (const auto& column : sorted_keys(definition, "columns")) {
      auto present = column_exists(connection, table, column);
      if (!present) return fail(present.error());
      if (!*present)
        return fail(SupervisorError::message("schema verification failed: missing column " + table + "." + column));
    }
    for (const auto& index : sorted_keys(definition, "indexes")) {
      auto present = sqlite_object_exists(connection, "index", index);
      if (!present) return fail(present.error());
      if (!*present) return fail(SupervisorError::message("schema verification failed: missing index " + index));
    }
  }
  // Tables, columns and indexes that exist in the database but not in the snapshot go unreported.
  return {};
}

}  // namespace tovena::supervisor
