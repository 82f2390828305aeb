#pragma once
// The single-instance lock: an exclusive, non-blocking lock on supervisor.lock,
// held for the supervisor's lifetime by the open file.
#include <filesystem>
#include <variant>

#include "supervisor_error.hpp"
#include "tovena/unique_fd.hpp"

namespace tovena::supervisor {

struct HeldElsewhere {};
using LockResult = std::variant<UniqueFd, HeldElsewhere>;

Result<LockResult> acquire_lock(const std::filesystem::path& lock_file);
Outcome print_existing_runtime(const std::filesystem::path& runtime_file);

}  // namespace tovena::supervisor
