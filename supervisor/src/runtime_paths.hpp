#pragma once
#include <filesystem>

namespace tovena::supervisor {

// The supervisor's fixed directories and files, resolved once at start.
struct RuntimePaths {
  std::filesystem::path runtime_dir;
  std::filesystem::path data_dir;
  std::filesystem::path log_dir;
  std::filesystem::path lock_file;
  std::filesystem::path runtime_file;
  std::filesystem::path installation_id_file;
  std::filesystem::path core_ready_file;
  std::filesystem::path restart_request_file;
  std::filesystem::path shutdown_request_file;
  std::filesystem::path apply_update_request_file;

  static RuntimePaths from_dirs(std::filesystem::path runtime_dir, std::filesystem::path data_dir,
                                std::filesystem::path log_dir);
  // TOVENA_*_DIR, else PENDREL_*_DIR, else runtime, data and logs under the
  // current directory; a variable set but empty names the current directory.
  static RuntimePaths resolve();
};

}  // namespace tovena::supervisor
