/*
 * Copies the live database with SQLite and gives the copy its final name once its bytes are
 * synced. create_pre_migration_backup builds a unique name under backups and hands it to
 * copy_database_into, which writes a partial file, syncs it, renames it and then syncs the
 * directory. Both names in copy_database_into come from the lossy path, so the file SQLite writes
 * is the one that is synced and renamed.
 */
#include "migrations/pre_migration_backup.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>

#include "tovena/crypto.hpp"
#include "tovena/files.hpp"
#include "tovena/time_text.hpp"
#include "tovena/unique_fd.hpp"

namespace tovena::supervisor {

namespace {

// SQLite only takes text for the file name, so the name it writes to is the
// path with invalid bytes replaced.
std::filesystem::path as_sqlite_sees_it(const std::filesystem::path& path) {
  return std::filesystem::path(to_utf8_lossy(path.native()));
}

Outcome sync_path(const std::filesystem::path& path, int flags) {
  UniqueFd fd(::open(path.c_str(), flags | O_CLOEXEC));
  if (!fd.valid() || ::fsync(fd.get()) != 0) return fail(SupervisorError::io(errno_text(errno)));
  return {};
}

// Renames without replacing: a file already at `to` is an error.
Outcome rename_no_replace(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
  // EINVAL is how renameat2 reports a file system without RENAME_NOREPLACE; other errors, such as
  // EEXIST for a taken name, are final.
  if (errno != EINVAL) return fail(SupervisorError::io(errno_text(errno)));
  // The file system cannot refuse to replace; the caller's names are unique.
  if (path_exists(to)) return fail(SupervisorError::io(errno_text(EEXIST)));
  if (::rename(from.c_str(), to.c_str()) != 0) return fail(SupervisorError::io(errno_text(errno)));
  return {};
}

}  // namespace

Outcome copy_database_into(SqliteConnection& connection, const std::filesystem::path& target) {
  const auto final_path = as_sqlite_sees_it(target);
  auto partial = final_path;
  // The partial file sits in the target's own directory, so the rename stays within one file
  // system.
  partial += ".partial-" + uuid_v4();
  auto outcome = [&]() -> Outcome {
    auto vacuum = connection.prepare("VACUUM main INTO ?1");
    if (!vacuum) return fail(vacuum.error());
    if (auto bound = vacuum->bind_text(1, partial.native()); !bound) return bound;
    if (auto done = vacuum->step(); !done) return fail(done.error());
    // Synced before the rename, or a crash could leave the final name on contents that never
    // reached the disk.
    if (auto synced = sync_path(partial, O_RDONLY); !synced) return synced;
    if (auto renamed = rename_no_replace(partial, final_path); !renamed) return renamed;
    // Syncing the directory makes the rename itself durable. A failure is ignored, as the copy is
    // already whole under its name. A bare file name has an empty parent, hence ".".
    auto dir = final_path.parent_path();
    (void)sync_path(dir.empty() ? std::filesystem::path(".") : dir, O_RDONLY | O_DIRECTORY);
    return {};
  }();
  // After a successful rename the partial name is gone, so there is something to remove just on
  // failure.
  if (!outcome) ::unlink(partial.c_str());
  return outcome;
}

Result<std::filesystem::path> create_pre_migration_backup(SqliteConnection& connection,
                                                          const std::filesystem::path& database_path) {
  auto parent = database_path.parent_path();
  // The parent of "/" is "/" itself; such a path puts backups under the working directory.
  if (database_path.has_root_path() && parent == database_path) parent = ".";
  const auto dir = parent / "backups";
  if (auto made = make_directories(dir); !made) return fail(SupervisorError::io(made.error()));
  const auto name = "pre-migration-" + format_utc(std::chrono::system_clock::now(), "%Y%m%dT%H%M%SZ") + "-" +
                    uuid_v4() + ".db";
  const auto path = dir / name;
  if (auto copied = copy_database_into(connection, path); !copied) return fail(copied.error());
  return as_sqlite_sees_it(path);
}

}  // namespace tovena::supervisor
