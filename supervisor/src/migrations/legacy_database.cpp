/*
 * Copies a legacy database to the current path over one source connection, making the safety copy
 * first so that a failure there leaves the new path untouched.
 */
#include "migrations/legacy_database.hpp"

#include "migrations/pre_migration_backup.hpp"
#include "migrations/sqlite_handle.hpp"
#include "tovena/files.hpp"

namespace tovena::supervisor {

Outcome copy_legacy_database_if_needed(const std::filesystem::path& data_dir,
                                       const std::filesystem::path& database_path) {
  const auto legacy = data_dir / "pendrel.db";
  if (path_exists(database_path) || !path_exists(legacy)) return {};
  auto source = SqliteConnection::open_existing(legacy);
  if (!source) return fail(source.error());
  const auto safety_copy = data_dir / "pendrel.db.pre-tovena-rename";
  // If an earlier attempt stopped after this copy, the next start keeps it and goes on to the main
  // one.
  if (!path_exists(safety_copy))
    if (auto copied = copy_database_into(*source, safety_copy); !copied) return copied;
  if (const auto parent = database_path.parent_path(); !parent.empty())
    if (auto made = make_directories(parent); !made) return fail(SupervisorError::io(made.error()));
  return copy_database_into(*source, database_path);
}

}  // namespace tovena::supervisor
