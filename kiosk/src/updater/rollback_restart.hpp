#pragma once
// The end of the shell's own update road: making the previous version
// current again, and asking the supervisor to restart the stack so that the
// version current.json names runs.
#include <filesystem>

#include "framework/app.hpp"
#include "tovena/expected.hpp"

namespace tovena::updater {

// Swaps "currentVersion" and "previousVersion" of current.json.
Status rollback_update(const std::filesystem::path& install_root);

// Writes runtime/restart-request.json and waits up to 10 seconds, looking
// every 250 ms: the request gone is success, its failed twin a failure.
Status restart_runtime_for_update(const std::filesystem::path& install_root);

}  // namespace tovena::updater
