#pragma once
// The database of installations from before the rename: pendrel.db in the
// data directory, copied once to the new database path.
#include <filesystem>

#include "supervisor_error.hpp"

namespace tovena::supervisor {

// When nothing exists at `database_path` and pendrel.db does: keeps a safety
// copy pendrel.db.pre-tovena-rename (once) and copies pendrel.db to the
// database path. Both copies go through SQLite, so rows still in the legacy
// write-ahead log are kept. The legacy file stays where it is.
Outcome copy_legacy_database_if_needed(const std::filesystem::path& data_dir,
                                       const std::filesystem::path& database_path);

}  // namespace tovena::supervisor
