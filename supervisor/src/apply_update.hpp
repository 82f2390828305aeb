#pragma once
// In-place updates: the supervisor hands the overlay to a shell script that
// waits for it to end, copies the archive over the install root and starts
// the supervisor again.
#include <sys/types.h>

#include <filesystem>
#include <string>

#include "runtime_paths.hpp"
#include "supervisor_error.hpp"

namespace tovena::supervisor {

std::string sh_quote(const std::string& value);

struct ApplyUpdateScript {
  std::filesystem::path install_root;
  std::string archive_path;
  std::filesystem::path launcher_path;
  std::filesystem::path request_path;
  std::filesystem::path runtime_dir;
  std::string target_version;
  uint64_t supervisor_pid = 0;
};
std::string apply_update_script_text(const ApplyUpdateScript& script);

Outcome launch_apply_update_process(const RuntimePaths& paths);

}  // namespace tovena::supervisor
