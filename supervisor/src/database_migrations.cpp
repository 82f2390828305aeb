/*
 * Brings the SQLite database up to date over one connection, stopping at the first step that
 * fails. The path is chosen and a legacy file copied before the database is opened, because
 * opening creates it. The bookkeeping table is then created and its hashes repaired before the
 * pending list is computed, so a repaired entry is not run again. The backup precedes both
 * adoption and the migrations, and each of those two ways ends in the check against the schema
 * snapshot.
 */
#include "database_migrations.hpp"

#include <algorithm>

#include "config.hpp"
#include "logging.hpp"
#include "migrations/legacy_database.hpp"
#include "migrations/migration_bookkeeping.hpp"
#include "migrations/migration_folder.hpp"
#include "migrations/migration_runner.hpp"
#include "migrations/pre_migration_backup.hpp"
#include "migrations/schema_reflection.hpp"
#include "migrations/sqlite_handle.hpp"
#include "tovena/files.hpp"

namespace tovena::supervisor {

namespace {

std::filesystem::path database_path(const std::filesystem::path& data_dir) {
  // The variable wins over the data directory and is used as given, so a relative value is
  // resolved against the working directory.
  if (auto raw = env_raw("TOVENA_DATABASE_PATH")) return std::filesystem::path(*raw);
  return data_dir / "tovena.db";
}

std::optional<std::filesystem::path> working_directory() {
  std::error_code ec;
  auto cwd = std::filesystem::current_path(ec);
  // Without a working directory the upward search for the migration folder has no start, and only
  // TOVENA_MIGRATIONS_DIR can supply it.
  if (ec) return std::nullopt;
  return cwd;
}

Outcome make_parent_directories(const std::filesystem::path& path) {
  const auto parent = path.parent_path();
  // A bare file name has no parent, so there is nothing to create.
  if (parent.empty()) return {};
  if (auto made = make_directories(parent); !made) return fail(SupervisorError::io(made.error()));
  return {};
}

std::string path_text(const std::filesystem::path& path) { return to_utf8_lossy(path.native()); }

Outcome apply_pending(SqliteConnection& connection, const std::vector<PendingMigration>& pending,
                      BootstrapUi& progress) {
  for (size_t i = 0; i < pending.size(); ++i) {
    const auto& migration = pending[i];
    // Four points for each migration, capped so that the bar stays inside its share: the first
    // reports 40, 42 and 43, the twelfth 84, 86 and 87, and from the thirteenth on each reports
    // 85, 87 and 88.
    const auto base = static_cast<uint32_t>(std::min<size_t>(4 * i, 45));
    progress.update("Migration " + migration.tag + " wird geprueft", base + 40);
    progress.update("Migration " + migration.tag + " wird ausgefuehrt", base + 42);
    // Asked inside the loop, after the earlier migrations have run, so the answer takes in the
    // schema they left. A migration found in the schema gets only its hash recorded.
    auto reflected = migration_already_reflected(connection, migration.sql);
    if (!reflected) return fail(reflected.error());
    std::string step;
    if (*reflected) {
      if (auto recorded = record_migration_hash(connection, migration.hash, migration.created_at); !recorded)
        return recorded;
      write_supervisor_log_with_fields("stdout", "warn", "migration hash repaired from reflected schema",
                                       Json{{"hash", migration.hash},
                                            {"migration", migration.tag},
                                            {"reason", "schema_reflected_hash_missing"}});
      step = "Migration " + migration.tag + " war bereits angewendet";
    } else {
      if (auto applied = apply_single_migration(connection, migration.sql, migration.hash, migration.created_at);
          !applied)
        return applied;
      step = "Migration " + migration.tag + " ist fertig";
    }
    progress.update(step, base + 43);
  }
  return {};
}

}  // namespace

Outcome run_database_migrations(const std::filesystem::path& data_dir, BootstrapUi& progress) {
  // Only the exact value 1 skips, and it does so before the legacy copy, so no file is touched.
  if (env_var("TOVENA_SKIP_MIGRATIONS") == "1") {
    progress.update("Datenbank-Migration wird uebersprungen", 39);
    return {};
  }
  const auto db_path = database_path(data_dir);
  // Has to come before the open below: the copy is skipped once something exists at the path. It
  // also comes before the existence check, so a database just copied counts as existing and is
  // backed up.
  if (auto copied = copy_legacy_database_if_needed(data_dir, db_path); !copied) return copied;

  auto migrations_dir = locate_migrations_dir(working_directory());
  if (!migrations_dir) return fail(migrations_dir.error());
  progress.update("Datenbank-Migrationen werden gelesen", 39);
  const auto journal_path = migration_journal_path(*migrations_dir);
  if (!path_exists(journal_path))
    return fail(SupervisorError::message("migration journal missing: " + path_text(journal_path)));

  // Read before the connection is opened, since opening creates the file and would make every
  // database look old.
  const bool database_existed = path_exists(db_path);
  if (auto made = make_parent_directories(db_path); !made) return made;
  auto connection = SqliteConnection::open_read_write_create(db_path);
  if (!connection) return fail(connection.error());
  // The time-out first: switching to WAL needs the lock that another
  // process may hold for a moment, and without it the switch fails at once.
  if (auto set = connection->pragma_update("busy_timeout", "5000"); !set) return set;
  if (auto set = connection->pragma_update("journal_mode", "'WAL'"); !set) return set;
  if (auto created = connection->exec(kBookkeepingTableScript); !created) return created;

  auto entries = read_migration_journal(journal_path);
  if (!entries) return fail(entries.error());
  if (auto repaired = repair_changed_migration_hashes(*connection, *migrations_dir, *entries); !repaired)
    return repaired;
  auto pending = pending_migrations(*connection, *migrations_dir, *entries);
  if (!pending) return fail(pending.error());

  if (database_existed && !pending->empty()) {
    auto backup = create_pre_migration_backup(*connection, db_path);
    if (!backup) return fail(backup.error());
    Json tags = Json::array();
    for (const auto& migration : *pending) tags.push_back(migration.tag);
    write_supervisor_log_with_fields(
        "stdout", "info", "pre-migration database backup created",
        Json{{"backupPath", path_text(*backup)}, {"databasePath", path_text(db_path)}, {"pendingMigrations", tags}});
  }

  // When this adopts, the pending list computed above is out of date, which is why the branch
  // below returns without using it.
  auto adopted = adopt_existing_schema_if_needed(*connection, *migrations_dir, *entries);
  if (!adopted) return fail(adopted.error());
  if (*adopted) {
    progress.update("Vorhandene Datenbank wurde uebernommen", 40);
    return verify_schema_snapshot(*connection, *migrations_dir);
  }

  if (auto set = connection->pragma_update("foreign_keys", "'OFF'"); !set) return set;
  if (auto applied = apply_pending(*connection, *pending, progress); !applied) return applied;
  if (auto set = connection->pragma_update("foreign_keys", "'ON'"); !set) return set;
  return verify_schema_snapshot(*connection, *migrations_dir);
}

}  // namespace tovena::supervisor
