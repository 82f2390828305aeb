#include "database_migrations.hpp"

#include "config.hpp"

namespace tovena::supervisor {

Outcome run_database_migrations(const std::filesystem::path&, BootstrapUi&) {
  if (env_var("TOVENA_SKIP_MIGRATIONS")) return {};
  return fail(SupervisorError::message("database migrations are not available in this build"));
}

}  // namespace tovena::supervisor
