#pragma once
// The core's migration folder in Drizzle's format: the journal
// meta/_journal.json, one <tag>.sql per migration, snapshots under meta/.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "supervisor_error.hpp"

namespace tovena::supervisor {

struct MigrationJournalEntry {
  uint32_t idx = 0;
  int64_t when = 0;  // becomes created_at of the bookkeeping row; never read as a time
  std::string tag;
};

std::filesystem::path migration_journal_path(const std::filesystem::path& migrations_dir);

// The journal's entries sorted by idx; equal idx keep their journal order.
Result<std::vector<MigrationJournalEntry>> read_migration_journal(const std::filesystem::path& journal_path);

std::filesystem::path migration_sql_path(const std::filesystem::path& migrations_dir, const std::string& tag);

// The raw bytes of <tag>.sql ("failed to read <path>: <reason>").
Result<std::string> read_migration_file(const std::filesystem::path& migrations_dir, const std::string& tag);

// The statement pieces between "--> statement-breakpoint" markers, trimmed of
// Unicode white space, empty pieces dropped. Each piece runs as a script.
std::vector<std::string> split_sql_migration(std::string_view sql);

// TOVENA_MIGRATIONS_DIR (legacy PENDREL_MIGRATIONS_DIR), else the first
// apps/server/drizzle with a journal from `start` upwards.
Result<std::filesystem::path> locate_migrations_dir(const std::optional<std::filesystem::path>& start);

}  // namespace tovena::supervisor
