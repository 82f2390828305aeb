#pragma once
// Compares the migration folder with the schema the database really has:
// whether a pending migration's objects already exist (reflection), and
// whether every table, column and index of the newest snapshot exists
// (verification). Both only read sqlite_master and PRAGMA table_info.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "migrations/sqlite_handle.hpp"

namespace tovena::supervisor {

Result<bool> sqlite_object_exists(SqliteConnection& connection, std::string_view type, std::string_view name);
Result<bool> column_exists(SqliteConnection& connection, std::string_view table, std::string_view column);

// The texts between pairs of backticks, in order; a trailing unmatched
// backtick makes the rest of the text a name.
std::vector<std::string> extract_backtick_names(std::string_view statement);

// True when every statement of the migration is already visible in the schema.
Result<bool> migration_already_reflected(SqliteConnection& connection, std::string_view sql);

// The number of a snapshot file name "<n>_snapshot.json", when it is one.
std::optional<uint32_t> snapshot_number(std::string_view file_name);

Outcome verify_schema_snapshot(SqliteConnection& connection, const std::filesystem::path& migrations_dir);

}  // namespace tovena::supervisor
