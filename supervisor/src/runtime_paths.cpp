/*
 * Derives the file locations of the supervisor from three base directories, which resolve takes
 * from the environment or, failing that, from the working directory.
 */
#include "runtime_paths.hpp"

#include "config.hpp"

namespace tovena::supervisor {

RuntimePaths RuntimePaths::from_dirs(std::filesystem::path runtime_dir, std::filesystem::path data_dir,
                                     std::filesystem::path log_dir) {
  RuntimePaths paths;
  paths.runtime_dir = std::move(runtime_dir);
  paths.data_dir = std::move(data_dir);
  paths.log_dir = std::move(log_dir);
  // From here on the members of paths are used, because the parameters were moved from above and
  // may be empty.
  paths.lock_file = paths.runtime_dir / "supervisor.lock";
  paths.runtime_file = paths.runtime_dir / "runtime.json";
  paths.installation_id_file = paths.data_dir / "installation.id";
  paths.core_ready_file = paths.runtime_dir / "core.ready.json";
  paths.restart_request_file = paths.runtime_dir / "restart-request.json";
  paths.shutdown_request_file = paths.runtime_dir / "shutdown-request.json";
  paths.apply_update_request_file = paths.runtime_dir / "apply-update-request.json";
  return paths;
}

RuntimePaths RuntimePaths::resolve() {
  const auto cwd = current_directory_or_dot();
  // A variable that is not set falls back to a folder below the working directory: with /srv as
  // working directory, the logs go to /srv/logs. A relative value is kept as it is.
  auto dir = [&](const char* variable, const char* fallback) {
    // Set but empty is the empty relative path: the working directory.
    if (auto raw = env_raw(variable)) return raw->empty() ? cwd : std::filesystem::path(*raw);
    return cwd / fallback;
  };
  return from_dirs(dir("TOVENA_RUNTIME_DIR", "runtime"), dir("TOVENA_DATA_DIR", "data"), dir("TOVENA_LOG_DIR", "logs"));
}

}  // namespace tovena::supervisor
