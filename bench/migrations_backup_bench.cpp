// Times one pre-migration backup of the database given on the command line,
// through the same connection set-up as the migration run.
#include <chrono>
#include <cstdio>

#include "migrations/pre_migration_backup.hpp"
#include "migrations/sqlite_handle.hpp"

using namespace tovena::supervisor;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: tovena_migrations_backup_bench <database>\n", stderr);
    return 2;
  }
  auto connection = SqliteConnection::open_read_write_create(argv[1]);
  if (!connection || !connection->pragma_update("journal_mode", "'WAL'") ||
      !connection->pragma_update("busy_timeout", "5000")) {
    std::fputs("cannot open the database\n", stderr);
    return 1;
  }
  const auto start = std::chrono::steady_clock::now();
  auto backup = create_pre_migration_backup(*connection, argv[1]);
  const auto elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (!backup) {
    std::fprintf(stderr, "backup failed: %s\n", backup.error().text.c_str());
    return 1;
  }
  std::printf("%.1f %s\n", elapsed, backup->c_str());
  return 0;
}
