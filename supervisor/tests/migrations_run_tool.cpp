// Runs the supervisor's database migrations alone, for checks against other
// migrators: `tovena_migrations_run_tool <data dir>` with the supervisor's
// environment (TOVENA_MIGRATIONS_DIR, TOVENA_DATABASE_PATH, TOVENA_LOG_DIR).
#include <cstdio>

#include "database_migrations.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: tovena_migrations_run_tool <data dir>\n", stderr);
    return 2;
  }
  auto progress = tovena::supervisor::BootstrapUi::start();
  auto outcome = tovena::supervisor::run_database_migrations(argv[1], progress);
  if (!outcome) {
    std::fprintf(stderr, "%s\n", outcome.error().text.c_str());
    return 1;
  }
  return 0;
}
